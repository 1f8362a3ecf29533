#pragma once
// The broadcast ephemerides already written, per GPS satellite 1 to 32, keyed by GPS week
// (high 32 bits) and time of ephemeris; stored in the conversion state files.

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>

class CEphemerisFilter {
 public:
  // 0 when the ephemeris is new (it is recorded now: write it), 1 when it was seen already.
  // A satellite number outside 1 to 32 has no place in a GPS navigation file: 1, nothing
  // recorded, so such an ephemeris is never written.
  int Exists(std::uint8_t satellite, std::uint16_t week, std::uint32_t toe);
  void Remove(std::uint8_t satellite, std::uint16_t week, std::uint32_t toe);
  void Clear();

  int Save(unsigned char* buffer) const;
  // Inserts the keys of a stored form read from the length bytes that remain at buffer;
  // consumed (when given) gets the bytes it took. 0 for a null buffer and for a form that does
  // not fit (short, keys not ascending); the filter is then unchanged.
  int Load(const unsigned char* buffer, std::size_t length, std::size_t* consumed = nullptr);
  std::uint32_t GetSize() const;

  static constexpr int kSatellites = 32;

 private:
  std::array<std::set<std::uint64_t>, kSatellites> keys_;
};
