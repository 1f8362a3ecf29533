/*
 * Converts format strings to and from the byte layout described in the header. ReadPoolFile moves
 * one Cursor through the bytes, lets ReadRecord fill a new string and hands it to accept before
 * starting the next. Failures are recorded by Damaged, and those inside a record also get the
 * string's number added. WritePoolFile puts out the same fields in the same order, so a change on
 * one side needs its counterpart on the other.
 */
#include "format/engine/PoolFile.h"

#include <cstdint>

namespace format {

namespace {

constexpr std::uint32_t kTextsLength = 640;
constexpr std::size_t kDescriptionField = 128;
constexpr std::uint32_t kKeyLength = 6;
constexpr std::uint32_t kReferenceLength = 6;

// Moves forward through bytes it does not own; the views it gives out point into that same memory.
// A read that does not fit returns false and leaves the offset alone, so Offset() still names the
// start of the failed field. The offset never passes the end, which keeps Left() from wrapping.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return offset_; }
  std::size_t Left() const { return bytes_.size() - offset_; }
  bool AtEnd() const { return offset_ == bytes_.size(); }

  bool U32(std::uint32_t& value) {
    if (Left() < 4) return false;
    value = 0;
    // Goes from the highest byte down because the file is little-endian: 80 02 00 00 in hex gives
    // 0x280, which is 640.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes_[offset_ + i]);
    offset_ += 4;
    return true;
  }
  bool Bytes(std::size_t count, std::string_view& out) {
    if (Left() < count) return false;
    out = bytes_.substr(offset_, count);
    offset_ += count;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t offset_ = 0;
};

std::uint16_t U16At(std::string_view bytes, std::size_t at) {
  // The casts keep a byte above 0x7F from being sign-extended where char is signed. E7 03 in hex
  // gives 0x03E7, which is 999.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

void PutU32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutU16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Always returns false, so a caller can record the error and fail in one statement.
bool Damaged(PoolFileError& error, std::size_t offset, std::string reason) {
  error.offset = offset;
  error.reason = std::move(reason);
  return false;
}

// A length field that must hold exactly expected.
bool FixedLength(Cursor& cursor, std::uint32_t expected, const char* field, PoolFileError& error) {
  // Taken before the read, so that an error names the length field and not the byte behind it.
  const std::size_t at = cursor.Offset();
  std::uint32_t length = 0;
  if (!cursor.U32(length)) return Damaged(error, at, std::string("file ends before the ") + field + " length");
  if (length != expected)
    return Damaged(error, at, std::string(field) + " length " + std::to_string(length) + " instead of " +
                                  std::to_string(expected));
  return true;
}

bool ReadRecord(Cursor& cursor, FrtFormatString& string, PoolFileError& error) {
  std::string_view field;
  if (!FixedLength(cursor, kTextsLength, "texts", error)) return false;
  if (!cursor.Bytes(kTextsLength, field)) return Damaged(error, cursor.Offset(), "file ends inside the texts");
  FrtFormatString::Descriptions texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view text = field.substr(i * kDescriptionField, kDescriptionField);
    // Each text ends at its first NUL; without one, all 128 bytes are taken. The third text starts
    // at byte 256.
    texts[i] = std::string(text.substr(0, text.find('\0')));
  }
  string.SetDescriptions(texts);

  if (!FixedLength(cursor, kKeyLength, "key", error)) return false;
  if (!cursor.Bytes(kKeyLength, field)) return Damaged(error, cursor.Offset(), "file ends inside the key");
  FrtStringKey key;
  key.kind = static_cast<std::uint8_t>(field[0]);
  key.subKind = static_cast<std::uint8_t>(field[1]);
  key.blockType = static_cast<std::uint8_t>(field[2]);
  // The code starts at byte 4; byte 3 is the reserved one and is passed over.
  key.code = U16At(field, 4);
  string.SetKey(key);

  const std::size_t lengthAt = cursor.Offset();
  std::uint32_t length = 0;
  if (!cursor.U32(length)) return Damaged(error, lengthAt, "file ends before the text length");
  if (length > FrtFormatString::kMaxTextLength)
    return Damaged(error, lengthAt, "text length " + std::to_string(length) + " above 1927");
  if (!cursor.Bytes(length, field)) return Damaged(error, cursor.Offset(), "file ends inside the text");
  // A NUL within the stored length ends the text early.
  string.SetText(std::string(field.substr(0, field.find('\0'))));

  const std::size_t countAt = cursor.Offset();
  std::uint32_t count = 0;
  if (!cursor.U32(count)) return Damaged(error, countAt, "file ends before the variable count");
  // Each variable takes 10 bytes, 4 for its length and 6 for the reference, so 35 bytes left allow
  // at most 3. Dividing avoids the overflow that multiplying a large count by 10 could cause in 32
  // bits.
  if (count > cursor.Left() / (4 + kReferenceLength))
    return Damaged(error, countAt, "variable count " + std::to_string(count) + " beyond the end of the file");
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!FixedLength(cursor, kReferenceLength, "variable", error)) return false;
    // The result needs no test, since the check of count has established that 10 bytes are there
    // for each variable.
    cursor.Bytes(kReferenceLength, field);
    FrtVarRef reference;
    reference.code = U16At(field, 0);
    reference.unitKind = static_cast<std::uint8_t>(field[2]);
    reference.valueType = static_cast<std::uint8_t>(field[3]);
    reference.unit = static_cast<std::uint8_t>(field[4]);
    reference.flags = static_cast<std::uint8_t>(field[5]);
    string.AddVariable(reference);
  }
  return true;
}

}  // namespace

