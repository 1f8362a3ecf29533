// The quality-control report of a report period: the engine's results added to the period's
// statistics, the sections built from the templates, the file replaced as a whole.
#include "Components/Brevin/qc/Qrd2QCBase.h"

#include "Components/Basics/GPSTime.h"
#include "Components/Basics/GeoCalc.h"
#include "Components/Basics/SystemTime.h"
#include "Components/Brevin/qc/QCReportText.h"
#include "Components/Brevin/rinex/LibraryMessages.h"
#include "maker/qv32220/Qv32220.h"

#include "platform/fs/Path.h"
#include "platform/text/CrtFormat.h"
#include "platform/fs/FileFromText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>

using qcreport::Fill;

namespace {

constexpr unsigned kWriteFailed = 1013;

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

// Percentage of part in whole. A whole of 0 gives 100 instead of a division by zero, so a period
// with nothing expected reads as complete; 30 of 120 gives 25.
double share(std::int64_t part, std::int64_t whole) {
  return whole == 0 ? 100.0 : static_cast<double>(part) / static_cast<double>(whole) * 100.0;
}

// Rows are collected with a CRLF after each; this takes off one such end, so that the template
// decides what follows the last row. Empty text stays as it is.
void dropLastLineEnd(CString& text) {
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
}

}  // namespace

// The sign becomes the hemisphere letter, and the figures come from the absolute value: -0.5 rad
// as a latitude reads S 28 deg 38' 52.40", as a longitude W with the same figures. Zero counts as
// positive and gets N or E.
void CQrd2QCBase::Rad2DMSAsString(double radians, int latitude, CString& text) {
  const double r = CQv32Angle(radians, 0, 2).Rad();
  const bool negative = r < 0.0;
  const CQv32Angle angle(negative ? r * -1.0 : r, 0, 2);
  short degrees = 0, minutes = 0;
  double seconds = 0.0;
  angle.GetDms(degrees, minutes, seconds, 2);
  const char letter = latitude ? (negative ? 'S' : 'N') : (negative ? 'W' : 'E');
  text = platform::text::crtFormat("%c %ld deg %2.2ld' %05.2f\"", letter, static_cast<long>(degrees),
                                   static_cast<long>(minutes), seconds);
}

// Maps the code to five levels: -1 and below give 0, 0 gives 1, 1 and 2 give 2, 3 to 10 give 3,
// and higher codes give 4. The addition runs in int, so even -128 does not overflow.
std::uint8_t CQrd2QCBase::GetVoltLevelIndex(std::int8_t code) {
  if (code < 1) return static_cast<std::uint8_t>(code + 1 < 0 ? 0 : code + 1);
  if (code <= 2) return 2;
  if (code <= 10) return 3;
  return 4;
}

unsigned long CQrd2QCBase::GetObservationStatSum(const PQX_OBSERVATION_STAT& s) {
  return static_cast<unsigned long>(s.countP1) + s.countC1 + s.countC2 + s.countL1 + s.countS1 + s.countD1 +
         s.countP2 + s.countL2 + s.countD2;
}

// Satellites index sv by their number, so the loop runs from 1 to 32 and leaves element 0 alone.
// Entries with presence 0 do not count, whatever their counters hold.
unsigned long CQrd2QCBase::GetObservationSvStatSum(const PQX_OBSERVATION_SVSTAT& stat) {
  unsigned long sum = 0;
  for (int satellite = 1; satellite <= 32; ++satellite)
    if (stat.sv[satellite].presence != 0) sum += GetObservationStatSum(stat.sv[satellite]);
  return sum;
}

