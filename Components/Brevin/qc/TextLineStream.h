#pragma once
// The C run-time text stream the product readers read line by line. On Linux text mode
// changes nothing, so a CR of a CR LF line end would stay in every line: this stream hands
// out CR LF and LF lines alike. It opens regular files only, so a FIFO, a device or a folder
// never blocks or feeds a reader endlessly.

#include <cstdio>
#include <string>

namespace qc {

class CTextLineStream {
 public:
  CTextLineStream() = default;
  ~CTextLineStream();
  CTextLineStream(const CTextLineStream&) = delete;
  CTextLineStream& operator=(const CTextLineStream&) = delete;

  // False when the path is not a regular file that can be read; a stream open before is
  // closed first.
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // False when no stream is open or closing failed.
  bool Close();

  // fgets: at most size - 1 characters, the line feed kept, a longer line in pieces; a CR
  // right before the line feed is dropped. Null at the end, on a read error or when closed.
  char* ReadLine(char* buffer, int size);
  // One line without its line end (CR LF or LF); false at the end or on a read error. A line
  // longer than maxLength is cut there and its rest is read as the next line.
  bool ReadLine(std::string& line, std::size_t maxLength);
  bool HadReadError() const { return file_ && std::ferror(file_); }
  void ClearError() {
    if (file_) std::clearerr(file_);
  }

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace qc
