// The report's sections built from statistics set by hand: no observation interval, no
// satellites, no observations, satellites without expected observations, a gap at its limit.

#include "Components/Brevin/qc/Qrd2QC.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The driver's report sections, reached from a converter whose statistics the test sets.
struct ReportProbe : CQrd2QC {
  using CQrd2QCBase::GetReportExpectedAndActualObservation;
  using CQrd2QCBase::GetReportMetaData;
  using CQrd2QCBase::GetReportObservationInfo;
  using CQrd2QCBase::GetReportSatelliteInfo;
  using CQrd2QCBase::GetReportSatelliteTrackingSummary;
  using CQrd2QCBase::LoadCommonRepData;
  // Sets a period of one hour from the start of 2021-01-01. The observation interval is left for
  // the test to set.
  ReportProbe() {
    common_.startWeek = common_.endWeek = 2138;
    common_.startMs = 432000000;
    common_.endMs = 432000000 + 3600000;
  }
  // These accessors return references, so a test changes the very members that the report sections
  // read.
  QCAccumulatedStatistics& statistics() { return statistics_; }
  QCReportCommonData& common() { return common_; }
  CQCLimits& exceeded() { return exceeded_; }
};

// Latitude and longitude are in radians, about 52.2 degrees north and 4.4 degrees east.
CQrdTrack station() {
  CQrdTrack track;
  track.point.latitude = 0.9108;
  track.point.longitude = 0.0767;
  track.point.height = 45.25;
  track.point.pointId = "P1";
  return track;
}

