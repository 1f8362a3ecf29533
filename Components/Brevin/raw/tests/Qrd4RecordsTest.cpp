// Record layouts and refusals of the newer generation, on files built record by record.

#include "Components/Basics/GPSLeapSeconds.h"
#include "Components/Brevin/raw/Qrd4Read.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"
#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

namespace {

using rawtest::Bytes;

// Keeps copies of the records whose contents the tests inspect and only counts the others. The end
// of a pass is counted as well, so that a test can see it arrive exactly once even after a
// failure.
class Capture : public IQrd4ReadSink {
 public:
  int OnReadObservationRecord(const NavraG::_OBSERVATION& o) override {
    observations.push_back(o);
    return 0;
  }
  int OnReadIntervalRecord(const NavraG::_INTERVAL& r) override {
    intervals.push_back(r);
    return 0;
  }
  int OnReadAlmanacRecord(const NavraG::_ALMANAC&) override { return ++almanacs; }
  int OnReadGlonassEphemerisRecord(const NavraG::_GLONASS_EPHEMERIS& r) override {
    glonass.push_back(r);
    return 0;
  }
  int OnReadSurveyRecord(const NavraG::_SURVEY&) override { return ++surveys; }
  int OnReadTimeZone(const NavraG::_TIME_ZONE&) override { return ++timeZones; }
  int OnReadEnd() override { return ++ends; }
  std::vector<NavraG::_OBSERVATION> observations;
  std::vector<NavraG::_INTERVAL> intervals;
  std::vector<QrdImage> glonass;
  int almanacs = 0, surveys = 0, timeZones = 0, ends = 0;
};

// What one read leaves behind: the return value, the reader's status, and the good and bad counts
// of a single record type.
struct Pass {
  int result = 0;
  int status = 0;
  unsigned long good = 0, bad = 0;
};

// Writes a valid prelude for the given firmware and the test's records to a file, and reads it in
// one pass. countedType selects the record type whose counters are returned; observations count
// under 120. The file is gone on return, so whatever a test needs must be in the sink or the Pass.
Pass readNewer(Capture& sink, const std::vector<Bytes>& records, std::uint32_t firmware = 0x30001,
               unsigned long countedType = 120) {
  testsupport::TempDir dir;
  std::vector<Bytes> all = {rawtest::newerPrelude(firmware)};
  all.insert(all.end(), records.begin(), records.end());
  const std::string path = rawtest::save(dir, "t.m21", rawtest::concat(all));
  CQrd4Read reader(&sink, 1);
  Pass pass;
  pass.result = reader.Read(path.c_str());
  pass.status = reader.Status();
  reader.GetRecordStatistic(countedType, pass.good, pass.bad);
  return pass;
}

// A satellite takes five bytes and a raw block whose size depends on the code. For three
// satellites code 40 makes 16 + 3 * 26 + 2 = 96 bytes, and codes 33 and 19 make 16 + 3 * 19 + 2 =
// 75. The sink sees the same channel layout for all three, so the five bytes and the first 14 of
// the block fill offsets 0 to 18, and offset 19 is the first one left at zero.
TEST(Qrd4Layouts, MeasurementSizeCodes) {
  struct Case {
    std::uint8_t sizeCode;
    std::size_t rawBlock;
  } cases[] = {{40, 21}, {33, 14}, {19, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sizeCode));
    const Bytes record = rawtest::newerObservation(2138, 1000, c.sizeCode, 3);
    ASSERT_EQ(record.size(), 16 + 3 * (5 + c.rawBlock) + 2);
    Capture sink;
    ASSERT_EQ(readNewer(sink, {record}).result, 1);
    ASSERT_EQ(sink.observations.size(), 1u);
    const NavraG::_OBSERVATION& o = sink.observations[0];
    EXPECT_EQ(o.count(), 3);
    EXPECT_EQ(o.frequencyMask(), 0x01);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(o.u8(o.channel(i) + 4), 5 + i);
      EXPECT_EQ(o.u32(o.channel(i) + 11), 1000000u + i);
      EXPECT_EQ(o.i16(o.channel(i) + 17), -12);
      EXPECT_EQ(o.u8(o.channel(i) + 19), 0);  // bytes past the 14 stored ones are not taken
    }
  }
}

