/*
 * Tests the converter base class without converting a file. A derived driver opens protected steps
 * to the tests and hands the base a writer that records event headers and ephemeris numbers
 * instead of writing RINEX. A test sets options, feeds tracks, records or times directly, and then
 * compares what the recorder, the header or the site holds. The first written epoch is the turning
 * point for tracks: before it a track is kept for the main header, after it a track becomes an
 * event, and the driver sets that state by hand.
 */
#include "Components/Brevin/raw/Qrd2RinexBase.h"
#include "Components/Brevin/raw/tests/AnsweringSink.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// What the driver hands its writer as event headers.
struct EventHeader {
  // The three masks are kept as the base passes them, so a test pins exactly which header, site
  // and optional parts an event asks for.
  std::uint32_t headerMask, siteMask, optionalMask;
  CString comment;
  EpochFlagType flag;
  std::uint32_t week, ms;
  double interval;
  // Lets whole vectors of events be compared at once, so a surplus, missing or reordered event
  // fails a test as a wrong field does.
  bool operator==(const EventHeader&) const = default;
};

// Answers S_OK to each call, so the base never takes an error path because of its writer. Only
// intermediate observation headers and navigation records leave a trace, in the order of the
// calls.
class RecordingWriter : public IRinexWrite {
 public:
  HRESULT Start(const CString&, const CString&, const CString&, int, IRinexCommentContainer*,
                IRinexCommentContainer*) override { return S_OK; }
  HRESULT End(IConvertedFiles*, int) override { return S_OK; }
  HRESULT IsExistingFile(const CString&, const CString&, const CString&, TargetFileType, int*) override { return S_OK; }
  HRESULT WriteIntermediateObservationHeader(IRinexHeader*, std::uint32_t headerMask, IGPSSite*, std::uint32_t siteMask,
                                             IObservationOptionalData* optional, std::uint32_t optionalMask,
                                             IRinexComment* comment, EpochFlagType flag, std::uint32_t week,
                                             std::uint32_t ms) override {
    // Stays empty when the event has no comment, which the expected lists write as "".
    CString text;
    if (comment) comment->get_Text(0, text);
    // -1 stands for no interval, either because no optional data came or because its interval is
    // unset. The reset after a failed call keeps whatever that call left in the variable out of
    // the record.
    double interval = -1;
    if (optional && optional->get_Interval(&interval) != S_OK) interval = -1;  // unset
    headers.push_back({headerMask, siteMask, optionalMask, text, flag, week, ms, interval});
    return S_OK;
  }
  HRESULT WriteObservationHeader(IRinexHeader*, IGPSSite*, IObservationOptionalData*) override { return S_OK; }
  HRESULT WriteObservation(IObservation*, IGPSSite*) override { return S_OK; }
  HRESULT WriteNavigationHeader(IRinexHeader*, INavigationOptionalData*) override { return S_OK; }
  // Duplicates are recorded too, so dropping a repeated ephemeris has to happen in the base before
  // this call.
  HRESULT WriteNavigation(INavigation* ephemeris) override {
    std::int32_t prn = 0;
    ephemeris->get_Prn(&prn);
    ephemerisPrns.push_back(prn);
    return S_OK;
  }
  HRESULT WriteMeteoHeader(IRinexHeader*, IExtSensor*) override { return S_OK; }
  HRESULT WriteMeteo(IExtSensorMeas*, IExtSensor*) override { return S_OK; }
  HRESULT WriteAuxHeader(IRinexHeader*, IExtSensor*) override { return S_OK; }
  HRESULT WriteAux(IExtSensorMeas*, IExtSensor*) override { return S_OK; }
  std::vector<EventHeader> headers;
  std::vector<std::int32_t> ephemerisPrns;
};

