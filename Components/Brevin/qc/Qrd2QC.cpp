/*
 * Receives the records of a QRD file from its reader and passes them to the quality-control base
 * in the form that it works with. Project and system records give texts for the report,
 * observation records become epochs, and ephemerides and almanacs are collected. The diagnostic
 * record is kept as raw bytes in diagnostic_ until GetReportSensorCondition decodes it, so that
 * report shows the latest one read.
 */
#include "Components/Brevin/qc/Qrd2QC.h"

#include "Components/Basics/GPSTime.h"
#include "Components/Brevin/qc/QCEpochBuilder.h"
#include "Components/Brevin/qc/QCReportText.h"

#include "platform/text/CrtFormat.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::uint8_t kSingleFrequencyReceiver = 1;

CString trimmedRight(CString text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  return text;
}

}  // namespace

CQrd2QC::CQrd2QC() { BindReader(&qrdReader_); }

// The reader is not copied: each object binds its own qrdReader_, as a pointer to the other's
// would depend on how long that object lives.
CQrd2QC::CQrd2QC(const CQrd2QC& other) : CQrd2QCBase(other), IQrdReadSink(other), diagnostic_(other.diagnostic_) {
  BindReader(&qrdReader_);
}

CQrd2QC& CQrd2QC::operator=(const CQrd2QC& other) {
  if (this == &other) return *this;
  CQrd2QCBase::operator=(other);
  diagnostic_ = other.diagnostic_;
  BindReader(&qrdReader_);
  return *this;
}

void CQrd2QC::RenewReader() {
  qrdReader_ = CQrdRead(this, 1);
  diagnostic_ = QrdImage(kDiagnosticBytes);
  BindReader(&qrdReader_);
}

int CQrd2QC::OnReadProjectRecord(const NavraC::_PROJECT& record) {
  // One 60-character field holds two values, the observer in the first 20 and the agency in the
  // next 40. A value already set is kept, so the first project record that supplies one wins. The
  // size test below keeps substr within the text.
  const CString text = record.text(103, 60);
  CString observer = observer_;
  if (observer.empty()) observer = text.substr(0, 20);
  observer_ = trimmedRight(observer);
  if (text.size() > 20 && agency_.empty()) agency_ = text.substr(20, 40);
  return 0;
}

int CQrd2QC::OnReadSystemRecord(const NavraC::_ssSYSTEM& record) {
  const QrdImage& head = record.head;
  CString model;
  GetReceiverNameByType(head.u8(39), model);
  // The digits after each point are padded to two: bytes 14 and 15 holding 7 and 5 print as
  // "7.05", not "7.5".
  TakeSystem(platform::text::crtFormat("%s / %ld / %d.%2.2ld / %d.%2.2ld", model.c_str(), static_cast<long>(head.u32(35)),
                                       static_cast<int>(head.u8(14)), static_cast<long>(head.u8(15)),
                                       static_cast<int>(head.u8(16)), static_cast<long>(head.u8(17))),
             head.text(30, 5), head.u8(39) == kSingleFrequencyReceiver);
  return 0;
}

int CQrd2QC::OnReadDiagnosticRecord(const NavraC::_DIAGNOSTIC& record) {
  diagnostic_.resize(kDiagnosticBytes);
  // The copy is limited to the fixed image size, so a longer record cannot write past its end.
  diagnostic_.put(0, record.data(), std::min(record.size(), kDiagnosticBytes));
  return 0;
}

int CQrd2QC::OnReadEphemerisRecord(const NavraC::_EPHEMERIS& record) {
  if (IsNewEphemeris(record.u8(5), record.u16(9), record.u32(113))) ephemerides_.AppendOlder(record);
  return 0;
}

int CQrd2QC::OnReadObsCompRecord(const NavraC::_OBSERVATION_COMP& record) {
  // Asked before the epoch is built; when it declines, the record is dropped and 0 is answered
  // just as for one taken.
  if (!BeginObservation(record.u16(5), record.u32(7))) return 0;
  auto epoch = std::make_unique<PQX_EPOCH>();
  qcepoch::FromOlderCompact(record, *epoch);
  AddEpoch(*epoch);
  return 0;
}

int CQrd2QC::OnReadObsFullRecord(const NavraC::_OBSERVATION_FULL& record) {
  if (!BeginObservation(record.u16(5), record.u32(7))) return 0;
  auto epoch = std::make_unique<PQX_EPOCH>();
  qcepoch::FromOlderFull(record, *epoch);
  AddEpoch(*epoch);
  return 0;
}

int CQrd2QC::OnReadAlmanacRecord(const NavraC::_ALMANAC& record) {
  if (record.u8(12) != 2) return 0;
  PQX_ALMANACHEPHEMERIS almanac{};
  AlmanacQrd2Pqx(record, almanac);
  almanacs_.Append(almanac);
  return 0;
}

void CQrd2QC::AlmanacQrd2Pqx(const NavraC::_ALMANAC& record, PQX_ALMANACHEPHEMERIS& almanac) {
  qcepoch::AlmanacFromPage(record, 11, almanac);
}

int CQrd2QC::GetReportSensorCondition(CString& text) {
  text.clear();
  std::string form;
  // Without the template text stays empty, and the temperature, power and memory checks below are
  // not made either.
  if (!LoadTemplate(1006, form)) return 0;
  CString values[6];
  for (std::size_t i = 0; i < 6; ++i) {
    // The six voltages are the bytes at 11 to 16, read as signed: 0xFF counts as -1, not 255.
    const auto code = static_cast<std::int8_t>(diagnostic_.u8(11 + i));
    values[i] = platform::text::crtFormat("%ld .. %s", static_cast<long>(code), VoltLevelText(GetVoltLevelIndex(code)).c_str());
  }
  const CGPSTime time(static_cast<int>(diagnostic_.u16(5)), diagnostic_.u32(7) / 1000.0);
  const auto temperature = static_cast<std::int8_t>(diagnostic_.u8(17));
  const std::uint32_t used = diagnostic_.u32(18), free = diagnostic_.u32(22);
  // The order follows the rows of template 1006: time, six voltages, temperature, memory used and
  // free. The memory figures are divided by 1024000, so 2048000 prints as 2.000000.
  text = qcreport::Fill(form.c_str(), qcreport::DateTimeText(time).c_str(), values[0].c_str(), values[1].c_str(),
                        values[2].c_str(), values[3].c_str(), values[4].c_str(), values[5].c_str(),
                        static_cast<int>(temperature), used / 1024000.0, free / 1024000.0);
  CheckTemperature(temperature);
  // Byte 13 is the third voltage above, here taken in tenths as a share of full power: 7 gives
  // 0.7, while 12 is held at 1.0 and -3 at 0.0.
  CheckPower(std::clamp(static_cast<std::int8_t>(diagnostic_.u8(13)) / 10.0, 0.0, 1.0));
  CheckMemory(used, free);
  return 1;
}

int CQrd2QC::GetReportQrdCondition(CString& text) {
  // Listed in the order of the sixteen rows of template 1005, whose record numbers are fixed text.
  static constexpr unsigned long kTypes[16] = {1, 2, 4, 5, 8, 9, 10, 15, 19, 20, 21, 22, 23, 24, 25, 28};
  return FillQrdCondition(kTypes, text);
}