// Days and the milliseconds within the day are subtracted separately. From 23:00 to 01:00 on the
// next day this gives 1 * 24 + (3600000 - 82800000) / 3600000 = 24 - 22 = 2 hours.
double CQrd2QCBase::PeriodHours() const {
  const mjd::time start(static_cast<int>(common_.startWeek), common_.startMs / 1000.0);
  const mjd::time end(static_cast<int>(common_.endWeek), common_.endMs / 1000.0);
  return (end.GetMjdDay() - start.GetMjdDay()) * 24.0 +
         (end.GetMjdFractMilliseconds() - start.GetMjdFractMilliseconds()) / 3600000.0;
}

// Sets the values that the report sections share, so it has to run after the statistics were
// accumulated and before the first section is built. It also needs the claimed reportPath_,
// because the file name is taken from it here.
void CQrd2QCBase::LoadCommonRepData(const PQX_OBSERVATION_STAT& actual) {
  common_.reportFileName = platform::fs::fileName(reportPath_);
  common_.observationInterval = actual.intervalMilliseconds / 1000.0;
  // Both ends of the period count as epochs, hence the + 1: one hour at 30 s gives trunc(3600.0001
  // / 30) + 1 = 121. The 0.0001 s keeps a product that falls just short of a whole number of
  // intervals from losing an epoch. With an interval of 0 the earlier expectedEpochs stays,
  // subject to the lower bound below.
  if (common_.observationInterval != 0.0)
    common_.expectedEpochs =
        static_cast<std::int32_t>(std::trunc((PeriodHours() * 3600.0 + 0.0001) / common_.observationInterval)) + 1;
  // Epochs the period holds were expected: no epoch share above 100 %, no negative missing
  // count. The share of observations above the cutoff is not bounded so: actual over expected
  // observations above the cutoff may pass 100 % (at a session's start, say).
  common_.expectedEpochs = std::max(common_.expectedEpochs, static_cast<std::int32_t>(actual.epochs));
}

// Returns 1 once the report text is staged, and 0 when the track or engine is absent, an engine
// query fails or a section cannot be built. A return of 0 does not undo earlier steps: the claimed
// name and, after Accumulate, the added statistics remain.
int CQrd2QCBase::WriteQCFile(const CQrdTrack* track) {
  if (!track || !engine_) return 0;
  // The report's name, which the report itself names, is claimed in the conversion: a period
  // that starts in the minute of an earlier one takes the name's next free form.
  const std::string period = ReportPeriodName();
  reportPath_ = reports_.Claim(reportPath_, period);
  auto actual = std::make_unique<QCObservationPair>();
  auto additional = std::make_unique<QCObservationPair>();
  auto aboveCutoff = std::make_unique<QCObservationPair>();
  auto aboveHorizon = std::make_unique<QCObservationPair>();
  PQX_STATUS_LIST tracking, missingEphemeris;
  IStrivoQC& engine = *engine_.get();
  // Each query returns 0 on success, and the chain stops at the first failure. All results are
  // collected before Accumulate, so a failed query adds nothing to the statistics.
  if (engine.GetActualObservationStat(&actual->perSatellite, &actual->all) != 0 ||
      engine.GetAdditionalObservationStat(&additional->perSatellite, &additional->all) != 0 ||
      engine.GetExpectedObservationStat(&aboveCutoff->perSatellite, &aboveCutoff->all, &aboveHorizon->perSatellite,
                                        &aboveHorizon->all) != 0 ||
      engine.GetTrackingStatus(&tracking) != 0 || engine.GetEphemerisStatus(&missingEphemeris) != 0)
    return 0;
  statistics_.Accumulate(engine, *actual, *additional, *aboveHorizon, *aboveCutoff, tracking, missingEphemeris);
  LoadCommonRepData(statistics_.actual.all);

  CString thresholds, qrdCondition, sensorCondition, observationInfo, expectedAndActual, summary, trackingSummary,
      lossOfLock, satelliteInfo, metaData, qcSummary;
  if (!GetReportThresholds(thresholds)) return 0;
  if (includeQrdCondition_ && !GetReportQrdCondition(qrdCondition)) return 0;
  if (includeSensorCondition_ && !GetReportSensorCondition(sensorCondition)) return 0;
  // The order of the calls matters and differs from the order of the text below. The tracking
  // summary fills the satellite sets in common_ that GetReportSatelliteInfo prints; called the
  // other way round, the lists would lack the satellites this call finds.
  if (!GetReportObservationInfo(observationInfo) || !GetReportExpectedAndActualObservation(expectedAndActual) ||
      !GetReportObservationSummary(summary) || !GetReportSatelliteTrackingSummary(trackingSummary) ||
      !GetReportLossOfLockSummary(lossOfLock) || !GetReportSatelliteInfo(satelliteInfo) ||
      !GetReportMetaData(track, metaData, qcSummary))
    return 0;

  const CString report = metaData + qcSummary + thresholds + qrdCondition + sensorCondition + satelliteInfo +
                         observationInfo + expectedAndActual + summary + trackingSummary + lossOfLock;
  // The report waits for the conversion's end, where all its reports are put in place together.
  reports_.Stage(period, report);
  return 1;
}