// An epoch has to be strictly later than the last one accepted. After 1000 ms, 1001 arrives, while
// 1000 and 999 are withheld from the sink and counted as bad.
TEST(Qrd4Layouts, RepeatedEpochIsRefused) {
  struct Case {
    const char* name;
    std::uint32_t secondMs;
    std::size_t arriving;
    unsigned long bad;
  } cases[] = {{"same epoch", 1000, 1, 1}, {"one millisecond later", 1001, 2, 0}, {"earlier", 999, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Capture sink;
    const Pass pass = readNewer(sink, {rawtest::newerObservation(2138, 1000), rawtest::newerObservation(2138, c.secondMs)});
    EXPECT_EQ(sink.observations.size(), c.arriving);
    EXPECT_EQ(pass.bad, c.bad);
  }
}

// The length must match the firmware exactly: 19 bytes from 0x30001, 18 for 0x30000. A record that
// is longer or shorter than its firmware's length does not arrive.
TEST(Qrd4Layouts, IntervalRecordExtraByteFollowsTheFirmware) {
  const auto interval = [](std::uint16_t length) {
    qrdgen::RawRecord r(131, length);
    r.u8(17, 0x08);
    if (length > 18) r.u8(18, 0x77);
    return r.sealed();
  };
  struct Case {
    std::uint32_t firmware;
    std::uint16_t length;
    bool arrives;
  } cases[] = {{0x30001, 19, true}, {0x30001, 18, false}, {0x30000, 18, true}, {0x30000, 19, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firmware);
    SCOPED_TRACE(c.length);
    Capture sink;
    readNewer(sink, {interval(c.length)}, c.firmware);
    ASSERT_EQ(sink.intervals.size(), c.arrives ? 1u : 0u);
    if (c.arrives) {
      // The extra byte at offset 18 of the file record is delivered at offset 24. A record without
      // it delivers 0 there.
      EXPECT_EQ(sink.intervals[0].u8(24), c.length == 19 ? 0x77 : 0);
    }
  }
}

// Unlike a refused observation, a damaged survey record stops the pass: the result is 0 with a
// status of its own, and the second observation is never delivered. The end is still reported
// once, so a sink can finish its work.
TEST(Qrd4Layouts, SurveyFailureEndsTheConversionPass) {
  qrdgen::RawRecord survey(130, 12);
  Bytes bad = survey.sealed();
  // The bit is changed after sealing, so the record no longer matches its check value.
  bad[12] ^= 0x01;
  Capture sink;
  const Pass pass = readNewer(sink, {survey.sealed(), rawtest::newerObservation(2138, 1), bad,
                                     rawtest::newerObservation(2138, 2)}, 0x30001, 130);
  EXPECT_EQ(pass.status, CQrd4Read::StatusSurveyFailed);
  EXPECT_EQ(pass.result, 0);
  EXPECT_EQ(sink.surveys, 1);
  EXPECT_EQ(sink.observations.size(), 1u);  // nothing after the failed survey record
  EXPECT_EQ(sink.ends, 1);
  EXPECT_EQ(pass.good, 1u);
  EXPECT_EQ(pass.bad, 1u);
}

// Numbers 1 and 31 reach the sink, while 32 and 0 are dropped on purpose. Dropping is no error, so
// all four count as good.
TEST(Qrd4Layouts, IgnoredRecordsCountAsHandled) {
  const auto almanac = [](std::uint8_t prn) {
    qrdgen::RawRecord r(121, 37);
    r.u8(11, 0x01).u8(12, prn);
    return r.sealed();
  };
  Capture sink;
  const Pass pass = readNewer(sink, {almanac(1), almanac(31), almanac(32), almanac(0)}, 0x30001, 121);
  EXPECT_EQ(sink.almanacs, 2);
  EXPECT_EQ(pass.good, 4u);
  EXPECT_EQ(pass.bad, 0u);
}

// The slot number at offset 6 decides whether the record is used; the week at 15 and the
// milliseconds at 17 are the GPS time the reader converts in place.
Bytes glonassEphemeris(std::uint8_t slot, std::uint16_t week, std::uint32_t ms) {
  qrdgen::RawRecord r(141, 141);
  r.u8(5, 0x01).u8(6, slot).u8(14, 0).u16(15, week).u32(17, ms);
  return r.sealed();
}

// The record's GPS time becomes GLONASS time with the leap seconds in force at its epoch,
// whatever the process holds now.
TEST(Qrd4Layouts, GlonassTimeUsesTheLeapSecondsOfItsEpoch) {
  testsupport::ScopedRegistry registry;
  struct Case {
    const char* name;
    std::uint16_t week;
    std::uint32_t ms;
    std::uint32_t expectedMs;
  } cases[] = {
      {"2010: 15 s", 1560, 100000000, 100000000 - 15000},
      {"2021: 18 s", 2138, 100000004, 100000004 - 18000 - 4},  // rounded to 10 ms
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Capture sink;
    readNewer(sink, {glonassEphemeris(3, c.week, c.ms), glonassEphemeris(0, c.week, c.ms), glonassEphemeris(24, c.week, c.ms)});
    ASSERT_EQ(sink.glonass.size(), 1u);  // slots 0 and 24 are ignored
    EXPECT_EQ(sink.glonass[0].u16(15), c.week);
    EXPECT_EQ(sink.glonass[0].u32(17), c.expectedMs);
  }
}

// A second header after the prelude must not disturb the records behind it. It still counts, which
// makes two good records of type 101, and the observation arrives as usual.
TEST(Qrd4Layouts, SecondHeaderIsPassedOver) {
  testsupport::TempDir dir;
  const Bytes prelude = rawtest::newerPrelude();
  // Bytes 2 and 3 hold the record length, low byte first, and the record takes two bytes more than
  // that. The prelude's first record is thus cut out by its own length.
  const std::size_t headerEnd = static_cast<std::size_t>(prelude[2] | (prelude[3] << 8)) + 2;
  const Bytes header(prelude.begin(), prelude.begin() + static_cast<std::ptrdiff_t>(headerEnd));
  // The file's folder and name by their bytes: a Chinese folder, a GBK folder ending in 乗
  // (0x81 0x5C, no separator) and a GBK name holding it, which are no UTF-8.
  struct Case {
    std::string folder;
    std::string name;
  };
  for (const Case& c : {Case{"", "two.m21"}, Case{"测站/", "two.m21"}, Case{"\xB1\xED\x81\x5C/", "\x81\x5C.m21"}}) {
    SCOPED_TRACE(c.folder + c.name);
    const std::string path =
        rawtest::save(dir, c.folder + c.name, rawtest::concat({prelude, header, rawtest::newerObservation(2138, 9)}));
    Capture sink;
    CQrd4Read reader(&sink, 1);
    ASSERT_EQ(reader.Read(path.c_str()), 1);
    unsigned long good = 0, bad = 0;
    ASSERT_EQ(reader.GetRecordStatistic(101, good, bad), 1);
    EXPECT_EQ(good, 2u);
    EXPECT_EQ(sink.observations.size(), 1u);
    EXPECT_EQ(reader.Filename(), path);
    EXPECT_EQ(reader.DatasetName(), c.name);
    // The folder part keeps its closing slash, and no byte of the names is converted on the way.
    EXPECT_EQ(reader.Path(), dir.path() + "/" + c.folder);
  }
}

// Keeps the prelude's header and the 342-byte record behind it, and puts its own type 104 record
// in place of the rest, so the site code can only come from the text written here. Scan works
// without a sink.
TEST(Qrd4Layouts, WideTextsArriveInCodePage936) {
  testsupport::TempDir dir;
  const std::string site = platform::text::utf8ToGbk("站点一");
  const Bytes prelude = rawtest::newerPrelude();
  const std::size_t headerEnd = static_cast<std::size_t>(prelude[2] | (prelude[3] << 8)) + 2;
  qrdgen::RawRecord system(104, 119);
  system.wide(29, site, 29);
  const Bytes job(prelude.begin() + static_cast<std::ptrdiff_t>(headerEnd),
                  prelude.begin() + static_cast<std::ptrdiff_t>(headerEnd + 342));
  const Bytes header(prelude.begin(), prelude.begin() + static_cast<std::ptrdiff_t>(headerEnd));
  const std::string path = rawtest::save(dir, "wide.m21", rawtest::concat({header, job, system.sealed(),
                                                                            rawtest::newerObservation(2138, 1)}));
  CQrd4Read reader;
  ASSERT_EQ(reader.Scan(path.c_str()), 1);
  CString code;
  reader.GetSiteCode(code);
  EXPECT_EQ(code, site);
}

// The image is 8 bytes, with the number 2 first and the count of entries at offset 4, followed by
// 12 bytes for each entry: the type and two counts. Two entries make 32 bytes. They are loaded in
// the order 120, 104 and saved in ascending order.
TEST(Qrd4Counters, StoredForm) {
  CQrd4Read reader(nullptr, 1);
  std::vector<unsigned char> image(8 + 12 * 2, 0);
  image[0] = 2;
  image[4] = 2;
  image[8] = 120;
  image[12] = 5;
  image[16] = 1;
  image[20] = 104;
  image[24] = 1;
  ASSERT_EQ(reader.Load(image.data(), image.size()), 1);
  EXPECT_EQ(reader.GetSize(), 8u + 24);
  std::vector<unsigned char> saved(reader.GetSize());
  ASSERT_EQ(reader.Save(saved.data()), 1);
  EXPECT_EQ(saved[8], 104);  // ascending type order
  EXPECT_EQ(saved[20], 120);
  // Started at 9 to show that an unknown type sets both counts to 0 as well as answering 0.
  unsigned long good = 9, bad = 9;
  EXPECT_EQ(reader.GetRecordStatistic(7, good, bad), 0);
  EXPECT_EQ(good, 0u);
  EXPECT_EQ(bad, 0u);
  // Three ways to be refused: another leading number, an image one byte shorter than its count
  // asks for, and a type above 255. Each is undone before the next where it would hide it.
  image[0] = 3;
  EXPECT_EQ(reader.Load(image.data(), image.size()), 0);
  image[0] = 2;
  EXPECT_EQ(reader.Load(image.data(), image.size() - 1), 0);
  image[8] = 0;
  image[9] = 1;  // type 256
  EXPECT_EQ(reader.Load(image.data(), image.size()), 0);
}

}  // namespace
