// The header lines and header operations of CRinexWrite.

#include "Components/Brevin/rinex/RinexCodes.h"
#include "Components/Brevin/rinex/RinexFields.h"
#include "Components/Brevin/rinex/RinexTime.h"
#include "Components/Brevin/rinex/RinexWrite.h"
#include "Components/Brevin/rinex/RinexWriteBlocksFile.h"

#include "platform/text/CrtFormat.h"

#include <cmath>

using platform::text::crtFormat;
using rinex::appendHeaderLine;
using rinex::appendLeft;
using rinex::appendRight;
using rinex::kLineEnd;

namespace {

// A lead of 6 columns and nine items of 6 fill the 60 content columns exactly.
constexpr int kCodesPerLine = 9;
// The largest number that fits six columns.
constexpr std::int32_t kLargestPrintedCount = 999999;

// Lines of up to nine six-column items after a six-column lead; continuations lead with blanks.
class ItemLines {
 public:
  // out and label are referred to, not copied, so both must outlive this object.
  ItemLines(std::string& out, std::string lead, const char* label) : out_(out), label_(label), line_(std::move(lead)) {}
  void add(const std::string& item) {
    // The full line is written when the tenth item arrives, not after the ninth. Exactly nine
    // items therefore give one line, and the caller's closing flush adds no empty continuation.
    if (items_ == kCodesPerLine) {
      flush();
      line_.assign(6, ' ');
      items_ = 0;
    }
    line_ += item;
    ++items_;
  }
  // Must be called once after the last add, because nothing is written on destruction. With no
  // items it still writes the line with its lead.
  void flush() { appendHeaderLine(out_, line_, label_); }

 private:
  std::string& out_;
  const char* label_;
  std::string line_;
  int items_ = 0;
};

// Puts the satellite in columns 4 to 6: G and 7 give "   G 7". Without a system letter a blank
// takes its place.
std::string satelliteLabel(char systemLetter, std::int32_t prn) {
  std::string id(1, systemLetter ? systemLetter : ' ');
  id += crtFormat("%2ld", static_cast<long>(prn));
  std::string field;
  appendRight(field, id, 6);
  return field;
}

}  // namespace

// The columns are 9 + 11 + 20 + 20 and the label's 20. A zero letter leaves the system columns
// blank, as the navigation and sensor headers want.
void CRinexWrite::WriteVersionType(Line& out, const char* fileType, char systemLetter) {
  out += crtFormat("%9.2f", 2.10);
  out.append(11, ' ');
  appendLeft(out, fileType, 20);
  appendLeft(out, systemLetter ? std::string(1, systemLetter) : std::string(), 20);
  appendLeft(out, "RINEX VERSION / TYPE", 20);
  out += kLineEnd;
}

// The getters' results are not looked at: one that fails leaves its text empty, and the columns
// come out blank.
void CRinexWrite::WritePgmRunByDate(IRinexHeader* header, Line& out) {
  if (!header) return;
  CString program;
  CString runBy;
  header->get_ProgramVersion(program);
  header->get_RunBy(runBy);
  const rinex::CalendarTime now = rinex::currentUtcCalendar();
  appendLeft(out, program, 20);
  appendLeft(out, runBy, 20);
  // The date takes 16 columns, as in "2024 03 05 07:09", and the four blanks after it complete the
  // third field of 20.
  out += crtFormat("%4.4ld %2.2ld %2.2ld %2.2ld:%2.2ld", static_cast<long>(now.year), static_cast<long>(now.month),
                   static_cast<long>(now.day), static_cast<long>(now.hour), static_cast<long>(now.minute));
  out.append(4, ' ');
  appendLeft(out, "PGM / RUN BY / DATE", 20);
  out += kLineEnd;
}

void CRinexWrite::WriteMarkerName(IRinexHeader* header, Line& out) {
  if (!header) return;
  CString name;
  header->get_MarkerName(name);
  appendHeaderLine(out, name, "MARKER NAME");
}

// A header without a number still gets the line, with blank content.
void CRinexWrite::WriteMarkerNumber(IRinexHeader* header, Line& out) {
  if (!header) return;
  CString number;
  header->get_MarkerNumber(number);
  appendHeaderLine(out, number, "MARKER NUMBER");
}

void CRinexWrite::WriteObserverAgency(IRinexHeader* header, Line& out) {
  if (!header) return;
  CString observer;
  CString agency;
  header->get_Observer(observer);
  header->get_Agency(agency);
  std::string content;
  // 20 and 40 columns fill the content, so the agency always starts in column 21.
  appendLeft(content, observer, 20);
  appendLeft(content, agency, 40);
  appendHeaderLine(out, content, "OBSERVER / AGENCY");
}

