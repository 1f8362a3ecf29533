/*
 * Turns the records of a raw file, as the reader delivers them, into the values of the RINEX
 * model. The reader is a member that calls back into this object, and BindReader hands it to the
 * driver, so the binding is set again after construction, copying or renewal. Job and system
 * records complete the header data, while sensor, ephemeris and ionosphere records are passed on
 * to the driver. An observation record opens an epoch with BeginEpoch, stores its channels one by
 * one and closes it with EndEpoch.
 */
#include "Components/Brevin/raw/Qrd42Rinex.h"

#include "Components/Brevin/raw/ConverterUtil.h"
#include "Components/Brevin/raw/QrdNavigation.h"
#include "Components/Brevin/raw/QrdObsLossOfLock.h"

#include "platform/text/CrtFormat.h"

#include <algorithm>
#include <cstring>
#include <numbers>

namespace {

constexpr std::uint32_t kNoDoppler = 0x80000001;

// The two bits work in opposite senses: 0x100 set adds 4, but 0x400 clear adds 1. So 0x500 gives
// 4, 0x100 gives 5 and 0x400 gives 0.
std::int32_t lossOfLock(std::uint32_t flags) { return ((flags & 0x100) ? 4 : 0) | ((flags & 0x400) ? 0 : 1); }

}  // namespace

CQrd42Rinex::CQrd42Rinex() { BindReader(&qrdReader_); }

void CQrd42Rinex::RenewReader() {
  qrdReader_ = CQrd4Read(this, 0);
  BindReader(&qrdReader_);
}

// The new object's reader is made with this object as its sink, but the base part was copied from
// other, so the binding is set again to make the driver use the new reader.
CQrd42Rinex::CQrd42Rinex(const CQrd42Rinex& other) : CQrd2RinexBase(other), IQrd4ReadSink(other) {
  BindReader(&qrdReader_);
}

CQrd42Rinex& CQrd42Rinex::operator=(const CQrd42Rinex& other) {
  if (this == &other) return *this;
  CQrd2RinexBase::operator=(other);
  BindReader(&qrdReader_);
  return *this;
}

// The level counts quarters and is cut to whole dB-Hz before the steps: 103 gives 25 and so 1, 104
// gives 26 and so 2, 196 gives 49 and so 9.
long CQrd42Rinex::GetCNOSS(unsigned char level) {
  if (level == 0) return 0;
  const int value = static_cast<int>(level * 0.25);
  if (value <= 25) return 1;
  if (value <= 27) return 2;
  if (value <= 31) return 3;
  if (value <= 35) return 4;
  if (value <= 38) return 5;
  if (value <= 41) return 6;
  if (value <= 44) return 7;
  if (value <= 48) return 8;
  return 9;
}

void CQrd42Rinex::SetFixedComment(CRinexComment& comment) {
  comment.AddText("BIT 2 OF LLI FLAGS DATA COLLECTED UNDER A/S CONDITION");
  comment.AddText("SNR is mapped to RINEX snr flag value [2-9]");
  comment.AddText("L1&L2:  = 25dBHz -> 1; 26-27dBHz -> 2; 28-31dBHz -> 3");
  comment.AddText("       32-35dBHz -> 4; 36-38dBHz -> 5; 39-41dBHz -> 6");
  comment.AddText("       42-44dBHz -> 7; 45-48dBHz -> 8; >=49dBHz -> 9");
}

void CQrd42Rinex::SetWaveLength() { site_.put_WaveLengthFactor(1, 1); }

// Only empty fields are filled, so a configured observer or agency wins, and the first record that
// supplies one wins over later ones.
int CQrd42Rinex::OnReadJobRecord(const NavraG::_JOB& record) {
  CString current;
  header_.get_Observer(current);
  if (current.empty()) header_.put_Observer(record.wideText(208, 66));
  current.clear();
  header_.get_Agency(current);
  if (current.empty()) header_.put_Agency(record.wideText(274, 66));
  return 0;
}

int CQrd42Rinex::OnReadSystemRecord(const NavraG::_ssSYSTEM& record) {
  // Each word holds two numbers, one in each half: 0x00070032 prints as 7.50 in the first place,
  // 0x00070003 as 7.003 in the second.
  const std::uint32_t first = record.u32(17);
  const std::uint32_t second = record.u32(21);
  TakeSystem(record.wideText(29, 29), record.u32(58), record.u8(62),
             platform::text::crtFormat("%ld.%2.2ld/%ld.%3.3ld", static_cast<long>(first >> 16),
                                       static_cast<long>(first & 0xFFFF), static_cast<long>(second >> 16),
                                       static_cast<long>(second & 0xFFFF)));
  return 0;
}

