// The data records of CRinexWrite: observation epochs, event records, ephemerides and
// external-sensor records, each built whole and written into its file's body in one piece.

#include "Components/Brevin/rinex/RinexFields.h"
#include "Components/Brevin/rinex/RinexTime.h"
#include "Components/Brevin/rinex/RinexWrite.h"
#include "Components/Brevin/rinex/RinexWriteBlocksFile.h"

#include "platform/text/CrtFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using platform::text::crtFormat;
using rinex::kLineEnd;

namespace {

// The two observation limits differ because the lines hold different things: identifiers of three
// characters on the epoch line, fields of 16 columns on the data lines.
constexpr int kSatellitesPerEpochLine = 12;
constexpr int kValuesPerObservationLine = 5;
constexpr int kValuesPerSensorLine = 8;
constexpr std::size_t kObservationValueWidth = 14;

// 2005 gives 5; the leading zero comes from the %3.2ld in the callers' formats, which print it as
// " 05".
long twoDigitYear(int year) { return static_cast<long>(year % 100); }

std::string epochTimeFields(const rinex::CalendarTime& t) {
  std::string fields;
  rinex::appendEpochTime(fields, t);
  return fields;
}

// A zero systemLetter, which GetSatelliteSystem gives when it cannot tell the system, becomes a
// blank, so the identifier keeps its three columns. PRN 7 with letter G gives G07. Numbers from 0
// to 99 skip the formatter because this runs once per satellite and epoch.
void appendSatelliteId(std::string& out, char systemLetter, std::int32_t prn) {
  out += systemLetter ? systemLetter : ' ';
  if (prn >= 0 && prn < 100) {
    out += static_cast<char>('0' + prn / 10);
    out += static_cast<char>('0' + prn % 10);
  } else {
    out += crtFormat("%2.2ld", static_cast<long>(prn));
  }
}

// A value outside 1 to largest, zero included, becomes a blank. The result is a single character,
// so largest must not exceed 9.
char indicatorDigit(std::int32_t value, std::int32_t largest) {
  return value >= 1 && value <= largest ? static_cast<char>('0' + value) : ' ';
}

// 14 columns of value, one for loss of lock and one for signal strength make 16, so five fields
// fill an 80-column line.
constexpr std::size_t kObservationFieldWidth = kObservationValueWidth + 2;

// Writes the 16 columns of one observation at field: the value with, for phases, its
// loss-of-lock and strength digits; blanks for a missing value.
void writeObservationField(char* field, IObsChannel* channel, ObservationType type) {
  double value = 0;
  std::int32_t lossOfLock = 0;
  std::int32_t signalStrength = 0;
  // A wider number would shift every later field of the line; readers would take the
  // digits for other observations. The value is left out instead.
  if (channel->get_Values(type, &value, &lossOfLock, &signalStrength) != S_OK ||
      !rinex::writeObservationValue(field, value)) {
    std::memset(field, ' ', kObservationFieldWidth);
    return;
  }
  const bool phase = type == ObsL1 || type == ObsL2;
  // Both columns are written for other types too, because nothing clears the reused buffer
  // beforehand.
  field[kObservationValueWidth] = phase ? indicatorDigit(lossOfLock, 7) : ' ';
  field[kObservationValueWidth + 1] = phase ? indicatorDigit(signalStrength, 9) : ' ';
}

// The data lines of one satellite, written at out (room for observationLinesSize bytes);
// gives the end. Fields are written in place: an epoch's lines are the bulk of a file.
char* writeObservationLines(char* out, IObsChannel* channel, const std::vector<ObservationType>& types) {
  for (std::size_t i = 0; i < types.size(); ++i) {
    // The break comes before the sixth and eleventh value and so on, not after the fifth, because
    // the line end after the loop is written in any case. Five types thus give one line, without
    // an empty one behind it.
    if (i > 0 && i % kValuesPerObservationLine == 0) {
      std::memcpy(out, kLineEnd, 2);
      out += 2;
    }
    writeObservationField(out, channel, types[i]);
    out += kObservationFieldWidth;
  }
  std::memcpy(out, kLineEnd, 2);
  return out + 2;
}

// Must agree to the byte with writeObservationLines, which checks no bounds and relies on the room
// its caller makes with this size. Seven types give 7 * 16 + 2 * 2 = 116 bytes; no types still
// give one empty line, 2 bytes.
std::size_t observationLinesSize(std::size_t typeCount) {
  const std::size_t lines = typeCount == 0 ? 1 : (typeCount + kValuesPerObservationLine - 1) / kValuesPerObservationLine;
  return typeCount * kObservationFieldWidth + 2 * lines;
}

// The step through uint32 keeps the unsigned reading of the bits: -1 comes out as 4294967295.
double unsignedAsDouble(std::int32_t value) { return static_cast<double>(static_cast<std::uint32_t>(value)); }

}  // namespace

