/*
 * Exercises satellite ids, the loss-of-lock detector, the decimator that thins out epochs, and the
 * decimator that keeps its state in a file. FakeEpoch plays the converter's side: IsValidObs
 * either passes an epoch or drops it and collects its marks, and UpdateLossOfLock then writes the
 * collected marks into an epoch that passed. The file tests share a temporary folder and compare
 * or hand-build the state image byte by byte. For them Load comes first even when there is nothing
 * to read, because it also sets the name that Save and DeleteFileA work on.
 */
#include "Components/Basics/LossOfLockDetector.h"
#include "Components/Basics/ObservationDecimator.h"
#include "Components/Basics/ObservationDecimatorPersist.h"
#include "Components/Basics/PrnID.h"
#include "Components/Basics/tests/RecordingEventLog.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Frequency = CLossOfLockDetector::FrequenceType;

const CPrnID kG05(5, CPrnID::eGPS);
const CPrnID kG32(32, CPrnID::eGPS);
const CPrnID kR01(1, CPrnID::eGLONASS);

// An epoch of the converters: a time tag, its satellites and the frequencies that lost lock.
class FakeEpoch : public IObsLossOfLock {
 public:
  FakeEpoch(unsigned long timeTag, std::vector<std::pair<CPrnID, unsigned char>> satellites)
      : timeTag_(timeTag), satellites_(std::move(satellites)) {}

  bool GetTime(unsigned long& timeTag) override {
    timeTag = timeTag_;
    return true;
  }
  // Marks are OR-ed into the flags, so an epoch's own losses survive. The final Clear also
  // discards marks of satellites this epoch does not contain; they are not kept for a later epoch.
  void ApplyLossOfLock(CLossOfLockDetector& detector) override {
    if (!detector.IsLossOfLock()) return;
    for (auto& [prn, flags] : satellites_) {
      for (const Frequency f : {CLossOfLockDetector::eL1, CLossOfLockDetector::eL2}) {
        if (detector.GetLossOfLock(f, prn)) flags |= f;
      }
    }
    detector.Clear();
  }
  // The counterpart of ApplyLossOfLock: it only adds marks to the detector, so several dropped
  // epochs can pile up in the same one.
  void StoreLossOfLock(CLossOfLockDetector& detector) override {
    for (const auto& [prn, flags] : satellites_) {
      for (const Frequency f : {CLossOfLockDetector::eL1, CLossOfLockDetector::eL2}) {
        if (flags & f) detector.SetLossOfLock(f, prn);
      }
    }
  }
  // Returns 0xFF for a satellite the epoch does not hold. Real flags here stay within 0 to 3, so a
  // missing satellite cannot pass for one without losses.
  unsigned char flagsOf(const CPrnID& prn) const {
    for (const auto& [p, flags] : satellites_) {
      if (p == prn) return flags;
    }
    return 0xFF;
  }

 private:
  unsigned long timeTag_;
  std::vector<std::pair<CPrnID, unsigned char>> satellites_;
};

// Appends value by value, so zero bytes stay in the string; a string literal converted to
// std::string would end at the first one.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(PrnID, SettersRefuseInvalidValues) {
  CPrnID id(0, CPrnID::eGPS);
  EXPECT_FALSE(id.IsSet());
  EXPECT_FALSE(id.SetPrn(0));
  EXPECT_TRUE(id.SetPrn(12));
  EXPECT_TRUE(id.IsSet());
  // Type 9 is refused while 0 is accepted, although the constants used here are stored as 1 for
  // GPS and 2 for GLONASS. Clear goes back to GPS, not to 0.
  EXPECT_FALSE(id.SetPrnType(static_cast<CPrnID::PrnType>(9)));
  EXPECT_TRUE(id.SetPrnType(static_cast<CPrnID::PrnType>(0)));
  EXPECT_EQ(id.GetPrnType(), 0);
  id.Clear();
  EXPECT_EQ(id.GetPrn(), 0);
  EXPECT_EQ(id.GetPrnType(), CPrnID::eGPS);

  // The type outranks the number: G32 sorts before R01 although 32 is greater than 1. The order of
  // satellites in the state file rests on this.
  EXPECT_TRUE(kG32 < kR01);
  EXPECT_FALSE(kR01 < kG32);
  EXPECT_TRUE(kG05 < kG32);
  EXPECT_NE(kG05, kG32);

  // The image is two bytes, number first and type second, so R01 becomes 1, 2. The target starts
  // as Galileo 7 so that both bytes have to be replaced for the comparison to hold.
  BYTE image[2] = {0, 0};
  kR01.SaveData(image);
  EXPECT_EQ(image[0], 1);
  EXPECT_EQ(image[1], 2);
  CPrnID loaded(7, CPrnID::eGalileo);
  EXPECT_FALSE(loaded.LoadData(nullptr));
  EXPECT_TRUE(loaded.LoadData(image));
  EXPECT_EQ(loaded, kR01);
}

