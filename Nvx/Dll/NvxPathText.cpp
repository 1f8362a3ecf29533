// Path text: splitting and joining, trailing backslashes, drive letters, short names, the
// checks and names the low-level library gives.

#include "Nvx/Dll/NvxPaths.h"

#include "maker/qv32220/Qv32220.h"
#include "maker/qv32220/Qv32Paths.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/NameReasons.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"
#include "platform/text/NameSeparators.h"
#include "platform/ui/PlatformReasons.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace {

// The second byte of a GBK character can be 0x5C, the code of the backslash, so a plain byte
// search could stop inside a character.
std::size_t lastSeparator(std::string_view path) { return platform::text::gbkFindLastOf(path, "\\/"); }

// A final byte 0x5C counts only when it is a separator of its own, not the second half of a
// character. A final slash does not count.
bool endsWithBackslash(std::string_view path) {
  const std::size_t last = lastSeparator(path);
  return last != std::string_view::npos && last + 1 == path.size() && path[last] == '\\';
}

std::string cut(std::string_view text, std::size_t bytes) { return platform::text::gbkLeft(text, bytes); }

// A path part made fit for a short name: invalid characters as '_', at most 8 bytes.
CString shortPart(CString part) {
  // part is a copy, so the caller's text stays as it was. Characters are replaced before the cut,
  // and the limit of 8 counts bytes, not characters.
  NvxReplaceInvalidFilenameCharacters(part, '_', 2);
  return cut(part, 8);
}

}  // namespace

// "C:\a\b.tar.gz" gives "C:", "\a\", "b.tar" and ".gz"; joined again they are the path, unless a
// part was cut at 255 bytes. path must not be one of the output strings, because rest looks into
// its bytes while they are written.
void NvxSplitPath(const CString& path, CString& drive, CString& directory, CString& title, CString& extension) {
  std::string_view rest(path);
  drive.clear();
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = cut(rest.substr(0, 2), 2);
    rest.remove_prefix(2);
  }
  const std::size_t separator = lastSeparator(rest);
  const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  directory = cut(rest.substr(0, nameStart), 255);
  const std::string_view name = rest.substr(nameStart);
  // A plain search is enough here: the dot is 0x2E and the second bytes of GBK characters start at
  // 0x40. Without a dot the whole name is the title; ".ini" has an empty title.
  const std::size_t dot = name.rfind('.');
  title = cut(name.substr(0, dot), 255);
  extension = dot == std::string_view::npos ? CString() : cut(name.substr(dot), 255);
}

CString NvxMakePath(const CString& drive, const CString& directory, const CString& title, const CString& extension) {
  CString path;
  if (!drive.empty()) {
    // Only the first character counts, so "C", "C:" and "C:\" all give "C:".
    path += drive[0];
    path += ':';
  }
  path += directory;
  // Without a separator npos + 1 wraps to 0, which differs from the size, so "a" becomes "a\". A
  // directory ending in either separator is left alone.
  if (!directory.empty() && lastSeparator(directory) + 1 != directory.size()) path += '\\';
  path += title;
  // "txt" and ".txt" give the same path; an empty extension adds no dot.
  if (!extension.empty() && extension[0] != '.') path += '.';
  path += extension;
  return path;
}

void NvxRemoveTrailingBackslash(CString& path) {
  if (path.empty() || !endsWithBackslash(path)) return;
  // "C:\" and a lone "\" keep their backslash, since "C:" means the current folder of the drive
  // and an empty path no longer names the root.
  const bool driveRoot = path.size() == 3 && path[1] == ':';
  if (driveRoot || path.size() == 1) return;
  path.pop_back();
}

void NvxEnsureTrailingBackslash(CString& path) {
  // An empty path stays empty; a backslash would turn it into the root.
  if (!path.empty() && !endsWithBackslash(path)) path += '\\';
}

UINT NvxReplaceInvalidFilenameCharacters(CString& name, char replacement, UINT mode) {
  if (name.empty()) return 0;
  // Works in the string's own buffer, so its length cannot change.
  const int count = Qv32ReplaceInvalidFilenameCharacters(name.data(), replacement, static_cast<int>(mode));
  return static_cast<UINT>(count);
}

UINT NvxGetDriveInteger(const CString& path) {
  if (path.empty()) return static_cast<UINT>(-1);
  // "c:\x" gives 2. The result is not limited to 0 to 25: "1" wraps to a huge number, so callers
  // need their own range check. The cast matters because toupper is undefined for a negative char.
  return static_cast<UINT>(std::toupper(static_cast<unsigned char>(path[0]))) - 'A';
}

CString NvxGetDriveString(UINT drive) {
  CString root = "?:\\";
  // The reverse of NvxGetDriveInteger for 0 to 25: 2 gives "C:\". Larger values are not refused,
  // and only the low byte is used.
  root[0] = static_cast<char>('A' + (drive & 0xFF));
  return root;
}

CString NvxBuildShortPathname(const CString& path) {
  CString drive, directory, title, extension;
  NvxSplitPath(path, drive, directory, title, extension);
  CString shortDirectory;
  std::size_t start = 0;
  // Each folder name is shortened on its own and closed with a backslash: "\LongFolder\b/" becomes
  // "\LongFold\b\". The leading separator gives an empty part, which keeps the path rooted.
  // NvxSplitPath ends the directory with a separator, so no name is left over after the loop.
  for (std::size_t pos = platform::text::gbkFindFirstOf(directory, "\\/"); pos != std::string::npos;
       pos = platform::text::gbkFindFirstOf(directory, "\\/", start)) {
    shortDirectory += shortPart(directory.substr(start, pos - start)) + '\\';
    start = pos + 1;
  }
  // Four bytes include the dot, so ".html" becomes ".htm". Nothing checks that the result exists
  // or is unique; two long names can give the same short one.
  return NvxMakePath(drive, shortDirectory, shortPart(title), cut(extension, 4));
}

