/*
 * Feeds small header texts to ReadHeader and checks the record it fills and the reader state it
 * leaves for later reading. The version line comes first and decides which kind of record the
 * header holds; the labelled lines after it fill that record in whatever order they come. Helpers
 * build lines with exact columns, because fields are found by position and may touch without a
 * blank. One test parses the start of a real observation file, and the last checks the field
 * reader LabelFields by itself.
 */
#include "Components/Brevin/rinex/RinexHeaderRead.h"
#include "Components/Brevin/rinex/RinexLabelText.h"

#include "Components/Basics/MjdTime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace RinexRaw;

// One header line: the text in columns 1-60, the label from column 61, CR LF.
std::string line(const std::string& text, const std::string& label) {
  // Resizing both pads short text and cuts long text, so the label starts in column 61 either way.
  std::string padded = text;
  padded.resize(60, ' ');
  return padded + label + "\r\n";
}

// The system letter falls in column 41; an empty argument leaves that column blank, which tests
// the default system.
std::string obsVersion(const std::string& system = "M (MIXED)") {
  return line("     2.10           OBSERVATION DATA    " + system, "RINEX VERSION / TYPE");
}

// Keeps the result, the status code, the header and the reader state together, since some values,
// such as the type count and the shortest interval, are found only in the state.
struct Parsed {
  bool ok = false;
  int status = 0;
  _FILEHEADER header;
  HeaderReaderState state;
};

Parsed parse(const std::string& text) {
  Parsed p;
  p.ok = ReadHeader(text, p.header, p.state, &p.status);
  return p;
}

// std::get throws if the header holds another kind of record, so tests that expect an observation
// header check ok first.
const _OBSERVATION_HEADER& obs(const Parsed& p) { return std::get<_OBSERVATION_HEADER>(p.header.record); }

double mjdOf(int year, int month, int day, int hour, int minute, double seconds) {
  return mjd::time(year, month, day, hour, minute, seconds).GetAsMjd();
}

TEST(RinexHeaderRead, VersionLineGivesKindVersionAndSystem) {
  struct Case {
    std::string text;
    std::uint32_t kind;
    std::int32_t version;
  };
  // The kind is recognised from a letter code or from the words alone, in upper or lower case.
  // Only the whole part of the version is kept: 2.01, 2.10 and 2.11 all give 2.
  const std::vector<Case> cases = {
      {"     2.10           OBSERVATION DATA    M (MIXED)", kObservation, 2},
      {"     2.11           N: GPS NAV DATA", kNavigation, 2},
      {"     2.10           n: gps nav data", kNavigation, 2},
      {"     2.01           glonass nav data", kGlonass, 2},
      {"     2.11           METEOROLOGICAL DATA", kMeteorological, 2},
      {"     1              NAVIGATION DATA", kNavigation, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Parsed p = parse(line(c.text, "RINEX VERSION / TYPE") + line("", "END OF HEADER"));
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.header.kind, c.kind);
    // The record's type depends on the kind, so the check visits whichever one is held. An empty
    // variant would mean that parsing reported success without choosing a record, and is made a
    // failure.
    std::visit(
        [&](const auto& record) {
          using T = std::decay_t<decltype(record)>;
          if constexpr (!std::is_same_v<T, std::monostate>) {
            EXPECT_EQ(record.versionType.mainVersion, c.version);
            EXPECT_EQ(record.versionType.kind, c.kind);
          } else {
            ADD_FAILURE() << "no record";
          }
        },
        p.header.record);
  }
  EXPECT_EQ(obs(parse(obsVersion("M (MIXED)"))).versionType.satelliteSystem, kSystemMixed);
  EXPECT_EQ(obs(parse(obsVersion("R"))).versionType.satelliteSystem, kSystemGlonass);
  // A blank system column counts as GPS.
  EXPECT_EQ(obs(parse(obsVersion(""))).versionType.satelliteSystem, kSystemGps);
}

TEST(RinexHeaderRead, MissingOrUnknownVersionLineFails) {
  Parsed none = parse(line("DELFT-16", "MARKER NAME"));
  EXPECT_FALSE(none.ok);
  // The two failures have different codes: 3 when the version line is absent, 6 when it is there
  // but its file type is unknown.
  EXPECT_EQ(none.status, 3);
  Parsed unknown = parse(line("     2.10           X: SOMETHING ELSE", "RINEX VERSION / TYPE"));
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.status, 6);
}