void CRinexWrite::WriteReceiverData(IGPSSite* site, Line& out) {
  if (!site) return;
  CString number;
  CString type;
  CString version;
  site->get_ReceiverId(number);
  site->get_ReceiverType(type);
  site->get_ReceiverVersion(version);
  std::string content;
  appendLeft(content, number, 20);
  appendLeft(content, type, 20);
  appendLeft(content, version, 20);
  appendHeaderLine(out, content, "REC # / TYPE / VERS");
}

void CRinexWrite::WriteAntennaType(IGPSSite* site, Line& out) {
  if (!site) return;
  CString number;
  CString type;
  site->get_AntennaId(number);
  site->get_AntennaType(type);
  std::string content;
  appendLeft(content, number, 20);
  appendLeft(content, type, 20);
  appendHeaderLine(out, content, "ANT # / TYPE");
}

// An unset position keeps its labelled line and leaves the content blank, so the header does not
// claim a position at the earth's centre.
void CRinexWrite::WritePosition(IRinexHeader* header, Line& out) {
  if (!header) return;
  double x = 0, y = 0, z = 0;
  std::string content;
  if (header->get_Position(&x, &y, &z, nullptr) == S_OK) content = crtFormat("%14.4f%14.4f%14.4f", x, y, z);
  appendHeaderLine(out, content, "APPROX POSITION XYZ");
}

void CRinexWrite::WriteAntennaDelta(IGPSSite* site, Line& out) {
  if (!site) return;
  double east = 0, north = 0, height = 0;
  std::string content;
  // The site gives east, north, height, but the line is ordered height, east, north; the arguments
  // below are rearranged for that.
  if (site->get_AntennaDelta(&east, &north, &height) == S_OK)
    content = crtFormat("%14.4f%14.4f%14.4f", height, east, north);
  appendHeaderLine(out, content, "ANTENNA: DELTA H/E/N");
}

void CRinexWrite::WriteWaveLengthFactor(IGPSSite* site, Line& out) {
  if (!site) return;
  std::int32_t l1 = 0, l2 = 0;
  // Both factors are reset on failure, so a half-filled pair is not written.
  if (site->get_WaveLengthFactor(&l1, &l2) != S_OK) l1 = l2 = 0;
  appendHeaderLine(out, crtFormat("%6ld%6ld", static_cast<long>(l1), static_cast<long>(l2)), "WAVELENGTH FACT L1/2");
}

// Unlike the position, a missing interval gives no line at all.
void CRinexWrite::WriteInterval(IObservationOptionalData* optional, Line& out) {
  double interval = 0;
  if (!optional || optional->get_Interval(&interval) != S_OK) return;
  appendHeaderLine(out, crtFormat("%10.3f", interval), "INTERVAL");
}

void CRinexWrite::writeObservationTypes(Line& out) const {
  // Twelve types give a first line that starts with "    12" and holds nine codes, then a line
  // with a blank lead and the other three.
  ItemLines lines(out, crtFormat("%6ld", static_cast<long>(observationTypes_.size())), "# / TYPES OF OBSERV");
  for (ObservationType type : observationTypes_) {
    std::string code;
    appendRight(code, rinex::observationCode(type), 6);
    lines.add(code);
  }
  lines.flush();
}

// header is used without a test, so the caller must have checked it. The getters' results are
// ignored: on E_FAIL both values stay 0, which is what the test for a blank line looks for.
void CRinexWrite::writeObservationTime(IRinexHeader* header, bool first, Line& out) {
  const char* label = first ? "TIME OF FIRST OBS" : "TIME OF LAST OBS";
  std::uint32_t week = 0, milliseconds = 0;
  if (first) header->get_FirstObserv(&week, &milliseconds);
  else header->get_LastObserv(&week, &milliseconds);
  if (week == 0 && milliseconds == 0) {
    appendHeaderLine(out, "", label);
    return;
  }
  const rinex::CalendarTime t = rinex::calendarOfGpsTime(week, milliseconds);
  // Five fields of 6 columns and one of 13. The precision inside each width adds leading zeros, so
  // March is written as "    03".
  appendHeaderLine(out,
                   crtFormat("%6.4ld%6.2ld%6.2ld%6.2ld%6.2ld%13.7f", static_cast<long>(t.year),
                             static_cast<long>(t.month), static_cast<long>(t.day), static_cast<long>(t.hour),
                             static_cast<long>(t.minute), t.seconds),
                   label);
}