CString NvxTempDirectory() {
  std::vector<char> buffer(260);
  for (;;) {
    Qv32TempDirectory(buffer.data(), static_cast<int>(buffer.size()));
    const CString folder = buffer.data();
    // A text that fills the buffer may have been cut off, so it is accepted only with a byte to
    // spare: 258 characters fit into 260, while 259 lead to another try with 520.
    if (folder.size() + 1 < buffer.size()) return folder;
    buffer.assign(buffer.size() * 2, 0);
  }
}

CString NvxTempFilename(const char* folder, const char* prefix) {
  std::vector<char> buffer(260);
  for (;;) {
    const int length = Qv32TempFilename(buffer.data(), static_cast<int>(buffer.size()), folder, prefix);
    if (length <= 0) return {};
    // A length that reaches the buffer's size means the name did not fit, and the loop tries again
    // with twice the room.
    if (static_cast<std::size_t>(length) < buffer.size()) return CString(buffer.data(), static_cast<std::size_t>(length));
    buffer.assign(buffer.size() * 2, 0);
  }
}

int NvxGetModulePath(HINSTANCE module, CString& path) {
  // Zero-filled, so path becomes empty if the call writes nothing. Unlike the temporary names
  // above, there is no second try with a larger buffer.
  char buffer[260] = {};
  const int result = Qv32GetModulePath(module, buffer, sizeof buffer);
  path = buffer;
  return result;
}

int NvxDriveIsEqual(const CString& first, const CString& second) {
  return Qv32DriveIsEqual(first.c_str(), second.c_str());
}

int NvxPathIsValid(const CString& path, int flags, int* reason) {
  // An empty path is answered here with 0, and reason is then left untouched.
  if (path.empty()) return 0;
  return Qv32PathIsValid(path.c_str(), static_cast<unsigned>(flags), reason);
}

int NvxFilenameIsValid(const CString& name) { return name.empty() ? 0 : Qv32FilenameIsValid(name.c_str()); }

std::optional<CString> NvxGbkPathOfShellPath(std::string_view shellPath) {
  std::optional<CString> gbk = platform::text::gbkFromDiskName(shellPath);
  const bool drivePath = shellPath.size() >= 2 && shellPath[1] == ':';
  // A text that is not a drive path, such as a bare name, has no folder to be looked up in and is
  // returned as converted.
  if (!gbk || !drivePath) return gbk;
  // Given only where the text leads back to the item (platform/fs FileFromText.h).
  const std::filesystem::path native = platform::fs::pathOfText(shellPath);
  const platform::fs::FileFromText back = platform::fs::fileFromGbkText(*gbk, "/", platform::fs::LastPart::MayBeNew);
  // The text is given out only if it leads back to the very same native path; otherwise a caller
  // could open a different item with it.
  if (native.empty() || !back || back.file->path() != native) return std::nullopt;
  return gbk;
}

std::optional<std::string> NvxShellPathOfGbkPath(std::string_view gbkPath) {
  const bool drivePath = gbkPath.size() >= 2 && gbkPath[1] == ':';
  if (!drivePath) return platform::text::gbkToUtf8Strict(gbkPath);
  // The item the text names, on the text's own drive, by the disk's bytes.
  const std::filesystem::path native = platform::fs::pathOfGbkText(gbkPath);
  if (native.empty()) return std::nullopt;
  std::string shellPath = platform::fs::nativeToDrive(native.native(), gbkPath[0]);
  // The empty string becomes nullopt, so callers have one kind of failure to test.
  if (shellPath.empty()) return std::nullopt;
  return shellPath;
}

std::string NvxNoGbkTextReason(const std::filesystem::path& file) {
  // Asked first for its own refusal; where it gives a text and so has none, the general reason
  // with the marked path is used.
  const platform::fs::TextOfFile text = platform::fs::gbkDrivePath(file);
  const std::string reason =
      text ? platform::fs::nameHasNoGbkText(platform::fs::shownPathMarked(file)) : text.refusal;
  return platform::ui::shownReason(reason);
}

CNvxShellFolderNames::CNvxShellFolderNames(const std::string& shellFolder) {
  const bool drivePath = shellFolder.size() >= 2 && shellFolder[1] == ':';
  // Stays empty for a folder that is not a drive path or has no GBK text leading back to it.
  // GbkNameOf then converts names without looking them up.
  if (drivePath && NvxGbkPathOfShellPath(shellFolder)) m_strNative = platform::fs::pathOfText(shellFolder).native();
}

std::optional<CString> CNvxShellFolderNames::GbkNameOf(const std::string& name) const {
  // An ASCII name without a backslash is its own GBK text and leads to itself in any folder:
  // nothing to convert or look up (a name such as "C:x" still goes the long way, as a drive
  // path, and so does "a\b", whose text names b in a subfolder a).
  const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  const bool plain = ascii && platform::text::findNameSeparator(name) == std::string::npos;
  if (plain && !name.empty() && !(name.size() >= 2 && name[1] == ':')) return name;
  std::optional<CString> text = NvxGbkPathOfShellPath(name);
  if (!text || m_strNative.empty()) return text;
  // A folder that already ends in a slash, such as "/", gets no second one: the paths are compared
  // as strings below, and "//x" would not equal "/x".
  const std::string listed = m_strNative.back() == '/' ? m_strNative + name : m_strNative + '/' + name;
  const platform::fs::FileFromText back = platform::fs::fileFromGbkText(*text, m_strNative);
  // The text must lead back to the listed name itself; one that finds nothing or another item of
  // the folder gives nullopt.
  if (!back || back.file->path().native() != listed) return std::nullopt;
  return text;
}