bool ReadPoolFile(std::string_view bytes, const std::function<void(std::unique_ptr<FrtFormatString>)>& accept,
                  PoolFileError& error) {
  Cursor cursor(bytes);
  std::uint32_t count = 0;
  if (!cursor.U32(count)) return Damaged(error, 0, "file ends before the string count");
  for (std::uint32_t i = 0; i < count; ++i) {
    auto string = std::make_unique<FrtFormatString>();
    if (!ReadRecord(cursor, *string, error)) {
      error.reason += " (string " + std::to_string(i + 1) + " of " + std::to_string(count) + ")";
      return false;
    }
    // Ownership passes to accept here, so a later damaged record does not take this string back.
    accept(std::move(string));
  }
  if (!cursor.AtEnd()) return Damaged(error, cursor.Offset(), "bytes after the last string");
  return true;
}

// count is written first and not compared with what next delivers, so the two must agree: with too
// few strings the reader runs out of bytes, with too many it finds bytes after the last string.
std::string WritePoolFile(std::uint32_t count, const std::function<const FrtFormatString*()>& next) {
  std::string out;
  PutU32(out, count);
  for (const FrtFormatString* string = next(); string; string = next()) {
    PutU32(out, kTextsLength);
    for (const std::string& text : string->GetDescriptions()) {
      // Keeping at most 127 bytes leaves room for at least one NUL when the field is padded to
      // 128.
      std::string field = text.substr(0, kDescriptionField - 1);
      field.resize(kDescriptionField, '\0');
      out += field;
    }
    PutU32(out, kKeyLength);
    const FrtStringKey& key = string->Key();
    out += static_cast<char>(key.kind);
    out += static_cast<char>(key.subKind);
    out += static_cast<char>(key.blockType);
    // The reserved byte, which puts the code at offset 4 where ReadRecord expects it.
    out += '\0';
    PutU16(out, key.code);
    PutU32(out, static_cast<std::uint32_t>(string->Text().size()));
    out += string->Text();
    PutU32(out, static_cast<std::uint32_t>(string->VariableCount()));
    for (const FrtVarRef& reference : string->Variables()) {
      PutU32(out, kReferenceLength);
      PutU16(out, reference.code);
      out += static_cast<char>(reference.unitKind);
      out += static_cast<char>(reference.valueType);
      out += static_cast<char>(reference.unit);
      out += static_cast<char>(reference.flags);
    }
  }
  return out;
}

}  // namespace format
