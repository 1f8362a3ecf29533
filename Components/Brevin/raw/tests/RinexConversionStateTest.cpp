/*
 * Checks that a conversion state survives being saved as bytes or as a file, and that a run
 * continues a stored state only when both match. filledState builds the sample that the layout,
 * truncation, file and continuation tests start from. Save and Load carry a state through a
 * string, while Write and Read carry it through a file and report failures as text. ContinuedBy
 * compares a stored state with the current one and hands back the first source still to be
 * converted.
 */
#include "Components/Brevin/raw/RinexConversionState.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

CRinexConversionState filledState() {
  CRinexConversionState state;
  state.startWeek = 2138;
  state.startMs = 345600000;
  state.sourceCount = 2;
  state.scanBits = 0x160;
  state.targetFileTypes = 0x0F;
  state.decimation = 30000;
  state.kinematic = 0;
  state.sources.Insert(CSourceFileMap::MakeKey(2138, 1000), "/data/站点/site001a.m00");
  state.sources.Insert(CSourceFileMap::MakeKey(2138, 2000), "/data/site001b.m00");
  state.baseName = "site0010";
  state.signalStrength = 1;
  state.lastStatic = 1;
  state.firstEpochWritten = 1;
  state.firstWeek = 2138;
  state.firstMs = 1000;
  state.currentTrack.interval = 1000;
  state.currentTrack.antenna.typeName = "ANT-A1";
  state.currentTrack.point.pointId = "PT1";
  state.referenceTrack.interval = 30000;
  state.observationData.put_Interval(30.0);
  // This call is made for its effect and its result is dropped; the tests later expect the same
  // three arguments to answer 1 from the loaded state.
  state.ephemerides.Exists(5, 2138, 7200);
  state.markerNumber = "M-7";
  state.navigationData.put_LeapSeconds(18);
  return state;
}

TEST(RinexConversionState, LayoutAndRoundTrip) {
  const CRinexConversionState state = filledState();
  const std::string bytes = state.Save();
  // The 52 bytes are the eight four-byte fields ahead of the sources and the five after the base
  // name, 32 + 20. The final 2 counts the zero bytes that end the two strings.
  const std::size_t expectedSize = 52 + state.sources.GetSize() + state.currentTrack.GetSize() +
                                   state.referenceTrack.GetSize() + 1728 + state.ephemerides.GetSize() + 92 +
                                   state.baseName.size() + state.markerNumber.size() + 2;
  EXPECT_EQ(bytes.size(), expectedSize);
  // Eight little-endian 32-bit values: 13, week 2138 as 5A 08, 345600000 as 00 70 99 14, 2
  // sources, scan bits 0x160, file types 0x0F, decimation 30000 as 30 75, and kinematic 0. The
  // explicit length is needed because the literal holds zero bytes.
  const std::string head("\x0D\0\0\0\x5A\x08\0\0\0\x70\x99\x14\x02\0\0\0\x60\x01\0\0\x0F\0\0\0\x30\x75\0\0\0\0\0\0", 32);
  EXPECT_EQ(bytes.substr(0, 32), head);
  const std::size_t afterSources = 32 + state.sources.GetSize();
  EXPECT_EQ(bytes.substr(afterSources, 9), std::string("site0010\0", 9));
  EXPECT_EQ(bytes.substr(afterSources + 9, 20),
            std::string("\x01\0\0\0\x01\0\0\0\x01\0\0\0\x5A\x08\0\0\xE8\x03\0\0", 20));

  CRinexConversionState loaded;
  ASSERT_EQ(loaded.Load(bytes), 1);
  EXPECT_EQ(loaded.Save(), bytes);
  EXPECT_EQ(loaded.baseName, "site0010");
  EXPECT_EQ(loaded.sources.begin()->second, "/data/站点/site001a.m00");
  EXPECT_EQ(loaded.ephemerides.Exists(5, 2138, 7200), 1);
}

TEST(RinexConversionState, StatesThatDoNotFitAreRefusedWhole) {
  const std::string bytes = filledState().Save();
  std::string otherVersion = bytes;
  // The first byte is 13 in a saved state, so changing it to 12 must be enough to have an
  // otherwise complete state refused.
  otherVersion[0] = 12;
  const CRinexConversionState fresh;
  const std::string freshBytes = fresh.Save();
  // Each shorter prefix, the empty one included, must be refused and leave the target equal to a
  // fresh state, so a failed Load may not leave some fields filled.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    CRinexConversionState target;
    ASSERT_EQ(target.Load(bytes.substr(0, length)), 0) << length;
    ASSERT_EQ(target.Save(), freshBytes) << length;
  }
  CRinexConversionState target;
  EXPECT_EQ(target.Load(bytes + '\0'), 0) << "a trailing byte";
  EXPECT_EQ(target.Load(otherVersion), 0);
  EXPECT_EQ(target.Save(), freshBytes);
}