CString CQrd2QCBase::ReportPeriodName() const { return PeriodName(common_.startWeek, common_.startMs); }

CString CQrd2QCBase::PeriodName(std::uint32_t week, std::uint32_t ms) {
  const mjd::time start(static_cast<int>(week), ms / 1000.0);
  return "the period from " + qcreport::DateTimeText(start);
}

void CQrd2QCBase::PlaceReports() {
  // A refused track ends the conversion, but the reports of the periods before it are whole:
  // they are put in place and listed, as the converters keep what they converted.
  const bool place = error_.empty() || trackRefused_;
  const platform::fs::Result placed = place ? reports_.Commit() : platform::fs::Result::failure(error_);
  reports_.Clear();
  if (placed) return;
  // After a failure no file is listed as produced, even when only one of several reports failed.
  // If nothing was to be placed, error_ already holds the reason and stays as it is.
  produced_.RemoveAll();
  if (!place) return;
  // One line per report that could not be put in place, each naming its file.
  std::string_view reasons = placed.error;
  // Splits the reasons at line feeds, so "a\nb" adds two lines, each with the message in front.
  // The last piece has no line feed after it: substr then takes the rest, and the loop must end
  // before remove_prefix, where npos + 1 would wrap to 0 and the same piece would come up again
  // without end.
  for (std::size_t end = reasons.find('\n');; end = reasons.find('\n')) {
    if (!error_.empty()) error_ += "\n";
    error_ += rinex::libraryMessage(kWriteFailed) + " : " + std::string(reasons.substr(0, end));
    if (end == std::string_view::npos) break;
    reasons.remove_prefix(end + 1);
  }
}

CString CQrd2QCBase::InputFileList() const {
  CString list;
  std::uint32_t position = 0;
  bool first = true;
  for (const auto& [key, path] : sources_) {
    if (position++ < firstSourceOfPeriod_) continue;
    // An empty string padded to width 34 makes the indent for the second and later names; the
    // first one continues the template's own line and gets width 0.
    list += platform::text::crtFormat("%-*s%s%s\r\n", first ? 0 : 34, "", platform::fs::fileName(path).c_str(), "");
    first = false;
  }
  dropLastLineEnd(list);
  return list;
}