// Makes the base usable on its own: the conversion steps a real generation would supply are empty,
// and the using declarations make the steps under test callable. The writer is a member, so each
// driver records only its own calls.
class Driver : public CQrd2RinexBase {
 public:
  IRinexWrite& Writer() override { return recorder; }
  RecordingWriter recorder;
  using CQrd2RinexBase::SetEpochFlag;
  using CQrd2RinexBase::WriteTrack;
  using CQrd2RinexBase::WriteEphemeris;
  using CQrd2RinexBase::MakeBaseName;
  using CQrd2RinexBase::StoppedForExistingTargets;
  const CQrdTrack* currentTrack() const { return currentTrack_; }
  // Stands in for writing a first epoch. From here on WriteTrack reports changes as events and no
  // longer replaces the current track.
  void epochWritten() { firstEpochWritten_ = 1; }
  HRESULT Convert(const CString&, IConvertedFiles*, const CString&) override { return S_OK; }
  void SetFixedComment(CRinexComment&) override {}
  void SetWaveLength() override {}
  void RenewReader() override {}
  CRinexHeader& header() { return header_; }
  CGPSSite& site() { return site_; }
  // The decimator's own period, read apart from Decimation() so that a test can show the setting
  // and the working object agree.
  unsigned long decimatorPeriod() const { return decimator_.GetDecimationPeriod(); }
  using CQrd2RinexBase::IsValidRecord;
  using CQrd2RinexBase::SetAntenna;
  using CQrd2RinexBase::SetPoint;
  // The pointer is only stored here, so the reader has to live as long as the driver may call it.
  void useReader(IQrdRead* reader) { reader_ = reader; }
};

// A reader whose single observable effect is the number of SkipObservations calls; the other
// methods return fixed answers.
class SkipCountingReader : public IQrdRead {
 public:
  int ChkQrd(const char*) override { return 1; }
  int Read(const char*) override { return 1; }
  void CancelRead() override {}
  void SkipObservations() override { ++skips; }
  int IsReadCanceled() override { return 0; }
  void ClearCounter() override {}
  int GetRecordStatistic(unsigned long, unsigned long&, unsigned long&) override { return 0; }
  int Load(const unsigned char*, std::size_t) override { return 0; }
  int Save(unsigned char*) override { return 0; }
  unsigned long GetSize() override { return 0; }
  int skips = 0;
};

// The setting and the decimator must change together or not at all. 60000 is the highest value
// accepted, and 60001 is refused while both still hold 30000.
TEST(Qrd2RinexBase, DecimationRefusedKeepsThePreviousPeriodEverywhere) {
  Driver driver;
  EXPECT_EQ(driver.Decimation(), 1u);
  EXPECT_EQ(driver.put_Decimation(30000), S_OK);
  EXPECT_EQ(driver.Decimation(), 30000u);
  EXPECT_EQ(driver.decimatorPeriod(), 30000u);
  EXPECT_EQ(driver.put_Decimation(60001), E_INVALIDARG);
  EXPECT_EQ(driver.Decimation(), 30000u);
  EXPECT_EQ(driver.decimatorPeriod(), 30000u);
  // Zero is no error: it is accepted and stored as a period of 1, the same as the initial state.
  EXPECT_EQ(driver.put_Decimation(0), S_OK);
  EXPECT_EQ(driver.Decimation(), 1u);
  EXPECT_EQ(driver.put_Decimation(60000), S_OK);
}

// Both state paths are the folder, the series name and an extension joined as they stand, which is
// why the folder is passed with its closing slash. Before append mode is set both paths are empty.
TEST(Qrd2RinexBase, AppendModePathsAndRefusals) {
  testsupport::TempDir dir;
  Driver driver;
  EXPECT_TRUE(driver.StatePath().empty());
  EXPECT_TRUE(driver.DecimatorStatePath().empty());
  const CString folder = dir.path() + "/状态/";
  ASSERT_EQ(driver.put_AppendMode(folder, "site", 1), S_OK);
  EXPECT_EQ(driver.StatePath(), folder + "site.M2R");
  EXPECT_EQ(driver.DecimatorStatePath(), folder + "site.dmr");
  EXPECT_EQ(driver.FinalAppend(), 1);

  // A plain file in the middle of the path, so that the folder below it cannot exist or be
  // created.
  const CString file = dir.write("plain", "x");
  // The refused calls pass 0 as the final flag while the accepted one passed 1. FinalAppend()
  // still being 1 therefore shows that a refusal changes neither the path nor the flag.
  const std::pair<CString, CString> refused[] = {{"", "site"}, {folder, ""}, {file + "/sub/", "site"}};
  for (const auto& [stateFolder, name] : refused) {
    EXPECT_EQ(driver.put_AppendMode(stateFolder, name, 0), E_INVALIDARG) << stateFolder << name;
    EXPECT_EQ(driver.StatePath(), folder + "site.M2R");
    EXPECT_EQ(driver.FinalAppend(), 1);
  }
}