bool has(const CString& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(QCReportSections, AnIntervalOfZeroLeavesTheExpectedEpochsAndSharesOfThemAreWhole) {
  ReportProbe probe;
  // This works out the common values, among them the expected epochs, and so runs before the
  // sections are asked for. With an interval of zero the hour cannot be divided into epochs and
  // the number stays 0.
  probe.LoadCommonRepData(probe.statistics().actual.all);
  EXPECT_EQ(probe.common().expectedEpochs, 0);
  CString info, meta, summary;
  ASSERT_TRUE(probe.GetReportObservationInfo(info));
  EXPECT_TRUE(has(info, "Expected epochs:                  0       (100.00%)\r\n")) << info;
  EXPECT_TRUE(has(info, "Actual   epochs with obs:         0       (100.00%)\r\n")) << info;
  EXPECT_TRUE(has(info, "Missing  epochs:                  0       (  0.00%)\r\n")) << info;
  const CQrdTrack track = station();
  ASSERT_TRUE(probe.GetReportMetaData(&track, meta, summary));
  EXPECT_TRUE(has(summary, "Actual Epochs with obs:           0       (100.00%)\r\n")) << summary;
  EXPECT_TRUE(has(summary, "Actual Epochs with >=5 SVs:       0       (100.00%)\r\n")) << summary;
  // With no expected epochs the summary prints 100.00% for the missing ones as well, while the
  // observation section above prints 0.00% for them.
  EXPECT_TRUE(has(summary, "Missing Epochs:                   0       (100.00%)\r\n")) << summary;
  EXPECT_TRUE(has(summary, "Mean SVs:                         0.00\r\n")) << summary;
  EXPECT_TRUE(has(meta, "Elevation cutoff:                 0.00 degrees\r\n")) << "a cutoff never set";
}

TEST(QCReportSections, NoSatellitesGiveEmptyRowsAndListsOfNone) {
  ReportProbe probe;
  CString rows, satellites;
  ASSERT_TRUE(probe.GetReportExpectedAndActualObservation(rows));
  // The two rules enclose the satellite rows, so nothing but an empty line between them means no
  // rows. The total of 0 out of 0 is given as 100.00.
  EXPECT_TRUE(has(rows, std::string(56, '-') + "\r\n\r\n" + std::string(56, '-') +
                            "\r\nTot         0         0         0    100.00\r\n"))
      << rows;
  ASSERT_TRUE(probe.GetReportSatelliteInfo(satellites));
  EXPECT_TRUE(has(satellites, "# of GPS SVs tracked:              0 \r\nGPS SVs with missing Obs:         \r\n"
                              "GPS SVs without Nav:              \r\n"))
      << satellites;
}

TEST(QCReportSections, NoObservationsOfThreeThousandSixHundredExpectedEpochs) {
  ReportProbe probe;
  // The number is set by hand and LoadCommonRepData is not called, since it would work out the
  // expected epochs afresh from the interval.
  probe.common().expectedEpochs = 3600;
  CString info;
  ASSERT_TRUE(probe.GetReportObservationInfo(info));
  EXPECT_TRUE(has(info, "Actual   epochs with obs:         0       (  0.00%)\r\n")) << info;
  EXPECT_TRUE(has(info, "Missing  epochs:                  3600    (100.00%)\r\n")) << info;
}

TEST(QCReportSections, SatellitesWithoutExpectedObservationsAboveTheCutoff) {
  ReportProbe probe;
  auto& s = probe.statistics();
  // The columns are expected above the horizon, expected above the cutoff, actual and share. Both
  // satellites have 10 expected above the horizon and 0 above the cutoff, so there is nothing to
  // divide by: 10 actual observations print as >100.00, none as 0.00.
  s.expectedAboveHorizon.perSatellite.sv[4].presence = 1;
  s.expectedAboveHorizon.perSatellite.sv[4].countL1 = 10;
  s.actual.perSatellite.sv[4].countL1 = 10;
  s.expectedAboveHorizon.perSatellite.sv[9].presence = 1;
  s.expectedAboveHorizon.perSatellite.sv[9].countL1 = 10;
  CString text;
  ASSERT_TRUE(probe.GetReportExpectedAndActualObservation(text));
  EXPECT_TRUE(has(text, "G04        10         0        10   >100.00\r\n")) << text;
  EXPECT_TRUE(has(text, "G09        10         0         0      0.00\r\n")) << text;
  double ratio = 0;
  std::int32_t count = -1;
  // The printed 0.00 of satellite 9 must not reach the record of exceeded limits, where it would
  // stand as the worst possible ratio.
  probe.exceeded().get_ActualToExpectedObservationRatio(&ratio, &count);
  EXPECT_EQ(count, 0) << "no ratio without expected observations";
}

TEST(QCReportSections, AGapAtTheThresholdIsNeitherPrintedNorRecorded) {
  ReportProbe probe;
  probe.common().observationInterval = 1.0;
  CQCLimits limits;
  // The threshold is 60 s, and a gap has to be longer than that to be reported.
  limits.put_DataGap(60, 0);
  ASSERT_EQ(probe.put_Thresholds(&limits), S_OK);
  PQX_STATUS_SV gaps;
  gaps.satellite = 7;
  const double day = 59215.0;
  // A gap's length is end minus start plus one observation interval. The first is 59 + 1 = 60 s,
  // equal to the threshold and left out; the second is 60 + 1 = 61 s and is reported.
  gaps.periods.push_back({1, day, day + 59.0 / 86400.0});  // 60 s with the interval
  gaps.periods.push_back({1, day + 0.5, day + 0.5 + 60.0 / 86400.0});  // 61 s
  probe.statistics().tracking.push_back(gaps);
  CString text;
  ASSERT_TRUE(probe.GetReportSatelliteTrackingSummary(text));
  EXPECT_FALSE(has(text, "G07  2021-01-01 00:00:00.00")) << text;
  // The column of 61 includes the interval, while the duration of 00:01:00.00 is the plain
  // difference of the two times.
  EXPECT_TRUE(has(text, "G07  2021-01-01 12:00:00.00 12:01:00.00      61   00:01:00.00  00:01:00.00\r\n")) << text;
  std::int32_t gap = 0, satellites = 0;
  // Building the section also fills the record of exceeded limits, so it has to run before this is
  // read.
  probe.exceeded().get_DataGap(&gap, &satellites);
  EXPECT_EQ(gap, 61);
  EXPECT_EQ(satellites, 1);
}
