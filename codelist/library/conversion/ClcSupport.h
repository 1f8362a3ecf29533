#pragma once
// What the conversions share: paths in the file system's form, private temporary files,
// Tesk words of 8 characters, and a new code-list database file built under a temporary
// name beside its target and put in place only when complete.

#include "platform/fs/AtomicSave.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace clc::detail {

// Whether the stop check of the import under way (ClcStopCheck) asks it to stop.
bool stopRequested();

// A suite path (drive form or native) as the file system takes it; empty, with the reason
// noted, where the text names no file of its own (it could name two).
std::string nativePath(const char* path);
// Whether each of the paths a call was given names one file (or one new name); the first
// that does not has its reason noted.
bool eachPathNamesOneFile(std::initializer_list<const char*> paths);

// A new empty file in the process's private temporary folder, its name starting with
// prefix; empty, with the reason noted, when none can be made.
std::string privateTempFile(const char* prefix);

// Removes a file; true when it is gone (also when it never existed), else the reason is noted.
bool removeFile(const std::string& nativeFile);

// Puts the bytes of made (a file of the process's private temporary folder) at target
// through the replacement; false, with the reason noted, when that fails.
bool placeFile(const std::string& made, const std::string& targetNative, const platform::fs::ReplaceRules& rules);

// An 8-character Tesk word: "4<index>....+" and the value right-aligned, then a blank.
std::string codeWord(unsigned index, std::string_view value);

// A value for an 8-character word. Longer values are cut (cut set): texts to their first
// 7 bytes (never half a character) and "~", other values to nothing.
std::string wordValue(std::string_view value, bool isText, bool& cut);

// The lines of a text file without their CR LF or LF (a last line without end included).
std::vector<std::string_view> textLines(std::string_view text);

// A private copy of a code-list database file, in the process's private temporary folder,
// under a name the database manager takes; removed with this object.
class PrivateCodelistCopy {
 public:
  PrivateCodelistCopy() = default;
  ~PrivateCodelistCopy();
  PrivateCodelistCopy(const PrivateCodelistCopy&) = delete;
  PrivateCodelistCopy& operator=(const PrivateCodelistCopy&) = delete;
  // Copies the file; false when no copy could be made.
  bool make(const std::string& crfNative);
  const std::string& path() const { return copy_; }

 private:
  std::string reserved_, copy_;
};

// Opens a code-list database file for reading; true when the database manager opened it
// (the handle is then the caller's to close, before copy goes), else why is set and, where
// the manager answered, status holds its answer. A file whose name the manager cannot take
// (no GBK text, or longer than its record holds) is read through copy, a private copy under a
// name it takes: the database holds no file name, so the copy reads as the file.
bool openCodelistForReading(const std::string& crfNative, short& handle, std::string& why,
                            PrivateCodelistCopy& copy, short* status = nullptr);

class NewCodelistFile {
 public:
  // sources: the files the conversion reads, which the target must not be.
  NewCodelistFile(const std::string& crfNative, const platform::fs::SourceFiles& sources);
  ~NewCodelistFile();
  NewCodelistFile(const NewCodelistFile&) = delete;
  NewCodelistFile& operator=(const NewCodelistFile&) = delete;

  // Creates the database (named after the target's title, dated now) and opens it for
  // writing; false, with the reason noted, when that fails or the title does not fit a
  // code-list name.
  bool open(int templateId);
  short handle() const { return handle_; }
  // The code-list name: the target's file name without extension (GBK).
  const std::string& title() const { return title_; }
  // The target as given.
  const std::string& path() const { return target_; }
  // Closes the database and renames it over the target; false, with the reason noted, when
  // either fails.
  bool finish();
  // After the database manager failed with status: notes why (the system's error where it
  // gave one); returns false.
  bool noteWriteFailure(short status) const;

 private:
  platform::fs::ReplacementFile replacement_;
  std::string target_;
  std::string title_;
  short handle_ = -1;
  bool open_ = false;
};

}  // namespace clc::detail
