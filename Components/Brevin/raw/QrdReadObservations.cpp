// The older reader's observation records (compact type 19, full type 20): channel decoding
// into fixed places, and the scan-pass epoch and observation-type work.

#include "Components/Brevin/rinex/ObservationTypes.h"
#include "Components/Brevin/raw/QrdFrame.h"
#include "Components/Brevin/raw/QrdRead.h"

namespace {

// Bytes one full channel takes in the file: the two flag bytes plus the blocks its flags announce.
// Flags 0x90 give 2 + 9 + 4 = 15.
std::size_t fullChannelSize(std::uint16_t flags) { return 2 + ((flags & 0x80) ? 9 : 0) + ((flags & 0x10) ? 4 : 0); }
// The compact layout tests other bits and has a longer second block: flags 0x11 give 2 + 9 + 7 =
// 18.
std::size_t compactChannelSize(std::uint16_t flags) { return 2 + ((flags & 0x01) ? 9 : 0) + ((flags & 0x10) ? 7 : 0); }

std::uint8_t frequencyBit(std::uint16_t flags) {
  switch (flags & 0x60) {
    case 0x00: return 0x01;
    case 0x20: return 0x02;
    case 0x40: return 0x04;
    default: return 0;
  }
}

// Decodes the channels of the record into target; false when a 25th channel follows or a
// channel is cut short by the record's end. end is the offset after the last channel.
bool decodeChannels(const unsigned char* r, std::uint16_t length, bool full, QrdImage& target, std::size_t& end) {
  const std::size_t first = full ? NavraC::_OBSERVATION_FULL::kFirstChannel : NavraC::_OBSERVATION_COMP::kFirstChannel;
  const std::size_t size = full ? NavraC::_OBSERVATION_FULL::kChannelSize : NavraC::_OBSERVATION_COMP::kChannelSize;
  std::size_t pos = 12;
  int count = 0;
  std::uint8_t mask = 0;
  while (pos < length) {
    // The limit is tested before the flags are loaded, so a full set of channels passes only when
    // the record ends right behind it, and a single leftover byte is refused.
    if (count == NavraC::kMaxChannels || pos + 2 > length) return false;
    const std::uint16_t flags = qrd::loadU16(r + pos);
    const std::size_t raw = full ? fullChannelSize(flags) : compactChannelSize(flags);
    if (pos + raw > length) return false;
    // Channels are packed in the file but get equal slots in the image, so channel i can later be
    // found from its index alone.
    const std::size_t place = first + static_cast<std::size_t>(count) * size;
    target.putU16(place, flags);
    std::size_t at = pos + 2;
    if (full) {
      if (flags & 0x80) {
        target.put(place + 2, r + at, 9);
        at += 9;
      }
      // The second block goes to offset 11 (2 + 9) even when the first is absent, because the slot
      // layout does not depend on the flags.
      if (flags & 0x10) target.put(place + 11, r + at, 4);
      mask |= frequencyBit(flags);
    } else {
      if (flags & 0x01) {
        target.put(place + 2, r + at, 9);
        at += 9;
      }
      if (flags & 0x10) target.put(place + 11, r + at, 7);
    }
    pos += raw;
    ++count;
  }
  // In the file the first channel starts at byte 12; in the image that byte holds the channel
  // count, and byte 13 of a full record the frequency mask.
  target.putU8(12, static_cast<std::uint8_t>(count));
  if (full) target.putU8(13, mask);
  end = pos;
  return true;
}

}  // namespace

void CQrdRead::scanObservationTypes(std::uint8_t type, const QrdImage& obs) {
  const bool full = type == 20;
  // The compact mask lacks 0x080 and 0x400, the two Doppler bits, since compact channels record no
  // Doppler type. No call below passes bit 0x800, though both masks ask for it.
  const unsigned long mask = full ? 0xFE0 : 0xB60;
  const std::size_t first = full ? NavraC::_OBSERVATION_FULL::kFirstChannel : NavraC::_OBSERVATION_COMP::kFirstChannel;
  const std::size_t size = full ? NavraC::_OBSERVATION_FULL::kChannelSize : NavraC::_OBSERVATION_COMP::kChannelSize;
  for (std::size_t i = 0; i < obs.u8(12); ++i) {
    const std::uint16_t flags = obs.u16(first + i * size);
    if (full) {
      if (flags & 0x80) {
        recordObsType(ObsL1, 0x020);
        recordObsType(ObsL2, 0x100);
        const bool doppler = (flags & 0x10) != 0;
        switch (flags & 0x60) {
          case 0x00:
            // C1 and P1 share bit 0x040, so either one satisfies the mask.
            recordObsType(ObsC1, 0x040);
            if (doppler) recordObsType(ObsD1, 0x080);
            break;
          case 0x20:
            recordObsType(ObsP1, 0x040);
            if (doppler) recordObsType(ObsD1, 0x080);
            break;
          case 0x40:
            recordObsType(ObsP2, 0x200);
            if (doppler) recordObsType(ObsD2, 0x400);
            break;
          default:
            break;
        }
      }
    } else {
      if (flags & 0x01) {
        recordObsType(ObsL1, 0x020);
        recordObsType((flags & 0x04) ? ObsP1 : ObsC1, 0x040);
      }
      if (flags & 0x10) {
        recordObsType(ObsL2, 0x100);
        recordObsType(ObsP2, 0x200);
      }
    }
    if (allFound(mask)) break;
  }
}

int CQrdRead::readObservation(const unsigned char* r, std::uint16_t length) {
  if (length < 12) return 0;
  const std::uint8_t type = r[4];
  const bool full = type == 20;
  const std::uint16_t week = qrd::loadU16(r + 5);
  const std::uint32_t ms = qrd::loadU32(r + 7);
  if (!conversionPass_) {
    // The epoch is noted before the early return, so records still contribute their time once
    // every wanted type has been found and decoding is skipped.
    noteObservationEpoch(week, ms, readingDeferred_);
    if (allFound(full ? 0xFE0 : 0xB60)) return 1;
  }
  NavraC::_OBSERVATION_FULL& fullObs = fullObservation_;
  NavraC::_OBSERVATION_COMP& compactObs = compactObservation_;
  QrdImage& obs = full ? static_cast<QrdImage&>(fullObs) : static_cast<QrdImage&>(compactObs);
  // The image is a member reused for each record, so it is emptied first; otherwise channels of a
  // longer earlier record could remain behind the current ones.
  obs.resize(obs.size());
  obs.put(0, r, 12);
  std::size_t end = 0;
  if (!decodeChannels(r, length, full, obs, end)) return 0;
  // After a successful decode end equals length, as the loop stops only there and no channel may
  // pass it. A record of length 12 has no channels and its checksum at byte 12.
  if (end > length || RecordChecksum(r + 2, static_cast<unsigned short>(end), qrd::loadU16(r + end)) != 1) return 0;
  obs.putU16(full ? NavraC::_OBSERVATION_FULL::kChecksum : NavraC::_OBSERVATION_COMP::kChecksum, qrd::loadU16(r + end));
  if (!conversionPass_) {
    scanObservationTypes(type, obs);
  } else if (sink_) {
    if (full)
      sink_->OnReadObsFullRecord(fullObs);
    else
      sink_->OnReadObsCompRecord(compactObs);
  }
  return 1;
}
