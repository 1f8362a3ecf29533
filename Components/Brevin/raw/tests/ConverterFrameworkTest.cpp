/*
 * Exercises the parts shared by the converters: the time-ordered map of source files, the base
 * class defaults and time window, the choice of observation types, and progress reporting. Map
 * tests write small raw files, or insert keys directly, and compare the resulting order, stored
 * bytes or first difference. Converter tests use thin derived classes, so that the results come
 * from the base classes. Progress tests connect a recording sink and count what reaches it.
 */
#include "Components/Basics/GPSTime.h"
#include "Components/Brevin/raw/Brevin.h"
#include "Components/Brevin/raw/ConverterProgress.h"
#include "Components/Brevin/raw/QrdConverter.h"
#include "Components/Brevin/raw/SourceFileMap.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Writes a file with a single observation at the given week and millisecond, so the expected map
// key is known exactly. Returns the path to pass to Add.
std::string newerFile(const testsupport::TempDir& dir, const std::string& name, std::uint16_t week, std::uint32_t ms) {
  return rawtest::save(dir, name, rawtest::concat({rawtest::newerPrelude(), rawtest::newerObservation(week, ms)}));
}

// Lists the paths in map order, which is the order of the keys and so of the start times.
std::vector<std::string> paths(const CSourceFileMap& map) {
  std::vector<std::string> out;
  for (const auto& entry : map) out.push_back(entry.second);
  return out;
}

// The buffer is sized by GetSize first, because Save receives no length and relies on the caller
// for room.
Bytes saved(const CSourceFileMap& map) {
  Bytes bytes(map.GetSize());
  EXPECT_EQ(map.Save(bytes.data()), 1);
  return bytes;
}

constexpr std::uint32_t kDay = 86400000;

TEST(SourceFileMap, SourcesAcrossTheYearEndFollowTheirFirstEpochs) {
  testsupport::TempDir dir;
  // Week 2138 runs from 27 December 2020: 31 December 23:00 and 1 January 00:00.
  const std::string december = newerFile(dir, "site366x.m00", 2138, 4 * kDay + 23 * 3600000);
  // By name, day 001 would sort before day 366. By content it starts at 432000000 ms of the week
  // against 428400000 ms for the December file, so it must come second even though it is added
  // first.
  const std::string january = newerFile(dir, "site001a.m00", 2138, 5 * kDay);
  CSourceFileMap map;
  ASSERT_EQ(map.Add(january), 1);
  ASSERT_EQ(map.Add(december), 1);
  EXPECT_EQ(paths(map), (std::vector<std::string>{december, january}));
  EXPECT_EQ(map.begin()->first, CSourceFileMap::MakeKey(2138, 4 * kDay + 23 * 3600000));
}

// The key is the start time alone, so two different paths with the same first epoch collide. The
// first one stays and the later Add returns 0, as it does for the same path given twice.
TEST(SourceFileMap, PathsStayAsGivenAndTheKeyRefusesASecondFileOfTheSameStart) {
  testsupport::TempDir dir;
  const std::string upper = newerFile(dir, "站点/SITE123A.M15", 2138, 1);
  const std::string other = newerFile(dir, "other.m21", 2138, 1);
  CSourceFileMap map;
  ASSERT_EQ(map.Add(upper), 1);
  EXPECT_EQ(paths(map), std::vector<std::string>{upper});
  EXPECT_EQ(map.begin()->first, CSourceFileMap::MakeKey(2138, 1));
  EXPECT_EQ(map.Add(upper), 0);
  EXPECT_EQ(map.Add(other), 0);
  EXPECT_EQ(map.size(), 1u);
}

