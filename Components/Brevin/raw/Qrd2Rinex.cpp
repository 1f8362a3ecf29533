/*
 * Decodes the records a raw reader hands over into RINEX header texts, ephemerides, sensor epochs
 * and observation epochs. The reader is a member that calls back into the converter, so it has to
 * be bound to the base again after construction, copy, assignment or renewal. Observation records
 * share one path: the record is copied, BeginEpoch accepts or rejects it, a store method decodes
 * each channel into the base's epoch, and EndEpoch writes it out. Wavelength indicators met while
 * decoding stay in the base until SetWaveLength turns them into site factors.
 */
#include "Components/Brevin/raw/Qrd2Rinex.h"

#include "Components/Brevin/raw/ConverterUtil.h"
#include "Components/Brevin/raw/QrdNavigation.h"
#include "Components/Brevin/raw/QrdObsLossOfLock.h"

#include "platform/text/CrtFormat.h"

#include <algorithm>
#include <cstring>
#include <numbers>

namespace {

// Loss-of-lock indicator: 4 under anti-spoofing, bit 1 when the phase lost lock.
std::int32_t lossOfLock(std::uint32_t flags, std::uint32_t lockBit) {
  // The record's lock bit is set while lock holds, so it is inverted here: with lock bit 0x200,
  // flags 0x300 give 4 and flags 0x100 give 5.
  return ((flags & 0x100) ? 4 : 0) | ((flags & lockBit) ? 0 : 1);
}

CString trimmedRight(CString text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

}  // namespace

CQrd2Rinex::CQrd2Rinex() { BindReader(&qrdReader_); }

void CQrd2Rinex::RenewReader() {
  // The fresh reader must be bound afterwards: BindReader gives it the track target and drops
  // currentTrack_, which may point at a track of the reader replaced here.
  qrdReader_ = CQrdRead(this, 0);
  BindReader(&qrdReader_);
}

// The base copy brings along pointers to the other converter's reader; qrdReader_ is built by its
// default initializer and BindReader then points the base at it.
CQrd2Rinex::CQrd2Rinex(const CQrd2Rinex& other) : CQrd2RinexBase(other), IQrdReadSink(other) {
  BindReader(&qrdReader_);
}

CQrd2Rinex& CQrd2Rinex::operator=(const CQrd2Rinex& other) {
  if (this == &other) return *this;
  CQrd2RinexBase::operator=(other);
  // The base assignment has just copied reader_, scan_ and currentTrack_ from the other object, so
  // without this call they would still refer to that object's reader.
  BindReader(&qrdReader_);
  return *this;
}

// The epoch works on a copy of the lent record (record), whose lock bits the decimator may clear.
template <typename View, typename Record>
void CQrd2Rinex::TakeEpoch(const Record& lent, Record& record, void (CQrd2Rinex::*store)(const Record&, std::size_t)) {
  record = lent;
  View view(record);
  const std::uint32_t week = record.u16(5);
  const std::uint32_t ms = record.u32(7);
  // Must run before any channel is stored: it empties the epoch and, through the view, puts the
  // marks of dropped epochs into the copy that the store method reads. A rejected epoch ends here
  // with nothing written.
  if (!BeginEpoch(week, ms, view)) return;
  // The channel count comes from the record itself, so it is capped at the most channels a record
  // can have.
  const std::size_t count = std::min<std::size_t>(record.count(), NavraC::kMaxChannels);
  for (std::size_t i = 0; i < count; ++i) (this->*store)(record, record.channel(i));
  EndEpoch(record.u8(11) & 0x01, week, ms);
}

long CQrd2Rinex::GetCNOSS(unsigned char level) {
  // The sum is cut to 8 bits before the ranges are tested. Level 10 gives 35 and so strength 4;
  // level 31, the highest a five-bit field can hold, gives 56 and so 0.
  const unsigned value = static_cast<unsigned char>(level + 25);
  if (value == 25) return 1;
  if (value >= 26 && value <= 27) return 2;
  if (value >= 28 && value <= 31) return 3;
  if (value >= 32 && value <= 35) return 4;
  if (value >= 36 && value <= 38) return 5;
  if (value >= 39 && value <= 41) return 6;
  if (value >= 42 && value <= 44) return 7;
  if (value >= 45 && value <= 48) return 8;
  if (value >= 49 && value <= 55) return 9;
  return 0;
}

void CQrd2Rinex::SetFixedComment(CRinexComment& comment) {
  comment.AddText("BIT 2 OF LLI FLAGS DATA COLLECTED UNDER A/S CONDITION");
  comment.AddText("SNR is mapped to RINEX snr flag value [2-9]");
  comment.AddText("L1&L2:  = 25dBHz -> 1; 26-27dBHz -> 2; 28-31dBHz -> 3");
  comment.AddText("       32-35dBHz -> 4; 36-38dBHz -> 5; 39-41dBHz -> 6");
  comment.AddText("       42-44dBHz -> 7; 45-48dBHz -> 8; 49-55dBHz -> 9");
}

void CQrd2Rinex::SetWaveLength() {
  site_.put_WaveLengthFactor(l1WaveLengthFactor_ == 0 ? 1 : 2, l2WaveLengthFactor_ == 0 ? 1 : 2);
}

int CQrd2Rinex::OnReadProjectRecord(const NavraC::_PROJECT& record) {
  // One 60-character field holds both texts: the first 20 characters are the observer, the rest
  // the agency. Each is taken only while the header has none, so values set by the user win.
  const CString text = record.text(103, 60);
  if (text.empty()) return 0;
  CString current;
  header_.get_Observer(current);
  if (current.empty()) header_.put_Observer(trimmedRight(text.substr(0, 20)));
  if (text.size() > 20) {
    current.clear();
    header_.get_Agency(current);
    if (current.empty()) header_.put_Agency(text.substr(20));
  }
  return 0;
}

int CQrd2Rinex::OnReadSystemRecord(const NavraC::_ssSYSTEM& record) {
  const QrdImage& head = record.head;
  // The minor numbers are padded to two digits: bytes 4, 3, 2 and 11 give the version "4.03/2.11".
  TakeSystem(head.text(30, 5), head.u32(35), head.u8(39),
             platform::text::crtFormat("%ld.%2.2ld/%ld.%2.2ld", static_cast<long>(head.u8(14)),
                                       static_cast<long>(head.u8(15)), static_cast<long>(head.u8(16)),
                                       static_cast<long>(head.u8(17))));
  return 0;
}

int CQrd2Rinex::OnReadExternalSensorDataRecord(const NavraC::_EXT_SEN_DATA& record) {
  const std::uint32_t week = record.u16(5);
  const std::uint32_t ms = record.u32(7);
  // Passing 0 keeps a sensor record past the end of the window from making the reader skip the
  // remaining observations.
  if (!IsValidRecord(week, ms, 0)) return 0;
  const std::uint8_t flags = record.u8(11);
  if ((targetFileTypes_ & TargetFileMeteo) && (flags & 0x01)) {
    const double v0 = record.f32(12), v1 = record.f32(16), v2 = record.f32(20);
    const double* values[3] = {&v0, &v1, &v2};
    WriteSensor(TargetMeteo, week, ms, values, record.text(24, 11));
  }
  if ((targetFileTypes_ & TargetFileAux) && (flags & 0x02)) {
    // The first two values are converted from radians to degrees; the third is passed on
    // unchanged.
    const double v0 = record.f32(35) * 180.0 / std::numbers::pi, v1 = record.f32(39) * 180.0 / std::numbers::pi;
    const double v2 = record.f32(43);
    const double* values[3] = {&v0, &v1, &v2};
    WriteSensor(TargetAux, week, ms, values, record.text(47, 11));
  }
  return 0;
}

int CQrd2Rinex::OnReadEphemerisRecord(const NavraC::_EPHEMERIS& record) {
  CQrdNavigation ephemeris(record);
  WriteEphemeris(ephemeris);
  return 0;
}

int CQrd2Rinex::OnReadObsCompRecord(const NavraC::_OBSERVATION_COMP& record) {
  TakeEpoch<CQrdObsCompLossOfLock>(record, compactEpoch_, &CQrd2Rinex::StoreCompactChannel);
  return 0;
}

void CQrd2Rinex::StoreCompactChannel(const NavraC::_OBSERVATION_COMP& record, std::size_t at) {
  const std::uint16_t flags = record.u16(at);
  // The top five bits hold the satellite number less one, so 0 to 31 become 1 to 32.
  const std::int32_t prn = (flags >> 11) + 1;
  TouchChannel(prn);
  const double coarse = record.u16(at + 3);
  if (flags & 0x01) {
    const std::int32_t lli = lossOfLock(flags, 0x200);
    const unsigned char level = record.u8(at + 2) >> 3;
    const std::int32_t strength = GetCNOSS(level);
    // Both frequencies share the coarse count, each with its own multiplier, and add a fine part
    // in 1/4096 cycle: coarse 2 and fine 8192 give 5082 + 2 = 5084 cycles.
    const double phase = coarse * 2541 + record.u32(at + 5) / 4096.0;
    StoreValue(prn, ObsL1, phase, lli, strength);
    if (signalStrength_) StoreValue(prn, ObsS1, level + 25.0, lli, strength);
    l1WaveLengthFactor_ = (flags & 0x08) ? 1 : 0;
    // The code is stored as a signed offset from the phase in 1/32 cycle, so it needs the phase
    // computed above: an offset of -64 means two cycles less, then scaled to a length.
    if (!(flags & 0x04)) StoreValue(prn, ObsC1, (record.i16(at + 9) / 32.0 + phase) * kL1WaveLength);
  }
  if (flags & 0x10) {
    const std::int32_t lli = lossOfLock(flags, 0x400);
    const unsigned char level = record.u8(at + 11) >> 3;
    const std::int32_t strength = GetCNOSS(level);
    const double phase = coarse * 1980 + record.u32(at + 12) / 4096.0;
    StoreValue(prn, ObsL2, phase, lli, strength);
    if (signalStrength_) StoreValue(prn, ObsS2, level + 25.0, lli, strength);
    l2WaveLengthFactor_ = (flags & 0x80) ? 1 : 0;
    StoreValue(prn, ObsP2, (record.i16(at + 16) / 32.0 + phase) * kL2WaveLength);
  }
}

int CQrd2Rinex::OnReadObsFullRecord(const NavraC::_OBSERVATION_FULL& record) {
  TakeEpoch<CQrdObsFullLossOfLock>(record, fullEpoch_, &CQrd2Rinex::StoreFullChannel);
  return 0;
}

void CQrd2Rinex::StoreFullChannel(const NavraC::_OBSERVATION_FULL& record, std::size_t at) {
  // The channel's bytes taken once (what lies past the record's end reads as 0).
  std::uint8_t c[NavraC::_OBSERVATION_FULL::kChannelSize] = {};
  if (at < record.size()) std::memcpy(c, record.data() + at, std::min(sizeof c, record.size() - at));
  const std::uint16_t flags = qrd::loadU16(c);
  const std::int32_t prn = (flags >> 11) + 1;
  TouchChannel(prn);
  // The satellite has already been touched, so it stays in the epoch even when its channel holds
  // no values.
  if (!(flags & 0x80)) return;
  const std::int32_t lli = lossOfLock(flags, 0x400);
  const unsigned char level = c[2] >> 3;
  const std::int32_t strength = GetCNOSS(level);
  // Whole cycles plus a 16-bit fraction: 100 and 32768 give 100.5 cycles.
  const double phase = qrd::loadU32(c + 3) + qrd::loadU16(c + 7) / 65536.0;
  const double codeCycles = static_cast<std::int16_t>(qrd::loadU16(c + 9)) / 32.0 + phase;
  const double doppler = static_cast<std::int32_t>(qrd::loadU32(c + 11)) / 1024.0;
  const std::int32_t wavelengthFlag = (flags & 0x200) ? 1 : 0;
  // A full channel carries one frequency, chosen by bit 0x40, unlike a compact channel, which can
  // hold both.
  if (!(flags & 0x40)) {
    StoreValue(prn, ObsL1, phase, lli, strength);
    if (signalStrength_) StoreValue(prn, ObsS1, level + 25.0, lli, strength);
    l1WaveLengthFactor_ = wavelengthFlag;
    StoreValue(prn, (flags & 0x20) ? ObsP1 : ObsC1, codeCycles * kL1WaveLength);
    if (flags & 0x10) StoreValue(prn, ObsD1, doppler);
  } else {
    StoreValue(prn, ObsL2, phase, lli, strength);
    if (signalStrength_) StoreValue(prn, ObsS2, level + 25.0, lli, strength);
    StoreValue(prn, ObsP2, codeCycles * kL2WaveLength);
    if (flags & 0x10) StoreValue(prn, ObsD2, doppler);
    l2WaveLengthFactor_ = wavelengthFlag;
  }
}

int CQrd2Rinex::OnReadIonoUTCRecord(const NavraC::_IONO_UTC& record) {
  // The parameters are taken only when bit 0x02 of the record's flag byte is set.
  if (record.u8(11) & 0x02) TakeIonoUtc(record);
  return 0;
}
