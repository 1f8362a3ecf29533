#include "platform/fs/CopyFile.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

Result copyFile(std::string_view source, std::string_view target, const ReplaceRules& rules) {
  int in = -1;
  std::uint64_t size = 0;
  if (Result opened = openRegularFile(source, in, size); !opened) {
    opened.code = errno;
    return opened;
  }
  struct stat from {};
  if (fstat(in, &from) != 0) {
    const int code = errno;
    close(in);
    return Result::failure("cannot read " + std::string(source) + ": " + std::strerror(code), code);
  }
  ReplaceRules withSource = rules;
  withSource.sources.add(from.st_dev, from.st_ino);
  AtomicFile out(target, withSource);
  if (!out.isOpen()) {
    close(in);
    return Result::failure(out.error(), out.errorCode());
  }
  out.setMode(from.st_mode);
  const bool copied = copyExactly(in, 0, out.descriptor(), static_cast<std::size_t>(size));
  const int code = errno;
  close(in);
  if (!copied) return Result::failure("cannot write " + std::string(target) + ": " + std::strerror(code), code);
  return out.commit();
}

}  // namespace platform::fs
