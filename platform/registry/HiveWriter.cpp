/*
 * Turns a HiveContent into the text of a hive file. Each key becomes a bracketed header, its
 * values one after another and a blank line; the value's type picks between quoted text, a dword
 * and a hex list. The helpers append to one shared string, and long hex lists are folded by
 * measuring how far that string has grown since the line began.
 */
#include "platform/registry/HiveWriter.h"

#include "platform/text/CrtFormat.h"

namespace platform::registry {

namespace {

// Regedit keeps hex lists within 80 columns, going on after a backslash.
constexpr std::size_t kHexLineWidth = 76;

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// lineStart is the offset in out where the current line begins, so the value's name counts towards
// the width. With "Long"=hex: taking 11 columns, the line breaks after 22 bytes: 11 + 22 * 3 = 77,
// which reaches 76.
void appendHex(std::string& out, std::size_t lineStart, const std::string& prefix, const std::uint8_t* data,
               std::size_t size) {
  out += prefix;
  for (std::size_t i = 0; i < size; ++i) {
    out += text::crtFormat("%02x", data[i]);
    // No comma follows the last byte, and an empty list is the bare prefix.
    if (i + 1 == size) break;
    out += ',';
    if (out.size() - lineStart >= kHexLineWidth) {
      out += "\\\r\n  ";
      // The two spaces of indent belong to the new line and count towards its width.
      lineStart = out.size() - 2;
    }
  }
}

// Hex text carries a closing NUL: "a\nb" is written as 61,0a,62,00.
std::vector<std::uint8_t> textBytes(const std::string& s) {
  std::vector<std::uint8_t> bytes(s.begin(), s.end());
  bytes.push_back(0);
  return bytes;
}

void appendValue(std::string& out, const NamedValue& named) {
  const std::size_t lineStart = out.size();
  out += named.name.empty() ? std::string("@") : quoted(named.name);
  out += '=';
  const Value& v = named.value;
  switch (v.type) {
    case kString:
      // The length 3 is needed to make the NUL part of the searched set.
      if (v.string.find_first_of(std::string("\r\n\0", 3)) == std::string::npos) {
        out += quoted(v.string);
      } else {
        const auto bytes = textBytes(v.string);
        appendHex(out, lineStart, "hex(1):", bytes.data(), bytes.size());
      }
      break;
    case kExpandString: {
      const auto bytes = textBytes(v.string);
      appendHex(out, lineStart, "hex(2):", bytes.data(), bytes.size());
      break;
    }
    case kDword:
      // A dword value of the wrong size, as read from a hex(4) list, keeps its bytes.
      if (v.bytes.empty()) {
        out += text::crtFormat("dword:%08x", static_cast<unsigned>(v.dword));
        break;
      }
      appendHex(out, lineStart, "hex(4):", v.bytes.data(), v.bytes.size());
      break;
    case kBinary:
      appendHex(out, lineStart, "hex:", v.bytes.data(), v.bytes.size());
      break;
    default:
      // The type number is printed in hex, so type 0x20 gives hex(20).
      appendHex(out, lineStart, text::crtFormat("hex(%x):", static_cast<unsigned>(v.type)), v.bytes.data(),
                v.bytes.size());
      break;
  }
  out += "\r\n";
}

}  // namespace

std::string writeHive(const HiveContent& hive) {
  std::string out = "REGEDIT4\r\n\r\n";
  for (const auto& key : hive.keys()) {
    out += "[" + key.path + "]\r\n";
    for (const auto& value : key.values) appendValue(out, value);
    out += "\r\n";
  }
  return out;
}

}  // namespace platform::registry
