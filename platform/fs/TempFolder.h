#pragma once
// A private temporary folder (mkdtemp, mode 0700) removed with all it holds when the
// object goes. processTempFolder() is the one the program uses for its whole run,
// made on first use under $TMPDIR (or /tmp).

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

}  // namespace platform::fs
