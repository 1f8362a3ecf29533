/*
 * Turns the records a raw reader hands over one at a time into the base class's quality-control
 * data, and builds two report texts. The OnRead methods pull fields from fixed byte offsets;
 * epochs, ephemerides and almanacs go into base-class storage, while the diagnostic record stays
 * as raw bytes in diagnostic_ until the sensor report decodes it. The base works through a bound
 * reader, so each constructor, the assignment and RenewReader bind the reader this object owns.
 */
#include "Components/Brevin/qc/Qrd42QC.h"

#include "Components/Basics/GPSTime.h"
#include "Components/Brevin/qc/QCEpochBuilder.h"
#include "Components/Brevin/qc/QCReportText.h"

#include "platform/text/CrtFormat.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::uint8_t kSingleFrequencyReceiver = 16;

}  // namespace

CQrd42QC::CQrd42QC() { BindReader(&qrdReader_); }

CQrd42QC::CQrd42QC(const CQrd42QC& other)
    : CQrd2QCBase(other), IQrd4ReadSink(other), diagnostic_(other.diagnostic_) {
  BindReader(&qrdReader_);
}

CQrd42QC& CQrd42QC::operator=(const CQrd42QC& other) {
  if (this == &other) return *this;
  CQrd2QCBase::operator=(other);
  diagnostic_ = other.diagnostic_;
  // Bound again after the base assignment, so that the base ends up with this object's reader and
  // not the one of other. The reader itself is not assigned.
  BindReader(&qrdReader_);
  return *this;
}

void CQrd42QC::RenewReader() {
  qrdReader_ = CQrd4Read(this, 1);
  diagnostic_ = QrdImage(kDiagnosticBytes);
  BindReader(&qrdReader_);
}

int CQrd42QC::OnReadJobRecord(const NavraG::_JOB& record) {
  TakeObserverAndAgency(record.wideText(208, 66), record.wideText(274, 66));
  return 0;
}

int CQrd42QC::OnReadSystemRecord(const NavraG::_ssSYSTEM& record) {
  CString model;
  GetReceiverNameByType(record.u8(62), model);
  // Both values pack two numbers, the high 16 bits before the point and the low 16 bits after it.
  // 0x00010005 prints as 1.05 in the first format and as 1.005 in the second.
  const std::uint32_t first = record.u32(17), second = record.u32(21);
  TakeSystem(platform::text::crtFormat("%s / %ld / %ld.%2.2ld / %ld.%3.3ld", model.c_str(),
                                       static_cast<long>(record.u32(58)), static_cast<long>(first >> 16),
                                       static_cast<long>(first & 0xFFFF), static_cast<long>(second >> 16),
                                       static_cast<long>(second & 0xFFFF)),
             record.wideText(29, 29), record.u8(62) == kSingleFrequencyReceiver);
  return 0;
}

int CQrd42QC::OnReadDiagnosticRecord(const NavraG::_DIAGNOSTIC& record) {
  diagnostic_.resize(kDiagnosticBytes);
  // The lower of the two sizes keeps a longer record from writing past the 29 bytes; the report
  // reads no further than byte 26.
  diagnostic_.put(0, record.data(), std::min(record.size(), kDiagnosticBytes));
  return 0;
}

int CQrd42QC::OnReadEphemerisRecord(const NavraG::_EPHEMERIS& record) {
  if (IsNewEphemeris(record.u8(6), record.u16(9), record.u32(113))) ephemerides_.AppendNewer(record);
  return 0;
}

int CQrd42QC::OnReadObservationRecord(const NavraG::_OBSERVATION& record) {
  // An epoch that BeginObservation turns down is dropped before any decoding, and reading goes on.
  if (!BeginObservation(record.u16(5), record.u32(7))) return 0;
  auto epoch = std::make_unique<PQX_EPOCH>();
  qcepoch::FromNewer(record, *epoch);
  AddEpoch(*epoch);
  return 0;
}

int CQrd42QC::OnReadAlmanacRecord(const NavraG::_ALMANAC& record) {
  // Bit 0 of byte 11 must be set: 0x03 is taken, 0x02 is skipped.
  if (!(record.u8(11) & 0x01)) return 0;
  PQX_ALMANACHEPHEMERIS almanac{};
  AlmanacQrd2Pqx(record, almanac);
  almanacs_.Append(almanac);
  return 0;
}

void CQrd42QC::AlmanacQrd2Pqx(const NavraG::_ALMANAC& record, PQX_ALMANACHEPHEMERIS& almanac) {
  qcepoch::AlmanacFromPage(record, 12, almanac);
}

int CQrd42QC::GetReportSensorCondition(CString& text) {
  text.clear();
  std::string form;
  if (!LoadTemplate(1014, form)) return 0;
  CString values[5];
  for (std::size_t i = 0; i < 5; ++i) {
    // The level byte is signed: 85 prints as 85%, while 0xFF becomes -1 and gets the VoltLevelText
    // wording instead.
    const auto level = static_cast<std::int8_t>(diagnostic_.u8(12 + i));
    values[i] = level >= 0 ? platform::text::crtFormat("%ld%%", static_cast<long>(level)) : VoltLevelText(0);
  }
  const CGPSTime time(static_cast<int>(diagnostic_.u16(5)), diagnostic_.u32(7) / 1000.0);
  const std::int16_t temperature = diagnostic_.i16(17);
  const std::uint32_t used = diagnostic_.u32(19), free = diagnostic_.u32(23);
  text = qcreport::Fill(form.c_str(), qcreport::DateTimeText(time).c_str(), values[0].c_str(), values[1].c_str(),
                        values[2].c_str(), values[3].c_str(), values[4].c_str(), static_cast<int>(temperature),
                        used / 1024000.0, free / 1024000.0);
  CheckTemperature(temperature);
  // Only the first three of the five levels are checked, and only above zero; 85 is passed on as
  // 0.85. Without the template the method has already returned, so none of these checks run.
  for (std::size_t i = 0; i < 3; ++i) {
    const auto level = static_cast<std::int8_t>(diagnostic_.u8(12 + i));
    if (level > 0) CheckPower(level / 100.0);
  }
  CheckMemory(used, free);
  return 1;
}

int CQrd42QC::GetReportQrdCondition(CString& text) {
  static constexpr unsigned long kTypes[16] = {101, 102, 104, 105, 108, 109, 110, 115,
                                               0,   120, 121, 122, 123, 124, 125, 128};
  return FillQrdCondition(kTypes, text);
}
