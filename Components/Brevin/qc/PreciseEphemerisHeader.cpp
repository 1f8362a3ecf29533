/*
 * Converts the header and its satellite list to and from their packed little-endian image. The
 * header handles its own 6 bytes and leaves the rest to the list, whose length follows from its
 * count. Callers size the buffer with getSize before SaveData, which checks only for null.
 */
#include "Components/Brevin/qc/PreciseEphemerisHeader.h"

#include "Components/Basics/LittleEndian.h"

namespace {

constexpr std::size_t kCountSize = 4;
constexpr std::size_t kEntrySize = 4;

}  // namespace

bool CPreciseEphemerisSatellites::LoadData(const BYTE* buffer, std::size_t length) {
  if (!buffer || length < kCountSize) return false;
  const std::uint32_t count = basics::le::getU32(buffer);
  // Dividing the bytes left, rather than multiplying the count, cannot overflow, and it runs
  // before the vector is allocated. With 14 bytes, (14 - 4) / 4 = 2 entries fit and a count of 3
  // is refused.
  if (count > kMaxSatellites || (length - kCountSize) / kEntrySize < count) return false;
  std::vector<CPreciseEphemerisSatellite> loaded(count);
  const BYTE* at = buffer + kCountSize;
  for (CPreciseEphemerisSatellite& entry : loaded) {
    entry.prn.LoadData(at);
    entry.accuracy = basics::le::getU16(at + 2);
    at += kEntrySize;
  }
  entries = std::move(loaded);
  return true;
}

void CPreciseEphemerisSatellites::SaveData(BYTE* buffer) {
  if (!buffer) return;
  basics::le::putU32(buffer, static_cast<std::uint32_t>(entries.size()));
  BYTE* at = buffer + kCountSize;
  for (const CPreciseEphemerisSatellite& entry : entries) {
    entry.prn.SaveData(at);
    basics::le::putU16(at + 2, entry.accuracy);
    at += kEntrySize;
  }
}

int CPreciseEphemerisSatellites::getSize() { return static_cast<int>(kCountSize + kEntrySize * entries.size()); }

bool CPreciseEphemerisHeader::LoadData(const BYTE* buffer, std::size_t length) {
  if (!buffer || length < kFixedSize) return false;
  // The list goes first because it can fail; the header's own fields are then still unchanged.
  if (!satellites.LoadData(buffer + kFixedSize, length - kFixedSize)) return false;
  timeSystem = buffer[0];
  coordinateSystem = buffer[1];
  reserved = basics::le::getI32(buffer + 2);
  return true;
}

void CPreciseEphemerisHeader::SaveData(BYTE* buffer) {
  if (!buffer) return;
  buffer[0] = timeSystem;
  buffer[1] = coordinateSystem;
  basics::le::putI32(buffer + 2, reserved);
  satellites.SaveData(buffer + kFixedSize);
}

int CPreciseEphemerisHeader::getSize() { return kFixedSize + satellites.getSize(); }
