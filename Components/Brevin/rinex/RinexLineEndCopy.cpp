/*
 * A source file is read in blocks, its line ends are converted, and the result is written under a
 * path derived from the source's identity, so that a later call can return the same copy. The
 * converter keeps its state between blocks, which lets a line end be split across two reads. Its
 * finish call must follow the last block, since a held CR or an unfinished line is written only
 * then. The copy's path is returned only once the file is committed or when it already exists.
 */
#include "Components/Brevin/rinex/RinexLineEndCopy.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/TempFolder.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/NameSeparators.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace RinexRaw {
namespace {

constexpr std::size_t kBlock = 524288;

std::string nameOf(const std::string& source) {
  const std::size_t slash = platform::text::findLastNameSeparator(source);
  std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
  return name.empty() ? std::string("TmpRnx") : name;
}

}  // namespace

bool hasCrLfLineEnds(std::string_view text) {
  std::size_t lf = text.find('\n');
  std::size_t cr = text.find('\r');
  if (lf == std::string_view::npos || cr == std::string_view::npos) return false;
  // Either neighbour counts, so LF CR passes as well as CR LF.
  auto nextTo = [&](std::size_t at, char c) {
    return (at > 0 && text[at - 1] == c) || (at + 1 < text.size() && text[at + 1] == c);
  };
  return nextTo(lf, '\r') && nextTo(cr, '\n');
}

// A CR is held back until the next byte shows whether it belongs to a CR LF pair. With LF as
// separator, "a\nb\rc" becomes "a\r\nb\rc", the lone CR staying as data; with CR as separator,
// "a\rb" becomes "a\r\nb".
void CrLfConverter::convert(std::string_view piece, std::string& out) {
  out.reserve(out.size() + piece.size() + piece.size() / 16 + 2);
  std::size_t at = 0;
  while (at < piece.size()) {
    if (!pendingCr_) {
      // A run without line ends is copied whole.
      const auto find = [&](char c, std::size_t end) {
        const void* found = std::memchr(piece.data() + at, c, end - at);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - piece.data()) : end;
      };
      std::size_t stop = lineFeedSeparates_ ? find('\n', piece.size()) : piece.size();
      // The CR search ends at the LF already found, so the run stops at whichever comes first.
      stop = find('\r', stop);
      if (stop > at) {
        out.append(piece.data() + at, stop - at);
        atLineStart_ = false;
        at = stop;
        continue;
      }
    }
    const char c = piece[at++];
    if (pendingCr_) {
      pendingCr_ = false;
      if (c == '\n') {
        out += "\r\n";
        atLineStart_ = true;
        continue;
      }
      // The held CR was not part of a pair, so it is written now, as data or as a line end. The
      // current byte is still to be handled below and may itself be a CR to hold.
      out += lineFeedSeparates_ ? "\r" : "\r\n";
      atLineStart_ = !lineFeedSeparates_;
    }
    if (c == '\r') {
      pendingCr_ = true;
    } else if (c == '\n' && lineFeedSeparates_) {
      out += "\r\n";
      atLineStart_ = true;
    } else {
      out += c;
      atLineStart_ = false;
    }
  }
}

void CrLfConverter::finish(std::string& out) {
  if (pendingCr_) {
    pendingCr_ = false;
    if (lineFeedSeparates_) {
      out += '\r';
      atLineStart_ = false;
    } else {
      out += "\r\n";
      atLineStart_ = true;
    }
  }
  // An empty input adds nothing, because the converter begins at a line start. With LF as
  // separator, a final lone CR is kept and then closed, giving "\r\r\n".
  if (!atLineStart_) out += "\r\n";
  atLineStart_ = true;
}

std::string lineEndCopy(const std::string& source, std::string* error) {
  int fd = -1;
  std::uint64_t size = 0;
  if (auto opened = platform::fs::openRegularFile(source, fd, size); !opened) {
    if (error) *error = opened.error;
    return {};
  }
  struct stat info {};
  fstat(fd, &info);
  // Path, size and modification time, to the nanosecond, are hashed into 16 hex digits, so a
  // changed source normally gets another folder instead of the old copy.
  const std::string key = platform::text::crtFormat(
      "%016zx", std::hash<std::string>{}(platform::text::crtFormat("%s|%llu|%lld.%09ld", source.c_str(),
                                                                    static_cast<unsigned long long>(size),
                                                                    static_cast<long long>(info.st_mtim.tv_sec),
                                                                    static_cast<long>(info.st_mtim.tv_nsec))));
  const std::string temporary = platform::fs::tryProcessTempFolder(error);
  if (temporary.empty()) {
    close(fd);
    return {};
  }
  const std::string folder = temporary + "/rto-" + key;
  const std::string copy = folder + "/" + nameOf(source) + ".rto";
  struct stat existing {};
  if (stat(copy.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
    close(fd);
    return copy;
  }
  // A folder that already exists is accepted, as an earlier attempt may have made it without
  // finishing the copy.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    close(fd);
    if (error) *error = "cannot make the folder " + folder;
    return {};
  }
  platform::fs::AtomicFile out(copy, platform::fs::intoFolder({source}), platform::fs::AtomicFile::Durability::Scratch);
  std::vector<char> buffer(kBlock);
  std::string converted;
  bool first = true;
  CrLfConverter converter(true);
  for (;;) {
    ssize_t got = read(fd, buffer.data(), buffer.size());
    // A read interrupted by a signal is repeated, not reported as a failure.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      close(fd);
      if (error) *error = "cannot read " + source;
      return {};
    }
    if (got == 0) break;
    std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
    if (first) {
      // The first block alone settles the separator for the whole file. Replacing the converter
      // loses nothing, since it has not converted anything yet.
      converter = CrLfConverter(piece.find('\n') != std::string_view::npos);
      first = false;
    }
    converted.clear();
    converter.convert(piece, converted);
    if (auto written = out.write(converted); !written) {
      close(fd);
      if (error) *error = written.error;
      return {};
    }
  }
  close(fd);
  converted.clear();
  converter.finish(converted);
  auto written = out.write(converted);
  // A failed last write skips the commit and passes its own error on.
  auto committed = written ? out.commit() : written;
  if (!committed) {
    if (error) *error = committed.error;
    return {};
  }
  return copy;
}

}  // namespace RinexRaw
