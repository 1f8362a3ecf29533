/*
 * Carries loss of lock across epochs that are dropped. StoreLossOfLock marks a satellite and
 * frequency in the detector when a channel's lock bit is missing, and ApplyLossOfLock later clears
 * the lock bit of matching channels in another record. Both share the detector, while the record's
 * layout decides which bits and which satellite number are used. The changes go straight into the
 * record that the view refers to.
 */
#include "Components/Brevin/raw/QrdObsLossOfLock.h"

#include <algorithm>

namespace {

using Frequency = CLossOfLockDetector::FrequenceType;

CPrnID gps(unsigned prn) { return CPrnID(static_cast<unsigned char>(prn), CPrnID::eGPS); }

// The count comes from the record itself, so it is capped at the number of channels the structure
// can hold.
std::size_t olderCount(std::uint8_t count) { return std::min<std::size_t>(count, NavraC::kMaxChannels); }

// Clears the lock bit of the channel's flags when the detector marks its satellite and frequency.
template <typename Flags>
Flags applied(Flags flags, Flags lockBit, Frequency frequency, unsigned prn, CLossOfLockDetector& detector) {
  return detector.GetLossOfLock(frequency, gps(prn)) ? static_cast<Flags>(flags & ~lockBit) : flags;
}

}  // namespace

bool CQrdObsCompLossOfLock::GetTime(unsigned long& timeTag) {
  timeTag = record_.u32(7);
  return true;
}

// One flags word covers both frequencies of a satellite, so each block present is tested on its
// own. The satellite number is in the top five bits plus one, giving 1 to 32, and clearing a lock
// bit does not disturb it.
void CQrdObsCompLossOfLock::ApplyLossOfLock(CLossOfLockDetector& detector) {
  if (!detector.IsLossOfLock()) return;
  for (std::size_t i = 0; i < olderCount(record_.count()); ++i) {
    const std::size_t at = record_.channel(i);
    std::uint16_t flags = record_.u16(at);
    const unsigned prn = (flags >> 11) + 1u;
    if (flags & 0x01) flags = applied<std::uint16_t>(flags, 0x200, CLossOfLockDetector::eL1, prn, detector);
    if (flags & 0x10) flags = applied<std::uint16_t>(flags, 0x400, CLossOfLockDetector::eL2, prn, detector);
    record_.putU16(at, flags);
  }
  // Drops all marks, including those for satellites that this epoch does not contain.
  detector.Clear();
}

// With flags 0x2811 the satellite is 5 + 1 = 6, both blocks are present and neither lock bit is
// set, so L1 and L2 are both marked. With 0x2A11 only L2 is marked.
void CQrdObsCompLossOfLock::StoreLossOfLock(CLossOfLockDetector& detector) {
  for (std::size_t i = 0; i < olderCount(record_.count()); ++i) {
    const std::uint16_t flags = record_.u16(record_.channel(i));
    const unsigned prn = (flags >> 11) + 1u;
    if ((flags & 0x01) && !(flags & 0x200)) detector.SetLossOfLock(CLossOfLockDetector::eL1, gps(prn));
    if ((flags & 0x10) && !(flags & 0x400)) detector.SetLossOfLock(CLossOfLockDetector::eL2, gps(prn));
  }
}

bool CQrdObsFullLossOfLock::GetTime(unsigned long& timeTag) {
  timeTag = record_.u32(7);
  return true;
}

void CQrdObsFullLossOfLock::ApplyLossOfLock(CLossOfLockDetector& detector) {
  if (!detector.IsLossOfLock()) return;
  for (std::size_t i = 0; i < olderCount(record_.count()); ++i) {
    const std::size_t at = record_.channel(i);
    const std::uint16_t flags = record_.u16(at);
    // Channels without a measurement are left as they are.
    if (!(flags & 0x80)) continue;
    const Frequency frequency = (flags & 0x40) ? CLossOfLockDetector::eL2 : CLossOfLockDetector::eL1;
    record_.putU16(at, applied<std::uint16_t>(flags, 0x400, frequency, (flags >> 11) + 1u, detector));
  }
  detector.Clear();
}

void CQrdObsFullLossOfLock::StoreLossOfLock(CLossOfLockDetector& detector) {
  for (std::size_t i = 0; i < olderCount(record_.count()); ++i) {
    const std::uint16_t flags = record_.u16(record_.channel(i));
    // Flags 0x08C0 hold a measurement on L2 without lock, so satellite 2 is marked on L2.
    if (!(flags & 0x80) || (flags & 0x400)) continue;
    detector.SetLossOfLock((flags & 0x40) ? CLossOfLockDetector::eL2 : CLossOfLockDetector::eL1,
                           gps((flags >> 11) + 1u));
  }
}

bool CQrd4ObservationLossOfLock::GetTime(unsigned long& timeTag) {
  timeTag = record_.u32(7);
  return true;
}

void CQrd4ObservationLossOfLock::ApplyLossOfLock(CLossOfLockDetector& detector) {
  if (!detector.IsLossOfLock()) return;
  const std::size_t count = std::min<std::size_t>(record_.count(), NavraG::_OBSERVATION::kChannels);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = record_.channel(i);
    const std::uint32_t flags = record_.u32(at);
    const Frequency frequency = (flags & 0x40) ? CLossOfLockDetector::eL2 : CLossOfLockDetector::eL1;
    // The satellite number has its own byte after the 32-bit flags and is used without adding one.
    record_.putU32(at, applied<std::uint32_t>(flags, 0x400, frequency, record_.u8(at + 4), detector));
  }
  detector.Clear();
}

void CQrd4ObservationLossOfLock::StoreLossOfLock(CLossOfLockDetector& detector) {
  const std::size_t count = std::min<std::size_t>(record_.count(), NavraG::_OBSERVATION::kChannels);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = record_.channel(i);
    const std::uint32_t flags = record_.u32(at);
    if (flags & 0x400) continue;
    detector.SetLossOfLock((flags & 0x40) ? CLossOfLockDetector::eL2 : CLossOfLockDetector::eL1, gps(record_.u8(at + 4)));
  }
}
