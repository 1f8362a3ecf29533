#pragma once
// CTextFileProbe: one text file read as the Windows run-time's text mode reads it (CR LF
// comes back as LF, Ctrl-Z ends the file), token by token, for the system-image and
// firmware loaders. Tokens are whitespace-delimited and come back whole, however long.

#include <cstdint>
#include <cstdio>
#include <string>

namespace upload {

class CTextFileProbe {
 public:
  CTextFileProbe() = default;
  virtual ~CTextFileProbe();
  CTextFileProbe(const CTextFileProbe&) = delete;
  CTextFileProbe& operator=(const CTextFileProbe&) = delete;

  // Opens a regular file for reading (native or drive path, at most 259 characters).
  // The file opened is diskPath, or the file path names when diskPath is empty.
  bool Open(const std::string& path, const std::string& diskPath = {});
  // Clears the error flag; false at the end of the text (also at a Ctrl-Z) and, with the
  // error flag set, when the read fails.
  bool NextToken(std::string& token);
  // The next line with its line end (LF), at most maxChars characters (a longer line comes
  // back in pieces); false at the end of the text, or when the read fails (error flag set).
  bool NextLine(std::string& line, std::size_t maxChars);
  // Back to the start of the file, if one is open.
  void Rewind();
  // To an absolute byte position of the file, if one is open; false when the seek fails.
  bool Seek(std::int64_t position);
  // The length of the open file in bytes; 0 without one.
  std::int64_t GetFileLength() const;
  bool HasError() const { return error_; }

 private:
  // The next character as text mode gives it, or EOF.
  int get();
  void close();

  std::FILE* file_ = nullptr;
  bool error_ = false;
  bool ctrlZ_ = false;  // a Ctrl-Z was met: the text has ended
};

}  // namespace upload
