#pragma once
// A private temporary folder (mkdtemp, mode 0700) removed with all it holds when the
// object goes. processTempFolder() is the one the program uses for its whole run,
// made on first use under $TMPDIR (or /tmp). keptTempFolder() is the user's own temporary
// folder that outlives the run, for files a later run takes up again.

#include <string>

namespace platform::fs {

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix = "terrak");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& processTempFolder();
// The same for callers that take no exception: empty, with *error (when given) saying why,
// when the folder cannot be made (TMPDIR missing, in the way or not writable).
std::string tryProcessTempFolder(std::string* error);

// Makes a new empty file "<folder>/<prefix>XXXXXX" (a name no other file has, readable and
// writable by this user only) and answers its path; "" when it cannot be made, with errno
// telling why (an empty folder is none). folder is a folder of this machine.
std::string makeUniqueFile(const std::string& folder, const std::string& prefix);

// $TERRAK_TEMP_DIR, or ~/.cache/Terrak/temp, made private (0700) when missing. Each call
// looks again, so a test can point it elsewhere. Empty when it cannot be made or is not a
// folder of this user that only this user can write to.
std::string keptTempFolder();

}  // namespace platform::fs
