/*
 * Carries a conversion's files from the caller's path text to a finished result. Text becomes a
 * native path first, and most failures go through noteFailure, whose false result the functions
 * pass straight on. Reading opens the database manager on the file itself or, if its name cannot
 * be given, on a private copy that must outlive the handle. Writing runs in a fixed order:
 * construct NewCodelistFile, open, fill through the handle, then finish, which closes the database
 * before the replacement takes the target's place. Work dropped before finish leaves the closing
 * to the destructor.
 */
#include "codelist/library/conversion/ClcSupport.h"

#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/conversion/ClcFailure.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/CopyFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/Path.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/TempFolder.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace clc::detail {

// A null or empty path also gives an empty result, but without a noted reason, so a caller that
// must tell a missing path from a refused one has to test the argument itself.
std::string nativePath(const char* path) {
  if (path == nullptr || *path == '\0') return {};
  // The caller's text as its folders hold it, part by part: the entry of a part's very bytes
  // first; a text that could name two files (a\b.crf beside a folder a holding b.crf) names
  // none, its reason noted.
  const platform::fs::FileFromText found = platform::fs::fileFromText(path, ".", platform::fs::LastPart::MayBeNew);
  if (!found) {
    noteFailure(found.refusal);
    return {};
  }
  return found.file->path().string();
}

// Null and empty entries are passed over, because nativePath returns empty for them as well and an
// optional path left out would otherwise count as a refusal.
bool eachPathNamesOneFile(std::initializer_list<const char*> paths) {
  for (const char* path : paths)
    if (path != nullptr && *path != '\0' && nativePath(path).empty()) return false;
  return true;
}

namespace {

// 64 * 1,048,576 = 67,108,864 bytes, the limit placeFile gives to its read, since it holds the
// whole file in memory.
constexpr std::size_t kMaxPlacedBytes = std::size_t{64} << 20;

// The folder a file lies in, "." for a bare name.
std::string folderOf(const std::string& file) {
  const std::string folder = platform::fs::directoryOf(file);
  return folder.empty() ? std::string(".") : folder;
}

}  // namespace

// The file already exists when its name is returned, which is what reserves the name; removing it
// is left to the caller. errno is read straight after the failed attempt, before another call can
// change it.
std::string privateTempFile(const char* prefix) {
  std::string why;
  const std::string folder = platform::fs::tryProcessTempFolder(&why);
  if (folder.empty()) {
    noteFailure(why);
    return {};
  }
  std::string made = platform::fs::makeUniqueFile(folder, prefix);
  if (made.empty()) noteFailure(cannot("create a temporary file in", folder, std::strerror(errno)));
  return made;
}

// The order of the terms matters: noteFailure runs only when the removal failed for a reason other
// than a missing file, and its false then becomes the result.
bool removeFile(const std::string& nativeFile) {
  const platform::fs::Result removed = platform::fs::removeFile(nativeFile);
  return removed || removed.code == ENOENT || noteFailure(removed.error);
}

// The target is touched only after the whole source has been read, so a failed read leaves it as
// it was. The made file is not removed here.
bool placeFile(const std::string& made, const std::string& targetNative, const platform::fs::ReplaceRules& rules) {
  std::string bytes;
  platform::fs::Result step = platform::fs::readFile(made, bytes, kMaxPlacedBytes);
  if (step) step = platform::fs::atomicSave(targetNative, bytes, rules);
  return step ? true : noteFailure(step.error);
}

// The precision keeps the format from reading past the view, which need not end in a zero byte.
// codeWord(2, "3") gives "42....+", seven blanks, "3" and a blank: 16 characters for a one-digit
// index. The width only pads, so a value over 8 bytes would lengthen the word; wordValue shortens
// it first.
std::string codeWord(unsigned index, std::string_view value) {
  return platform::text::crtFormat("4%u....+%8.*s ", index, static_cast<int>(value.size()), value.data());
}

// cut is only ever set, not cleared, so one flag can gather the result over many values, provided
// the caller starts it at false. "123456789" becomes "1234567~" as text but empty otherwise,
// because a shortened number would read as a different number.
std::string wordValue(std::string_view value, bool isText, bool& cut) {
  if (value.size() <= 8) return std::string(value);
  cut = true;
  return isText ? platform::text::gbkLeft(value, 7) + "~" : std::string();
}

// The views point into text, which must outlive them. Blank lines are kept, so indexes match line
// numbers: "a\r\n\nb" gives "a", "" and "b". A final line end adds no empty line after it.
std::vector<std::string_view> textLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end == std::string_view::npos ? text.size() : end + 1;
  }
  return lines;
}

// The two names are tested separately because make can fail after reserving the first file and
// before the copy is done.
PrivateCodelistCopy::~PrivateCodelistCopy() {
  if (!copy_.empty()) platform::fs::removeFile(copy_);
  if (!reserved_.empty()) platform::fs::removeFile(reserved_);
}

bool PrivateCodelistCopy::make(const std::string& crfNative) {
  const std::string folder = platform::fs::tryProcessTempFolder(nullptr);
  if (folder.empty()) return false;
  // The unique empty file keeps the name; the copy stands beside it with the extension.
  reserved_ = platform::fs::makeUniqueFile(folder, "CRF");
  if (reserved_.empty()) return false;
  const std::string copy = reserved_ + ".crf";
  if (!platform::fs::copyFile(crfNative, copy, platform::fs::intoFolder({crfNative}, platform::fs::ExistingTarget::Keep)))
    return false;
  // Set only once the copy is complete, so path() stays empty after a failure.
  copy_ = copy;
  return true;
}