TEST(LossOfLockDetector, AllBitsOfTheAskedFrequencyMustBeMarked) {
  CLossOfLockDetector detector;
  EXPECT_FALSE(detector.IsLossOfLock());
  detector.SetLossOfLock(CLossOfLockDetector::eL1, kG05);
  EXPECT_FALSE(detector.GetLossOfLock(CLossOfLockDetector::eL2, kG05));
  // The value 3 asks for eL1 (1) and eL2 (2) together. With only eL1 marked the answer is false,
  // and it turns true once eL2 is marked as well.
  EXPECT_FALSE(detector.GetLossOfLock(static_cast<Frequency>(3), kG05));
  detector.SetLossOfLock(CLossOfLockDetector::eL2, kG05);
  EXPECT_TRUE(detector.GetLossOfLock(static_cast<Frequency>(3), kG05));
  EXPECT_FALSE(detector.GetLossOfLock(CLossOfLockDetector::eL1, kG32));
  EXPECT_TRUE(detector.IsLossOfLock());
  detector.Clear();
  EXPECT_FALSE(detector.IsLossOfLock());
}

// With a period of 30000 the epochs at 0 and 30000 pass, and those at 10000 and 20000 are dropped.
// G05 brings eL1 from the first dropped epoch and G32 brings eL2 from the second; both must arrive
// at 30000, while R01, which lost nothing, keeps 0.
TEST(ObservationDecimator, DroppedEpochsHandTheirMarksToTheNextEpochThatPasses) {
  CObservationDecimator decimator;
  ASSERT_TRUE(decimator.SetDecimationPeriod(30000));
  FakeEpoch e0(0, {{kG05, 0}});
  FakeEpoch e10(10000, {{kG05, CLossOfLockDetector::eL1}, {kG32, 0}});
  FakeEpoch e20(20000, {{kG32, CLossOfLockDetector::eL2}});
  FakeEpoch e30(30000, {{kG05, 0}, {kG32, 0}, {kR01, 0}});

  EXPECT_TRUE(decimator.IsValidObs(e0));
  decimator.UpdateLossOfLock(e0);
  EXPECT_FALSE(decimator.IsValidObs(e10));
  EXPECT_FALSE(decimator.IsValidObs(e20));
  EXPECT_TRUE(decimator.IsLossOfLock());
  ASSERT_TRUE(decimator.IsValidObs(e30));
  decimator.UpdateLossOfLock(e30);

  EXPECT_EQ(e30.flagsOf(kG05), CLossOfLockDetector::eL1);
  EXPECT_EQ(e30.flagsOf(kG32), CLossOfLockDetector::eL2);
  EXPECT_EQ(e30.flagsOf(kR01), 0);
  // Once handed over, the marks must be gone, or the next passing epoch would report the same
  // losses again.
  EXPECT_FALSE(decimator.IsLossOfLock());
}