// Both outputs are emptied first, and both templates are loaded before either text is filled, so a
// template that cannot be loaded leaves both empty.
int CQrd2QCBase::GetReportMetaData(const CQrdTrack* track, CString& metaData, CString& summary) {
  metaData.clear();
  summary.clear();
  if (!track) return 0;
  std::string head, summaryTemplate;
  if (!LoadTemplate(1001, head) || !LoadTemplate(1003, summaryTemplate)) return 0;
  CSystemTime now;
  now.SetToCurrentUTCTime();
  const CGPSTime start(static_cast<int>(common_.startWeek), common_.startMs / 1000.0);
  const CGPSTime end(static_cast<int>(common_.endWeek), common_.endMs / 1000.0);
  const double hours = PeriodHours();
  double antennaHeight = 0.0;
  if (!CalcAntennaHeight(track, antennaHeight)) antennaHeight = 0.0;
  const double cutoff = finiteOrZero(elevationCutoff_);
  // x, y and z enter as latitude, longitude and height and are overwritten with the Cartesian
  // coordinates. The angles printed further down are therefore read from track->point again.
  double x = track->point.latitude, y = track->point.longitude, z = track->point.height;
  CGeoCalc::GeodeticToXyzWgs84(x, y, z, nullptr);
  CString latitudeText, longitudeText;
  Rad2DMSAsString(track->point.latitude, 1, latitudeText);
  Rad2DMSAsString(track->point.longitude, 0, longitudeText);
  metaData = Fill(head.c_str(), qcreport::DateTimeText(now).c_str(), programVersion_.c_str(),
                  qcreport::Joined(observer_, agency_).c_str(), InputFileList().c_str(),
                  common_.reportFileName.c_str(), qcreport::Joined(track->point.pointId, siteName_).c_str(),
                  qcreport::DateTimeText(start).c_str(), qcreport::DateTimeText(end).c_str(),
                  qcreport::DurationText(hours).c_str(), common_.observationInterval,
                  static_cast<int>(common_.expectedEpochs), receiverText_.c_str(),
                  (track->antenna.typeName + " / " + track->antenna.serialNumber).c_str(), antennaHeight, 0.0, 0.0,
                  cutoff, finiteOrZero(x), finiteOrZero(y), finiteOrZero(z), latitudeText.c_str(),
                  longitudeText.c_str(), finiteOrZero(CQv32Angle(track->point.latitude, 0, 2).Deg()),
                  finiteOrZero(CQv32Angle(track->point.longitude, 0, 2).Deg()), finiteOrZero(track->point.height));

  const auto expected = static_cast<std::int32_t>(common_.expectedEpochs);
  const auto actualEpochs = static_cast<std::int32_t>(statistics_.actual.all.epochs);
  const auto five = static_cast<std::int32_t>(statistics_.epochsWithFiveSvs);
  const auto expectedObs = static_cast<std::int32_t>(GetObservationSvStatSum(statistics_.expectedAboveCutoff.perSatellite));
  const auto actualObs = static_cast<std::int32_t>(GetObservationStatSum(statistics_.actual.all));
  const PQX_OBSERVATION_STAT& all = statistics_.actual.all;
  CString types;
  if (all.countC1) types += "C1 ";
  if (all.countP2) types += "P2 ";
  if (all.countL1) types += "L1 ";
  if (all.countL2) types += "L2 ";
  if (all.countD1) types += "D1 ";
  if (all.countD2) types += "D2 ";
  // The shares refer to different wholes. With 120 expected epochs, 100 actual ones and 90 in
  // epochsWithFiveSvs, the 90 read 90 / 120 = 75 %, the epochs below that number 10 / 100 = 10 %,
  // and the missing ones 20 / 120 = 16.67 %.
  summary = Fill(summaryTemplate.c_str(), track->point.pointId.c_str(), common_.reportFileName.c_str(),
                 qcreport::DateText(start).c_str(), qcreport::TimeText(start).c_str(), qcreport::TimeText(end).c_str(),
                 qcreport::DurationText(hours).c_str(), common_.observationInterval, cutoff, static_cast<int>(expected),
                 static_cast<int>(actualEpochs), share(actualEpochs, expected), static_cast<int>(five),
                 share(five, expected), static_cast<int>(actualEpochs - five), share(actualEpochs - five, actualEpochs),
                 static_cast<int>(expected - actualEpochs), share(expected - actualEpochs, expected),
                 finiteOrZero(statistics_.meanSvCount), types.c_str(), static_cast<int>(expectedObs),
                 static_cast<int>(actualObs), share(actualObs, expectedObs), static_cast<int>(all.lossOfLockL1),
                 static_cast<int>(all.lossOfLockL2));
  return 1;
}

