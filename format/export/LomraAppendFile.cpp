#include "format/export/Lomra.h"

#include "format/export/LomraReturnCodes.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Descriptor.h"
#include "platform/text/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lomra {
namespace {

// The temporary file is this run's own output; its size is bounded only by the job.
constexpr std::size_t kMaxTemporaryBytes = std::size_t{1} << 31;

}  // namespace

int LomraAppendFile(const std::string& temporaryFile, const std::string& outputFile) {
  std::string bytes;
  if (!platform::fs::readFile(temporaryFile, bytes, kMaxTemporaryBytes)) return kFileGenerationFailed;
  std::string lines;
  for (const std::string& line : platform::text::splitLines(bytes)) platform::text::appendCrLfLine(lines, line);

  const int fd = ::open(outputFile.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kFileGenerationFailed;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kFileGenerationFailed;
  }
  const bool written = platform::fs::writeExactly(fd, lines.data(), lines.size()) && ::fsync(fd) == 0;
  if (!written) {
    // Half-written lines are taken back, so the output keeps exactly its old content.
    const int truncated = ::ftruncate(fd, st.st_size);
    static_cast<void>(truncated);
  }
  ::close(fd);
  ::unlink(temporaryFile.c_str());
  return written ? kConversionOk : kFileGenerationFailed;
}

}  // namespace lomra
