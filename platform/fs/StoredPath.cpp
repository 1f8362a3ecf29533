/*
 * Writes file paths as GBK text and reads them back, one part at a time. The writers normalize the
 * path, then spell a part as GBK or, when that would not read back exactly, as hexadecimal between
 * angle marks. The reader picks a starting folder from the first characters of the text and
 * appends part after part, looking at the disk below the path built so far to settle a part's
 * spelling. A change to how parts are written needs its match in the reading.
 */
#include "platform/fs/StoredPath.h"

#include "platform/fs/DriveMap.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/NameSeparators.h"

#include <cctype>
#include <vector>

namespace platform::fs {
namespace {

namespace stdfs = std::filesystem;

constexpr char kHex[] = "0123456789ABCDEF";

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// "<B2E2C1BF>": an even, non-empty run of hexadecimal digits between the marks.
bool isEscape(std::string_view part) {
  // The marks add two, so an even total means an even run of digits: "<B2>" passes, "<>" is too
  // short and "<B2E>" has five characters.
  if (part.size() < 4 || part.front() != '<' || part.back() != '>' || part.size() % 2 != 0) return false;
  for (std::size_t i = 1; i + 1 < part.size(); ++i)
    if (!isHex(part[i])) return false;
  return true;
}

std::string escaped(std::string_view bytes) {
  std::string out = "<";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
  return out + ">";
}

std::string unescaped(std::string_view part) {
  std::string bytes;
  // partBytes checks isEscape first, so stoi meets two hexadecimal digits and does not throw.
  // "<B2E2>" gives the pairs at 1 and 3; the loop ends at 5, the closing mark.
  for (std::size_t i = 1; i + 1 < part.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(part.substr(i, 2)), nullptr, 16));
  return bytes;
}

// One part of a path as stored text. In a drive path a '\' is a separator.
std::string storedPart(const std::string& part, bool drivePath) {
  const std::optional<std::u16string> utf16 = text::utf8ToUtf16Strict(part);
  const std::optional<std::string> gbk = utf16 ? text::utf8ToGbkStrict(part) : std::nullopt;
  const bool holdsBackslash = drivePath && text::findNameSeparator(part) != std::string::npos;
  // A file really named "<AB>" is written "<3C41423E>", or the reader would take it for the single
  // byte AB.
  if (!gbk || holdsBackslash || isEscape(*gbk)) return escaped(part);
  return *gbk;
}

bool onDisk(const stdfs::path& path) {
  std::error_code error;
  return stdfs::exists(stdfs::symlink_status(path, error));
}

// The bytes of a stored part below folder.
std::optional<std::string> partBytes(const stdfs::path& folder, std::string_view part) {
  if (isEscape(part)) return unescaped(part);
  std::optional<std::string> utf8 = text::gbkToUtf8Strict(part);
  if (!utf8) return std::nullopt;
  // Plain ASCII spells the same both ways and costs no look at the disk. When both spellings
  // exist, or neither does, the UTF-8 one wins.
  if (*utf8 != part && !onDisk(folder / *utf8) && onDisk(folder / std::string(part))) return std::string(part);
  return utf8;
}

}  // namespace

std::string storedPathText(const stdfs::path& path) {
  std::string out;
  for (const stdfs::path& part : path.lexically_normal()) {
    const std::string& name = part.native();
    if (name == "/") {
      out = "/";
      continue;
    }
    if (name.empty()) continue;
    if (!out.empty() && out.back() != '/') out += '/';
    out += storedPart(name, false);
  }
  return out;
}

std::string storedDrivePathText(const stdfs::path& path) {
  const stdfs::path normal = path.lexically_normal();
  const std::string drivePath = normal.is_absolute() ? nativeToDrive(normal.native()) : std::string();
  if (drivePath.empty()) return storedPathText(normal);
  // The parts below the drive's folder, from the path's own bytes.
  std::vector<std::string> parts;
  stdfs::path folder = normal;
  // Climbs until the drive form is down to three characters, such as "C:\", so the drive's own
  // folder adds no part. The last part comes first, hence the insertion at the front.
  while (nativeToDrive(folder.native()).size() > 3 && folder.has_relative_path()) {
    parts.insert(parts.begin(), folder.filename().native());
    folder = folder.parent_path();
  }
  std::string out = drivePath.substr(0, 3);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += storedPart(parts[i], true);
  }
  return out;
}

std::optional<stdfs::path> pathFromStoredText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  stdfs::path path;
  // Where ".." must stop: "C:\a\..\.." would climb above the drive's folder and names nothing.
  stdfs::path floor;
  std::size_t at = 0;
  // A path of this machine is split at '/' alone (a '\' there is a byte of a name); a drive
  // path, or a Windows program's text, at either, as GBK text reads them.
  std::string_view separators = "/";
  if (text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0])) != 0) {
    const std::optional<Drive> letter = drive(text[0]);
    if (!letter) return std::nullopt;
    path = letter->folder;
    floor = path;
    at = 2;
    separators = "\\/";
  } else if (text.front() == '/') {
    path = "/";
    floor = path;
  } else {
    separators = "\\/";
    if (text.front() == '\\') path = floor = "/";
  }
  for (;;) {
    // The second byte of a GBK character can equal '\', so a plain byte search could cut a
    // character in two.
    const std::size_t separator = text::gbkFindFirstOf(text, separators, at);
    const std::string_view part = text.substr(at, separator == std::string_view::npos ? std::string_view::npos : separator - at);
    if (part == "..") {
      if (path == floor) return std::nullopt;
      path = path.has_relative_path() ? path.parent_path() : path;
    } else if (!part.empty() && part != ".") {
      const std::optional<std::string> bytes = partBytes(path, part);
      if (!bytes) return std::nullopt;
      path /= *bytes;
    }
    if (separator == std::string_view::npos) break;
    at = separator + 1;
  }
  // A text such as "." or "a\.." adds up to no path.
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace platform::fs
