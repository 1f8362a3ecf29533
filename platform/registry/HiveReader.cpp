/*
 * Parses the text of a REGEDIT4 export into a HiveContent, line by line. After the signature, a
 * key header selects the current key and each value line is split into name and data, which
 * dataOf() converts by its prefix. Apart from a wrong signature, a faulty line is skipped and
 * reading goes on, so the result can hold both content and an error. Only the first error is
 * reported.
 */
#include "platform/registry/HiveReader.h"

#include "platform/text/Gbk.h"
#include "platform/text/TextLines.h"

#include <optional>

namespace platform::registry {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A quoted text starting at s[0] == '"'; \\ and \" are the only escapes. pos ends after
// the closing quote.
std::optional<std::string> quoted(std::string_view s, std::size_t& pos) {
  // On failure pos is of no use to the caller; only a returned text makes it the place after the
  // closing quote.
  if (s.empty() || s[0] != '"') return std::nullopt;
  std::string out;
  for (pos = 1; pos < s.size(); ++pos) {
    const char c = s[pos];
    if (c == '"') {
      ++pos;
      return out;
    }
    // Skips the backslash of an escape so that the next line adds the character after it. A
    // backslash before any other character is kept: \n in the file stays a backslash and an n.
    if (c == '\\' && pos + 1 < s.size() && (s[pos + 1] == '\\' || s[pos + 1] == '"')) ++pos;
    out += s[pos];
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> hexBytes(std::string_view list) {
  std::vector<std::uint8_t> bytes;
  list = trim(list);
  // An empty list is valid and means a value of zero bytes, unlike an empty item between or after
  // commas, which is refused below.
  if (list.empty()) return bytes;
  std::size_t pos = 0;
  while (true) {
    const auto comma = list.find(',', pos);
    const std::string_view item = trim(list.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
    // One digit is accepted as well as two, so "a" is the byte 10.
    if (item.empty() || item.size() > 2) return std::nullopt;
    int value = 0;
    for (char c : item) {
      const int d = hexDigit(c);
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    bytes.push_back(static_cast<std::uint8_t>(value));
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return bytes;
}

// Texts stored as hex keep their terminating NUL on disk; the value does not.
std::string textOf(const std::vector<std::uint8_t>& bytes) {
  std::string s(bytes.begin(), bytes.end());
  // Drops one NUL at most; any others remain part of the text.
  if (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

std::optional<Value> hexValue(std::uint32_t type, std::string_view list) {
  auto bytes = hexBytes(list);
  if (!bytes) return std::nullopt;
  Value v;
  v.type = type;
  if (type == kString || type == kExpandString) {
    v.string = textOf(*bytes);
  } else if (type == kDword && bytes->size() == 4) {
    // The bytes are listed lowest first: 10,00,00,00 is 0x10, or 16. A dword list of another
    // length takes the branch below and keeps its type with the raw bytes, so nothing of it is
    // lost.
    v.dword = static_cast<std::uint32_t>((*bytes)[0]) | static_cast<std::uint32_t>((*bytes)[1]) << 8 |
              static_cast<std::uint32_t>((*bytes)[2]) << 16 | static_cast<std::uint32_t>((*bytes)[3]) << 24;
  } else {
    v.bytes = std::move(*bytes);
  }
  return v;
}

// Picks the form by its prefix, which must be in lower case. why is set only when nullopt is
// returned.
std::optional<Value> dataOf(std::string_view data, std::string& why) {
  if (!data.empty() && data[0] == '"') {
    std::size_t end = 0;
    auto s = quoted(data, end);
    // Anything but blanks after the closing quote is refused too, not just a missing quote.
    if (!s || !trim(data.substr(end)).empty()) {
      why = "a text value without its closing quote";
      return std::nullopt;
    }
    Value v;
    v.string = std::move(*s);
    return v;
  }
  if (data.substr(0, 6) == "dword:") {
    const std::string_view digits = trim(data.substr(6));
    // Eight hex digits fill exactly 32 bits, so the sum below cannot overflow; "dword:1f" gives 1
    // * 16 + 15 = 31.
    if (digits.empty() || digits.size() > 8) {
      why = "a dword value that is not 1 to 8 hex digits";
      return std::nullopt;
    }
    std::uint32_t n = 0;
    for (char c : digits) {
      const int d = hexDigit(c);
      if (d < 0) {
        why = "a dword value that is not 1 to 8 hex digits";
        return std::nullopt;
      }
      n = n * 16 + static_cast<std::uint32_t>(d);
    }
    Value v;
    v.type = kDword;
    v.dword = n;
    return v;
  }
  if (data.substr(0, 4) == "hex:") {
    if (auto v = hexValue(kBinary, data.substr(4))) return v;
    why = "a hex list that is not two-digit bytes separated by commas";
    return std::nullopt;
  }
  if (data.substr(0, 4) == "hex(") {
    const auto close = data.find("):");
    std::uint32_t type = 0;
    // Without "):" the digits stay empty, so typeOk is false and the function returns before close
    // is used as a position.
    const std::string_view digits = close == std::string_view::npos ? std::string_view{} : data.substr(4, close - 4);
    bool typeOk = !digits.empty() && digits.size() <= 8;
    for (char c : digits) {
      const int d = hexDigit(c);
      // Once false, typeOk stays false; the bad digit is counted as 0 merely to let the loop
      // finish.
      typeOk = typeOk && d >= 0;
      type = type * 16 + static_cast<std::uint32_t>(d < 0 ? 0 : d);
    }
    if (!typeOk) {
      why = "a hex(type) value without a hexadecimal type";
      return std::nullopt;
    }
    if (auto v = hexValue(type, data.substr(close + 2))) return v;
    why = "a hex list that is not two-digit bytes separated by commas";
    return std::nullopt;
  }
  why = "a value that is neither text, dword nor hex";
  return std::nullopt;
}

}  // namespace

HiveReadResult readHive(std::string_view text, const std::string& rootName) {
  HiveReadResult result{HiveContent(rootName), 0, {}};
  text::LineReader reader(text);
  std::string_view raw;
  bool sawSignature = false;
  HiveKey* current = nullptr;
  const auto fail = [&](std::size_t line, const std::string& why) {
    // errorLine 0 stands for no error so far, which keeps a later failure from replacing the
    // first.
    if (result.errorLine == 0) {
      result.errorLine = line;
      result.error = why;
    }
  };

  while (reader.next(raw)) {
    // Taken before any continuation lines are read, so an error in a long hex list points to the
    // line where the value starts.
    const std::size_t lineNumber = reader.lineNumber();
    std::string line(trim(raw));
    if (line.empty() || line[0] == ';') continue;
    // The first line that is neither blank nor a comment must be the signature. A text without any
    // such line gives an empty hive and no error.
    if (!sawSignature) {
      sawSignature = true;
      if (line != "REGEDIT4") {
        fail(lineNumber, "the file does not begin with REGEDIT4");
        return result;
      }
      continue;
    }
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3) {
        fail(lineNumber, "a key header without its closing ']'");
        // Values under a broken header must not land in the key before it; with no current key
        // they are refused instead.
        current = nullptr;
        continue;
      }
      // A key listed twice is one key: its values are merged, never hidden.
      const std::string path = line.substr(1, line.size() - 2);
      auto& keys = result.hive.keys();
      current = nullptr;
      for (auto& k : keys)
        if (text::equalsNoCase(k.path, path)) current = &k;
      // Adding a key may move the others in memory, but current is set anew at every header, so no
      // older pointer is used afterwards.
      if (!current) current = &keys.emplace_back(HiveKey{path, {}});
      continue;
    }

    std::string name;
    std::size_t afterName = 0;
    if (line[0] == '@') {
      // The name stays empty, which is how the key's default value is stored.
      afterName = 1;
    } else if (auto n = quoted(line, afterName)) {
      name = std::move(*n);
    } else {
      fail(lineNumber, "a line that is neither a key header nor a value");
      continue;
    }
    std::string_view rest = trim(std::string_view(line).substr(afterName));
    if (rest.empty() || rest[0] != '=') {
      fail(lineNumber, "a value name without '='");
      continue;
    }
    std::string data(trim(rest.substr(1)));
    if (data.substr(0, 3) == "hex") {
      // "hex:01,02,\" followed by "  03" becomes "hex:01,02,03". If the text ends after a
      // backslash, the backslash stays and hexBytes() refuses the list.
      while (!data.empty() && data.back() == '\\' && reader.next(raw)) {
        data.pop_back();
        data += trim(raw);
      }
    }
    // Checked only after the continuation lines are consumed; otherwise they would be read as
    // lines of their own.
    if (!current) {
      fail(lineNumber, "a value outside any key");
      continue;
    }
    std::string why;
    if (auto value = dataOf(data, why)) {
      current->values.push_back({std::move(name), std::move(*value)});
    } else {
      fail(lineNumber, why);
    }
  }
  return result;
}

}  // namespace platform::registry