int CQrd42Rinex::OnReadExternalSensorDataRecord(const NavraG::_EXT_SEN_DATA& record) {
  const std::uint32_t week = record.u16(5);
  const std::uint32_t ms = record.u32(7);
  if (!IsValidRecord(week, ms, 0)) return 0;
  const std::uint8_t flags = record.u8(11);
  // Each block: validity byte, three values, description text; only the values it marks.
  const auto sensorEpoch = [&](TargetFileType type, std::size_t block, double angleScale) {
    // Bits 0 to 2 mark the values and bit 3 the text: 0x05 passes the first and third value, a
    // null pointer for the second and an empty text.
    const std::uint8_t valid = record.u8(block);
    double values[3] = {record.f64(block + 1) * angleScale, record.f64(block + 9) * angleScale, record.f64(block + 17)};
    const double* present[3] = {};
    for (int index = 0; index < 3; ++index)
      if (valid & (1u << index)) present[index] = &values[index];
    WriteSensor(type, week, ms, present, (valid & 0x08) ? record.text(block + 25, 21) : CString());
  };
  if ((targetFileTypes_ & TargetFileMeteo) && (flags & 0x01)) sensorEpoch(TargetMeteo, 12, 1.0);
  // The factor turns the first two values from radians into degrees, 0.5 becoming about 28.65; the
  // third is passed unscaled.
  if ((targetFileTypes_ & TargetFileAux) && (flags & 0x02)) sensorEpoch(TargetAux, 58, 180.0 / std::numbers::pi);
  return 0;
}

int CQrd42Rinex::OnReadEphemerisRecord(const NavraG::_EPHEMERIS& record) {
  CQrd4Navigation ephemeris(record);
  WriteEphemeris(ephemeris);
  return 0;
}

int CQrd42Rinex::OnReadObservationRecord(const NavraG::_OBSERVATION& lent) {
  NavraG::_OBSERVATION& record = epochRecord_;
  record = lent;
  CQrd4ObservationLossOfLock view(record);
  const std::uint32_t week = record.u16(5);
  const std::uint32_t ms = record.u32(7);
  if (!BeginEpoch(week, ms, view)) return 0;
  // A record without Doppler words has nothing at the Doppler place: no D1 or D2 from it.
  const bool hasDoppler = (record.u8(14) & 0x20) != 0;
  const std::size_t count = std::min<std::size_t>(record.count(), NavraG::_OBSERVATION::kChannels);
  for (std::size_t i = 0; i < count; ++i) StoreChannel(record, record.channel(i), hasDoppler);
  EndEpoch((record.u8(13) & 0x01) ? 0 : 1, week, ms);
  return 0;
}

void CQrd42Rinex::StoreChannel(const NavraG::_OBSERVATION& record, std::size_t at, bool hasDoppler) {
  // The channel's bytes up to the Doppler word taken once (what lies past the record's end
  // reads as 0).
  std::uint8_t c[23] = {};
  if (at < record.size()) std::memcpy(c, record.data() + at, std::min(sizeof c, record.size() - at));
  const std::uint32_t flags = qrd::loadU32(c);
  if ((flags >> 16) & 0x7) return;
  const std::int32_t prn = c[4];
  // Comes before the 0x80 test, so a channel without that bit is still touched although no values
  // are stored for it.
  TouchChannel(prn);
  if (!(flags & 0x80)) return;
  const std::int32_t lli = lossOfLock(flags);
  const unsigned char level = c[9];
  const std::int32_t strength = GetCNOSS(level);
  // Whole cycles plus a fraction in 1/65536: 100 and 16384 give 100.25.
  const double phase = qrd::loadU32(c + 11) + qrd::loadU16(c + 15) / 65536.0;
  // The code is held as a signed difference from the phase in 1/32 cycle, so 64 adds 2 cycles. The
  // wavelength turns the sum into a distance below.
  const double codeCycles = static_cast<std::int16_t>(qrd::loadU16(c + 17)) / 32.0 + phase;
  const std::uint32_t dopplerWord = qrd::loadU32(c + 19);
  const bool doppler = hasDoppler && dopplerWord != kNoDoppler;
  const double dopplerHz = static_cast<std::int32_t>(dopplerWord) / 1024.0;
  if (!(flags & 0x40)) {
    StoreValue(prn, ObsL1, phase, lli, strength);
    if (signalStrength_) StoreValue(prn, ObsS1, level * 0.25, lli, strength);
    StoreValue(prn, (flags & 0x20) ? ObsP1 : ObsC1, codeCycles * kL1WaveLength);
    if (doppler) StoreValue(prn, ObsD1, dopplerHz);
  } else {
    StoreValue(prn, ObsL2, phase, lli, strength);
    if (signalStrength_) StoreValue(prn, ObsS2, level * 0.25, lli, strength);
    StoreValue(prn, ObsP2, codeCycles * kL2WaveLength);
    if (doppler) StoreValue(prn, ObsD2, dopplerHz);
  }
}

int CQrd42Rinex::OnReadIonoUTCRecord(const NavraG::_IONO_UTC& record) {
  if (record.u8(11) & 0x01) TakeIonoUtc(record);
  return 0;
}
