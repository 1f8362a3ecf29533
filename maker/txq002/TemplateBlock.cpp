// The template record's starting values and its stored block (layout in README.md).
#include "maker/txq002/UserAsciiFile.h"

#include <cstring>

namespace UserAsciiFile {
namespace {

constexpr std::uint32_t kBlockVersion = 1;
// Everything before the columns: 4 bytes each for length, version and column count, two single
// bytes, seven 32-bit values (28 bytes) and the three text fields, which take the remaining 94.
constexpr std::size_t kFixedSize = 136;
// Code, start and width of a column, 4 bytes each.
constexpr std::size_t kColumnSize = 12;
// A template never needs more columns than a line has characters; this keeps every block
// far below what a 32-bit length word can say.
constexpr std::size_t kMaxColumns = 4096;

// Writes the lowest byte first whatever the machine's own byte order: 136 becomes 88 00 00 00 in
// hexadecimal.
void putU32(std::string& block, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) block += static_cast<char>((value >> shift) & 0xFFu);
}
void putI32(std::string& block, std::int32_t value) { putU32(block, static_cast<std::uint32_t>(value)); }
void putBytes(std::string& block, const char* bytes, std::size_t size) { block.append(bytes, size); }

// Reads a block it does not own from front to back. The position moves only after a length check
// and so never passes the end, which keeps length_ - pos_ from wrapping around. A failed read does
// not move it.
class BlockReader {
 public:
  BlockReader(const unsigned char* bytes, std::size_t length) : bytes_(bytes), length_(length) {}
  bool u32(std::uint32_t& value) {
    if (length_ - pos_ < 4) return false;
    value = 0;
    // The lowest byte is stored first, so the loop starts at the fourth byte and shifts each one
    // up.
    for (int i = 3; i >= 0; --i) value = (value << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return true;
  }
  bool i32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!u32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
  }
  bool byte(std::uint8_t& value) {
    if (pos_ >= length_) return false;
    value = bytes_[pos_++];
    return true;
  }
  // A NUL-terminated text of at most maxLength characters in a field of size bytes.
  bool text(char* field, std::size_t size, std::size_t maxLength) {
    if (length_ - pos_ < size) return false;
    const auto* start = reinterpret_cast<const char*>(bytes_ + pos_);
    const std::size_t used = ::strnlen(start, size);
    // No NUL within the field, or a text longer than allowed, is refused.
    if (used == size || used > maxLength) return false;
    // Clearing first means that bytes stored behind the NUL do not reach the record.
    std::memset(field, 0, size);
    std::memcpy(field, start, used);
    pos_ += size;
    return true;
  }
  std::size_t position() const { return pos_; }

 private:
  const unsigned char* bytes_;
  std::size_t length_;
  std::size_t pos_ = 0;
};

}  // namespace

void IUserAsciiFile::InitializeTemplate(_USERDEFTEMPLATE* record) {
  if (record != nullptr) *record = _USERDEFTEMPLATE{};
}

std::size_t IUserAsciiFile::StoreUserDefTemplate(const _USERDEFTEMPLATE& record, std::string& block) {
  block.clear();
  // Too many columns give length 0 and an empty block, as the block was cleared before.
  if (record.columns.size() > kMaxColumns) return 0;
  // Two columns, for example, make 136 + 2 * 12 = 160 bytes.
  const std::size_t length = kFixedSize + record.columns.size() * kColumnSize;
  putU32(block, static_cast<std::uint32_t>(length));
  putU32(block, kBlockVersion);
  block += static_cast<char>(record.constructed);
  block += static_cast<char>(record.reserved);
  // The last byte of each text is set to NUL in a copy, leaving the caller's record alone. Without
  // it a completely filled field would be stored unterminated, and RestoreUserDefTemplate would
  // refuse the block.
  _USERDEFTEMPLATE terminated = record;
  terminated.name[kMaxNameLength] = '\0';
  terminated.separators[kSeparatorsSize - 1] = '\0';
  terminated.keyword[kMaxKeywordLength] = '\0';
  putBytes(block, terminated.name, kNameSize);
  // The order of these values is part of the block's layout and must match the list in
  // RestoreUserDefTemplate.
  for (const std::int32_t value : {record.unit, record.dataKind, record.decimalPoint, record.skipAtStart,
                                   record.skipAtEnd, record.format, record.pointRows})
    putI32(block, value);
  putBytes(block, terminated.separators, kSeparatorsSize);
  putBytes(block, terminated.keyword, kKeywordSize);
  putU32(block, static_cast<std::uint32_t>(record.columns.size()));
  for (const _COLUMN& column : record.columns) {
    putI32(block, column.code);
    putI32(block, column.start);
    putI32(block, column.width);
  }
  return block.size();
}

bool IUserAsciiFile::RestoreUserDefTemplate(const void* block, std::size_t length, _USERDEFTEMPLATE* record) {
  if (block == nullptr || record == nullptr || length < kFixedSize) return false;
  BlockReader reader(static_cast<const unsigned char*>(block), length);
  std::uint32_t declared = 0;
  std::uint32_t version = 0;
  // The values are gathered here and moved to the caller's record only after the last check, so a
  // refused block changes nothing there.
  _USERDEFTEMPLATE restored;
  if (!reader.u32(declared) || declared != length || !reader.u32(version) || version != kBlockVersion) return false;
  if (!reader.byte(restored.constructed) || !reader.byte(restored.reserved)) return false;
  if (!reader.text(restored.name, kNameSize, kMaxNameLength)) return false;
  for (std::int32_t* value : {&restored.unit, &restored.dataKind, &restored.decimalPoint, &restored.skipAtStart,
                              &restored.skipAtEnd, &restored.format, &restored.pointRows})
    if (!reader.i32(*value)) return false;
  if (restored.skipAtStart < 0 || restored.skipAtEnd < 0) return false;
  if (restored.format < kFormatFixed || restored.format > kFormatMerged) return false;
  if (!reader.text(restored.separators, kSeparatorsSize, kSeparatorsSize - 1)) return false;
  if (!reader.text(restored.keyword, kKeywordSize, kMaxKeywordLength)) return false;
  std::uint32_t count = 0;
  if (!reader.u32(count) || count > kMaxColumns) return false;
  // The count was limited above, so the product cannot overflow, and the length is compared before
  // any column is allocated: 3 columns need exactly 172 bytes.
  if (reader.position() != kFixedSize || length != kFixedSize + count * kColumnSize) return false;
  restored.columns.resize(count);
  for (_COLUMN& column : restored.columns) {
    if (!reader.i32(column.code) || !reader.i32(column.start) || !reader.i32(column.width)) return false;
    if (column.start < 0 || column.width < 0) return false;
  }
  *record = std::move(restored);
  return true;
}

}  // namespace UserAsciiFile