int CQrd2QCBase::GetReportThresholds(CString& text) {
  text.clear();
  std::string form;
  if (!LoadTemplate(1004, form)) return 0;
  double power = 0, memory = 0, diskSpace = 0, ratio = 0, l2ToL1 = 0, lliL1 = 0, lliL2 = 0;
  std::int32_t temperature = 0, gap = 0;
  thresholds_.get_MinSensorPower(&power);
  thresholds_.get_MaxSensorTemperature(&temperature);
  thresholds_.get_MinSensorMemory(&memory);
  thresholds_.get_DataGap(&gap, nullptr);
  thresholds_.get_ActualToExpectedObservationRatio(&ratio, nullptr);
  thresholds_.get_L2ToL1Ratio(&l2ToL1, nullptr);
  thresholds_.get_LossOfLockL1ToL1Ratio(&lliL1, nullptr);
  thresholds_.get_LossOfLockL2ToL2Ratio(&lliL2, nullptr);
  thresholds_.get_MinDiskSpace(&diskSpace);
  // Power, memory and the ratios are held as fractions and printed in percent, so 0.25 becomes 25.
  // Temperature, gap and disk space go out in the unit they are stored in.
  text = Fill(form.c_str(), power * 100, static_cast<int>(temperature), memory * 100, static_cast<int>(gap),
              ratio * 100, l2ToL1 * 100, lliL1 * 100, lliL2 * 100, diskSpace);
  return 1;
}

int CQrd2QCBase::GetReportObservationInfo(CString& text) {
  text.clear();
  std::string form;
  if (!LoadTemplate(1008, form)) return 0;
  const std::int32_t expected = common_.expectedEpochs;
  const auto actual = static_cast<std::int32_t>(statistics_.actual.all.epochs);
  const double p = share(actual, expected);
  // The missing share is the complement of p, so the two add up to 100: 90 of 120 epochs give 75
  // and 25, and a period with neither expected nor actual epochs gives 100 and 0.
  text = Fill(form.c_str(), static_cast<int>(expected), static_cast<int>(actual), p,
              static_cast<int>(expected - actual), 100.0 - p);
  return 1;
}

// Only satellites expected above the horizon get a row; observations of other satellites appear
// neither in the rows nor in the totals. While the rows are built, the ratios are also handed to
// exceeded_ with their limit, so the call does more than produce text.
int CQrd2QCBase::GetReportExpectedAndActualObservation(CString& text) {
  text.clear();
  std::string form;
  if (!LoadTemplate(1009, form)) return 0;
  double limit = 0.0;
  thresholds_.get_ActualToExpectedObservationRatio(&limit, nullptr);
  CString rows;
  long total0 = 0, totalCut = 0, totalActual = 0;
  for (int satellite = 1; satellite <= 32; ++satellite) {
    if (statistics_.expectedAboveHorizon.perSatellite.sv[satellite].presence == 0) continue;
    const long e0 = static_cast<long>(GetObservationStatSum(statistics_.expectedAboveHorizon.perSatellite.sv[satellite]));
    const long ec = static_cast<long>(GetObservationStatSum(statistics_.expectedAboveCutoff.perSatellite.sv[satellite]));
    const long a = static_cast<long>(GetObservationStatSum(statistics_.actual.perSatellite.sv[satellite]));
    CString percent;
    // With ec 200 and a 150 the row shows 75.00, while exceeded_ gets 0.75, since the limit is a
    // fraction too. With nothing expected above the cutoff there is no ratio to compare: the row
    // shows >100.00, padded to the 10 columns of the number format, or 0.00 if nothing was
    // observed either.
    if (ec != 0) {
      percent = platform::text::crtFormat("%10.2f", static_cast<double>(a) / ec * 100.0);
      exceeded_.AddActualToExpectedObservationRatio(static_cast<double>(a) / ec, limit);
    } else if (a != 0) {
      percent = "   >100.00";
    } else {
      percent = platform::text::crtFormat("%10.2f", 0.0);
    }
    rows += platform::text::crtFormat("G%2.2ld%10ld%10ld%10ld%s\r\n", static_cast<long>(satellite), e0, ec, a,
                                      percent.c_str());
    total0 += e0;
    totalCut += ec;
    totalActual += a;
  }
  dropLastLineEnd(rows);
  // The total share comes from the summed counts, not from an average of the rows, so satellites
  // with many observations weigh more. It prints 100.00 if nothing was expected above the cutoff.
  const CString totals = platform::text::crtFormat("%10ld%10ld%10ld%10.2f", total0, totalCut, totalActual,
                                                   share(totalActual, totalCut));
  const std::int32_t expected = common_.expectedEpochs;
  const auto expectedFive = static_cast<std::int32_t>(statistics_.expectedEpochsWithFiveSvs);
  const auto five = static_cast<std::int32_t>(statistics_.epochsWithFiveSvs);
  text = Fill(form.c_str(), rows.c_str(), totals.c_str(), static_cast<int>(expectedFive), share(expectedFive, expected),
              static_cast<int>(five), share(five, expected));
  return 1;
}

