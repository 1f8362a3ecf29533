/*
 * Classifies a file by a few header fields read at fixed offsets. NvxJudgeModuleFile opens the
 * file, picks judgePe or judgeElf by the leading bytes and closes the handle afterwards; the
 * judges only borrow the descriptor. Both read their numbers through HeaderReader, which hides the
 * byte order. A file that cannot be opened or has neither signature gives None.
 */
#include "Nvx/Dll/NvxModuleHeader.h"

#include "maker/qv32220/Qv32220.h"
#include "platform/fs/Descriptor.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kElfProgramInterpreter = 3;  // PT_INTERP
constexpr std::uint16_t kElfExecutable = 2;          // ET_EXEC
constexpr std::uint16_t kElfShared = 3;              // ET_DYN
constexpr std::uint16_t kPeExecutableImage = 0x0002;
constexpr std::uint16_t kPeDll = 0x2000;
// The count field is 16 bits wide and could ask for 65535 reads; the scan stops here instead.
constexpr unsigned kMostProgramHeaders = 256;

class HeaderReader {
 public:
  HeaderReader(int fd, bool bigEndian) : fd_(fd), bigEndian_(bigEndian) {}

  // Reads an unsigned number of up to 8 bytes; value is untouched on failure. Offsets above
  // INT64_MAX are refused because they would turn negative as off_t. Little-endian bytes 50 45 00
  // 00 are taken from the last to the first and give 0x00004550.
  bool read(std::uint64_t offset, unsigned size, std::uint64_t& value) const {
    unsigned char bytes[8] = {};
    if (size > sizeof bytes || offset > static_cast<std::uint64_t>(INT64_MAX)) return false;
    if (!platform::fs::readExactlyAt(fd_, bytes, size, static_cast<off_t>(offset))) return false;
    value = 0;
    for (unsigned i = 0; i < size; ++i) {
      const unsigned index = bigEndian_ ? i : size - 1 - i;
      value = (value << 8) | bytes[index];
    }
    return true;
  }

 private:
  int fd_;
  bool bigEndian_;
};

NvxModuleKind judgeElf(int fd, const unsigned char* ident) {
  // Byte 4 is the class, 1 for 32-bit and 2 for 64-bit; byte 5 is the byte order, 1 for
  // little-endian and 2 for big-endian.
  const bool wide = ident[4] == 2;
  if ((ident[4] != 1 && !wide) || (ident[5] != 1 && ident[5] != 2)) return NvxModuleKind::None;
  const HeaderReader reader(fd, ident[5] == 2);
  std::uint64_t type = 0, programOffset = 0, entrySize = 0, count = 0;
  if (!reader.read(16, 2, type)) return NvxModuleKind::None;
  if (type == kElfExecutable) return NvxModuleKind::Program;
  if (type != kElfShared) return NvxModuleKind::None;
  // The 64-bit header has 8-byte addresses and offsets, which moves the later fields: the entry
  // size from 42 to 54, the count from 44 to 56.
  if (!reader.read(wide ? 32 : 28, wide ? 8 : 4, programOffset) || !reader.read(wide ? 54 : 42, 2, entrySize) ||
      !reader.read(wide ? 56 : 44, 2, count))
    return NvxModuleKind::None;
  // The segment type takes 4 bytes, so a smaller entry cannot name an interpreter.
  if (entrySize < 4) return NvxModuleKind::Library;
  for (std::uint64_t i = 0; i < count && i < kMostProgramHeaders; ++i) {
    std::uint64_t segmentType = 0;
    // A table that breaks off ends the scan, and the file counts as a library.
    if (!reader.read(programOffset + i * entrySize, 4, segmentType)) break;
    if (segmentType == kElfProgramInterpreter) return NvxModuleKind::Program;
  }
  return NvxModuleKind::Library;
}

NvxModuleKind judgePe(int fd) {
  const HeaderReader reader(fd, false);
  std::uint64_t peOffset = 0, signature = 0, characteristics = 0;
  // An "MZ" file without a PE header is an MS-DOS program.
  if (!reader.read(0x3C, 4, peOffset) || !reader.read(peOffset, 4, signature) || signature != 0x00004550)
    return NvxModuleKind::Program;
  // 22 is the 4 signature bytes plus 18, the place of the characteristics in the COFF header.
  if (!reader.read(peOffset + 22, 2, characteristics)) return NvxModuleKind::None;
  // Tested first because a DLL normally carries the executable flag too: 0x2022 has both bits and
  // is a library.
  if (characteristics & kPeDll) return NvxModuleKind::Library;
  return (characteristics & kPeExecutableImage) ? NvxModuleKind::Program : NvxModuleKind::None;
}

}  // namespace

NvxModuleKind NvxJudgeModuleFile(const std::string& native) {
  if (native.empty()) return NvxModuleKind::None;
  const Qv32Handle file = Qv32FileOpen(native.c_str(), kQv32GenericRead, kQv32OpenExisting, 0x80, 0, nullptr, nullptr, 0);
  if (file < 0) return NvxModuleKind::None;
  const int fd = static_cast<int>(file);
  unsigned char ident[16] = {};
  NvxModuleKind kind = NvxModuleKind::None;
  // Two bytes are read first so that an "MZ" file shorter than 16 bytes still reaches judgePe; the
  // ELF branch reads all 16 again.
  if (platform::fs::readExactlyAt(fd, ident, 2, 0)) {
    if (ident[0] == 'M' && ident[1] == 'Z') kind = judgePe(fd);
    else if (platform::fs::readExactlyAt(fd, ident, sizeof ident, 0) && std::memcmp(ident, "\x7f" "ELF", 4) == 0)
      kind = judgeElf(fd, ident);
  }
  Qv32FileClose(file);
  return kind;
}
