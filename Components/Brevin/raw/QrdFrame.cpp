/*
 * Decodes record frames and computes or checks their 16-bit checksums, so that a record is known
 * to be whole before its payload is used.
 */
#include "Components/Brevin/raw/QrdFrame.h"

#include "Components/Brevin/raw/QrdImage.h"

// Unsigned wrap-around does the modulo: bytes 05 00 0A sum to 15, and with checksum 0xFFF1 the
// total wraps to 0, giving 1.
int RecordChecksum(const unsigned char* from, unsigned short length, unsigned short checksum) {
  if (!from || length < 2) return 0;
  std::uint16_t sum = checksum;
  for (unsigned i = 0; i + 2 < length; ++i) sum = static_cast<std::uint16_t>(sum + from[i]);
  return sum == 0 ? 1 : 0;
}

std::uint16_t QrdChecksumOf(const unsigned char* record, std::uint16_t length) {
  std::uint16_t sum = 0;
  for (unsigned i = 2; i < length; ++i) sum = static_cast<std::uint16_t>(sum + record[i]);
  return static_cast<std::uint16_t>(0x10000 - sum);
}

QrdFrame QrdFrame::at(const unsigned char* record) {
  return QrdFrame{qrd::loadU16(record), qrd::loadU16(record + 2), record[4]};
}

int QrdRecordIntact(const unsigned char* record, std::size_t available) {
  if (!record || available < kQrdFrameSize + 2) return 0;
  const QrdFrame frame = QrdFrame::at(record);
  if (!frame.synced() || frame.length < kQrdMinimumLength) return 0;
  // Must come before the checksum load, which reads the two bytes at offset length.
  if (static_cast<std::size_t>(frame.length) + 2 > available) return 0;
  return RecordChecksum(record + 2, frame.length, qrd::loadU16(record + frame.length));
}