int CQrd2QCBase::GetReportObservationSummary(CString& text) {
  text.clear();
  std::string form;
  if (!LoadTemplate(1010, form)) return 0;
  const PQX_OBSERVATION_STAT& all = statistics_.actual.all;
  // The totals decide which columns exist, so the heading, the satellite rows and the totals line
  // agree even when a satellite lacks a type. The heading strings and the conditions in cells have
  // to be changed together and in the same order.
  const bool c1 = all.countC1, p2 = all.countP2, l1 = all.countL1, l2 = all.countL2, d1 = all.countD1,
             d2 = all.countD2;
  const bool l2VsL1 = l1 && l2;
  CString head = "        ";
  if (c1) head += "C1     ";
  if (p2) head += "P2     ";
  if (l1) head += "L1     ";
  if (l2) head += "L2     ";
  if (d1) head += "D1     ";
  if (d2) head += "D2     ";
  if (l2VsL1) head += "L2 vs L1  ";
  if (l1) head += "LLI_L1  ";
  if (l2) head += "LLI_L2";
  auto cells = [&](const PQX_OBSERVATION_STAT& s) {
    CString line;
    const auto cell = [&](std::uint32_t count) { line += platform::text::crtFormat("%7ld", static_cast<long>(count)); };
    if (c1) cell(s.countC1);
    if (p2) cell(s.countP2);
    if (l1) cell(s.countL1);
    if (l2) cell(s.countL2);
    if (d1) cell(s.countD1);
    if (d2) cell(s.countD2);
    if (l2VsL1) {
      // Without L1 there is nothing to divide by, and 13 blanks keep the later columns in place: 9
      // places, the percent sign and 3 blanks. The percentage is cut, not rounded, so 199 L2 to
      // 200 L1 reads 99%.
      line += s.countL1 == 0 ? CString(13, ' ')
                             : platform::text::crtFormat("%9ld%%   ", static_cast<long>(std::trunc(
                                                                          static_cast<double>(s.countL2) / s.countL1 * 100.0)));
    }
    if (l1) cell(s.lossOfLockL1);
    if (l2) cell(s.lossOfLockL2);
    return line;
  };
  CString rows;
  for (int satellite = 1; satellite <= 32; ++satellite) {
    const PQX_OBSERVATION_STAT& s = statistics_.actual.perSatellite.sv[satellite];
    if (s.presence == 0) continue;
    rows += platform::text::crtFormat("G%2.2ld", static_cast<long>(satellite)) + cells(s) + "\r\n";
  }
  dropLastLineEnd(rows);
  text = Fill(form.c_str(), d1 ? "Doppler" : "", head.c_str(), rows.c_str(), cells(all).c_str());
  return 1;
}