// Add looks at the extension, then at the content, and falls back to the time in the name when the
// file gives none. It returns 0 when neither source yields a start.
TEST(SourceFileMap, RefusedFilesAndTheNameFallback) {
  testsupport::TempDir dir;
  CSourceFileMap map;
  EXPECT_EQ(map.Add(""), 0);
  // Valid content behind a name of no raw generation.
  EXPECT_EQ(map.Add(newerFile(dir, "site123a.x15", 2138, 5)), 0);
  // No content and no name time.
  EXPECT_EQ(map.Add(dir.file("missing.m21")), 0);
  EXPECT_TRUE(map.empty());
  // No content, but the name gives day 123 of 2000 at 00:15.
  ASSERT_EQ(map.Add(dir.file("abcd123a.m15")), 1);
  // January to April of the leap year 2000 have 121 days, so day 123 is 2 May. The hour letter a
  // is 00 and the extension's 15 gives the minutes.
  const CGPSTime expected(2000, 5, 2, 0, 15, 0.0);
  EXPECT_EQ(map.begin()->first, CSourceFileMap::MakeKey(static_cast<std::uint32_t>(expected.GetGPSWeek()),
                                                        static_cast<std::uint32_t>(expected.GetGPSSecond() * 1000)));
}

// The form is a 4-byte count, then for each entry the 8-byte little-endian key and the
// zero-terminated path. The key holds the milliseconds in its low half and the week in its high
// half, so comparing keys compares times.
TEST(SourceFileMap, StoredFormAndItsRoundTrip) {
  CSourceFileMap map;
  // The later start is inserted first; the stored bytes must still begin with the entry of week
  // 0x0101.
  ASSERT_EQ(map.Insert(CSourceFileMap::MakeKey(0x0102, 0x03040506), "b"), 1);
  ASSERT_EQ(map.Insert(CSourceFileMap::MakeKey(0x0101, 7), "a"), 1);
  const Bytes expected{2, 0, 0, 0, 7, 0, 0, 0, 0x01, 0x01, 0, 0, 'a', 0,
                       0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0, 0, 'b', 0};
  EXPECT_EQ(saved(map), expected);
  EXPECT_EQ(map.Save(nullptr), 0);

  CSourceFileMap loaded;
  std::size_t consumed = 0;
  ASSERT_EQ(loaded.Load(expected.data(), expected.size(), &consumed), 1);
  EXPECT_EQ(consumed, expected.size());
  EXPECT_EQ(saved(loaded), expected);
  EXPECT_EQ(loaded.Load(nullptr, 10), 0);
}

// A refused image must not disturb the entry already held, so a caller can go on with its old map
// after a failed Load.
TEST(SourceFileMap, StoredFormsThatDoNotFitLeaveTheMapUnchanged) {
  CSourceFileMap map;
  map.Insert(CSourceFileMap::MakeKey(5, 1), "first");
  map.Insert(CSourceFileMap::MakeKey(5, 2), "second");
  const Bytes good = saved(map);
  Bytes unordered = good;
  // The first entry takes 8 key bytes plus "first" and its terminator, 14 bytes after the count.
  // The second key thus starts at byte 18, and swapping the low bytes turns keys 1, 2 into 2, 1.
  std::swap(unordered[4], unordered[4 + 9 + 5]);  // keys 2 then 1
  Bytes unterminated = good;
  unterminated.back() = 'x';
  Bytes hugeCount = good;
  // Sets the high byte of the count, giving 0x40000002 entries for an image that holds two.
  hugeCount[3] = 0x40;
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"short count", Bytes(good.begin(), good.begin() + 3)},
      {"cut in a key", Bytes(good.begin(), good.begin() + 10)},
      {"cut in the last path", Bytes(good.begin(), good.end() - 1)},
      {"keys out of order", unordered},
      {"no terminator", unterminated},
      {"count beyond the bytes", hugeCount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSourceFileMap target;
    target.Insert(1, "kept");
    EXPECT_EQ(target.Load(c.bytes.data(), c.bytes.size()), 0);
    EXPECT_EQ(paths(target), std::vector<std::string>{"kept"});
  }
}

