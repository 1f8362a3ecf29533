#include "Components/Brevin/rinex/GzipPacking.h"

#include "Components/Brevin/rinex/ExtractionTarget.h"
#include "Components/Brevin/rinex/ZipPacking.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/text/Gbk.h"
#include "platform/fs/FileFromText.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string_view>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace rinex {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 16;
constexpr int kGzipWindow = 15 + 16;  // deflate window with the gzip wrapper

struct Input {
  int fd = -1;
  ~Input() {
    if (fd >= 0) ::close(fd);
  }
  // -1 on failure.
  ssize_t read(char* buffer, std::size_t size) {
    for (;;) {
      const ssize_t got = ::read(fd, buffer, size);
      if (got >= 0 || errno != EINTR) return got;
    }
  }
};

// The name the unpacked file gets when the gzip file carries none. The suffix must end the
// name as characters: in a name of code-page bytes a '_' may be the trail byte of one.
std::string nameWithoutSuffix(const std::string& gzipPath) {
  const std::string name = platform::fs::fileName(gzipPath);
  const bool codePage = entryNameCoding(name) == EntryNameCoding::CodePage;
  for (const std::string_view suffix : {".gz", ".z", "-gz", "_z"}) {
    if (name.size() <= suffix.size()) continue;
    const std::size_t start = name.size() - suffix.size();
    if (strcasecmp(name.c_str() + start, suffix.data()) != 0) continue;
    if (codePage && platform::text::gbkFindLastOf(std::string_view(name).substr(0, start + 1), suffix.substr(0, 1)) != start)
      continue;
    return name.substr(0, start);
  }
  return {};
}

}  // namespace

PackingResult writeGzip(const std::string& source, const std::string& gzipPath) {
  Input input;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(platform::fs::pathOfText(source).native(), input.fd, size)) return kPackingCannotOpen;
  // The gzip file never takes the place of its source, nor is written through a link.
  platform::fs::AtomicFile target(platform::fs::pathOfText(gzipPath).native(),
                                  platform::fs::intoFolder({platform::fs::pathOfText(source).native()}));
  if (!target.isOpen()) return kPackingCannotWrite;
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return kPackingCannotWrite;
  }
  // The name is written as a flat zip entry's is, the disk's bytes, which the readers of both
  // take as UTF-8 or else code page 936 (entryNameCoding).
  std::string name = zipEntryName(source, false);
  gz_header header{};
  header.name = reinterpret_cast<Bytef*>(name.data());
  header.os = 3;  // Unix
  deflateSetHeader(&stream, &header);
  std::vector<char> in(kChunk);
  std::vector<char> out(kChunk);
  PackingResult result = kPackingDone;
  int flush = Z_NO_FLUSH;
  while (result == kPackingDone && flush != Z_FINISH) {
    const ssize_t got = input.read(in.data(), in.size());
    if (got < 0) {
      result = kPackingCannotRead;
      break;
    }
    flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
    stream.next_in = reinterpret_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(got);
    do {
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);
      const std::size_t made = out.size() - stream.avail_out;
      if (!target.write(std::string_view(out.data(), made))) {
        result = kPackingCannotWrite;
        break;
      }
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  if (result != kPackingDone) return result;
  return target.commit() ? kPackingDone : kPackingCannotWrite;
}

PackingResult extractGzip(const std::string& gzipPath, const std::string& folder, std::string* unpacked) {
  Input input;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(platform::fs::pathOfText(gzipPath).native(), input.fd, size)) return kPackingCannotOpen;
  z_stream stream{};
  if (inflateInit2(&stream, kGzipWindow) != Z_OK) return kPackingCannotRead;
  std::vector<char> in(kChunk);
  std::vector<char> out(kChunk);
  std::vector<char> carried(1024, '\0');
  gz_header header{};
  header.name = reinterpret_cast<Bytef*>(carried.data());
  header.name_max = static_cast<uInt>(carried.size() - 1);
  inflateGetHeader(&stream, &header);

  // The first member's header gives the name: inflate until it is read.
  std::unique_ptr<platform::fs::AtomicFile> target;
  PackingResult result = kPackingDone;
  bool ended = false;
  bool any = false;
  while (result == kPackingDone) {
    if (stream.avail_in == 0) {
      const ssize_t got = input.read(in.data(), in.size());
      if (got < 0) {
        result = kPackingCannotRead;
        break;
      }
      if (got == 0) break;
      stream.next_in = reinterpret_cast<Bytef*>(in.data());
      stream.avail_in = static_cast<uInt>(got);
    }
    if (ended) {
      // Another member follows, or trailing zeros some tools leave.
      if (std::all_of(stream.next_in, stream.next_in + stream.avail_in, [](Bytef b) { return b == 0; })) {
        stream.avail_in = 0;
        continue;
      }
      inflateReset(&stream);
      ended = false;
    }
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
      result = kPackingCannotRead;
      break;
    }
    any = true;
    if (!target && header.done == 1) {
      const std::string given =
          header.name && carried[0] != '\0' ? std::string(carried.data()) : nameWithoutSuffix(gzipPath);
      if (given.empty()) {
        result = kPackingNoName;
        break;
      }
      // Read as a zip entry's name without the UTF-8 flag, and a name of one file only.
      const std::string name = safeFileName(given, entryNameCoding(given));
      if (name.empty()) {
        result = kPackingUnsafeName;
        break;
      }
      std::string path;
      std::vector<std::string> noFolders;
      result = prepareExtraction(folder, name, false, path, noFolders);
      if (result != kPackingDone) break;
      // An entry named as the gzip file itself never takes its place.
      target = std::make_unique<platform::fs::AtomicFile>(
          path, platform::fs::intoFolder({platform::fs::pathOfText(gzipPath).native()}));
      if (!target->isOpen()) {
        result = kPackingCannotWrite;
        break;
      }
      if (unpacked) *unpacked = path;
    }
    const std::size_t made = out.size() - stream.avail_out;
    if (made > 0 && (!target || !target->write(std::string_view(out.data(), made)))) result = kPackingCannotWrite;
    if (status == Z_STREAM_END) ended = true;
  }
  inflateEnd(&stream);
  if (result != kPackingDone) return result;
  if (!any || !ended || !target) return kPackingCannotRead;  // cut short or empty
  return target->commit() ? kPackingDone : kPackingCannotWrite;
}

}  // namespace rinex
