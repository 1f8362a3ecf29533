/*
 * Remembers which ephemerides were seen for each GPS satellite and stores that memory as a byte
 * image. Exists tests and records in one call; Remove takes a record back. Save writes one counted
 * key list per satellite into a buffer that must hold GetSize bytes, and Load accepts only that
 * layout.
 */
#include "Components/Brevin/raw/EphemerisFilter.h"

#include "Components/Basics/LittleEndian.h"

#include <vector>

namespace le = basics::le;

namespace {

bool isGpsSatellite(std::uint8_t satellite) {
  return satellite >= 1 && satellite <= CEphemerisFilter::kSatellites;
}

std::uint64_t keyOf(std::uint16_t week, std::uint32_t toe) { return (static_cast<std::uint64_t>(week) << 32) | toe; }

}  // namespace

int CEphemerisFilter::Exists(std::uint8_t satellite, std::uint16_t week, std::uint32_t toe) {
  if (!isGpsSatellite(satellite)) return 1;
  // insert reports true in second only when the key was not there yet, so one lookup both tests
  // and records.
  return keys_[satellite - 1].insert(keyOf(week, toe)).second ? 0 : 1;
}

void CEphemerisFilter::Remove(std::uint8_t satellite, std::uint16_t week, std::uint32_t toe) {
  if (isGpsSatellite(satellite)) keys_[satellite - 1].erase(keyOf(week, toe));
}

void CEphemerisFilter::Clear() {
  for (auto& set : keys_) set.clear();
}

int CEphemerisFilter::Save(unsigned char* buffer) const {
  if (!buffer) return 0;
  unsigned char* at = buffer;
  for (const auto& set : keys_) {
    le::putU32(at, static_cast<std::uint32_t>(set.size()));
    at += 4;
    for (std::uint64_t key : set) {
      // The low word, the time of ephemeris, goes first and the week second. A set yields its keys
      // in ascending order, which Load relies on.
      le::putU32(at, static_cast<std::uint32_t>(key));
      le::putU32(at + 4, static_cast<std::uint32_t>(key >> 32));
      at += 8;
    }
  }
  return 1;
}

int CEphemerisFilter::Load(const unsigned char* buffer, std::size_t length, std::size_t* consumed) {
  if (!buffer) return 0;
  std::array<std::vector<std::uint64_t>, kSatellites> loaded;
  std::size_t at = 0;
  for (auto& keys : loaded) {
    if (length - at < 4) return 0;
    const std::uint32_t count = le::getU32(buffer + at);
    at += 4;
    // Refuses a count the remaining bytes cannot hold before reserving memory for it, and keeps at
    // within length.
    if (count > (length - at) / 8) return 0;
    keys.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i, at += 8) {
      const std::uint64_t key = le::getU32(buffer + at) | (static_cast<std::uint64_t>(le::getU32(buffer + at + 4)) << 32);
      // An equal key is refused as well, since a set never holds one twice.
      if (!keys.empty() && key <= keys.back()) return 0;
      keys.push_back(key);
    }
  }
  // Merges only after all lists were read; keys already in the filter stay.
  for (int k = 0; k < kSatellites; ++k) keys_[k].insert(loaded[k].begin(), loaded[k].end());
  if (consumed) *consumed = at;
  return 1;
}

std::uint32_t CEphemerisFilter::GetSize() const {
  // An empty filter still takes 32 counts of 4 bytes, 128 in all; three keys make it 152.
  std::uint32_t size = 4 * kSatellites;
  for (const auto& set : keys_) size += static_cast<std::uint32_t>(8 * set.size());
  return size;
}
