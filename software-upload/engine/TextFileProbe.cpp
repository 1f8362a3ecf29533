/*
 * Reads the file in binary mode and does the text-mode translation itself, in get(), through which
 * both the token and the line reader take their characters. The Ctrl-Z flag is shared state: once
 * set, reading stays at the end until Rewind, Seek or a new Open clears it. Seek and GetFileLength
 * work on raw bytes, so their numbers count the CRs that reading drops.
 */
#include "software-upload/engine/TextFileProbe.h"

#include "platform/fs/RegularFile.h"
#include "software-upload/engine/UploadPaths.h"

#include <sys/stat.h>
#include <unistd.h>

namespace upload {
namespace {

constexpr std::size_t kMaxPath = 259;
constexpr int kCtrlZ = 0x1A;

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

CTextFileProbe::~CTextFileProbe() { close(); }

void CTextFileProbe::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  ctrlZ_ = false;
}

bool CTextFileProbe::Open(const std::string& path, const std::string& diskPath) {
  // The former file is closed first, so after a failed Open no file is open and the readers return
  // false.
  close();
  if (path.size() > kMaxPath) return false;
  const std::string nativePath = diskPath.empty() ? NativeUploadPath(path) : diskPath;
  int fd = -1;
  std::uint64_t size = 0;
  if (nativePath.empty() || !platform::fs::openRegularFile(nativePath, fd, size)) return false;
  file_ = fdopen(fd, "rb");
  // Until fdopen succeeds the descriptor still belongs to this method and must be closed here;
  // afterwards fclose closes it along with the stream.
  if (file_ == nullptr) {
    ::close(fd);
    return false;
  }
  return true;
}

int CTextFileProbe::get() {
  if (ctrlZ_) return EOF;
  const int c = std::getc(file_);
  if (c == kCtrlZ) {
    ctrlZ_ = true;
    return EOF;
  }
  if (c != '\r') return c;
  // A CR is dropped only directly before an LF. In CR CR LF the first CR comes back as itself, the
  // second is pushed back, and the next call joins it with the LF.
  const int next = std::getc(file_);
  if (next == '\n') return '\n';
  if (next != EOF) std::ungetc(next, file_);
  return c;
}

bool CTextFileProbe::NextToken(std::string& token) {
  error_ = false;
  token.clear();
  if (file_ == nullptr) return false;
  int c = get();
  while (c != EOF && isBlank(c)) c = get();
  if (c == EOF) {
    error_ = std::ferror(file_) != 0;
    return false;
  }
  while (c != EOF && !isBlank(c)) {
    token.push_back(static_cast<char>(c));
    c = get();
  }
  // A token ended by the end of the file is still good; one cut off by a read error is reported as
  // a failure, though token keeps the characters read so far.
  if (c == EOF && std::ferror(file_)) {
    error_ = true;
    return false;
  }
  return true;
}

bool CTextFileProbe::NextLine(std::string& line, std::size_t maxChars) {
  error_ = false;
  line.clear();
  if (file_ == nullptr) return false;
  while (line.size() < maxChars) {
    const int c = get();
    if (c == EOF) break;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (std::ferror(file_)) {
    error_ = true;
    return false;
  }
  // A last line without a line end still counts, as does an empty line, which holds its LF. A
  // maxChars of 0 reads nothing and returns false.
  return !line.empty();
}

void CTextFileProbe::Rewind() {
  if (file_ == nullptr) return;
  std::rewind(file_);
  ctrlZ_ = false;
}

bool CTextFileProbe::Seek(std::int64_t position) {
  if (file_ == nullptr || position < 0) return false;
  ctrlZ_ = false;
  return fseeko(file_, static_cast<off_t>(position), SEEK_SET) == 0;
}

std::int64_t CTextFileProbe::GetFileLength() const {
  if (file_ == nullptr) return 0;
  struct stat st {};
  if (fstat(fileno(file_), &st) != 0) return 0;
  return st.st_size;
}

}  // namespace upload