int CQrd2QCBase::GetReportSatelliteTrackingSummary(CString& text) {
  text.clear();
  std::string form;
  if (!LoadTemplate(1011, form)) return 0;
  std::int32_t gapLimit = 0;
  thresholds_.get_DataGap(&gapLimit, nullptr);
  const double interval = common_.observationInterval;
  CString trackingText, ephemerisText, gapText;
  for (const PQX_STATUS_SV& element : statistics_.tracking) {
    for (const PQX_STATUS_PERIOD& period : element.periods) {
      // In the tracking list, kind 1 is a span without observations. Here it only puts the
      // satellite into missingObservations, whatever the length; the last loop lists it if it
      // passes the gap limit. A satellite with both kinds of period ends up in both sets.
      if (period.kind == 1) {
        common_.missingObservations.insert(element.satellite);
        continue;
      }
      trackingText += qcreport::StatusLine(element.satellite, period);
      common_.tracked.insert(element.satellite);
    }
  }
  for (const PQX_STATUS_SV& element : statistics_.missingEphemeris) {
    for (const PQX_STATUS_PERIOD& period : element.periods) {
      // Periods of kind 2 are passed over; one of another kind adds a line and puts the satellite
      // into withoutNavigation.
      if (period.kind == 2) continue;
      ephemerisText += qcreport::StatusLine(element.satellite, period);
      common_.withoutNavigation.insert(element.satellite);
    }
  }
  for (const PQX_STATUS_SV& element : statistics_.tracking) {
    double total = 0.0;
    for (const PQX_STATUS_PERIOD& period : element.periods) {
      if (period.kind != 1) continue;
      const qcreport::StatusSpan span = qcreport::SpanOf(period);
      // The gap counts one interval more than its span: 60 s at a 30 s interval give trunc(60.0001
      // + 30) = 90 s, in line with the 3 epochs found below as trunc(60.0001 / 30) + 1. The 0.0001
      // makes up for hours that convert back to slightly less than a whole second.
      const auto gapSeconds = static_cast<std::int32_t>(std::trunc(span.hours * 3600.0 + 0.0001 + interval));
      // The call both tests the limit and records the gap in exceeded_. A gap within the limit
      // gets no line and is left out of the satellite's total.
      if (exceeded_.AddDataGap(gapSeconds, static_cast<std::int32_t>(gapLimit), element.satellite) != S_OK) continue;
      const long epochs =
          interval == 0.0 ? 0 : static_cast<long>(std::trunc((span.hours * 3600.0 + 0.0001) / interval)) + 1;
      gapText += platform::text::crtFormat("G%2.2ld  %s %s%8ld   %s\r\n", static_cast<long>(element.satellite),
                                           qcreport::DateTimeText(span.start).c_str(), qcreport::TimeText(span.end).c_str(),
                                           epochs, qcreport::DurationText(span.hours).c_str());
      total += span.hours;
    }
    // The total goes on the same line as the satellite's last gap: that row's line end is removed,
    // the total added and the line closed again. A total above 0 means this satellite has just
    // written a row, so no other satellite's line is touched.
    if (total > 0.0) {
      dropLastLineEnd(gapText);
      gapText += "  " + qcreport::DurationText(total) + "\r\n";
    }
  }
  dropLastLineEnd(trackingText);
  dropLastLineEnd(ephemerisText);
  dropLastLineEnd(gapText);
  text = Fill(form.c_str(), trackingText.c_str(), ephemerisText.c_str(), static_cast<long>(gapLimit), gapText.c_str());
  return 1;
}