// The result points at the first entry of the current map that the other map does not match, or at
// the end. The prefix flag is 1 when a non-empty other map is matched completely, as for equal
// maps or {1, 2} against {1, 2, 3}. An empty other map and one that is longer both give 0.
TEST(SourceFileMap, FirstDifference) {
  CSourceFileMap current;
  current.Insert(1, "a");
  current.Insert(2, "b");
  current.Insert(3, "c");
  const auto mapOf = [](std::vector<std::pair<std::uint64_t, std::string>> entries) {
    CSourceFileMap map;
    for (const auto& [key, path] : entries) map.Insert(key, path);
    return map;
  };
  const struct {
    const char* what;
    CSourceFileMap other;
    // Zero can stand for the end because none of the maps here uses it as a key.
    std::uint64_t expectedKey;  // 0: the end
    int prefix;
  } cases[] = {
      {"empty other", CSourceFileMap{}, 1, 0},
      {"prefix", mapOf({{1, "a"}, {2, "b"}}), 3, 1},
      {"equal", mapOf({{1, "a"}, {2, "b"}, {3, "c"}}), 0, 1},
      {"other path", mapOf({{1, "a"}, {2, "B"}}), 2, 0},
      {"earlier source", mapOf({{1, "a"}, {3, "c"}}), 2, 0},
      {"longer other", mapOf({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at a value that is neither answer, so a call that leaves the flag unset fails.
    int prefix = -1;
    const auto at = current.FindFirstDifference(c.other, prefix);
    EXPECT_EQ(prefix, c.prefix);
    if (c.expectedKey == 0) {
      EXPECT_TRUE(at == current.end());
    } else {
      ASSERT_TRUE(at != current.end());
      EXPECT_EQ(at->first, c.expectedKey);
    }
  }
}

// The slots a converter does not offer, and the window.
class PlainConverter : public CBrevin {
 public:
  HRESULT Convert(const CString&, IConvertedFiles*, const CString&) override { return S_OK; }
};

// The unsupported calls must answer E_NOTIMPL through the interface, so a caller can tell a
// missing feature from a failure. The error text is overwritten with an empty string when nothing
// has gone wrong.
TEST(ConverterBase, SlotsNotOfferedAndTexts) {
  PlainConverter converter;
  IConverter& slots = converter;
  double statistic = 0;
  EXPECT_EQ(slots.put_ProgramVersion("1"), E_NOTIMPL);
  EXPECT_EQ(slots.put_Decimation(1000), E_NOTIMPL);
  EXPECT_EQ(slots.put_AppendMode("a/", "b", 0), E_NOTIMPL);
  EXPECT_EQ(slots.put_PersistDecimator(1), E_NOTIMPL);
  EXPECT_EQ(slots.get_Statistic(&statistic), E_NOTIMPL);
  EXPECT_EQ(slots.ConnectProgress(nullptr), E_NOTIMPL);
  EXPECT_EQ(slots.DeleteDecimatorPersistance(), E_NOTIMPL);
  CString text = "x";
  EXPECT_EQ(slots.get_Error(&text), S_OK);
  EXPECT_EQ(text, "");
  EXPECT_EQ(slots.get_Warning(nullptr), E_POINTER);
  EXPECT_EQ(slots.AddSourceFile(""), E_INVALIDARG);
}

// The start is inclusive and the end exclusive, so adjoining windows share no epoch: with an end
// of 5000 ms, 4999 is inside and 5000 outside. An end week of 0 switches the end off, and an epoch
// of week 0 is outside even without limits.
TEST(ConverterBase, TimeWindowLimits) {
  struct Case {
    std::uint32_t startWeek, startMs, endWeek, endMs, week, ms;
    bool inside;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 2138, 0, true},        // no limits
      {0, 0, 0, 0, 0, 5, false},          // week 0
      {2138, 1000, 0, 0, 2138, 1000, true},  // at the start
      {2138, 1000, 0, 0, 2138, 999, false},
      {0, 1000, 0, 0, 0, 1000, false},    // start of week 0 is still a start
      {0, 0, 2138, 5000, 2138, 5000, false},  // at the end
      {0, 0, 2138, 5000, 2138, 4999, true},
      {0, 0, 0, 5000, 2138, 9000, true},  // end week 0: no end whatever the ms
      {2138, 0, 2139, 0, 2139, 0, false},
  };
  // A fresh converter for each case keeps the limits of one case from reaching the next.
  for (const Case& c : cases) {
    PlainConverter converter;
    converter.put_StartTime(c.startWeek, c.startMs);
    converter.put_EndTime(c.endWeek, c.endMs);
    EXPECT_EQ(converter.IsInsideTimeWindow(c.week, c.ms), c.inside) << c.week << " " << c.ms;
  }
}

// The using declaration makes the base member public here so that the tests can call it.
class TypesConverter : public CQrdConverter {
 public:
  using CQrdConverter::SetDefaultObservationType;
};

// With 1, the 13 default types are filled in only if none was chosen; with 0, they replace an
// existing choice. Adding a type twice succeeds and leaves one entry, as the types form a set.
TEST(ConverterBase, DefaultObservationTypes) {
  TypesConverter untouched;
  untouched.SetDefaultObservationType(1);
  EXPECT_EQ(untouched.ObservationTypes().size(), 13u);

  TypesConverter chosen;
  EXPECT_EQ(chosen.AddObservationType(ObsP1), S_OK);
  EXPECT_EQ(chosen.AddObservationType(ObsP1), S_OK);
  chosen.SetDefaultObservationType(1);
  EXPECT_EQ(chosen.ObservationTypes(), std::set<ObservationType>{ObsP1});
  chosen.SetDefaultObservationType(0);
  EXPECT_EQ(chosen.ObservationTypes().size(), 13u);

  IQrdConverter& slots = chosen;
  EXPECT_EQ(slots.put_AntennaName("x"), E_NOTIMPL);
  EXPECT_EQ(slots.put_AntennaSerialNumber("x"), E_NOTIMPL);
  EXPECT_EQ(slots.put_AgencyName("x"), E_NOTIMPL);
  EXPECT_EQ(slots.put_Observer("x"), E_NOTIMPL);
  EXPECT_EQ(slots.put_RunBy("x"), E_NOTIMPL);
}

// Records the announced number of steps and counts the steps received. The answer to StartProgress
// is set by the test: 0 accepts, and 1 declines.
class RecordingSink : public IProgressSink {
 public:
  explicit RecordingSink(int startAnswer) : startAnswer_(startAnswer) {}
  int StartProgress(std::uint32_t steps) override {
    announced = steps;
    return startAnswer_;
  }
  // Returns the running count, which is nonzero from the first step on. The counts expected below
  // show that such an answer does not stop further steps.
  int StepProgress() override { return ++steps; }
  int OnTargetFilesExist() override { return 0; }
  std::uint32_t announced = 0;
  int steps = 0;

 private:
  int startAnswer_;
};

// In these cases the step doubles from 1 until at most 40 steps remain: 100 epochs go through 50
// to 25 at step 4, and 86400 reach 21 at step 4096. The division rounds down, so 41 epochs at step
// 2 announce 20.
TEST(ConverterProgress, StepsAndAnnouncements) {
  const struct {
    std::uint32_t epochs, announced, step;
    int stepsFor100Records;
  } cases[] = {
      {100, 25, 4, 25}, {40, 40, 1, 100}, {41, 20, 2, 50}, {1, 1, 1, 100}, {86400, 21, 4096, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.epochs);
    RecordingSink sink(0);
    IProgressSink* connected = &sink;
    CConverterProgress progress;
    progress.Start(connected, c.epochs);
    EXPECT_EQ(connected, &sink);
    EXPECT_EQ(sink.announced, c.announced);
    EXPECT_EQ(progress.step(), c.step);
    // The first record already reports a step, which is why step 4096 still yields one for 100
    // records. Nor do the reports stop at the announced number: 40 epochs announce 40, yet 100
    // records at step 1 give 100.
    for (int i = 0; i < 100; ++i) progress.OnObservationRecord(connected);
    EXPECT_EQ(sink.steps, c.stepsFor100Records);
  }
}

TEST(ConverterProgress, ASinkThatDeclinesIsDisconnected) {
  RecordingSink sink(1);
  IProgressSink* connected = &sink;
  CConverterProgress progress;
  // Start takes the caller's pointer by reference and clears it when the sink declines. Later
  // records then arrive with a null sink, which must be accepted without a step.
  progress.Start(connected, 100);
  EXPECT_EQ(connected, nullptr);
  for (int i = 0; i < 10; ++i) progress.OnObservationRecord(connected);
  EXPECT_EQ(sink.steps, 0);
}

}  // namespace
