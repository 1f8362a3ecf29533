#pragma once
// The frame every raw record of both generations shares: sync word 0xAE9C, length L (bytes
// up to the checksum, at least 5), type, payload, then a 16-bit checksum at offset L.

#include <cstddef>
#include <cstdint>

inline constexpr std::uint16_t kQrdSync = 0xAE9C;
inline constexpr std::size_t kQrdFrameSize = 5;
inline constexpr std::uint16_t kQrdMinimumLength = 5;
// The older loop reads its file in chunks of this size.
inline constexpr std::uint32_t kQrdChunkSize = 524288;

// 1 when the 16-bit sum of the length - 2 bytes from from (offset 2 of the record: length
// field, type, payload) plus checksum is 0 modulo 65536.
int RecordChecksum(const unsigned char* from, unsigned short length, unsigned short checksum);

// The checksum word that makes a record of length L intact: the two's complement of the sum.
std::uint16_t QrdChecksumOf(const unsigned char* record, std::uint16_t length);

struct QrdFrame {
  std::uint16_t sync = 0;
  std::uint16_t length = 0;
  std::uint8_t type = 0;

  // The frame of the record at record; available must be at least kQrdFrameSize.
  static QrdFrame at(const unsigned char* record);
  bool synced() const { return sync == kQrdSync; }
};

// 1 when the record at record, of which available bytes can be read, is synced, has a length
// of at least 5, lies wholly within the available bytes and its checksum holds.
int QrdRecordIntact(const unsigned char* record, std::size_t available);