// optional must not be null here. No satellites, or an unknown number of them, adds nothing.
void CRinexWrite::writeSatelliteCounts(IObservationOptionalData* optional, char systemLetter, Line& out) const {
  std::int32_t satellites = 0;
  if (optional->get_SatCount(&satellites) != S_OK || satellites <= 0) return;
  // Lines are gathered apart and joined to out only at the end, so giving up halfway leaves no
  // partial table behind.
  std::string block;
  appendHeaderLine(block, crtFormat("%6ld", static_cast<long>(satellites)), "# OF SATELLITES");
  for (std::int32_t index = 0; index < satellites; ++index) {
    std::int32_t prn = -1;
    if (optional->get_SatID(index, &prn) != S_OK) continue;
    ItemLines lines(block, satelliteLabel(systemLetter, prn), "PRN / # OF OBS");
    for (ObservationType type : observationTypes_) {
      // A count that cannot be got is written as 0, which keeps the later counts under their own
      // observation types.
      std::int32_t count = 0;
      optional->get_SatObsCounter(prn, type, &count);
      // Counts beyond six columns would break the layout; the block is optional.
      if (count > kLargestPrintedCount) return;
      lines.add(crtFormat("%6ld", static_cast<long>(count)));
    }
    lines.flush();
  }
  out += block;
}

HRESULT CRinexWrite::WriteObservationHeader(IRinexHeader* header, IGPSSite* site, IObservationOptionalData* optional) {
  return WriteObservationHeaderImpl(header, site, optional);
}

// Needs a header and a site; optional data may be null and then only drops its lines. The header's
// lines are written to the file in three steps: the fixed lines, the comments, and the closing
// line.
HRESULT CRinexWrite::WriteObservationHeaderImpl(IRinexHeader* header, IGPSSite* site,
                                                IObservationOptionalData* optional) {
  if (!header || !site) return E_INVALIDARG;
  CBlocksFile* file = CreateTargetObs(TargetObservation);
  if (!file) return E_FAIL;
  const char systemLetter = GetSatelliteSystem(site);
  // writeObservationTypes and writeSatelliteCounts both work from observationTypes_, so this call
  // has to stay ahead of them.
  GetObservationTypes(site);
  Line out;
  WriteVersionType(out, "OBSERVATION DATA", systemLetter);
  WritePgmRunByDate(header, out);
  WriteMarkerName(header, out);
  WriteMarkerNumber(header, out);
  WriteObserverAgency(header, out);
  WriteReceiverData(site, out);
  WriteAntennaType(site, out);
  WritePosition(header, out);
  WriteAntennaDelta(site, out);
  WriteWaveLengthFactor(site, out);
  writeObservationTypes(out);
  WriteInterval(optional, out);
  writeObservationTime(header, true, out);
  writeObservationTime(header, false, out);
  // WriteInterval accepts a null pointer by itself, but writeSatelliteCounts does not, so it stays
  // inside this test.
  if (optional) {
    std::int32_t leapSeconds = 0;
    if (optional->get_LeapSeconds(&leapSeconds) == S_OK)
      appendHeaderLine(out, crtFormat("%6ld", static_cast<long>(leapSeconds)), "LEAP SECONDS");
    writeSatelliteCounts(optional, systemLetter, out);
  }
  file->WriteHeader(out);
  AddComment(TargetObservation, file);
  // The end line is written by itself because AddComment writes straight to the file; placed in
  // out it would come before the comments.
  Line end;
  appendHeaderLine(end, "", "END OF HEADER");
  file->WriteHeader(end);
  return S_OK;
}

// Ionosphere, UTC and leap second lines each appear only if their getter succeeds, and none of
// them without optional data.
HRESULT CRinexWrite::WriteNavigationHeader(IRinexHeader* header, INavigationOptionalData* optional) {
  if (!header) return E_INVALIDARG;
  CBlocksFile* file = CreateTargetObs(TargetNavigation);
  if (!file) return E_FAIL;
  Line out;
  WriteVersionType(out, "NAVIGATION DATA", '\0');
  WritePgmRunByDate(header, out);
  if (optional) {
    double v[4];
    if (optional->get_IonAlpha(&v[0], &v[1], &v[2], &v[3]) == S_OK) {
      // Two blanks, four numbers of 12 and the ten blanks of the literal make 60 columns, so the
      // label starts in column 61. That holds only while appendNavDouble12_4 gives exactly 12.
      out += "  ";
      for (double value : v) rinex::appendNavDouble12_4(out, value);
      out += "          ION ALPHA           \r\n";
    }
    if (optional->get_IonBeta(&v[0], &v[1], &v[2], &v[3]) == S_OK) {
      out += "  ";
      for (double value : v) rinex::appendNavDouble12_4(out, value);
      out += "          ION BETA            \r\n";
    }
    double a0 = 0, a1 = 0;
    std::int32_t t = 0, w = 0;
    if (optional->get_DeltaUtc(&a0, &a1, &t, &w) == S_OK) {
      // 3 + 19 + 19 + 9 + 9 columns and one blank make 60. ReadNavigationHeader cuts the line at
      // the same places, so the two must change together.
      out += "   ";
      rinex::appendNavDouble(out, a0);
      rinex::appendNavDouble(out, a1);
      out += crtFormat("%9ld%9ld DELTA-UTC: A0,A1,T,W\r\n", static_cast<long>(t), static_cast<long>(w));
    }
    std::int32_t leapSeconds = 0;
    if (optional->get_LeapSeconds(&leapSeconds) == S_OK)
      appendHeaderLine(out, crtFormat("%6ld", static_cast<long>(leapSeconds)), "LEAP SECONDS");
  }
  file->WriteHeader(out);
  AddComment(TargetNavigation, file);
  Line end;
  appendHeaderLine(end, "", "END OF HEADER");
  file->WriteHeader(end);
  return S_OK;
}