// Grows the satellite list and the data lines side by side in one pass over the channels and joins
// them at the end, because the complete list has to stand before the first satellite's data.
HRESULT CRinexWrite::WriteObservation(IObservation* epoch, IGPSSite* site) {
  if (!epoch || !site) return E_INVALIDARG;
  CBlocksFile* file = CreateTargetObs(TargetObservation);
  if (!file) return E_FAIL;

  std::uint32_t week = 0, milliseconds = 0;
  EpochFlagType flag = EpochOk;
  std::int32_t channels = 0;
  // The statuses are not looked at: an output that a getter leaves alone keeps its default from
  // above.
  epoch->get_Time(&week, &milliseconds);
  epoch->get_EpochFlag(&flag);
  epoch->get_ChannelCount(&channels);

  // An epoch is built in buffers that keep their room from one epoch to the next: the data
  // lines are written in place (every byte of them), so they need no clearing.
  thread_local Line epochLine;
  // Its size is the room gained so far, not the length of this epoch. Bytes from used onwards may
  // belong to an earlier epoch, so only the first used bytes are written out.
  thread_local Line data;
  epochLine.clear();
  rinex::appendEpochTime(epochLine, rinex::calendarOfGpsTime(week, milliseconds));
  rinex::appendInteger3(epochLine, static_cast<long>(flag));
  // The count is printed before the channels are enumerated, so it has to agree with the number of
  // satellites the loop below lists.
  rinex::appendInteger3(epochLine, static_cast<long>(channels));
  const char systemLetter = GetSatelliteSystem(site);
  // The list is filled from the first site that yields types and then reused, so the fields keep
  // their order through a conversion.
  const std::vector<ObservationType>& types = GetObservationTypes(site);

  const std::size_t linesSize = observationLinesSize(types.size());
  std::size_t used = 0;
  epoch->ResetChannelEnum();
  int listed = 0;
  IObsChannel* channel = nullptr;
  while (epoch->GetNextChannel(&channel) == S_OK && channel) {
    // The thirteenth satellite opens a continuation line. Its 32 blanks span the time (26), the
    // flag (3) and the count (3), which puts its identifiers under those of the first line.
    if (listed > 0 && listed % kSatellitesPerEpochLine == 0) {
      epochLine += kLineEnd;
      epochLine.append(32, ' ');
    }
    std::int32_t prn = 0;
    channel->get_PrnNumber(&prn);
    appendSatelliteId(epochLine, systemLetter, prn);
    ++listed;

    // used never exceeds data.size(), so the subtraction cannot wrap. resize may move the buffer,
    // which is why the position is kept as an offset and the pointer is taken afresh for the next
    // satellite.
    if (data.size() - used < linesSize) data.resize(used + linesSize);
    used = static_cast<std::size_t>(writeObservationLines(data.data() + used, channel, types) - data.data());
  }
  epochLine += kLineEnd;
  epochLine.append(data.data(), used);
  file->WriteBody(epochLine);
  return S_OK;
}

