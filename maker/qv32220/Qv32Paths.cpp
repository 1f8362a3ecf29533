/*
 * Checks, repairs and produces Windows-style paths in GBK text. Splitting, name checks and
 * replacement share the walk of eachSingleByte, so they act on one-byte characters alone. The
 * functions that produce a path work on native names, convert to GBK at the end, and write to the
 * caller's buffer only when the text and its terminator fit.
 */
#include "maker/qv32220/Qv32Paths.h"

#include "platform/fs/AnsiPath.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/Path.h"
#include "platform/fs/TempFolder.h"
#include "platform/text/Gbk.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/RemoveFile.h"
#include "platform/text/Codepage.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kMaxName = 255;
constexpr std::size_t kMaxPath = 259;

bool forbiddenInName(unsigned char c) {
  // The range test also catches a zero byte, which strchr would find as the end of its list.
  return c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr;
}

bool isSeparator(unsigned char c) { return c == '\\' || c == '/'; }

bool reservedDeviceName(std::string_view name) {
  // Only the part before the first dot counts, in either case, so nul.txt is reserved just as NUL
  // is.
  const std::string base = platform::text::asciiUpper(name.substr(0, name.find('.')));
  static const char* const kReserved[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* reserved : kReserved)
    if (base == reserved) return true;
  // COM1 to COM9 and LPT1 to LPT9 match; COM0 fails on its digit and COM10 on its length.
  return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) && base[3] >= '1' &&
         base[3] <= '9';
}

// Calls single(offset, byte) for every one-byte character of GBK text, never for a byte of
// a two-byte character (whose second byte may be '\\' or '|'); single returns false to
// stop. False when stopped or when the text ends in half a character.
template <typename Single>
bool eachSingleByte(std::string_view text, Single single) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (platform::text::isGbkLeadByte(c)) {
      if (i + 1 >= text.size()) return false;
      ++i;
    } else if (!single(i, c)) {
      return false;
    }
  }
  return true;
}

// Splits GBK text at separators; false when it ends in half a character.
bool splitGbk(std::string_view text, std::vector<std::string_view>& parts) {
  std::size_t start = 0;
  const bool whole = eachSingleByte(text, [&](std::size_t i, unsigned char c) {
    if (isSeparator(c)) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
    return true;
  });
  // What follows the last separator is a part even when empty: a/b/ gives a, b and an empty part,
  // and text without a separator gives exactly one.
  parts.push_back(text.substr(start));
  return whole;
}

bool noForbiddenCharacter(std::string_view name) {
  return eachSingleByte(name, [](std::size_t, unsigned char c) { return !forbiddenInName(c); });
}

bool validName(std::string_view name) {
  if (name.empty() || name.size() > kMaxName || name == "." || name == "..") return false;
  // A second byte in GBK is never as low as a space or a dot, so looking at the last byte alone
  // cannot misread half a character.
  if (name.back() == ' ' || name.back() == '.') return false;
  return noForbiddenCharacter(name) && !reservedDeviceName(name);
}

bool hasDrive(std::string_view path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

char driveLetterOf(const char* path) {
  if (!path || !*path) return 0;
  const std::string_view text(path);
  if (hasDrive(text)) return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  // Without a drive letter only a native path from the root can be mapped back to a drive; a
  // relative one gives 0, meaning unknown.
  if (text[0] != '/') return 0;
  const std::string drive = platform::fs::nativeToDrive(text);
  return drive.empty() ? 0 : drive[0];
}

int copyOut(const std::string& text, char* buffer, int size) {
  // The size must cover the terminator too: 10 bytes of text need a size of 11, and with less the
  // buffer stays untouched.
  if (!buffer || size <= 0 || text.size() >= static_cast<std::size_t>(size)) return 0;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}

}  // namespace

int Qv32FilenameIsValid(const char* name) { return name && validName(name) ? 1 : 0; }