// Writes the list of types, one line per type for the sensor, and the position line. sensor and
// header must not be null.
void CRinexWrite::writeSensorTypes(TargetFileType type, IExtSensor* sensor, IRinexHeader* header, Line& out) {
  const std::vector<std::int32_t>& types = GetTypes(type, sensor);
  std::string content = crtFormat("%6ld", static_cast<long>(types.size()));
  for (std::int32_t sensorType : types) appendRight(content, rinex::sensorCode(type, sensorType), 6);
  appendHeaderLine(out, content, "# / TYPES OF OBSERV");

  CString model;
  CString typeInfo;
  sensor->get_Model(model);
  sensor->get_TypeInfo(typeInfo);
  for (std::int32_t sensorType : types) {
    double accuracy = 0;
    // An unknown accuracy becomes an empty text, so its 13 columns stay blank and the type code
    // keeps its place.
    const std::string accuracyText =
        sensor->get_Accuracy(sensorType, &accuracy) == S_OK ? crtFormat("%7.1f", accuracy) : std::string();
    std::string line;
    // 20 + 20 + 13 + 6 columns and the closing blank fill the 60 of the content.
    appendLeft(line, model, 20);
    appendLeft(line, typeInfo, 20);
    appendRight(line, accuracyText, 13);
    appendRight(line, rinex::sensorCode(type, sensorType), 6);
    line += ' ';
    appendHeaderLine(out, line, "SENSOR MOD/TYPE/ACC");
  }

  // Stays -1 when the sensor does not tell its position type.
  std::int32_t positionType = -1;
  sensor->get_PositionType(&positionType);
  std::string code;
  appendRight(code, rinex::sensorCode(type, positionType), 3);
  double x = 0, y = 0, z = 0, height = 0;
  std::string position;
  // The position takes four fields of 14, or 56 columns, in every branch. The code's 3 columns and
  // one blank complete the 60, so the code stands in the same place with or without a position.
  if (header->get_Position(&x, &y, &z, &height) == S_OK) {
    position = crtFormat("%14.4f%14.4f%14.4f", x, y, z);
    // The height may be unset (NaN) beside a known position; it is then left blank.
    if (std::isfinite(height))
      position += crtFormat("%14.4f", height);
    else
      position.append(14, ' ');
  } else {
    position.assign(56, ' ');
  }
  appendHeaderLine(out, position + code + ' ', "SENSOR POS XYZ/H");
}

// Shared by the meteorological and auxiliary headers. type picks the target file, the title, the
// sensor codes and the comments, and just the auxiliary header gets the two lines of units.
HRESULT CRinexWrite::writeSensorHeader(TargetFileType type, IRinexHeader* header, IExtSensor* sensor) {
  if (!header || !sensor) return E_INVALIDARG;
  CBlocksFile* file = CreateTargetObs(type);
  if (!file) return E_FAIL;
  Line out;
  WriteVersionType(out, type == TargetAux ? "AUXILIARY DATA" : "METEOROLOGICAL DATA", '\0');
  WritePgmRunByDate(header, out);
  WriteMarkerName(header, out);
  WriteMarkerNumber(header, out);
  writeSensorTypes(type, sensor, header, out);
  if (type == TargetAux) {
    std::string units;
    // These COMMENT lines go into out, so they come before those that AddComment writes.
    appendLeft(units, "Units TN, TE", 20);
    appendLeft(units, "Degree(360)", 40);
    appendHeaderLine(out, units, "COMMENT");
    units.clear();
    appendLeft(units, "Units TT", 20);
    appendLeft(units, "Celcius", 40);
    appendHeaderLine(out, units, "COMMENT");
  }
  file->WriteHeader(out);
  AddComment(type, file);
  Line end;
  appendHeaderLine(end, "", "END OF HEADER");
  file->WriteHeader(end);
  return S_OK;
}

HRESULT CRinexWrite::WriteMeteoHeader(IRinexHeader* header, IExtSensor* sensor) {
  return writeSensorHeader(TargetMeteo, header, sensor);
}

HRESULT CRinexWrite::WriteAuxHeader(IRinexHeader* header, IExtSensor* sensor) {
  return writeSensorHeader(TargetAux, header, sensor);
}