TEST(ObservationDecimator, PeriodIsOneToSixtyThousandAndANewOneForgetsTheMarks) {
  CObservationDecimator decimator;
  EXPECT_EQ(decimator.GetDecimationPeriod(), 1u);
  EXPECT_FALSE(decimator.SetDecimationPeriod(0));
  EXPECT_FALSE(decimator.SetDecimationPeriod(60001));
  EXPECT_EQ(decimator.GetDecimationPeriod(), 1u);
  ASSERT_TRUE(decimator.SetDecimationPeriod(60000));

  // 1000 is no multiple of 60000, so this epoch is dropped although it is the first one the
  // decimator sees.
  FakeEpoch dropped(1000, {{kG05, CLossOfLockDetector::eL1}});
  EXPECT_FALSE(decimator.IsValidObs(dropped));
  // Setting the period already in force succeeds and keeps the collected marks; only a different
  // period clears them.
  EXPECT_TRUE(decimator.SetDecimationPeriod(60000));
  EXPECT_TRUE(decimator.IsLossOfLock());
  EXPECT_TRUE(decimator.SetDecimationPeriod(1000));
  EXPECT_FALSE(decimator.IsLossOfLock());
}

// The folder must be declared before the path, since members are initialised in declaration order
// and the path is built from the folder.
class DecimatorStateFile : public testing::Test {
 protected:
  testsupport::TempDir dir;
  const std::string path = dir.file("Decimator.dmr");
};

TEST_F(DecimatorStateFile, SavesVersionPeriodAndMarksInSatelliteOrder) {
  CObservationDecimatorPersist decimator;
  ASSERT_TRUE(decimator.SetDecimationPeriod(1000));
  // The file does not exist yet, so Load fails, but it leaves the name behind that Save needs
  // below.
  EXPECT_FALSE(decimator.Load(path));
  // The epoch lists R01 before G32, yet the file must hold G32 first, so the order comes from
  // comparing ids and not from arrival.
  FakeEpoch dropped(500, {{kR01, CLossOfLockDetector::eL2}, {kG32, CLossOfLockDetector::eL1}});
  ASSERT_FALSE(decimator.IsValidObs(dropped));
  decimator.Save();

  const std::string image = dir.read("Decimator.dmr");
  // Three little-endian 32-bit words come first: version 1, period 1000 (0x03E8) and the count 2.
  // Three bytes per satellite follow: number, type and flags, so 32, 1, 1 is G32 with eL1 and 1,
  // 2, 2 is R01 with eL2. That makes 12 + 2 * 3 = 18 bytes.
  EXPECT_EQ(image, bytes({1, 0, 0, 0, 0xE8, 0x03, 0, 0, 2, 0, 0, 0, 32, 1, 1, 1, 2, 2}));

  // A second object stands for the next run: the marks of the epoch dropped at 500 must reach the
  // epoch at 1000 through the file alone.
  CObservationDecimatorPersist continued;
  ASSERT_TRUE(continued.Load(path));
  EXPECT_EQ(continued.GetDecimationPeriod(), 1000u);
  FakeEpoch next(1000, {{kG32, 0}, {kR01, 0}});
  ASSERT_TRUE(continued.IsValidObs(next));
  continued.UpdateLossOfLock(next);
  EXPECT_EQ(next.flagsOf(kG32), CLossOfLockDetector::eL1);
  EXPECT_EQ(next.flagsOf(kR01), CLossOfLockDetector::eL2);

  // Deleting the file leaves the period in memory untouched; the Load after it fails because
  // nothing is left to read.
  continued.DeleteFileA();
  EXPECT_EQ(continued.GetDecimationPeriod(), 1000u);
  EXPECT_FALSE(continued.Load(path));
}