bool openCodelistForReading(const std::string& crfNative, short& handle, std::string& why, PrivateCodelistCopy& copy,
                            short* status) {
  // A caller that still finds TRN_OK after a false result knows that the manager was never asked,
  // as when no private copy could be made.
  if (status != nullptr) *status = TRN_OK;
  std::string read = crfNative;
  _TRN_CODELIST list{};
  // The library finds the file by its name's text: a name whose text would lead it to another
  // file (this UTF-8 name beside its twin in GBK bytes) is read through a private copy, as one
  // the text cannot carry.
  const platform::fs::AnsiText named = platform::fs::ansiNameFromNative(folderOf(read), platform::fs::fileName(read));
  std::optional<std::string> fileName = named.text;
  // A name as long as the field is refused too: the record starts zeroed and the copy below adds
  // no terminator, so one zero byte must remain.
  if (!fileName || fileName->size() >= sizeof list.fileName) {
    const std::string refused =
        cannot("read", crfNative, fileName ? tooLong("its file name", sizeof list.fileName - 1) : "its name is no GBK text");
    // The reason is worded before the copy is tried, so a failure tells the user what is wrong
    // with the name and not that a temporary copy failed.
    if (!copy.make(crfNative)) {
      why = refused;
      return false;
    }
    read = copy.path();
    fileName = platform::fs::fileName(read);
  }
  const std::string folder = folderOf(read);
  std::memcpy(list.fileName, fileName->data(), fileName->size());
  TRN_TakeSystemError();
  // The record carries a bare file name, so the folder has to be set before the open. After a
  // private copy was made, both come from the copy.
  short opened = TRN_SetWorkDB(folder.c_str());
  if (opened == TRN_OK) opened = TRN_Open(&list, &handle, TRN_MODE_SHOW);
  // A database of an older release counts as opened, so its handle needs closing as well.
  if (opened == TRN_OK || opened == TRN_OLDER_RELEASE) return true;
  if (status != nullptr) *status = opened;
  why = databaseFailure("read", crfNative, opened);
  return false;
}

NewCodelistFile::NewCodelistFile(const std::string& crfNative, const platform::fs::SourceFiles& sources)
    : replacement_(crfNative, platform::fs::intoFolder(sources)), target_(crfNative) {
  TRN_TakeSystemError();
}

// Covers work abandoned before finish. The body runs before the members are destroyed, so the
// database is closed while replacement_ still exists.
NewCodelistFile::~NewCodelistFile() {
  if (open_) TRN_Close(handle_);
}

// The list is titled after the target, while the record's file name is that of the replacement,
// where the database is really built. A refusal met by the constructor is reported here. All name
// checks come before the first database call, so an unusable name creates no database.
bool NewCodelistFile::open(int templateId) {
  if (!replacement_.refusal().empty()) return noteFailure(replacement_.refusal());
  const std::string diskTitle = platform::fs::withoutExtension(platform::fs::fileName(target_));
  const std::optional<std::string> title = platform::text::gbkFromDiskName(diskTitle);
  const std::optional<std::string> fileName = platform::text::gbkFromDiskName(platform::fs::fileName(replacement_.name()));
  _TRN_CODELIST record{};
  if (!title || !fileName) return noteFailure(cannot("write", target_, "its name is no GBK text"));
  if (title->empty()) return noteFailure(cannot("write", target_, "its name has nothing before the extension to name the code list"));
  if (title->size() >= sizeof record.name)
    return noteFailure(cannot("write", target_, tooLong("the code-list name \"" + diskTitle + "\"", sizeof record.name - 1)));
  if (fileName->size() >= sizeof record.fileName)
    return noteFailure(cannot("write", target_, tooLong("its file name", sizeof record.fileName - 1)));
  title_ = *title;
  std::memcpy(record.name, title->data(), title->size());
  std::memcpy(record.fileName, fileName->data(), fileName->size());
  record.date = ClcCurrentMjd();
  record.templateId = static_cast<std::uint16_t>(templateId);
  const std::string folder = platform::fs::directoryOf(replacement_.name());
  short status = TRN_SetWorkDB(folder.empty() ? "." : folder.c_str());
  if (status == TRN_OK) status = TRN_Create(&record);
  if (status != TRN_OK) return noteWriteFailure(status);
  status = TRN_Open(&record, &handle_, TRN_MODE_EDIT);
  if (status != TRN_OK && status != TRN_OLDER_RELEASE) return noteWriteFailure(status);
  // Set before the security level is changed, so that a failure there still gets the handle closed
  // by the destructor.
  open_ = true;
  status = TRN_SetSecurityLevel(handle_, 2);
  return status == TRN_OK ? true : noteWriteFailure(status);
}

bool NewCodelistFile::finish() {
  if (!open_) return false;
  // Cleared before the close, so that the destructor does not close the handle a second time, even
  // when the close fails.
  open_ = false;
  TRN_SetSecurityLevel(handle_, 0);
  // The close must succeed before the commit: a database that did not close properly is not put
  // over the target, which keeps its old content.
  if (const short closed = TRN_Close(handle_); closed != TRN_OK) return noteWriteFailure(closed);
  const platform::fs::Result placed = replacement_.commit();
  return placed ? true : noteFailure(placed.error);
}

bool NewCodelistFile::noteWriteFailure(short status) const { return noteFailure(databaseFailure("write", target_, status)); }

}  // namespace clc::detail
