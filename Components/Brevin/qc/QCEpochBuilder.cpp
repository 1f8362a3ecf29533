/*
 * Translates raw receiver records into the epoch and almanac structures of the quality-control
 * engine. The two full-layout builders differ only in how they decode a channel: each gives
 * fillFull a lambda that fills a FullChannel, and fillFull groups the channels by satellite while
 * addChannel converts units and sets the engine's flags. The compact builder goes its own way,
 * since one compact channel already holds both frequencies. Entries are copied in and out of the
 * epoch's byte storage by index, with a stride that depends on the layout, so an epoch must be
 * read back with the function of the layout it was built in.
 */
#include "Components/Brevin/qc/QCEpochBuilder.h"

#include "Components/Basics/GPSTime.h"
#include "Components/Basics/MjdTime.h"
#include "Components/Brevin/raw/ConverterUtil.h"

#include <cstring>
#include <numbers>

namespace qcepoch {

namespace {

// These bits apply to the channel word of both record generations, which is why addChannel can
// serve both. Bits that differ, such as the older Doppler and wavelength bits, are resolved by the
// builders beforehand.
constexpr std::uint32_t kMeasurementPresent = 0x80;
constexpr std::uint32_t kL2Channel = 0x40;
constexpr std::uint32_t kPCode = 0x20;
constexpr std::uint32_t kAntiSpoofing = 0x100;
constexpr std::uint32_t kTrackedWithoutInterruption = 0x400;
// Compared with the unsigned Doppler word of a newer record; a match means this channel has no
// Doppler.
constexpr std::uint32_t kNoDoppler = 0x80000001;

// One channel of a full-layout record, whatever its generation.
struct FullChannel {
  int satellite = 0;
  std::uint32_t flags = 0;
  std::uint8_t strength = 0;
  double phase = 0.0;
  double codeMinusCarrier = 0.0;
  bool hasDoppler = false;
  double doppler = 0.0;
  bool wavelength = false;  // older generation only
};

void putEntry(PQX_EPOCH& epoch, std::size_t index, const PQX_EPOCH_SV& entry) {
  std::memcpy(epoch.satellites + index * sizeof entry, &entry, sizeof entry);
}

// Merges one channel into the entry, adding to the flags set by earlier channels of the same
// satellite. A channel without a measurement changes nothing, but its satellite keeps the entry
// fillFull opened for it.
void addChannel(PQX_EPOCH_SV& entry, const FullChannel& c) {
  if (!(c.flags & kMeasurementPresent)) return;
  std::uint16_t flags = entry.flags;
  if (c.flags & kAntiSpoofing) flags |= kPqxAntiSpoofing;
  const double doppler = c.doppler / 1024.0;
  if (!(c.flags & kL2Channel)) {
    // The record holds the code as an offset from the phase in 1/32 cycles. An offset of 64 with a
    // phase of 1000 cycles gives 1002 cycles, which the wavelength turns into a distance.
    const double code = (c.codeMinusCarrier / 32.0 + c.phase) * kL1WaveLength;
    flags |= kPqxL1Data | kPqxL1Strength | kPqxL1Phase;
    entry.l1Strength = c.strength;
    if (c.wavelength) flags |= kPqxL1Wavelength;
    // The record marks unbroken tracking and the engine marks the loss, so the bit is inverted.
    // Once one L1 channel has set the flag, a later one does not remove it.
    if (!(c.flags & kTrackedWithoutInterruption)) flags |= kPqxL1LossOfLock;
    // P-code and C/A channels share the L1 phase and strength, where the later channel wins; their
    // codes and Dopplers have separate fields.
    entry.l1Phase = c.phase;
    if (c.flags & kPCode) {
      entry.l1PCode = code;
      flags |= kPqxL1PCode;
      if (c.hasDoppler) {
        entry.l1DopplerP = doppler;
        flags |= kPqxDopplerP;
      }
    } else {
      entry.l1CACode = code;
      flags |= kPqxL1CACode;
      if (c.hasDoppler) {
        entry.l1DopplerCA = doppler;
        flags |= kPqxDopplerCA;
      }
    }
  } else {
    flags |= kPqxL2Data | kPqxL2Strength;
    entry.l2Strength = c.strength;
    if (c.wavelength) flags |= kPqxL2Wavelength;
    if (!(c.flags & kTrackedWithoutInterruption)) flags |= kPqxL2LossOfLock;
    entry.l2Flags |= 0x03;
    entry.l2Phase = c.phase;
    entry.l2Code = (c.codeMinusCarrier / 32.0 + c.phase) * kL2WaveLength;
    if (c.hasDoppler) {
      entry.l2Doppler = doppler;
      flags |= kPqxL2Doppler;
    }
  }
  entry.flags = flags;
}

// Folds the channels into entries: a channel of another satellite than the entry being filled
// starts a new entry.
template <typename ChannelAt>
void fillFull(PQX_EPOCH& epoch, std::size_t channels, ChannelAt channelAt) {
  // Only neighbouring channels are merged: satellites 5, 5, 7 give two entries, but 5, 7, 5 give
  // three. The entry is built locally and stored when the next satellite begins or the loop ends.
  std::size_t entries = 0;
  PQX_EPOCH_SV entry{};
  for (std::size_t i = 0; i < channels; ++i) {
    FullChannel channel;
    if (!channelAt(i, channel)) continue;
    // The test for no entries yet is needed because a zeroed entry would match a channel with
    // satellite number 0.
    if (entries == 0 || channel.satellite != entry.satellite) {
      if (entries > 0) putEntry(epoch, entries - 1, entry);
      // The last entry was stored just above, so the store after the loop only writes the same
      // bytes again.
      if (entries == kPqxMaxSatelliteEntries) break;
      entry = PQX_EPOCH_SV{};
      entry.satellite = static_cast<std::uint8_t>(channel.satellite);
      ++entries;
    }
    addChannel(entry, channel);
  }
  if (entries > 0) putEntry(epoch, entries - 1, entry);
  epoch.count = static_cast<std::uint32_t>(entries);
  // Added to the flags, so a builder has to assign the epoch flags before it calls fillFull.
  epoch.flags |= kPqxFullLayout;
}

void clear(PQX_EPOCH& epoch) { std::memset(&epoch, 0, sizeof epoch); }

// A signed value of bits bits from the low bits of raw.
std::int32_t signExtend(std::uint32_t raw, int bits) {
  // Flipping the sign bit and subtracting its weight maps the upper half to negative numbers. With
  // 11 bits, 0x7FF becomes 1023 - 1024 = -1 and 0x400 becomes -1024. bits must lie between 1 and
  // 31.
  const std::uint32_t sign = 1u << (bits - 1);
  raw &= (1u << bits) - 1;
  return static_cast<std::int32_t>(raw ^ sign) - static_cast<std::int32_t>(sign);
}

// Lowest byte first: the bytes 01 02 03 give 0x030201.
std::uint32_t u24(const QrdImage& record, std::size_t at) {
  return record.u8(at) | (record.u8(at + 1) << 8) | (static_cast<std::uint32_t>(record.u8(at + 2)) << 16);
}

}  // namespace

void SetTime(PQX_EPOCH& epoch, std::uint32_t week, std::uint32_t ms) {
  const mjd::time time(static_cast<int>(week), ms / 1000.0);
  epoch.mjd = static_cast<std::int32_t>(time.GetMjdDay());
  epoch.dayFraction = time.GetMjdFractMilliseconds() / 86400000.0;
}

void FromOlderFull(const NavraC::_OBSERVATION_FULL& record, PQX_EPOCH& epoch) {
  clear(epoch);
  SetTime(epoch, record.u16(5), record.u32(7));
  const std::uint8_t epochFlags = record.u8(11);
  // Here a set bit means kind 1; in the newer records a set bit means kind 2.
  epoch.kind = (epochFlags & 0x01) ? 1 : 2;
  epoch.flags = epochFlags & (0x02 | 0x04 | 0x08 | 0x20 | 0x40);
  const std::size_t channels = std::min<std::size_t>(record.count(), NavraC::kMaxChannels);
  fillFull(epoch, channels, [&](std::size_t i, FullChannel& c) {
    const std::size_t at = record.channel(i);
    const std::uint16_t flags = record.u16(at);
    // The top five bits hold the satellite number less one, so the range is 1 to 32; 0x2800 gives
    // satellite 6.
    c.satellite = (flags >> 11) + 1;
    c.flags = flags;
    c.strength = record.u8(at + 2);
    // Whole cycles plus a 16-bit fraction: 1000 and 32768 give 1000.5 cycles.
    c.phase = record.u32(at + 3) + record.u16(at + 7) / 65536.0;
    c.codeMinusCarrier = record.i16(at + 9);
    c.hasDoppler = (flags & 0x10) != 0;
    c.doppler = record.i32(at + 11);
    c.wavelength = (flags & 0x200) != 0;
    return true;
  });
}

void FromNewer(const NavraG::_OBSERVATION& record, PQX_EPOCH& epoch) {
  clear(epoch);
  SetTime(epoch, record.u16(5), record.u32(7));
  epoch.kind = (record.u8(13) & 0x01) ? 2 : 1;
  const std::uint8_t bits = record.u8(14);
  std::uint16_t flags = 0;
  // Moves the bits to the places the older records use, so 0x0C becomes 0x22.
  if (bits & 0x04) flags |= 0x2;
  if (bits & 0x08) flags |= 0x20;
  if (bits & 0x10) flags |= 0x40;
  if (bits & 0x40) flags |= 0x4;
  epoch.flags = flags;
  // A record without Doppler words has nothing at the Doppler place.
  const bool recordHasDoppler = (bits & 0x20) != 0;
  const std::size_t channels = std::min<std::size_t>(record.count(), NavraG::_OBSERVATION::kChannels);
  fillFull(epoch, channels, [&](std::size_t i, FullChannel& c) {
    const std::size_t at = record.channel(i);
    const std::uint32_t flags = record.u32(at);
    // Rejected before fillFull compares satellites, so a channel of another system neither opens
    // an entry nor mixes with a GPS satellite of the same number.
    if ((flags >> 16) & 0x7) return false;
    c.satellite = record.u8(at + 4);
    c.flags = flags;
    c.strength = static_cast<std::uint8_t>(record.u8(at + 9) >> 5);
    c.phase = record.u32(at + 11) + record.u16(at + 15) / 65536.0;
    c.codeMinusCarrier = record.i16(at + 17);
    c.hasDoppler = recordHasDoppler && record.u32(at + 19) != kNoDoppler;
    c.doppler = record.i32(at + 19);
    return true;
  });
}

void FromOlderCompact(const NavraC::_OBSERVATION_COMP& record, PQX_EPOCH& epoch) {
  clear(epoch);
  SetTime(epoch, record.u16(5), record.u32(7));
  const std::uint8_t epochFlags = record.u8(11);
  epoch.kind = (epochFlags & 0x01) ? 1 : 2;
  epoch.flags = static_cast<std::uint16_t>((epochFlags & (0x02 | 0x04 | 0x08 | 0x20 | 0x40)) | kPqxCompactLayout);
  const std::size_t channels = std::min<std::size_t>(record.count(), NavraC::kMaxChannels);
  for (std::size_t i = 0; i < channels; ++i) {
    const std::size_t at = record.channel(i);
    const std::uint16_t flags = record.u16(at);
    PQX_EPOCH_SV_COMPACT entry{};
    entry.satellite = static_cast<std::uint8_t>((flags >> 11) + 1);
    std::uint16_t entryFlags = 0;
    // One coarse word serves both frequencies. The factors 2541 and 1980 stand in the ratio 77 to
    // 60, that of the L1 and L2 carriers. A coarse value of 2 with a fine value of 4096 gives 5083
    // cycles on L1 and 3961 on L2.
    const double coarse = record.u16(at + 3);
    if (flags & 0x01) {
      entryFlags |= kPqxL1Data | kPqxL1Strength | kPqxL1Phase;
      entry.l1Strength = record.u8(at + 2);
      if (flags & 0x100) entryFlags |= kPqxAntiSpoofing;
      if (flags & 0x08) entryFlags |= kPqxL1Wavelength;
      if (!(flags & 0x200)) entryFlags |= kPqxL1LossOfLock;
      entry.l1Phase = coarse * 2541 + record.u32(at + 5) / 4096.0;
      if (!(flags & 0x04)) {
        entry.l1CACode = (record.i16(at + 9) / 32.0 + entry.l1Phase) * kL1WaveLength;
        entryFlags |= kPqxL1CACode;
      }
    }
    if (flags & 0x10) {
      entryFlags |= kPqxL2Data | kPqxL2Strength;
      entry.l2Strength = record.u8(at + 11);
      if (flags & 0x100) entryFlags |= kPqxAntiSpoofing;
      if (flags & 0x80) entryFlags |= kPqxL2Wavelength;
      if (!(flags & 0x400)) entryFlags |= kPqxL2LossOfLock;
      entry.l2Flags |= 0x03;
      entry.l2Phase = coarse * 1980 + record.u32(at + 12) / 4096.0;
      entry.l2Code = (record.i16(at + 16) / 32.0 + entry.l2Phase) * kL2WaveLength;
    }
    entry.flags = entryFlags;
    // Every channel takes the slot of its own index, even with neither frequency present, so the
    // count below equals the number of channels.
    std::memcpy(epoch.satellites + i * sizeof entry, &entry, sizeof entry);
  }
  epoch.count = static_cast<std::uint32_t>(channels);
}

void AlmanacFromPage(const QrdImage& record, std::size_t satelliteAt, PQX_ALMANACHEPHEMERIS& almanac) {
  constexpr double pi = std::numbers::pi;
  almanac = PQX_ALMANACHEPHEMERIS{};
  almanac.satellite = record.u8(satelliteAt);
  almanac.health = record.u8(19);
  almanac.eccentricity = record.u16(13) * 0x1p-21;
  const CGPSTime reference(static_cast<int>(record.u16(5)), record.u8(18) * 4096.0);
  almanac.referenceMjd = reference.GetAsMjd();
  // The page holds the offset from 0.3 semicircles, so a raw zero means 54 degrees. Multiplying by
  // pi turns the semicircles of this and the other angles into radians.
  almanac.inclination = (record.i16(16) * 0x1p-19 + 0.3) * pi;
  almanac.rateOfRightAscension = static_cast<float>(record.i16(20) * 0x1p-38 * pi);
  almanac.sqrtA = u24(record, 22) * 0x1p-11;
  almanac.longitudeOfNode = signExtend(u24(record, 25), 24) * 0x1p-23 * pi;
  almanac.argumentOfPerigee = signExtend(u24(record, 28), 24) * 0x1p-23 * pi;
  almanac.meanAnomaly = signExtend(u24(record, 31), 24) * 0x1p-23 * pi;
  // Both clock terms have 11 bits: eight in a byte of their own and the low three in the shared
  // byte 34, af0 in its bits 7 to 5 and af1 in bits 4 to 2. With 0xFF at 36 and 0xE0 at 34, af0 is
  // 2047, which sign extension makes -1.
  const std::uint32_t af0 = record.u8(36) * 8u + record.u8(34) / 32u;
  const std::uint32_t af1 = record.u8(35) * 8u + (record.u8(34) & 0x1Cu) / 4u;
  almanac.af0 = static_cast<float>(signExtend(af0, 11) * 0x1p-20);
  almanac.af1 = static_cast<float>(signExtend(af1, 11) * 0x1p-38);
}

// The index is not checked and must be below the epoch's count.
PQX_EPOCH_SV FullEntry(const PQX_EPOCH& epoch, std::size_t index) {
  PQX_EPOCH_SV entry{};
  std::memcpy(&entry, epoch.satellites + index * sizeof entry, sizeof entry);
  return entry;
}

PQX_EPOCH_SV_COMPACT CompactEntry(const PQX_EPOCH& epoch, std::size_t index) {
  PQX_EPOCH_SV_COMPACT entry{};
  std::memcpy(&entry, epoch.satellites + index * sizeof entry, sizeof entry);
  return entry;
}

}  // namespace qcepoch