int CQrd2QCBase::GetReportLossOfLockSummary(CString& text) {
  text.clear();
  std::string form;
  if (!LoadTemplate(1012, form)) return 0;
  double l2ToL1 = 0, lliL1 = 0, lliL2 = 0;
  thresholds_.get_L2ToL1Ratio(&l2ToL1, nullptr);
  thresholds_.get_LossOfLockL1ToL1Ratio(&lliL1, nullptr);
  thresholds_.get_LossOfLockL2ToL2Ratio(&lliL2, nullptr);
  const auto percent = [](double value) { return platform::text::crtFormat("%6.2f%%", value); };
  CString rows;
  long l1Total = 0, l2Total = 0, lli1Total = 0, lli2Total = 0;
  for (int satellite = 1; satellite <= 32; ++satellite) {
    const PQX_OBSERVATION_STAT& s = statistics_.actual.perSatellite.sv[satellite];
    if (s.presence == 0) continue;
    const long l1 = s.countL1, l2 = s.countL2, lli1 = s.lossOfLockL1, lli2 = s.lossOfLockL2;
    // These values stay for a satellite without L1 or L2 observations, which is then not compared
    // with the limits that would divide by that count.
    CString p1 = percent(0.0), p2 = percent(0.0);
    if (l1 != 0) {
      p1 = percent(static_cast<double>(lli1) / l1 * 100.0);
      // The column shows percent, the comparison uses the fraction: 5 losses in 200 L1
      // observations print 2.50% and are handed on as 0.025. The L2 to L1 ratio has no column
      // here, but it needs the same nonzero l1 and so is checked in this branch.
      exceeded_.AddLossOfLockL1ToL1Ratio(static_cast<double>(lli1) / l1, lliL1);
      exceeded_.AddL2ToL1Ratio(static_cast<double>(l2) / l1, l2ToL1);
    }
    if (l2 != 0) {
      p2 = percent(static_cast<double>(lli2) / l2 * 100.0);
      exceeded_.AddLossOfLockL2ToL2Ratio(static_cast<double>(lli2) / l2, lliL2);
    }
    rows += platform::text::crtFormat("G%2.2ld", static_cast<long>(satellite)) +
            platform::text::crtFormat("%7ld%7ld%8ld%8ld     %s  %s\r\n", l1, l2, lli1, lli2, p1.c_str(), p2.c_str());
    l1Total += l1;
    l2Total += l2;
    lli1Total += lli1;
    lli2Total += lli2;
  }
  dropLastLineEnd(rows);
  // Without observations the cell holds a lone percent sign, padded to the 7 characters that
  // percent gives for values below 1000, so the line stays aligned. The satellite rows show 0.00%
  // in that case.
  const CString t1 = l1Total == 0 ? CString("      %") : percent(static_cast<double>(lli1Total) / l1Total * 100.0);
  const CString t2 = l2Total == 0 ? CString("      %") : percent(static_cast<double>(lli2Total) / l2Total * 100.0);
  const CString totals = platform::text::crtFormat("%7ld%7ld%8ld%8ld     %s  %s", l1Total, l2Total, lli1Total,
                                                   lli2Total, t1.c_str(), t2.c_str());
  text = Fill(form.c_str(), rows.c_str(), totals.c_str(), common_.reportFileName.c_str());
  return 1;
}

// Reads only the sets in common_ and not the statistics, so its lists are as complete as the
// tracking summary has made them. An empty set of satellites with gaps or without navigation data
// leaves its place in the template empty.
int CQrd2QCBase::GetReportSatelliteInfo(CString& text) {
  text.clear();
  std::string form;
  if (!LoadTemplate(1007, form)) return 0;
  const CString tracked = qcreport::SatelliteListText(common_.tracked);
  const CString missing =
      common_.missingObservations.empty() ? CString() : qcreport::SatelliteListText(common_.missingObservations);
  const CString withoutNav =
      common_.withoutNavigation.empty() ? CString() : qcreport::SatelliteListText(common_.withoutNavigation);
  text = Fill(form.c_str(), tracked.c_str(), missing.c_str(), withoutNav.c_str());
  return 1;
}
