/*
 * Wraps a C FILE so that callers get lines with either line end alike. Open checks the descriptor
 * before handing it to stdio; the string ReadLine builds on the buffer one, which turns CR LF into
 * LF.
 */
#include "Components/Brevin/qc/TextLineStream.h"

#include "platform/fs/Path.h"
#include "platform/fs/FileFromText.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qc {

CTextLineStream::~CTextLineStream() { Close(); }

bool CTextLineStream::Open(const std::string& path) {
  Close();
  // Non-blocking, so that opening a FIFO without a writer cannot hang the reader.
  const int fd = ::open(platform::fs::pathOfText(path).native().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // Checking the open descriptor, not the path, makes sure the file tested is the file read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  // Non-blocking mode was needed only for the open call, so it is taken off before stdio reads.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  file_ = ::fdopen(fd, "r");
  if (!file_) {
    ::close(fd);
    return false;
  }
  return true;
}

bool CTextLineStream::Close() {
  if (!file_) return false;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  return closed;
}

char* CTextLineStream::ReadLine(char* buffer, int size) {
  if (!file_ || !buffer || size < 2) return nullptr;
  if (!std::fgets(buffer, size, file_)) return nullptr;
  std::size_t length = std::strlen(buffer);
  if (length >= 2 && buffer[length - 2] == '\r' && buffer[length - 1] == '\n') {
    buffer[length - 2] = '\n';
    buffer[length - 1] = '\0';
  } else if (length >= 1 && buffer[length - 1] == '\r') {
    // The buffer filled up (or the file ended) right after a CR: its LF belongs to it.
    const int next = std::fgetc(file_);
    if (next == '\n') {
      buffer[length - 1] = '\n';
    } else if (next != EOF) {
      std::ungetc(next, file_);
    }
  }
  return buffer;
}

bool CTextLineStream::ReadLine(std::string& line, std::size_t maxLength) {
  // Two extra bytes hold the line feed and the terminator. With maxLength 3, "abc" CR LF fills the
  // buffer at the CR, and the buffer version then fetches the LF, so no empty line follows.
  std::vector<char> buffer(maxLength + 2);
  if (!ReadLine(buffer.data(), static_cast<int>(buffer.size()))) return false;
  line.assign(buffer.data());
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace qc
