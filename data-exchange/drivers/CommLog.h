#pragma once
// The communication log "VexaLogFile.txt": every command and data line the serial links
// write and every reply and data line they read, one CR LF line each, with the tick count.
// Off unless the program switches it on at start-up (profile value "LogFile" = 1).

#include <string>

namespace drivers {

class CommLog {
 public:
  // Begins folder/VexaLogFile.txt afresh when enabled: a new empty file in the old one's place
  // (never emptied in place: a hard link to it keeps its bytes). A link, a file of another
  // user, a file another program holds or anything but a regular file at that name is
  // refused: the log stays off.
  void start(bool enabled, const std::string& folder);
  void stop();
  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }
  // One line "TAG: [text] T: tick\r\n" in one write; FALSE when off or text is null.
  bool WriteLog(const char* tag, const char* text);

  ~CommLog();

 private:
  int fd_ = -1;
  std::string path_;
};

// The process's log (the application object's in the original).
CommLog& commLog();

// The line WriteLog writes for tag, text and tick (without writing it).
std::string formatLogLine(const std::string& tag, const std::string& text, long long tick);

}  // namespace drivers
