/*
 * Finds one named section in an ELF file and turns its text into name and value pairs.
 * readVersionSection opens the file and owns the descriptor; readOpenFile goes from the ELF header
 * to the section header table, then to the section name table, and compares names until one
 * matches. Each of these reads goes through ElfFile::read, which checks the range against the file
 * size first. Failures travel back as an error text in VersionValues, with no values beside it.
 */
#include "maker/qv32220/VersionSection.h"

#include "platform/fs/Descriptor.h"
#include "platform/fs/RegularFile.h"

#include <unistd.h>

#include <cstring>
#include <vector>

namespace qv32220 {

namespace {

// Bounds that no suite binary comes near; beyond them a file is refused, not read.
constexpr std::uint64_t kMaxSectionNames = 1u << 20;
constexpr std::uint64_t kMaxVersionText = 1u << 16;
constexpr std::size_t kElfHeaderSize = 64;
constexpr std::size_t kSectionHeaderSize = 64;

// Copies the bytes instead of casting the pointer, because a field at any offset need not be
// aligned for T. The value is taken in the host's byte order.
template <typename T>
T fieldAt(const std::uint8_t* bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

struct Section {
  std::uint32_t name = 0;
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

constexpr std::uint32_t kSectionNoBits = 8;  // SHT_NOBITS: no bytes in the file

// Borrows the descriptor: it never closes it, so the object must not be used after
// readVersionSection's close.
class ElfFile {
 public:
  ElfFile(std::string path, int fd, std::uint64_t size) : path_(std::move(path)), fd_(fd), size_(size) {}

  // Reads count bytes at offset into out after checking that they lie inside the file.
  bool read(std::uint64_t offset, std::uint64_t count, std::vector<std::uint8_t>& out, const char* what,
            std::string& error) const {
    // Written as a subtraction because offset + count could wrap around in 64 bits. In a file of
    // 100 bytes, offset 90 with count 20 is refused, as 20 > 100 - 90. The check also comes before
    // the resize, so a false count cannot cause a huge allocation.
    if (offset > size_ || count > size_ - offset) {
      error = path_ + ": " + what + " at offset " + std::to_string(offset) + " (" + std::to_string(count) +
              " bytes) runs past the end of the file (" + std::to_string(size_) + " bytes)";
      return false;
    }
    out.resize(static_cast<std::size_t>(count));
    if (count && !platform::fs::readExactlyAt(fd_, out.data(), out.size(), static_cast<off_t>(offset))) {
      error = path_ + ": cannot read " + what + " at offset " + std::to_string(offset) + ": " + std::strerror(errno);
      return false;
    }
    return true;
  }
  std::string at(std::uint64_t offset) const { return path_ + ": offset " + std::to_string(offset) + ": "; }

 private:
  std::string path_;
  int fd_;
  std::uint64_t size_;
};

VersionValues failure(std::string error) {
  VersionValues result;
  result.error = std::move(error);
  return result;
}

VersionValues readOpenFile(const ElfFile& file, const std::string& path) {
  std::string error;
  std::vector<std::uint8_t> header;
  if (!file.read(0, kElfHeaderSize, header, "the ELF header", error)) return failure(error);
  if (std::memcmp(header.data(), "\x7f" "ELF", 4) != 0) return failure(file.at(0) + "not an ELF file");
  // Byte 4 of an ELF header is the class (2 is 64-bit) and byte 5 the data encoding (1 is
  // little-endian). The field offsets below hold for the 64-bit layout only.
  if (header[4] != 2 || header[5] != 1) return failure(file.at(4) + "not a 64-bit little-endian ELF file");
  const auto tableOffset = fieldAt<std::uint64_t>(header.data(), 0x28);
  const auto entrySize = fieldAt<std::uint16_t>(header.data(), 0x3A);
  const auto count = fieldAt<std::uint16_t>(header.data(), 0x3C);
  const auto namesIndex = fieldAt<std::uint16_t>(header.data(), 0x3E);
  if (count == 0) return failure(file.at(0x3C) + "the file has no section headers");
  // sectionAt steps through the table by the constant 64, so any other entry size would make it
  // read the wrong fields.
  if (entrySize != kSectionHeaderSize)
    return failure(file.at(0x3A) + "section header size " + std::to_string(entrySize) + " is not 64");
  // sectionAt checks no index itself; this test and the loop bound below keep it inside the table.
  if (namesIndex >= count)
    return failure(file.at(0x3E) + "section name table " + std::to_string(namesIndex) + " of " +
                   std::to_string(count) + " sections");
  std::vector<std::uint8_t> table;
  // count has 16 bits, so the table is at most 65535 * 64 bytes, about 4 MB, and needs no bound of
  // its own.
  if (!file.read(tableOffset, std::uint64_t{count} * kSectionHeaderSize, table, "the section header table", error))
    return failure(error);
  auto sectionAt = [&](std::size_t index) {
    const std::uint8_t* entry = table.data() + index * kSectionHeaderSize;
    Section s;
    s.name = fieldAt<std::uint32_t>(entry, 0);
    s.type = fieldAt<std::uint32_t>(entry, 4);
    s.offset = fieldAt<std::uint64_t>(entry, 0x18);
    s.size = fieldAt<std::uint64_t>(entry, 0x20);
    return s;
  };
  const Section names = sectionAt(namesIndex);
  const std::uint64_t namesHeader = tableOffset + std::uint64_t{namesIndex} * kSectionHeaderSize;
  if (names.size > kMaxSectionNames)
    return failure(file.at(namesHeader) + "section name table of " + std::to_string(names.size) + " bytes");
  std::vector<std::uint8_t> nameBytes;
  if (!file.read(names.offset, names.size, nameBytes, "the section name table", error)) return failure(error);
  for (std::size_t i = 0; i < count; ++i) {
    const Section s = sectionAt(i);
    // A name offset outside the name table skips that section only; the search goes on with the
    // others.
    if (s.name >= nameBytes.size()) continue;
    const char* name = reinterpret_cast<const char*>(nameBytes.data()) + s.name;
    // Bytes left in the name table from this name on. They limit strnlen, so a last name without a
    // terminator is not read past the end.
    const std::size_t room = nameBytes.size() - s.name;
    // The length is compared first, so a longer name that merely begins with the wanted one does
    // not match, and memcmp stays within the name's bytes.
    if (strnlen(name, room) != kVersionSectionName.size() || std::memcmp(name, kVersionSectionName.data(), kVersionSectionName.size()) != 0)
      continue;
    const std::uint64_t sectionHeader = tableOffset + i * kSectionHeaderSize;
    if (s.type == kSectionNoBits) return failure(file.at(sectionHeader) + "the version section holds no bytes");
    if (s.size > kMaxVersionText)
      return failure(file.at(sectionHeader) + "version section of " + std::to_string(s.size) + " bytes");
    std::vector<std::uint8_t> text;
    if (!file.read(s.offset, s.size, text, "the version section", error)) return failure(error);
    // The first section of that name decides; later ones are not looked at, even when this one
    // fails to parse.
    return parseVersionText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                            path + ": version section at offset " + std::to_string(s.offset));
  }
  return failure(path + ": no section " + std::string(kVersionSectionName));
}

}  // namespace

VersionValues parseVersionText(std::string_view text, std::string_view where) {
  VersionValues result;
  // The text ends at its first zero byte (the compiler's terminator, any padding after it).
  text = text.substr(0, text.find('\0'));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    // Empty lines are allowed, but a line with no '=' or with nothing before it spoils the whole
    // text. The values gathered so far are dropped, so an error never comes with half a result.
    if (!line.empty() && (equals == 0 || equals == std::string_view::npos)) {
      result.values.clear();
      result.error = std::string(where) + ", byte " + std::to_string(start) + ": not a line Name=value";
      return result;
    }
    // Splits at the first '=', so "Name=a=b" gives the value "a=b"; "Name=" gives an empty value.
    // emplace keeps the first of two lines with the same name.
    if (!line.empty()) result.values.emplace(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    start = end + 1;
  }
  return result;
}

VersionValues readVersionSection(std::string_view path) {
  int fd = -1;
  std::uint64_t size = 0;
  const platform::fs::Result opened = platform::fs::openRegularFile(path, fd, size);
  if (!opened) return failure(opened.error);
  // The result holds its own strings, so the descriptor can be closed once this returns, whether
  // reading worked or not.
  VersionValues result = readOpenFile(ElfFile(std::string(path), fd, size), std::string(path));
  ::close(fd);
  return result;
}

}  // namespace qv32220