// Builds the records before the line that announces them, since that line carries their count. The
// mask bits select records of their own object, and a null object drops its records whatever its
// mask says; comments have no mask and go in whenever they are given.
HRESULT CRinexWrite::WriteIntermediateObservationHeader(IRinexHeader* header, std::uint32_t headerMask,
                                                        IGPSSite* site, std::uint32_t siteMask,
                                                        IObservationOptionalData* optional,
                                                        std::uint32_t optionalMask, IRinexComment* comment,
                                                        EpochFlagType flag, std::uint32_t week,
                                                        std::uint32_t milliseconds) {
  CBlocksFile* file = CreateTargetObs(TargetObservation);
  if (!file) return E_FAIL;

  Line records;
  if (comment) appendCommentTexts(comment, records);
  if (header) {
    if (headerMask & 1) WriteMarkerName(header, records);
    if (headerMask & 2) WriteMarkerNumber(header, records);
    if (headerMask & 4) WritePosition(header, records);
  }
  if (site) {
    if (siteMask & 1) WriteWaveLengthFactor(site, records);
    if (siteMask & 2) WriteAntennaDelta(site, records);
    if (siteMask & 4) WriteAntennaType(site, records);
  }
  if (optional && (optionalMask & 1)) WriteInterval(optional, records);
  // Every special record is one line, so the count is the number of line ends.
  long lines = 0;
  // Counting \n alone takes a CR LF pair once.
  for (char c : records) lines += c == '\n' ? 1 : 0;

  // Week 0 means an event without a time. The 26 blanks are as wide as the epoch time, so flag and
  // count stay in their columns.
  Line out = week != 0 ? epochTimeFields(rinex::calendarOfGpsTime(week, milliseconds)) : std::string(26, ' ');
  rinex::appendInteger3(out, static_cast<long>(flag));
  rinex::appendInteger3(out, lines);
  out += kLineEnd;
  out += records;
  file->WriteBody(out);
  return S_OK;
}

HRESULT CRinexWrite::WriteNavigation(INavigation* ephemeris) {
  if (!ephemeris) return E_INVALIDARG;
  CBlocksFile* file = CreateTargetObs(TargetNavigation);
  if (!file) return E_FAIL;

  std::int32_t prn = 0, week = 0, health = 0, codesOnL2 = 0, l2pFlag = 0, iodc = 0, iode = 0;
  std::uint32_t toe = 0;
  // The getters' statuses are not checked. A real value that was not delivered stays NaN and so
  // reaches appendNavDouble distinct from a true zero, while the integers above fall back to 0.
  double accuracy = NAN, tgd = NAN, m0 = NAN, deltaN = NAN, e = NAN, sqrtA = NAN, omega0 = NAN, i0 = NAN,
         omega = NAN, omegaDot = NAN, idot = NAN, cuc = NAN, cus = NAN, crc = NAN, crs = NAN, cic = NAN,
         cis = NAN, bias = NAN, drift = NAN, driftRate = NAN;
  ephemeris->get_Prn(&prn);
  ephemeris->get_Toe(&toe);
  ephemeris->get_SvAccuracy(&accuracy);
  ephemeris->get_SvHealth(&health);
  ephemeris->get_GpsWeek(&week);
  ephemeris->get_CodesOnL2(&codesOnL2);
  ephemeris->get_L2PDataFlag(&l2pFlag);
  ephemeris->get_Iodc(&iodc);
  ephemeris->get_Iode(&iode);
  ephemeris->get_Tgd(&tgd);
  ephemeris->get_M0(&m0);
  ephemeris->get_DeltaN(&deltaN);
  ephemeris->get_Eccentricity(&e);
  ephemeris->get_SqrtA(&sqrtA);
  ephemeris->get_Omega0(&omega0);
  ephemeris->get_I0(&i0);
  ephemeris->get_Omega(&omega);
  ephemeris->get_OmegaDot(&omegaDot);
  ephemeris->get_Idot(&idot);
  ephemeris->get_Cuc(&cuc);
  ephemeris->get_Cus(&cus);
  ephemeris->get_Crc(&crc);
  ephemeris->get_Crs(&crs);
  ephemeris->get_Cic(&cic);
  ephemeris->get_Cis(&cis);
  ephemeris->get_ClockBias(&bias);
  ephemeris->get_ClockDrift(&drift);
  ephemeris->get_ClockDriftRate(&driftRate);

  // The product stays within 32 bits for a second of the week: the last one, 604799, gives
  // 604799000.
  const rinex::CalendarTime t = rinex::calendarOfGpsTime(static_cast<std::uint32_t>(week), toe * 1000u);
  const double toeSeconds = static_cast<double>(toe);
  // Takes 22 columns: 2 for the PRN, 15 for year to minute and 5 for the seconds. The three clock
  // values continue on this line, so no line end is added yet.
  Line out = crtFormat("%2ld%3.2ld%3.2ld%3.2ld%3.2ld%3.2ld%5.1f", static_cast<long>(prn), twoDigitYear(t.year),
                       static_cast<long>(t.month), static_cast<long>(t.day), static_cast<long>(t.hour),
                       static_cast<long>(t.minute), t.seconds);
  const auto orbitLine = [&out](double a, double b, double c, double d) {
    out += "   ";
    rinex::appendNavDouble(out, a);
    rinex::appendNavDouble(out, b);
    rinex::appendNavDouble(out, c);
    rinex::appendNavDouble(out, d);
    out += kLineEnd;
  };
  rinex::appendNavDouble(out, bias);
  rinex::appendNavDouble(out, drift);
  rinex::appendNavDouble(out, driftRate);
  out += kLineEnd;
  // A value is known to a reader by its place alone, so the order of these calls and of their
  // arguments is the file format.
  orbitLine(unsignedAsDouble(iode), crs, deltaN, m0);
  orbitLine(cuc, e, cus, sqrtA);
  orbitLine(toeSeconds, cic, omega0, cis);
  orbitLine(i0, crc, omega, omegaDot);
  orbitLine(idot, unsignedAsDouble(codesOnL2), unsignedAsDouble(week), unsignedAsDouble(l2pFlag));
  orbitLine(accuracy, unsignedAsDouble(health), tgd, unsignedAsDouble(iodc));
  // The closing line has two values instead of four and therefore does not go through orbitLine.
  out += "   ";
  rinex::appendNavDouble(out, toeSeconds);
  rinex::appendNavDouble(out, 0.0);
  out += kLineEnd;
  file->WriteBody(out);
  return S_OK;
}