TEST_F(DecimatorStateFile, RefusesAndDeletesFilesOfAnotherVersionOrDamaged) {
  struct Case {
    const char* what;
    std::string content;
  };
  // Each image breaks one rule of the layout. A count of 2 needs six more bytes but finds three;
  // 0x7FFFFFFF satellites times three bytes would overflow 32 bits, so the count cannot simply be
  // multiplied in an int; 0xEA61 is 60001, one above the longest period.
  const Case cases[] = {
      {"version 2", bytes({2, 0, 0, 0, 0xE8, 0x03, 0, 0, 0, 0, 0, 0})},
      {"shorter than the version word", bytes({1, 0})},
      {"count beyond the end", bytes({1, 0, 0, 0, 0xE8, 0x03, 0, 0, 2, 0, 0, 0, 32, 1, 1})},
      {"negative count", bytes({1, 0, 0, 0, 0xE8, 0x03, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"huge count", bytes({1, 0, 0, 0, 0xE8, 0x03, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 1, 1})},
      {"period 0", bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"period 60001", bytes({1, 0, 0, 0, 0x61, 0xEA, 0, 0, 0, 0, 0, 0})},
      {"no detector", bytes({1, 0, 0, 0, 0xE8, 0x03, 0, 0})},
      {"trailing bytes", bytes({1, 0, 0, 0, 0xE8, 0x03, 0, 0, 0, 0, 0, 0, 7})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingEventLog events;
    dir.write("Decimator.dmr", c.content);
    CObservationDecimatorPersist decimator;
    // The period 30000 differs from the 1000 in most of the images, so a load that took over part
    // of a refused file would show.
    ASSERT_TRUE(decimator.SetDecimationPeriod(30000));
    EXPECT_FALSE(decimator.Load(path));
    EXPECT_EQ(decimator.GetDecimationPeriod(), 30000u);
    EXPECT_FALSE(decimator.IsLossOfLock());
    // The name is kept although the file was refused and deleted, so a later Save still has its
    // target.
    EXPECT_EQ(decimator.fileName(), path);
    EXPECT_FALSE(std::ifstream(path).good());
    EXPECT_EQ(events.reports.size(), 1u);
  }

  RecordingEventLog events;
  dir.write("Decimator.dmr", bytes({2, 0, 0, 0, 0xE8, 0x03, 0, 0, 0, 0, 0, 0}));
  CObservationDecimatorPersist decimator;
  EXPECT_FALSE(decimator.Load(path));
  // One byte is too short for the version word, and the report then gives the version as -1.
  dir.write("Decimator.dmr", bytes({9}));
  EXPECT_FALSE(decimator.Load(path));
  EXPECT_EQ(events.reports,
            (std::vector<std::string>{
                "1 CObservationDecimatorPersist -> Read DecimatorFile, wrong version -> deleted file[" + path +
                    "], version[2]",
                "1 CObservationDecimatorPersist -> Read DecimatorFile, wrong version -> deleted file[" + path +
                    "], version[-1]"}));
}

TEST_F(DecimatorStateFile, RefusesAtOnceWhatIsNoStateFileAndLeavesItThere) {
  // A FIFO nobody writes to would block the conversion for ever, /dev/zero would be read
  // until memory runs out, and a file beyond the largest state is no state file of ours.
  ASSERT_TRUE(testsupport::isCharacterDevice("/dev/zero"));
  const std::string zero = dir.file("zero.dmr");
  std::filesystem::create_symlink("/dev/zero", zero);
  const std::string tooLarge = dir.write("large.dmr", bytes({1, 0, 0, 0, 0xE8, 0x03, 0, 0, 0, 0, 0, 0}));
  // The file starts with a valid empty state and is then extended to 65537 bytes, one more than
  // the limit of 65536 that the report must mention.
  std::filesystem::resize_file(tooLarge, (std::size_t{64} << 10) + 1);
  struct Case {
    const char* what;
    std::string path;
    std::filesystem::file_type type;
    const char* reason;
  };
  const Case cases[] = {
      {"FIFO", testsupport::makeFifo(dir.file("fifo.dmr")), std::filesystem::file_type::fifo, "FIFO"},
      {"link to /dev/zero", zero, std::filesystem::file_type::symlink, "character device"},
      {"larger than a state file", tooLarge, std::filesystem::file_type::regular, "65536"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingEventLog events;
    CObservationDecimatorPersist decimator;
    ASSERT_TRUE(decimator.SetDecimationPeriod(30000));
    EXPECT_FALSE(decimator.Load(c.path));
    EXPECT_EQ(decimator.GetDecimationPeriod(), 30000u);
    EXPECT_FALSE(decimator.IsLossOfLock());
    // symlink_status looks at the link itself and does not follow it, so the check sees whether
    // the link was left in place.
    EXPECT_EQ(std::filesystem::symlink_status(c.path).type(), c.type);
    ASSERT_EQ(events.reports.size(), 1u);
    EXPECT_EQ(events.reports[0].rfind("1 CObservationDecimatorPersist -> Read DecimatorFile failed -> ", 0), 0u)
        << events.reports[0];
    EXPECT_NE(events.reports[0].find(c.path), std::string::npos) << events.reports[0];
    EXPECT_NE(events.reports[0].find(c.reason), std::string::npos) << events.reports[0];
  }
  EXPECT_TRUE(testsupport::isCharacterDevice("/dev/zero"));
}

// Load remembers even a refused name, so DeleteFileA has a target each time. The FIFO must stay;
// the link goes, but the FIFO it points to must survive.
TEST_F(DecimatorStateFile, DeletesOnlyAFileOrALink) {
  const std::string fifo = testsupport::makeFifo(dir.file("fifo.dmr"));
  CObservationDecimatorPersist decimator;
  EXPECT_FALSE(decimator.Load(fifo));
  decimator.DeleteFileA();
  EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);

  const std::string link = dir.file("link.dmr");
  std::filesystem::create_symlink(fifo, link);
  EXPECT_FALSE(decimator.Load(link));
  decimator.DeleteFileA();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
}

TEST_F(DecimatorStateFile, ASatelliteListedTwiceKeepsItsLaterFlags) {
  RecordingEventLog events;
  // G05 appears with flags 1 and then with flags 2. The result must be 2, not 3: a later entry
  // replaces the earlier one instead of being merged with it.
  dir.write("Decimator.dmr", bytes({1, 0, 0, 0, 0xE8, 0x03, 0, 0, 2, 0, 0, 0, 5, 1, 1, 5, 1, 2}));
  CObservationDecimatorPersist decimator;
  ASSERT_TRUE(decimator.Load(path));
  EXPECT_EQ(decimator.GetDecimationPeriod(), 1000u);
  FakeEpoch next(1000, {{kG05, 0}});
  ASSERT_TRUE(decimator.IsValidObs(next));
  decimator.UpdateLossOfLock(next);
  EXPECT_EQ(next.flagsOf(kG05), CLossOfLockDetector::eL2);
  EXPECT_TRUE(std::ifstream(path).good());
  EXPECT_TRUE(events.reports.empty());
}

TEST_F(DecimatorStateFile, EmptyNameOrEmptyFileLoadsNothing) {
  CObservationDecimatorPersist decimator;
  EXPECT_FALSE(decimator.Load(""));
  EXPECT_TRUE(decimator.fileName().empty());
  // Without a name both calls must return without doing harm, as there is no file to write or
  // delete.
  decimator.Save();
  decimator.DeleteFileA();

  // An empty file is not treated like a damaged one: Load fails, but the file stays, whereas a
  // file of one byte is deleted.
  dir.write("Decimator.dmr", "");
  EXPECT_FALSE(decimator.Load(path));
  EXPECT_TRUE(std::ifstream(path).good());
}

TEST_F(DecimatorStateFile, SaveCreatesTheFolderAndCopiesKeepTheName) {
  const std::string nested = dir.file("target/run/Decimator.dmr");
  CObservationDecimatorPersist decimator;
  EXPECT_FALSE(decimator.Load(nested));
  CObservationDecimatorPersist copy(decimator);
  copy.Save();
  // A decimator never configured saves period 1 and no satellites, just the three leading words.
  EXPECT_EQ(dir.read("target/run/Decimator.dmr"), bytes({1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  CObservationDecimatorPersist assigned;
  assigned = copy;
  EXPECT_EQ(assigned.fileName(), nested);
}

}  // namespace