int Qv32PathIsValid(const char* path, unsigned flags, int* reason) {
  auto answer = [reason](Qv32PathReason why) {
    if (reason) *reason = why;
    return why == kQv32PathOk ? 1 : 0;
  };
  if (!path || !*path) return answer(kQv32PathEmpty);
  std::string_view text(path);
  // Length is counted in bytes with the drive still on, so a two-byte character counts as 2.
  if (text.size() > kMaxPath) return answer(kQv32PathTooLong);
  const bool drive = hasDrive(text);
  if (drive) text.remove_prefix(2);
  // Judged after the drive is cut off: C:\a is rooted, while C:a is not and fails when an absolute
  // path is demanded.
  const bool rooted = !text.empty() && isSeparator(static_cast<unsigned char>(text[0]));
  if ((flags & kQv32PathMustBeAbsolute) && !rooted) return answer(kQv32PathNotAbsolute);
  std::vector<std::string_view> parts;
  if (!splitGbk(text, parts)) return answer(kQv32PathBadCharacter);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    // Empty parts: the root, a UNC start ("\\server") and a final separator.
    if (part.empty()) {
      // \\server\share splits into empty, empty, server, share, so indexes 0 and 1 pass. Behind a
      // drive only index 0 may be empty, so C:\\a with two separators is refused at index 1.
      const bool allowed = i == parts.size() - 1 || (rooted && !drive && i <= 1) || (rooted && i == 0);
      if (!allowed) return answer(kQv32PathBadName);
      continue;
    }
    // Skipped here because validName refuses both as names, though they are allowed as steps in a
    // path.
    if (part == "." || part == "..") continue;
    // Tested ahead of validName, which would refuse the part too but leave the less exact reason
    // kQv32PathBadName.
    if (!noForbiddenCharacter(part)) return answer(kQv32PathBadCharacter);
    if (!validName(part)) return answer(kQv32PathBadName);
  }
  if ((flags & kQv32PathRefuseRemovable) && drive) {
    // The letter is taken from path, since text has lost its drive by now. A letter without a
    // mapping passes.
    const std::optional<platform::fs::Drive> mapped =
        platform::fs::drive(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
    if (mapped && mapped->removable) return answer(kQv32PathOnRemovable);
  }
  return answer(kQv32PathOk);
}

int Qv32ReplaceInvalidFilenameCharacters(char* buffer, char replacement, int mode) {
  if (!buffer || forbiddenInName(static_cast<unsigned char>(replacement))) return 0;
  int count = 0;
  eachSingleByte(buffer, [&](std::size_t i, unsigned char c) {
    // Mode 0 spares separators: with _ as replacement a/b?c becomes a/b_c and counts 1, while
    // another mode gives a_b_c and 2. Each swap is byte for byte, so the length stays.
    if (forbiddenInName(c) && !(mode == 0 && isSeparator(c))) {
      buffer[i] = replacement;
      ++count;
    }
    return true;
  });
  return count;
}

int Qv32DriveIsEqual(const char* first, const char* second) {
  const char a = driveLetterOf(first);
  // The test against 0 keeps two paths with unknown drives from counting as equal.
  return a != 0 && a == driveLetterOf(second) ? 1 : 0;
}

int Qv32GetModulePath(HINSTANCE module, char* buffer, int size) {
  const std::string file = platform::ui::GetModuleFileName(module);
  if (file.empty()) return 0;
  std::string folder = std::filesystem::path(file).parent_path().string();
  // The folder is handed out with a final separator; the root already ends in one and gets no
  // second.
  if (folder.empty() || folder.back() != '/') folder += '/';
  const std::optional<std::string> gbk = platform::fs::ansiFromNative(folder).text;
  return gbk ? copyOut(*gbk, buffer, size) : 0;
}

int Qv32TempFilename(char* buffer, int size, const char* folder, const char* prefix) {
  // This folder serves when the caller names none, by null or by empty text.
  std::string nativeFolder = platform::fs::processTempFolder();
  if (folder && *folder) {
    nativeFolder = platform::fs::pathOfGbkText(folder).native();
    if (nativeFolder.empty()) return 0;
  }
  // A prefix is part of a name: a separator in it would place the file elsewhere.
  const std::string_view prefixText = prefix ? prefix : "";
  std::vector<std::string_view> prefixParts;
  if (!splitGbk(prefixText, prefixParts) || prefixParts.size() != 1) return 0;
  // The prefix is a name's beginning, taken by its characters as a new name is.
  const std::optional<std::string> prefixName = platform::text::gbkToUtf8Strict(prefixText);
  if (!prefixName) return 0;
  const std::string made = platform::fs::makeUniqueFile(nativeFolder, *prefixName);
  if (made.empty()) return 0;
  const std::optional<std::string> gbk = platform::fs::ansiFromNative(made).text;
  // The file has been created by now, so it is removed again when its name cannot be handed back.
  // When the name has a GBK form, its length is still returned: given a buffer, a result of size
  // or more means that nothing was written and no file is left for the caller.
  if (!gbk || !buffer || size <= 0 || gbk->size() >= static_cast<std::size_t>(size)) {
    platform::fs::removeFile(made);
    return gbk ? static_cast<int>(gbk->size()) : 0;
  }
  std::memcpy(buffer, gbk->c_str(), gbk->size() + 1);
  return static_cast<int>(gbk->size());
}