TEST(RinexHeaderRead, TimeOfFirstObsYearsAndTimeSystems) {
  struct Case {
    std::string system;
    std::string date;
    double mjd;
    std::uint32_t timeSystem;
  };
  // Two-digit years are placed in a century, 99 in 1999 and 5 in 2005, while four-digit years are
  // taken as they are. With no time system on the line, the file's satellite system decides: G
  // gives 1 and R gives 2. A system named on the line wins, so GLO in a G file gives 2. A bad date
  // leaves the time at 0.0 without failing the header.
  const std::vector<Case> cases = {
      {"G", "    99     1     2     3     4    5.5000000     GPS", mjdOf(1999, 1, 2, 3, 4, 5.5), 1},
      {"G", "     5     1     2     3     4    5.5000000", mjdOf(2005, 1, 2, 3, 4, 5.5), 1},
      {"R", "  2021     1     2     3     4    5.5000000", mjdOf(2021, 1, 2, 3, 4, 5.5), 2},
      {"G", "  2021     1     2     3     4    5.5000000     GLO", mjdOf(2021, 1, 2, 3, 4, 5.5), 2},
      // A three-digit year is no date: the time stays missing instead of becoming "now".
      {"G", "   150     1     2     3     4    5.5000000     GPS", 0.0, 1},
      {"G", "  2021    13     2     3     4    5.5000000     GPS", 0.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // There is no END OF HEADER line here, and the text is still accepted when it simply ends.
    Parsed p = parse(obsVersion(c.system) + line(c.date, "TIME OF FIRST OBS"));
    ASSERT_TRUE(p.ok);
    // The times are in days, so 1e-9 allows a difference of just under 0.1 milliseconds.
    EXPECT_NEAR(obs(p).firstObs.time, c.mjd, 1e-9);
    EXPECT_EQ(obs(p).firstObs.timeSystem, c.timeSystem);
  }
}

TEST(RinexHeaderRead, TypesOfObservAnyNumberOverContinuationLines) {
  std::string text = obsVersion() +
                     line("    12    L1    L2    C1    P1    P2    D1    D2    S1    S2", "# / TYPES OF OBSERV") +
                     line("          C2    L5    T1", "# / TYPES OF OBSERV") + line("", "END OF HEADER");
  Parsed p = parse(text);
  ASSERT_TRUE(p.ok);
  // C2 and L5 have no code and are stored as 0 rather than left out. The list must keep twelve
  // places, because a value's position in the observation records is what ties it to its type;
  // without the zeros, T1 would move from twelfth to tenth. The bit mask checked below simply
  // lacks the two.
  const std::vector<std::uint16_t> expected = {kL1, kL2, kC1, kP1, kP2, kD1, kD2, kS1, kS2, 0, 0, kT1};
  EXPECT_EQ(obs(p).observationTypeList, expected);
  EXPECT_EQ(p.state.numberOfTypes, 12u);
  EXPECT_EQ(obs(p).observationTypes,
            unsigned(kL1 | kL2 | kC1 | kP1 | kP2 | kD1 | kD2 | kS1 | kS2 | kT1));
}

TEST(RinexHeaderRead, PrnOfObsSatelliteSystems) {
  std::string text = obsVersion() + line("     2    L1    C1", "# / TYPES OF OBSERV") +
                     line("   R05   100    99", "PRN / # OF OBS") + line("   S20    10     9", "PRN / # OF OBS") +
                     line("   E11     1     2", "PRN / # OF OBS") + line("    07     3     4", "PRN / # OF OBS");
  Parsed p = parse(text);
  ASSERT_TRUE(p.ok);
  // Entries keep file order, and their counts follow the order of the observation types. S20 is
  // stored as GPS number 120, which is 100 added to the number in the file, so it cannot collide
  // with GPS satellite 20. A satellite without a letter is GPS.
  const auto& prns = obs(p).prnOfObs;
  ASSERT_EQ(prns.size(), 4u);
  EXPECT_EQ(prns[0].prn, (_PRN{kSystemGlonass, 5}));
  EXPECT_EQ(prns[0].counts, (std::vector<std::int32_t>{100, 99}));
  EXPECT_EQ(prns[1].prn, (_PRN{kSystemGps, 120}));
  // An unknown letter keeps a system of its own instead of passing for GPS.
  EXPECT_EQ(prns[2].prn, (_PRN{kSystemOtherBase + 'E', 11}));
  EXPECT_EQ(prns[3].prn, (_PRN{kSystemGps, 7}));
  // A satellite field cut off by the end of its line.
  EXPECT_EQ(PrnOfObserv(""), (_PRN{kSystemGps, 0}));
  EXPECT_EQ(PrnOfObserv("R"), (_PRN{kSystemGlonass, 0}));
}

TEST(RinexHeaderRead, NavigationHeaderTouchingNegativeDeltaUtc) {
  // A0 and A1 touch: each fills its 19 columns, and the minus sign of the second follows directly
  // on the exponent of the first. Splitting the line at blanks would read them as one word, so the
  // reader has to go by columns.
  std::string text = line("     2.10           N: GPS NAV DATA", "RINEX VERSION / TYPE") +
                     line("    0.1211D-07  0.2235D-07 -0.5960D-07 -0.1192D-06", "ION ALPHA") +
                     line("   -0.193125651932D-08-0.532907051822D-14   405504     2138", "DELTA-UTC: A0,A1,T,W") +
                     line("    18", "LEAP SECONDS");
  Parsed p = parse(text);
  ASSERT_TRUE(p.ok);
  const auto& nav = std::get<_NAVIGATION_HEADER>(p.header.record);
  EXPECT_DOUBLE_EQ(nav.a0, -0.193125651932e-08);
  EXPECT_DOUBLE_EQ(nav.a1, -0.532907051822e-14);
  EXPECT_EQ(nav.referenceTime, 405504);
  EXPECT_EQ(nav.referenceWeek, 2138);
  EXPECT_DOUBLE_EQ(nav.ionAlpha[3], -0.1192e-06);
  EXPECT_EQ(nav.leapSeconds, 18);
  // Comparing the whole flag word also proves that nothing is marked as present for lines this
  // header does not have.
  EXPECT_EQ(nav.flags, unsigned(_NAVIGATION_HEADER::kIonAlpha | _NAVIGATION_HEADER::kDeltaUtc |
                                _NAVIGATION_HEADER::kLeapSeconds));
}

TEST(RinexHeaderRead, IntervalSetsShortestEpochInterval) {
  Parsed p = parse(obsVersion() + line("     0.100", "INTERVAL"));
  ASSERT_TRUE(p.ok);
  // The header keeps seconds and the state milliseconds, so 0.100 becomes 100. Without an INTERVAL
  // line the state holds 1000, and only the cleared flag tells this default from a one-second
  // interval given in the file.
  EXPECT_DOUBLE_EQ(p.state.shortestIntervalMs, 100.0);
  EXPECT_TRUE(obs(p).flags & _OBSERVATION_HEADER::kInterval);
  Parsed none = parse(obsVersion());
  EXPECT_DOUBLE_EQ(none.state.shortestIntervalMs, 1000.0);
  EXPECT_FALSE(obs(none).flags & _OBSERVATION_HEADER::kInterval);
}

TEST(RinexHeaderRead, WavelengthFactorsDefaultAndPerSatellite) {
  // The first line names no satellites and sets the file-wide factors. The second gives factors 1
  // and 2 to the two satellites it lists.
  std::string text = obsVersion() + line("     1     1", "WAVELENGTH FACT L1/2") +
                     line("     1     2     2   G14   G15", "WAVELENGTH FACT L1/2");
  Parsed p = parse(text);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(obs(p).waveLengthL1, 1u);
  EXPECT_EQ(obs(p).waveLengthL2, 1u);
  EXPECT_EQ(p.state.waveLengthFact2(_PRN{kSystemGps, 15}), 2u);
  EXPECT_EQ(p.state.waveLengthFact1(_PRN{kSystemGps, 14}), 1u);
  // A satellite that was not listed gets 0, not the file-wide 1, so a caller must take the default
  // from the header itself.
  EXPECT_EQ(p.state.waveLengthFact2(_PRN{kSystemGps, 16}), 0u);
}

TEST(RinexHeaderRead, MeteorologicalTypesKeepHeaderOrder) {
  std::string text = line("     2.11           METEOROLOGICAL DATA", "RINEX VERSION / TYPE") +
                     line("ABVI", "MARKER NAME") + line("     4    TD    PR    XX    HR", "# / TYPES OF OBSERV") +
                     line("SENSOR A            TYPE 7                  0.1 TD", "SENSOR MOD/TYPE/ACC") +
                     line("SENSOR A            TYPE 7                  0.1 PR", "SENSOR MOD/TYPE/ACC") +
                     line("  2919785.7120 -5383745.0670  1774604.8770       20.2150 PR", "SENSOR POS XYZ/H");
  Parsed p = parse(text);
  ASSERT_TRUE(p.ok);
  const auto& met = std::get<_METEOROLOCICAL_HEADER>(p.header.record);
  // The unknown XX keeps its place as 0, for the same reason as unknown observation types: the
  // values in the records are matched by position.
  EXPECT_EQ(met.meteoTypeList, (std::vector<std::uint32_t>{kTD, kPR, 0, kHR}));
  EXPECT_EQ(p.state.numberOfMeteoTypes, 4u);
  EXPECT_EQ(met.markerName, "ABVI");
  ASSERT_EQ(met.sensors.size(), 2u);
  EXPECT_EQ(met.sensors[0].observationType, kTD);
  EXPECT_DOUBLE_EQ(met.sensors[1].accuracy, 0.1);
  EXPECT_DOUBLE_EQ(met.sensorHeight, 20.215);
  EXPECT_EQ(met.sensorPosType, kPR);
}

TEST(RinexHeaderRead, LabelsOutOfOrderAreStillFound) {
  // The position comes before the marker name here, so a reader that only searched forward through
  // a fixed list of labels would miss one of them.
  std::string text = obsVersion() + line("  3924687.7020   301132.7660  5001910.7750", "APPROX POSITION XYZ") +
                     line("DELFT-16", "MARKER NAME");
  Parsed p = parse(text);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(obs(p).markerName, "DELFT-16");
  EXPECT_DOUBLE_EQ(obs(p).approxZ, 5001910.775);
}

TEST(RinexHeaderRead, PublicObservationFile) {
  std::ifstream in(std::string(TERRAK_TESTDATA_DIR) + "/gnss/obs/delf0010.21o", std::ios::binary);
  ASSERT_TRUE(in);
  // At most the first 16384 bytes are read, in binary mode so that line ends arrive unchanged. The
  // text is then cut to what was really read, otherwise a shorter file would leave zero bytes at
  // the end.
  std::string text(16384, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  Parsed p = parse(text);
  ASSERT_TRUE(p.ok);
  const auto& h = obs(p);
  EXPECT_EQ(h.markerName, "DELFT-16");
  EXPECT_EQ(h.markerNumber, "13502M004");
  EXPECT_EQ(h.agency, "AGRS.NL (KAD,MD,TUD)");
  EXPECT_EQ(h.receiverType, "TPS ODYSSEY_E");
  EXPECT_EQ(h.antennaType, "TRM29659.00     UNAV");
  EXPECT_DOUBLE_EQ(h.approxX, 3924687.702);
  EXPECT_DOUBLE_EQ(h.approxY, 301132.766);
  EXPECT_DOUBLE_EQ(h.antennaHeight, 0.05);
  // P2 stands before P1 in this file, and the list must show that order rather than a sorted one.
  EXPECT_EQ(h.observationTypeList, (std::vector<std::uint16_t>{kL1, kL2, kC1, kP2, kP1, kS1, kS2}));
  EXPECT_DOUBLE_EQ(h.interval, 30.0);
  EXPECT_EQ(h.leapSeconds, 18);
  EXPECT_NEAR(h.firstObs.time, mjdOf(2021, 1, 1, 0, 0, 0.0), 1e-9);
  EXPECT_EQ(h.firstObs.timeSystem, 1u);
  EXPECT_EQ(h.versionType.satelliteSystem, kSystemMixed);
}

TEST(RinexLabelFields, NumbersWithFortranExponentsAndColumns) {
  // Each call continues where the previous one stopped, so the order of the calls matters.
  // Fortran's D exponent is read like E: 12.5D+01 gives 125.
  LabelFields fields("ABC       12.5D+01   -3.0E-2  7");
  EXPECT_EQ(fields.column(3), "ABC");
  EXPECT_DOUBLE_EQ(fields.number(), 125.0);
  EXPECT_DOUBLE_EQ(fields.number(), -0.03);
  EXPECT_EQ(fields.whole(), 7);
  bool found = true;
  // With nothing left, the result is 0, the same as a real zero; only found tells them apart. It
  // starts as true so that the check proves it was written.
  EXPECT_EQ(fields.whole(&found), 0);
  EXPECT_FALSE(found);
  LabelFields shortLine("abc");
  // Asking for more columns than the text has gives an empty string, not the "abc" that is there.
  EXPECT_EQ(shortLine.column(20), "");
}

}  // namespace
