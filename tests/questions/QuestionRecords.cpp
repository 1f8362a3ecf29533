/*
 * Finds the question sections of an ELF64 object through its section table and unpacks their
 * fixed-size records. recordsOf and recordsOfImage differ only in the ReadBytes they hand to
 * recordsRead, one seeking in an open file and the other copying out of memory. Both refuse a
 * range that leaves the object. A failure is told through error, which success leaves untouched,
 * so callers pass it in empty.
 */
#include "tests/questions/QuestionRecords.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>

namespace questions {
namespace {

constexpr const char* kSection = "terrak_questions";

// Reads size bytes at offset of an object into out; false when they lie outside it.
using ReadBytes = std::function<bool(std::uint64_t offset, std::uint64_t size, std::string& out)>;

// Copies with memcpy because an offset into the bytes need not be aligned for T. When the value
// does not fit, it keeps what it held before.
template <typename T>
bool readAt(const std::string& bytes, std::uint64_t offset, T& value) {
  // The offset is checked first so that the subtraction cannot wrap; adding sizeof(T) to a huge
  // offset could.
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return true;
}

// The text of a fixed-size field up to its terminating zero (the whole field when none).
std::string fieldText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

// A section table entry cut down to three fields; name is an offset into the section names, not
// text.
struct Section {
  std::uint32_t name = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// Only the header fields the reader needs, at their ELF64 offsets; the reader reads the
// header, the section table and the section names, then only the sections of questions, so
// an object's debugging information is never read.
std::vector<Record> recordsRead(const ReadBytes& read, const std::string& name, std::string& error) {
  std::vector<Record> records;
  std::string header;
  // The read comes first, so the header holds 64 bytes before any is indexed. Byte 4 is 2 for
  // 64-bit and byte 5 is 1 for little-endian.
  if (!read(0, 64, header) || header.compare(0, 4, "\x7f" "ELF") != 0 || header[4] != 2 || header[5] != 1) {
    error = name + ": not an ELF64 little-endian object";
    return records;
  }
  std::uint64_t tableOffset = 0;
  std::uint16_t entrySize = 0, count = 0, namesIndex = 0;
  // These results need no check: the last field, two bytes at 0x3E, ends exactly at byte 64.
  readAt(header, 0x28, tableOffset);
  readAt(header, 0x3A, entrySize);
  readAt(header, 0x3C, count);
  readAt(header, 0x3E, namesIndex);
  std::string table;
  // An entry needs 40 bytes because its size field takes 8 bytes from offset 32. An object with no
  // sections is refused here too, as index 0 is not below count 0.
  if (entrySize < 40 || namesIndex >= count || !read(tableOffset, std::uint64_t(entrySize) * count, table)) {
    error = name + ": its section table cannot be read";
    return records;
  }
  const auto sectionAt = [&](unsigned index) {
    Section s;
    const std::uint64_t at = std::uint64_t(entrySize) * index;
    readAt(table, at, s.name);
    readAt(table, at + 24, s.offset);
    readAt(table, at + 32, s.size);
    return s;
  };
  const Section namesSection = sectionAt(namesIndex);
  std::string names;
  if (!read(namesSection.offset, namesSection.size, names)) {
    error = name + ": its section names lie outside the file";
    return records;
  }
  for (unsigned index = 0; index < count; ++index) {
    const Section section = sectionAt(index);
    // The whole name must match. Several sections may bear it, so the loop goes on after a match.
    if (section.name >= names.size() || std::strcmp(names.c_str() + section.name, kSection) != 0) continue;
    std::string bytes;
    if (section.size % sizeof(platform::prompt::Question) != 0 || !read(section.offset, section.size, bytes)) {
      error = name + ": its questions are not whole records";
      return records;
    }
    for (std::uint64_t at = 0; at < section.size; at += sizeof(platform::prompt::Question)) {
      // The copy into an array of the record's exact size is what bit_cast needs, and it frees the
      // read from the buffer's alignment.
      std::array<char, sizeof(platform::prompt::Question)> record;
      std::memcpy(record.data(), bytes.data() + at, record.size());
      const auto question = std::bit_cast<platform::prompt::Question>(record);
      records.push_back({fieldText(question.program, sizeof question.program), fieldText(question.id, sizeof question.id),
                         question.buttons, question.enter, question.asker, name});
    }
  }
  return records;
}

}  // namespace

std::vector<Record> recordsOfImage(const std::string& image, const std::string& name, std::string& error) {
  return recordsRead(
      [&image](std::uint64_t offset, std::uint64_t size, std::string& out) {
        if (offset > image.size() || image.size() - offset < size) return false;
        out = image.substr(offset, size);
        return true;
      },
      name, error);
}

std::vector<Record> recordsOf(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = path + ": cannot be read";
    return {};
  }
  // Opening with ate left the position at the end, so tellg gives the file's length.
  const std::uint64_t length = static_cast<std::uint64_t>(in.tellg());
  return recordsRead(
      [&in, length](std::uint64_t offset, std::uint64_t size, std::string& out) {
        // Checked before the resize, so a damaged size field cannot ask for a huge buffer.
        if (offset > length || length - offset < size) return false;
        out.resize(size);
        in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(in.read(out.data(), static_cast<std::streamsize>(size)));
      },
      path, error);
}

}  // namespace questions
