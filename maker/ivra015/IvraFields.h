#pragma once
// The field dictionary of the interchange format: where each field number of a block's
// field list lies in the record of that block (offset, width, kind), which record type a
// block type holds, and how large each record is.

#include <cstddef>
#include <optional>

namespace ivra {

enum class FieldKind {
  Int8,    // unsigned byte
  Int16,   // signed, little-endian
  Int32,   // signed, little-endian
  Float,   // 4-byte float
  Double,  // 8-byte double
  Range,   // two doubles (minimum, maximum), written "min max"
  Char,    // one byte, written as a one-character text
  Text,    // NUL-terminated GBK text of at most width - 1 bytes
  Date     // _IVR_DATIME (year, month, day, hour, minute, second, 0), 14 bytes
};

struct Field {
  int number;
  std::size_t offset;
  std::size_t width;
  FieldKind kind;
};

// The field of a record type with that number; empty when the dictionary has none.
std::optional<Field> findField(int recordType, int number);

// The record type that the records of a block have; empty for a type that is no block.
std::optional<int> recordTypeOfBlock(int blockType);

// Bytes of a record of that type (the largest one the analyser hands out is kMaxRecord).
std::size_t recordSize(int recordType);

inline constexpr std::size_t kMaxRecord = 1024;
inline constexpr int kHeaderRecord = 5;
inline constexpr int kHeaderBlock = 1;
// Block records: the field numbers start at byte 250, 32-bit each, ended by 131.
inline constexpr std::size_t kBlockRecordSize = 410;
inline constexpr std::size_t kFieldListOffset = 250;
inline constexpr int kFieldListEnd = 131;
inline constexpr std::size_t kMaxFields = (kBlockRecordSize - kFieldListOffset) / 4 - 1;

}  // namespace ivra