TEST(RinexConversionState, FileWrittenAndReadBack) {
  testsupport::TempDir dir;
  const CString path = CRinexConversionState::PathOf(dir.path() + "/", "状态");
  EXPECT_EQ(path, dir.path() + "/状态.M2R");
  const CRinexConversionState state = filledState();
  std::string error;
  ASSERT_EQ(state.Write(path, &error), 1) << error;
  CRinexConversionState read;
  ASSERT_EQ(read.Read(path, &error), 1) << error;
  EXPECT_EQ(read.Save(), state.Save());
}

TEST(RinexConversionState, FailuresNameTheFile) {
  testsupport::TempDir dir;
  const CRinexConversionState state = filledState();
  std::string error;
  const CString unwritable = dir.path() + "/missing/folder/a.M2R";
  EXPECT_EQ(state.Write(unwritable, &error), 0);
  EXPECT_NE(error.find(unwritable), std::string::npos) << error;

  CRinexConversionState read;
  error.clear();
  EXPECT_EQ(read.Read(dir.path() + "/none.M2R", &error), 0);
  EXPECT_FALSE(error.empty());

  // Forty bytes end eight bytes into the source map, after a head that is intact.
  const CString cut = dir.write("cut.M2R", state.Save().substr(0, 40));
  error.clear();
  EXPECT_EQ(read.Read(cut, &error), 0);
  EXPECT_NE(error.find(cut), std::string::npos) << error;

  // A FIFO in place of the state is refused without waiting for a writer.
  const CString fifo = dir.file("fifo.M2R");
  // Opening a FIFO for plain blocking reading waits until a writer appears, so a Read that did
  // this would hang the test here instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  error.clear();
  EXPECT_EQ(read.Read(fifo, &error), 0);
  EXPECT_FALSE(error.empty());
}

TEST(RinexConversionState, TheFuzzSeedIsAWholeState) {
  CRinexConversionState state;
  std::string error;
  ASSERT_EQ(state.Read(std::string(TERRAK_TESTDATA_DIR) + "/fuzz/fuzz_rinex_state/state.M2R", &error), 1) << error;
  EXPECT_EQ(state.baseName, "site0010");
  EXPECT_EQ(state.currentTrack.point.pointId, "PT1");
  EXPECT_EQ(state.ephemerides.Exists(5, 2138, 7200), 1);
}

TEST(RinexConversionState, WhichRunsContinueAStoredState) {
  const CRinexConversionState stored = filledState();
  // The base of each case: the two stored sources plus one with a later key, which is a valid
  // continuation until a case changes it.
  const auto withThird = [&] {
    CRinexConversionState current = stored;
    current.sources.Insert(CSourceFileMap::MakeKey(2138, 3000), "/data/site001c.m00");
    return current;
  };
  struct Case {
    const char* what;
    void (*change)(CRinexConversionState&);
    bool continues;
  };
  const Case cases[] = {
      {"a new source after the stored ones", [](CRinexConversionState&) {}, true},
      {"another start time", [](CRinexConversionState& c) { c.startMs += 1; }, false},
      {"other observation types", [](CRinexConversionState& c) { c.scanBits = 0x20; }, false},
      {"other target files", [](CRinexConversionState& c) { c.targetFileTypes = 1; }, false},
      {"another decimation", [](CRinexConversionState& c) { c.decimation = 15000; }, false},
      {"the kinematic switch set again", [](CRinexConversionState& c) { c.kinematic = 1; }, false},
      {"other signal strength", [](CRinexConversionState& c) { c.signalStrength = 0; }, false},
      {"a source before the stored ones",
       [](CRinexConversionState& c) {
         // Keys order the map, so the source at 500 ms comes ahead of the stored ones at 1000 and
         // 2000 and is not an addition at the end.
         c.sources.clear();
         c.sources.Insert(CSourceFileMap::MakeKey(2138, 500), "/data/early.m00");
         c.sources.Insert(CSourceFileMap::MakeKey(2138, 1000), "/data/站点/site001a.m00");
         c.sources.Insert(CSourceFileMap::MakeKey(2138, 2000), "/data/site001b.m00");
       },
       false},
      {"a stored source under another path",
       [](CRinexConversionState& c) {
         // The keys are those of a valid continuation; only the letter case of the first path
         // differs, so paths have to match exactly.
         c.sources.clear();
         c.sources.Insert(CSourceFileMap::MakeKey(2138, 1000), "/data/站点/SITE001A.M00");
         c.sources.Insert(CSourceFileMap::MakeKey(2138, 2000), "/data/site001b.m00");
         c.sources.Insert(CSourceFileMap::MakeKey(2138, 3000), "/data/site001c.m00");
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRinexConversionState current = withThird();
    c.change(current);
    CSourceFileMap::const_iterator firstNew;
    EXPECT_EQ(stored.ContinuedBy(current, firstNew), c.continues);
    if (c.continues) {
      ASSERT_TRUE(firstNew != current.sources.end());
      EXPECT_EQ(firstNew->second, "/data/site001c.m00");
    }
  }
  // Comparing a state with itself leaves nothing after the stored sources, which does not count as
  // a continuation.
  CSourceFileMap::const_iterator firstNew;
  EXPECT_FALSE(stored.ContinuedBy(stored, firstNew)) << "no new source";
}

}  // namespace