// Each text is put through the interface and read back from the header or site that holds it. An
// empty text answers S_FALSE and keeps the earlier one, so a caller cannot clear a slot this way.
TEST(Qrd2RinexBase, TextSlotsThroughTheirInterfaces) {
  Driver driver;
  IConverter& converter = driver;
  IQrdConverter& settings = driver;
  CString text;
  struct Case {
    HRESULT (IQrdConverter::*put)(const CString&);
    CString (*get)(Driver&);
  };
  const Case cases[] = {
      {&IQrdConverter::put_AntennaName, [](Driver& d) { CString t; d.site().get_AntennaType(t); return t; }},
      {&IQrdConverter::put_AntennaSerialNumber, [](Driver& d) { CString t; d.site().get_AntennaId(t); return t; }},
      {&IQrdConverter::put_AgencyName, [](Driver& d) { CString t; d.header().get_Agency(t); return t; }},
      {&IQrdConverter::put_Observer, [](Driver& d) { CString t; d.header().get_Observer(t); return t; }},
      {&IQrdConverter::put_RunBy, [](Driver& d) { CString t; d.header().get_RunBy(t); return t; }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ((settings.*c.put)("测站 A"), S_OK);
    EXPECT_EQ((settings.*c.put)(""), S_FALSE);
    EXPECT_EQ(c.get(driver), "测站 A");
  }
  // This setter belongs to IConverter and not to IQrdConverter, so it does not fit the table's
  // member pointer and is checked by hand.
  EXPECT_EQ(converter.put_ProgramVersion("v2"), S_OK);
  EXPECT_EQ(converter.put_ProgramVersion(""), S_FALSE);
  driver.header().get_ProgramVersion(text);
  EXPECT_EQ(text, "v2");
}

// Pins the answer of each slot for callers that check results: the statistic is E_NOTIMPL, while
// null progress and null comments are accepted with S_OK.
TEST(Qrd2RinexBase, SlotsOfferedAndNotOffered) {
  Driver driver;
  IConverter& converter = driver;
  IRinexConverter& rinex = driver;
  double statistic = 0;
  EXPECT_EQ(converter.get_Statistic(&statistic), E_NOTIMPL);
  EXPECT_EQ(converter.put_PersistDecimator(0), S_OK);
  EXPECT_EQ(converter.ConnectProgress(nullptr), S_OK);
  EXPECT_EQ(converter.DeleteDecimatorPersistance(), S_OK);
  EXPECT_EQ(rinex.put_Comments(nullptr), S_OK);
  EXPECT_EQ(rinex.put_Kinematic(1), S_OK);
  EXPECT_EQ(rinex.put_SNRValues(1), S_OK);
  EXPECT_EQ(rinex.put_MarkerName("M"), S_OK);
  EXPECT_EQ(rinex.put_MarkerNumber("N"), S_OK);
  EXPECT_EQ(rinex.put_TargetFileTypes(0x0F), S_OK);
  EXPECT_EQ(rinex.put_FileNameCreation(RinexFileNameDaily), S_OK);
  EXPECT_EQ(rinex.put_FileNameSiteCode(RinexSiteCodeUpper), S_OK);
  EXPECT_EQ(rinex.put_MeteoModel("m"), S_OK);
  EXPECT_EQ(rinex.put_MeteoType("t"), S_OK);
  EXPECT_EQ(rinex.put_AuxModel("a"), S_OK);
  EXPECT_EQ(rinex.put_AuxType("b"), S_OK);
  EXPECT_EQ(driver.TargetFileTypes(), 0x0Fu);

  // Copying a driver has to carry the settings along.
  const Driver copy = driver;
  EXPECT_EQ(copy.TargetFileTypes(), 0x0Fu);
}

// The window includes its start and excludes its end: 1000 is valid, 999 and 5000 are not. Only a
// record at the end that comes with a third argument of 1 makes the reader skip the remaining
// observations; with 0 it is just invalid.
TEST(Qrd2RinexBase, RecordsAtTheEndOfTheWindowStopTheObservations) {
  Driver driver;
  SkipCountingReader reader;
  driver.useReader(&reader);
  driver.put_StartTime(2138, 1000);
  driver.put_EndTime(2138, 5000);
  EXPECT_EQ(driver.IsValidRecord(2138, 1000, 1), 1);
  EXPECT_EQ(driver.IsValidRecord(2138, 999, 1), 0);
  EXPECT_EQ(reader.skips, 0) << "before the start nothing is skipped";
  EXPECT_EQ(driver.IsValidRecord(2138, 5000, 0), 0);
  EXPECT_EQ(reader.skips, 0);
  EXPECT_EQ(driver.IsValidRecord(2138, 5000, 1), 0);
  EXPECT_EQ(reader.skips, 1);
}

// The track fills what the user left open: the antenna type set beforehand stays, while the empty
// serial number is taken from the track.
TEST(Qrd2RinexBase, AntennaFromTheTrack) {
  Driver driver;
  CQrdTrack track;
  track.antenna.typeName = "ANT-A1";
  track.antenna.serialNumber = "S-1";
  track.antenna.heightKind = 1;
  track.antenna.heightReading = 1.5;
  track.antenna.horizontalOffset = 0.2;
  track.antenna.verticalOffset = 0.1;

  CGPSSite site;
  site.put_AntennaType("SET BY USER");
  driver.SetAntenna(site, &track);
  double east = -1, north = -1, height = -1;
  ASSERT_EQ(site.get_AntennaDelta(&east, &north, &height), S_OK);
  EXPECT_EQ(east, 0.0);
  EXPECT_EQ(north, 0.0);
  // With this height kind the reading is a slant distance to a point 0.2 m off the axis, so
  // Pythagoras gives the vertical part: 1.5² - 0.2² = 2.21, its root is about 1.4866, and the
  // offset of 0.1 makes about 1.5866 m.
  EXPECT_DOUBLE_EQ(height, std::sqrt(2.25 - 0.04) + 0.1);
  CString text;
  site.get_AntennaType(text);
  EXPECT_EQ(text, "SET BY USER");
  site.get_AntennaId(text);
  EXPECT_EQ(text, "S-1");

  CGPSSite untouched;
  // The track still has a type and a serial number here. Without a height reading none of it is
  // applied, and a null track is accepted and does nothing either.
  track.antenna.heightReading = CQrdTrack::kAbsent;
  driver.SetAntenna(untouched, &track);
  driver.SetAntenna(untouched, nullptr);
  // E_FAIL tells a delta that was never set from one of zero.
  EXPECT_EQ(untouched.get_AntennaDelta(&east, &north, &height), E_FAIL);
  text.clear();
  untouched.get_AntennaType(text);
  EXPECT_EQ(text, "") << "a track without height changes nothing";
}

// Latitude and longitude are in radians. On the equator at 90° east the position lies on the Y
// axis, so Y is the WGS84 semi-major axis plus the height, 6378147 m, and X and Z vanish. The
// tolerance is needed since the cosine of a rounded π/2 is not exactly zero.
TEST(Qrd2RinexBase, PointFromTheTrack) {
  Driver driver;
  CQrdTrack track;
  track.point.pointId = "PT1";
  track.point.latitude = 0.0;
  track.point.longitude = M_PI / 2;
  track.point.height = 10.0;
  CRinexHeader header;
  driver.SetPoint(header, &track);
  CString name;
  header.get_MarkerName(name);
  EXPECT_EQ(name, "PT1");
  double x = 0, y = 0, z = 0, h = 0;
  ASSERT_EQ(header.get_Position(&x, &y, &z, &h), S_OK);
  EXPECT_NEAR(x, 0.0, 1e-6);
  EXPECT_NEAR(y, 6378137.0 + 10.0, 1e-6);
  EXPECT_NEAR(z, 0.0, 1e-6);
  EXPECT_EQ(h, 10.0);

  // A marker name set by the user wins over the track's point and replaces the PT1 already in the
  // header.
  driver.put_MarkerName("MARK");
  driver.SetPoint(header, &track);
  header.get_MarkerName(name);
  EXPECT_EQ(name, "MARK");
}

// Four calls give three events, so at least one call writes none. Such an event carries only a
// comment and a flag: the masks and the time are 0 and no interval is set.
TEST(Qrd2RinexBase, StaticAndKinematicEventHeaders) {
  Driver driver;
  driver.put_Kinematic(1);
  for (std::int32_t isStatic : {1, 1, 0, 1}) driver.SetEpochFlag(isStatic);
  const CString kinematic = "*** FROM NOW ON KINEMATIC DATA! ***";
  const CString still = "*** FROM NOW ON STATIC DATA! ***";
  const std::vector<EventHeader> expected = {{0, 0, 0, kinematic, EpochMovingAntenna, 0, 0, -1},
                                             {0, 0, 0, kinematic, EpochMovingAntenna, 0, 0, -1},
                                             {0, 0, 0, still, EpochNewSite, 0, 0, -1}};
  EXPECT_EQ(driver.recorder.headers, expected);
}

// Before the first epoch a null track is ignored and each later track replaces the one before,
// silently. Afterwards a track with change flags is written as an event at its own start time, and
// the current track stays. The driver keeps the track's address, not a copy, as the pointer
// comparison shows.
TEST(Qrd2RinexBase, TracksBeforeAndAfterTheFirstEpoch) {
  Driver driver;
  CQrdTrack first, second, antennaChange, intervalChange, unchanged;
  driver.WriteTrack(nullptr);
  driver.WriteTrack(&first);
  driver.WriteTrack(&second);
  EXPECT_EQ(driver.currentTrack(), &second) << "the later track before the first epoch wins";
  EXPECT_TRUE(driver.recorder.headers.empty());

  driver.epochWritten();
  antennaChange.changeFlags = CQrdTrack::ChangeAntenna;
  antennaChange.startWeek = 2138;
  antennaChange.startMilliseconds = 7000;
  antennaChange.antenna.heightKind = 0;
  antennaChange.antenna.heightReading = 1.0;
  antennaChange.antenna.verticalOffset = 0.0;
  intervalChange.changeFlags = CQrdTrack::ChangeInterval;
  // The track holds milliseconds and the event seconds: 15000 becomes the 15.0 expected below.
  intervalChange.interval = 15000;
  intervalChange.startWeek = 2138;
  intervalChange.startMilliseconds = 9000;
  driver.WriteTrack(&antennaChange);
  driver.WriteTrack(&unchanged);
  driver.WriteTrack(&intervalChange);
  EXPECT_EQ(driver.currentTrack(), &second);
  // Two events for three tracks, since the one without change flags writes nothing. An antenna
  // change asks for header and site parts and no optional data, an interval change only for the
  // optional part.
  const std::vector<EventHeader> expected = {{5, 6, 0, "", EpochHeaderFollows, 2138, 7000, -1},
                                             {0, 0, 1, "", EpochHeaderFollows, 2138, 9000, 15.0}};
  EXPECT_EQ(driver.recorder.headers, expected);

  // A track that first arrives after epochs were written is their event, never the header's.
  Driver late;
  late.epochWritten();
  late.WriteTrack(&antennaChange);
  EXPECT_EQ(late.currentTrack(), nullptr);
  EXPECT_EQ(late.recorder.headers, std::vector<EventHeader>{expected[0]});
}

// Builds a navigation record of 133 bytes with just the fields these tests vary, at their byte
// offsets in the record.
QrdImage ephemeris(std::uint8_t prn, std::uint16_t health, std::uint16_t week, std::uint32_t toe) {
  QrdImage record(133);
  record.putU8(6, prn);
  record.putU16(7, health);
  record.putU16(9, week);
  record.putU32(113, toe);
  return record;
}

// Of the seven records three get through: PRN 5 once for week 2138 and again for week 2139, and
// PRN 32, whose toe of 0 is a valid time. The exact repeat, the unhealthy PRN 6 and the numbers 0
// and 33 outside 1 to 32 are dropped.
TEST(Qrd2RinexBase, EachHealthyGpsEphemerisReachesTheNavigationFileOnce) {
  const QrdImage records[] = {ephemeris(5, 0, 2138, 7200), ephemeris(5, 0, 2138, 7200), ephemeris(6, 1, 2138, 7200),
                              ephemeris(5, 0, 2139, 7200), ephemeris(0, 0, 2138, 7200), ephemeris(33, 0, 2138, 7200),
                              ephemeris(32, 0, 2138, 0)};
  Driver driver;
  driver.put_TargetFileTypes(TargetFileNavigation);
  for (const QrdImage& record : records) {
    CQrd4Navigation nav(record);
    driver.WriteEphemeris(nav);
  }
  EXPECT_EQ(driver.recorder.ephemerisPrns, (std::vector<std::int32_t>{5, 5, 32}));

  Driver noNavigation;
  // The same healthy record with every target but navigation: nothing may reach the writer.
  noNavigation.put_TargetFileTypes(TargetFileObservation | TargetFileMeteo | TargetFileAux);
  CQrd4Navigation nav(records[0]);
  noNavigation.WriteEphemeris(nav);
  EXPECT_TRUE(noNavigation.recorder.ephemerisPrns.empty());
}

// A name is the lower-case site code, the day of the year, a session part and the two-digit year.
// The session letter counts hours from a for 0, so 10 h is k, and a 0 in its place marks a daily
// file.
TEST(Qrd2RinexBase, BaseNames) {
  constexpr std::uint32_t h = 3600000, m = 60000, jan1 = 5 * 86400000u;  // week 2138: 1 January 2021
  struct Case {
    const char* what;
    RinexFileNameCreationType creation;
    const char* site;
    std::uint32_t firstMs, lastMs, startMs;  // startMs 0: no start set
    const char* name;
  };
  // The automatic choice goes by the span: 10:05 to 10:25 adds the first minute and gives k05,
  // 10:00 to 11:30 gives k, and 11:00 to 13:00 gives 0. The daily type gives 0 even for one
  // minute. A set start time of 2 h gives c although the data start at 10 h. The last two rows
  // show that separators in a site code become underscores, so the name cannot point into another
  // folder.
  const Case cases[] = {
      {"automatic, within a half hour", RinexFileNameAutomatic, "SITE", jan1 + 10 * h + 5 * m, jan1 + 10 * h + 25 * m, 0,
       "site001k05.21"},
      {"automatic, hours", RinexFileNameAutomatic, "SITE", jan1 + 10 * h, jan1 + 11 * h + 30 * m, 0, "site001k.21"},
      {"automatic, across noon", RinexFileNameAutomatic, "SITE", jan1 + 11 * h, jan1 + 13 * h, 0, "site0010.21"},
      {"fixed daily", RinexFileNameDaily, "SITE", jan1 + 10 * h, jan1 + 10 * h + m, 0, "site0010.21"},
      {"start time wins", RinexFileNameHourly, "SITE", jan1 + 10 * h, jan1 + 11 * h, jan1 + 2 * h, "site001c.21"},
      {"a site code that climbs out of the folder", RinexFileNameHourly, "../x", jan1, jan1 + h, 0, "__x001a.21"},
      {"a site code with a separator", RinexFileNameHourly, "a/b\\", jan1, jan1 + h, 0, "a_b_001a.21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Driver driver;
    driver.put_FileNameCreation(c.creation);
    if (c.startMs) driver.put_StartTime(2138, c.startMs);
    EXPECT_EQ(driver.MakeBaseName(c.site, 2138, c.firstMs, 2138, c.lastMs), c.name);
  }
}

// Two existing files start with the base name, yet the sink is asked once, and its answer decides:
// 1 stops, 0 goes on. "site001k.2" also begins both file names, but what follows it is no plain
// extension, so no question is asked.
TEST(Qrd2RinexBase, ExistingTargetsAskTheSink) {
  testsupport::TempDir dir;
  const CString folder = dir.path() + "/";
  dir.write("site001k.21o", "x");
  dir.write("site001k.21nav", "x");
  const struct {
    const char* what;
    const char* baseName;
    int answer;
    bool stopped;
    int asked;
  } cases[] = {
      {"present, the sink stops", "site001k.21", 1, true, 1},
      {"present, the sink goes on", "site001k.21", 0, false, 1},
      {"only longer names", "site001k.2", 1, false, 0},
      {"absent", "site001a.21", 1, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Driver driver;
    AnsweringSink sink(c.answer);
    driver.ConnectProgress(&sink);
    EXPECT_EQ(driver.StoppedForExistingTargets(folder, c.baseName), c.stopped);
    EXPECT_EQ(sink.asked, c.asked);
  }
  // With nobody to ask, existing files do not stop the conversion.
  Driver withoutSink;
  EXPECT_FALSE(withoutSink.StoppedForExistingTargets(folder, "site001k.21"));
}

}  // namespace
