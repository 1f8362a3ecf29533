/*
 * Keeps one byte of frequency bits per satellite in an ordered map and converts the map to and
 * from a packed image. Loading replaces earlier marks, and the caller sizes the save buffer with
 * getSize.
 */
#include "Components/Basics/LossOfLockDetector.h"

#include "Components/Basics/LittleEndian.h"

namespace {
constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kRecordBytes = 3;
}  // namespace

void CLossOfLockDetector::SetLossOfLock(FrequenceType frequency, const CPrnID& prn) {
  // A new satellite starts with 0, so marking L1 and then L2 leaves 3.
  marks_[prn] |= static_cast<unsigned char>(frequency);
}

bool CLossOfLockDetector::GetLossOfLock(FrequenceType frequency, const CPrnID& prn) {
  const auto found = marks_.find(prn);
  if (found == marks_.end()) return false;
  const unsigned char bits = static_cast<unsigned char>(frequency);
  return (found->second & bits) == bits;
}

bool CLossOfLockDetector::LoadData(const BYTE* buffer, std::size_t size) {
  if (!buffer) return false;
  Clear();
  if (size < kCountBytes) return false;
  const std::int32_t count = basics::le::getI32(buffer);
  // Dividing the room avoids overflow from multiplying an untrusted count: 10 bytes hold (10 - 4)
  // / 3 = 2 records.
  if (count < 0 || static_cast<std::size_t>(count) > (size - kCountBytes) / kRecordBytes) return false;
  const BYTE* record = buffer + kCountBytes;
  for (std::int32_t i = 0; i < count; ++i, record += kRecordBytes) {
    CPrnID prn(0, CPrnID::eGPS);
    prn.LoadData(record);
    marks_[prn] = record[2];
  }
  return true;
}

void CLossOfLockDetector::SaveData(BYTE* buffer) {
  if (!buffer) return;
  basics::le::putI32(buffer, static_cast<std::int32_t>(marks_.size()));
  BYTE* record = buffer + kCountBytes;
  for (const auto& [prn, flags] : marks_) {
    prn.SaveData(record);
    record[2] = flags;
    record += kRecordBytes;
  }
}

int CLossOfLockDetector::getSize() { return static_cast<int>(kCountBytes + kRecordBytes * marks_.size()); }
