#include "Components/Brevin/rinex/SelfExtractor.h"

#include "Components/Brevin/rinex/ZipPacking.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Path.h"
#include "platform/fs/TempFolder.h"
#include "platform/fs/FileFromText.h"

#include <cstdint>
#include <sys/stat.h>

namespace rinex {

namespace {

// Inside single quotes every byte stands for itself except the quote.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

}  // namespace

std::string selfExtractorStub(const std::string& caption) {
  return "#!/bin/sh\n"
         "# Self-extracting archive: a zip archive follows this script.\n"
         "printf '%s\\n' " +
         quoted(caption) +
         "\n"
         "target=\"${1:-.}\"\n"
         "mkdir -p \"$target\" && unzip -o -q \"$0\" -d \"$target\"\n"
         "exit $?\n";
}

namespace {

std::uint32_t little32(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void putLittle32(unsigned char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The archive's central directory and end record with every offset moved by shift, so that
// the archive is read correctly behind a stub of that length. Empty when the archive is not
// of the plain form libzip writes without a comment (no zip64 offsets).
std::string shiftedDirectory(const std::string& tail, std::uint64_t directoryStart, std::uint32_t shift) {
  constexpr std::size_t kEndRecord = 22;
  if (tail.size() < kEndRecord) return {};
  std::string out = tail;
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  unsigned char* end = bytes + out.size() - kEndRecord;
  if (little32(end) != 0x06054b50u) return {};
  std::size_t at = 0;
  while (at + 46 <= out.size() - kEndRecord && little32(bytes + at) == 0x02014b50u) {
    const std::uint32_t offset = little32(bytes + at + 42);
    if (offset == 0xFFFFFFFFu || offset + static_cast<std::uint64_t>(shift) > 0xFFFFFFFEu) return {};
    putLittle32(bytes + at + 42, offset + shift);
    at += 46 + (bytes[at + 28] | bytes[at + 29] << 8) + (bytes[at + 30] | bytes[at + 31] << 8) +
          (bytes[at + 32] | bytes[at + 33] << 8);
  }
  if (at != out.size() - kEndRecord || directoryStart + shift > 0xFFFFFFFEu) return {};
  putLittle32(end + 16, static_cast<std::uint32_t>(directoryStart + shift));
  return out;
}

}  // namespace

PackingResult writeSelfExtractor(const std::string& source, const std::string& programPath, const std::string& caption) {
  const platform::fs::TempFolder folder("selfextract");
  if (folder.path().empty()) return kPackingCannotWrite;
  const std::string archive = folder.path() + "/archive.zip";
  if (const PackingResult packed = writeZip(archive, {source}, {}); packed != kPackingDone) return packed;
  std::string bytes;
  // The archive is read back whole only up to the size of the file being packed plus its
  // directory; a day of observations compresses to far less.
  if (!platform::fs::readFile(archive, bytes, std::size_t{1} << 32)) return kPackingCannotRead;
  if (bytes.size() < 22) return kPackingCannotRead;
  const std::string stub = selfExtractorStub(caption);
  const std::uint64_t directoryStart = little32(reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size() - 6);
  if (directoryStart > bytes.size()) return kPackingCannotRead;
  const std::string directory =
      shiftedDirectory(bytes.substr(directoryStart), directoryStart, static_cast<std::uint32_t>(stub.size()));
  if (directory.empty()) return kPackingCannotRead;
  const std::string native = platform::fs::pathOfText(programPath).native();
  // The program never takes the place of its source, nor is written through a link.
  platform::fs::AtomicFile program(native, platform::fs::intoFolder({platform::fs::pathOfText(source).native()}));
  program.setMode(0755);
  if (!program.isOpen() || !program.write(stub) ||
      !program.write(std::string_view(bytes).substr(0, directoryStart)) || !program.write(directory) ||
      !program.commit()) {
    return kPackingCannotWrite;
  }
  return kPackingDone;
}

}  // namespace rinex