// Serves both kinds of sensor record; type decides the target file, the type list, the rounding
// and the number formats together.
HRESULT CRinexWrite::writeSensorRecord(TargetFileType type, IExtSensorMeas* measurement, IExtSensor* sensor) {
  if (!measurement || !sensor) return E_INVALIDARG;
  CBlocksFile* file = CreateTargetObs(type);
  if (!file) return E_FAIL;

  std::uint32_t week = 0, milliseconds = 0;
  measurement->get_Time(&week, &milliseconds);
  const bool aux = type == TargetAux;
  // The rounding has to match the printed precision so that the carry reaches the minute: 59.996 s
  // becomes 0.00 of the next minute for TargetAux, and 59.6 s becomes 00 of the next minute
  // otherwise.
  const rinex::CalendarTime t = rinex::calendarOfGpsTime(
      week, milliseconds, aux ? rinex::SecondsRounding::Centisecond : rinex::SecondsRounding::WholeSecond);
  // The second format prints an integer, and lround guards it: a double a hair below 30 would be
  // cut to 29 by the cast alone.
  Line out = aux ? crtFormat("%3.2ld%3.2ld%3.2ld%3.2ld%3.2ld %05.2f", twoDigitYear(t.year), static_cast<long>(t.month),
                             static_cast<long>(t.day), static_cast<long>(t.hour), static_cast<long>(t.minute),
                             t.seconds)
                 : crtFormat("%3.2ld%3.2ld%3.2ld%3.2ld%3.2ld%3.2ld", twoDigitYear(t.year), static_cast<long>(t.month),
                             static_cast<long>(t.day), static_cast<long>(t.hour), static_cast<long>(t.minute),
                             static_cast<long>(std::lround(t.seconds)));
  // Comes from the first sensor that yields types and is then reused, so the columns stay the same
  // even when a later call passes another sensor.
  const std::vector<std::int32_t>& types = GetTypes(type, sensor);
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i > 0 && i % kValuesPerSensorLine == 0) out += "\r\n    ";
    double value = 0;
    // A sensor that delivered no reading (NaN, as the model marks unset values) would
    // otherwise print "nan", which no RINEX reader takes for a number.
    if (measurement->get_Measurement(types[i], &value) == S_OK && std::isfinite(value))
      out += crtFormat(aux ? "%7.3f" : "%7.1f", value);
    else
      out.append(7, ' ');
  }
  out += kLineEnd;
  file->WriteBody(out);
  return S_OK;
}

HRESULT CRinexWrite::WriteMeteo(IExtSensorMeas* measurement, IExtSensor* sensor) {
  return writeSensorRecord(TargetMeteo, measurement, sensor);
}

HRESULT CRinexWrite::WriteAux(IExtSensorMeas* measurement, IExtSensor* sensor) {
  return writeSensorRecord(TargetAux, measurement, sensor);
}
