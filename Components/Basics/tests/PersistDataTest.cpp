/*
 * Checks the byte layout, the refusals and the file handling of persisted objects, first on plain
 * buffers and then on files in a temporary folder. A state file starts with a two-byte version,
 * here 3, and the images of the objects follow in array order with nothing between them. Load
 * therefore needs an array with the same types in the same order as Save got. A file object also
 * keeps its file from other holders, so a test that reopens a path through a new object ends the
 * earlier holder's block first.
 */
#include "Components/Basics/PersistData.h"
#include "Components/Basics/PersistDataFile.h"
#include "Components/Basics/PrnID.h"
#include "Components/Basics/SimpleDataContainer.h"
#include "Components/Basics/TimeBase.h"
#include "platform/fs/Path.h"
#include "platform/process/Launch.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Exposes the field helpers the way a persisted class uses them.
class TextRecord : public CPersistData {
 public:
  // The three overrides are stubs; the tests call the static Load and Save helpers without ever
  // making an object.
  bool LoadData(const BYTE*, std::size_t) override { return false; }
  void SaveData(BYTE*) override {}
  int getSize() override { return 0; }
  using CPersistData::Load;
  using CPersistData::Save;
};

// A satellite id kept in a store file.
class SatelliteRecord : public CPersistData {
 public:
  explicit SatelliteRecord(CPrnID prn) : prn_(prn) {}
  bool LoadData(const BYTE* buffer, std::size_t length) override {
    // The length has to be tested first, because prn_.LoadData gets the pointer alone and cannot
    // tell where the buffer ends. A longer buffer is accepted, since bytes of later objects may
    // follow.
    return length >= static_cast<std::size_t>(prn_.getSize()) && prn_.LoadData(buffer);
  }
  void SaveData(BYTE* buffer) override { prn_.SaveData(buffer); }
  int getSize() override { return prn_.getSize(); }
  const CPrnID& prn() const { return prn_; }

 private:
  CPrnID prn_;
};

// Reports a size of 0, so an array holding just this object gives Save nothing to write.
class EmptyRecord : public CPersistData {
 public:
  bool LoadData(const BYTE*, std::size_t) override { return true; }
  void SaveData(BYTE*) override {}
  int getSize() override { return 0; }
};

// A text is stored as a four-byte count that includes the zero, then the characters and the zero.
// The empty text takes 4 + 1 = 5 bytes and 259 characters take 4 + 260 = 264. With 260 characters
// Save returns false but still moves the offset by 4, and what it leaves there loads as an empty
// text.
TEST(PersistData, TextsHoldAtMost259CharactersAndTheirZero) {
  struct Case {
    std::size_t length;
    bool saved;
    int bytesWritten;
  };
  const Case cases[] = {{0, true, 5}, {259, true, 264}, {260, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'x');
    // The 0xEE filling makes a count that was never written show up as a huge one instead of
    // passing for zero.
    std::vector<BYTE> buffer(300, 0xEE);
    int offset = 0;
    EXPECT_EQ(TextRecord::Save(buffer.data(), offset, text.c_str()), c.saved);
    EXPECT_EQ(offset, c.bytesWritten);

    char loaded[CPersistData::kMaxTextBytes] = "previous";
    int readOffset = 0;
    ASSERT_TRUE(TextRecord::Load(buffer.data(), readOffset, loaded));
    EXPECT_EQ(readOffset, c.bytesWritten);
    EXPECT_EQ(std::string(loaded), c.saved ? text : "");
  }

  std::vector<BYTE> tooLong(8, 0);
  // The count is little-endian: 5 + 1 * 256 = 261, one more than the 260 bytes that 259 characters
  // and their zero take. Load refuses it after reading the count, so the offset stands at 4.
  tooLong[0] = 5;
  tooLong[1] = 1;  // 261
  char text[CPersistData::kMaxTextBytes] = {};
  int offset = 0;
  EXPECT_FALSE(TextRecord::Load(tooLong.data(), offset, text));
  EXPECT_EQ(offset, 4);
}

// The widths in the buffer are fixed: 4 for int, 2 for short, 8 for double and 4 for unsigned
// long, which makes 18 even where unsigned long has 8 bytes in memory. 4000000000 is above the
// largest signed 32-bit value, so a sign extension on loading would change it.
TEST(PersistData, NumbersAreLittleEndianAndNullBuffersRefused) {
  std::vector<BYTE> buffer(18, 0);
  int offset = 0;
  ASSERT_TRUE(TextRecord::Save(buffer.data(), offset, -2));
  ASSERT_TRUE(TextRecord::Save(buffer.data(), offset, static_cast<short>(0x1234)));
  ASSERT_TRUE(TextRecord::Save(buffer.data(), offset, 0.5));
  ASSERT_TRUE(TextRecord::Save(buffer.data(), offset, 4000000000UL));
  EXPECT_EQ(offset, 18);
  EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + 6), (std::vector<BYTE>{0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12}));

  int i = 0;
  short s = 0;
  double d = 0.0;
  unsigned long u = 0;
  offset = 0;
  ASSERT_TRUE(TextRecord::Load(buffer.data(), offset, i));
  ASSERT_TRUE(TextRecord::Load(buffer.data(), offset, s));
  ASSERT_TRUE(TextRecord::Load(buffer.data(), offset, d));
  ASSERT_TRUE(TextRecord::Load(buffer.data(), offset, u));
  EXPECT_EQ(i, -2);
  EXPECT_EQ(s, 0x1234);
  EXPECT_EQ(d, 0.5);
  EXPECT_EQ(u, 4000000000UL);

  // A null buffer must be refused before the offset moves, or the caller's position would be wrong
  // for the next field.
  offset = 0;
  EXPECT_FALSE(TextRecord::Save(nullptr, offset, 1));
  EXPECT_FALSE(TextRecord::Load(nullptr, offset, i));
  EXPECT_EQ(offset, 0);
}

class PersistDataFileTest : public testing::Test {
 protected:
  // Gives the raw bytes without any conversion, and an empty string when the file cannot be
  // opened.
  std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Has to be declared before path, whose initializer calls dir.file; members are initialized in
  // the order of their declaration.
  testsupport::TempDir dir;
  const std::string path = dir.file("state.dat");
};

TEST_F(PersistDataFileTest, SavesVersionThenImagesInArrayOrderAndLoadsThemBack) {
  CTimeBase time(2000, 1, 1, 12, 0, 0.0);
  SatelliteRecord satellite(CPrnID(17, CPrnID::eGLONASS));
  {
    CPersistDataFile file(path);
    // Constructing the object does not create a missing file; the Save below does.
    EXPECT_FALSE(file.isOpen());
    IPersistData* objects[] = {&time, &satellite};
    ASSERT_EQ(file.Save(objects, 2), 1);
  }
  const std::string image = readAll(path);
  ASSERT_EQ(image.size(), 2u + 12u + 2u);
  // The lengths are given explicitly because a string built from the bare literal would end at the
  // first zero byte.
  EXPECT_EQ(image.substr(0, 2), std::string("\x03\x00", 2));
  // The time starts with its day as a little-endian number: 0xC958 = 51544, the Modified Julian
  // Date of 1 January 2000. The satellite follows at 2 + 12 = 14, with 0x11 = 17 and then 2 for
  // its system.
  EXPECT_EQ(image.substr(2, 4), std::string("\x58\xC9\x00\x00", 4));
  EXPECT_EQ(image.substr(14), std::string("\x11\x02", 2));

  CTimeBase loadedTime;
  SatelliteRecord loadedSatellite(CPrnID(1, CPrnID::eGPS));
  CPersistDataFile file(path);
  ASSERT_TRUE(file.isOpen());
  IPersistData* objects[] = {&loadedTime, &loadedSatellite};
  ASSERT_EQ(file.Load(objects, 2), 1);
  EXPECT_EQ(loadedTime, time);
  EXPECT_EQ(loadedSatellite.prn(), CPrnID(17, CPrnID::eGLONASS));
}

TEST_F(PersistDataFileTest, RefusesWhatItCannotReadOrWrite) {
  CTimeBase time(2000, 1, 1, 12, 0, 0.0);
  IPersistData* objects[] = {&time};
  {
    // With no file at the path, Load returns 0; a null array or a count of 0 makes Save return 0
    // as well.
    CPersistDataFile missing(path);
    EXPECT_EQ(missing.Load(objects, 1), 0);
    EXPECT_EQ(missing.Save(nullptr, 1), 0);
    EXPECT_EQ(missing.Save(objects, 0), 0);
  }

  // The version is right, but 3 bytes follow where the time needs 12. Day 7, set below, is a
  // marker that would change if part of the image were taken; the file itself stays.
  dir.write("state.dat", std::string("\x03\x00\x01\x02\x03", 5));
  {
    CPersistDataFile shortFile(path);
    time.SetAsMjd(7, 7.0);
    EXPECT_EQ(shortFile.Load(objects, 1), 0);
    EXPECT_EQ(time.GetMjdDay(), 7);
    EXPECT_TRUE(std::ifstream(path).good());
  }

  // A file of another version counts as handled: Load returns 1, leaves the object as it was and
  // removes the file. A result of 1 therefore does not prove that the objects were filled.
  dir.write("state.dat", std::string("\x02\x00", 2) + std::string(12, '\x01'));
  {
    CPersistDataFile otherVersion(path);
    EXPECT_EQ(otherVersion.Load(objects, 1), 1);
    EXPECT_EQ(time.GetMjdDay(), 7);
    EXPECT_FALSE(std::ifstream(path).good());
  }

  // With nothing to write, Save returns 0 and also removes the file that was there.
  dir.write("state.dat", "old");
  {
    EmptyRecord empty;
    IPersistData* nothing[] = {&empty};
    CPersistDataFile file(path);
    EXPECT_EQ(file.Save(nothing, 1), 0);
    EXPECT_FALSE(std::ifstream(path).good());
  }
}

TEST_F(PersistDataFileTest, AHolderKeepsTheFileToItselfAndHandsItOnWhenCopied) {
  CTimeBase time(2000, 1, 1, 12, 0, 0.0);
  IPersistData* objects[] = {&time};
  CPersistDataFile first(path);
  ASSERT_EQ(first.Save(objects, 1), 1);

  CPersistDataFile second(path);
  EXPECT_FALSE(second.isOpen());

  // Copying moves the hold instead of sharing it, so the source is closed afterwards although it
  // is only copied from.
  CPersistDataFile taken(first);
  EXPECT_TRUE(taken.isOpen());
  EXPECT_FALSE(first.isOpen());
  EXPECT_EQ(taken.fileName(), path);

  CPersistDataFile assigned(dir.file("other.dat"));
  // The target gives up its own name too: the Delete below removes state.dat, not other.dat.
  assigned = taken;
  EXPECT_TRUE(assigned.isOpen());
  EXPECT_EQ(assigned.Load(objects, 1), 1);
  assigned.Delete();
  EXPECT_FALSE(std::ifstream(path).good());
}

// A name without a folder is joined to the folder of the running program, not to the working
// directory; a full path is kept as it is.
TEST(PersistDataFileName, ABareNameLiesBesideTheProgram) {
  const CPersistDataFile bare("basics-test-state-that-does-not-exist.dat");
  EXPECT_EQ(bare.fileName(),
            platform::fs::join(platform::process::executableFolder(), "basics-test-state-that-does-not-exist.dat"));
  EXPECT_FALSE(bare.isOpen());
  EXPECT_EQ(CPersistDataFile("/var/lib/terrak/state.dat").fileName(), "/var/lib/terrak/state.dat");
}

TEST_F(PersistDataFileTest, ADamagedOrRefusedImageFailsTheLoadAndLeavesTheObject) {
  const std::string version("\x03\x00", 2);
  // A container image is a count of entries, then for each a key, a type word and the value, where
  // type 1 is an integer and 3 a text. The second case claims 0x7FFFFFFF entries with 8 bytes
  // left. Literals are split before "abc" because a hex escape would otherwise swallow those
  // letters as digits.
  const struct {
    const char* what;
    std::string image;
  } cases[] = {
      // One text entry whose characters run to the end of the file without their zero.
      {"text cut short", std::string("\x01\x00\x00\x00" "\x07\x00\x00\x00" "\x03\x00\x00\x00" "abc", 15)},
      {"more entries than bytes", std::string("\xFF\xFF\xFF\x7F" "\x07\x00\x00\x00" "\x01\x00\x00\x00", 12)},
      {"unknown type word", std::string("\x01\x00\x00\x00" "\x07\x00\x00\x00" "\x09\x00\x00\x00" "\x01\x00\x00\x00", 16)},
      {"integer cut short", std::string("\x01\x00\x00\x00" "\x07\x00\x00\x00" "\x01\x00\x00\x00" "\x2A\x00", 14)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("state.dat", version + c.image);
    CSimpleDataContainer container;
    // Key 3 is a value from before the load and key 7 is the one in the images, so the checks
    // below tell an untouched container from a partly filled one.
    container.SetValue(3, std::int32_t{11});
    IPersistData* objects[] = {&container};
    CPersistDataFile file(path);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.Load(objects, 1), 0);
    std::int32_t value = 0;
    EXPECT_EQ(container.GetValue(3, value), 1);
    EXPECT_EQ(value, 11);
    EXPECT_EQ(container.GetValue(7, value), 0) << "nothing of the damaged image is taken";
  }
}

TEST_F(PersistDataFileTest, AnImageAfterTheLastWholeOneIsRefused) {
  CTimeBase time(2000, 1, 1, 12, 0, 0.0);
  CTimeBase second(2001, 1, 1, 12, 0, 0.0);
  {
    IPersistData* both[] = {&time, &second};
    CPersistDataFile file(path);
    ASSERT_EQ(file.Save(both, 2), 1);
  }
  const std::string whole = readAll(path);
  // The whole file has 2 + 12 + 12 = 26 bytes. Without its last byte, 25 - 2 - 12 = 11 remain for
  // the second object.
  dir.write("state.dat", whole.substr(0, whole.size() - 1));
  CTimeBase loaded;
  CSimpleDataContainer rest;
  IPersistData* objects[] = {&loaded, &rest};
  CPersistDataFile file(path);
  EXPECT_EQ(file.Load(objects, 2), 0) << "11 bytes are left where the container needs a whole image";
}

TEST_F(PersistDataFileTest, AFailedSaveLeavesTheOldFileWholeAndHeld) {
  CSimpleDataContainer container;
  container.SetValue(1, CString(20000, 'a'));
  IPersistData* objects[] = {&container};
  CPersistDataFile file(path);
  ASSERT_EQ(file.Save(objects, 1), 1);
  const std::string old = readAll(path);
  // Version 2, count 4, key 4, then 20005 for the type word, 20000 characters and the zero. Unlike
  // the text helpers, the container stores no length before a text.
  ASSERT_EQ(old.size(), 2u + 4u + 4u + 20005u);

  // The new text has the same length as the old one, so only the contents can reveal a mix of
  // both.
  container.SetValue(1, CString(20000, 'b'));
  int saved = -1;
  {
    // The limit lies below the 20015 bytes of the new image, so the write fails partway. The block
    // ends the limit's lifetime before the checks that follow.
    const testsupport::FileSizeLimit limit(8192);
    ASSERT_TRUE(limit.ok());
    saved = file.Save(objects, 1);
  }
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(readAll(path), old) << "no mix of old and new bytes";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"state.dat"}) << "no partial file is left beside it";

  CPersistDataFile second(path);
  EXPECT_FALSE(second.isOpen()) << "the first holder still keeps the file to itself";
  CSimpleDataContainer loaded;
  IPersistData* loadedObjects[] = {&loaded};
  ASSERT_EQ(file.Load(loadedObjects, 1), 1);
  CString text;
  ASSERT_EQ(loaded.GetValue(1, text), 1);
  EXPECT_EQ(text, CString(20000, 'a'));
}

// A blocking open for reading would wait for a writer that never comes and hang the test. lstat
// looks at the name itself, so a regular file put in its place would be noticed.
TEST_F(PersistDataFileTest, AFifoAtTheNameIsNeitherReadNorReplaced) {
  const std::string fifo = dir.file("管道.dat");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  CTimeBase time(2000, 1, 1, 12, 0, 0.0);
  IPersistData* objects[] = {&time};
  CPersistDataFile file(fifo);
  EXPECT_EQ(file.Load(objects, 1), 0);
  EXPECT_EQ(file.Save(objects, 1), 0);
  struct stat info {};
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// A sparse file far beyond any persisted state is refused before anything is allocated for it.
TEST_F(PersistDataFileTest, AHugeFileIsRefusedWithoutReadingIt) {
  dir.write("state.dat", "");
  // Extends the empty file to 2^40 bytes without writing data. Its version bytes read as 0, and
  // another version would make Load return 1, so the 0 expected below shows that the size decides
  // first.
  ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 40), 0);
  CSimpleDataContainer container;
  container.SetValue(3, std::int32_t{11});
  IPersistData* objects[] = {&container};
  CPersistDataFile file(path);
  ASSERT_TRUE(file.isOpen());
  EXPECT_EQ(file.Load(objects, 1), 0);
  std::int32_t value = 0;
  EXPECT_EQ(container.GetValue(3, value), 1);
  EXPECT_EQ(value, 11);
}

TEST_F(PersistDataFileTest, ASavedFileIsReplacedWholeAndStaysHeld) {
  CTimeBase time(2000, 1, 1, 12, 0, 0.0);
  IPersistData* objects[] = {&time};
  // The old content is longer than the 2 + 12 = 14 bytes of the new one; writing over it without
  // cutting it would leave 40 bytes.
  dir.write("state.dat", std::string(40, 'x'));
  CPersistDataFile file(path);
  ASSERT_TRUE(file.isOpen());
  ASSERT_EQ(file.Save(objects, 1), 1);
  EXPECT_EQ(readAll(path).size(), 14u);
  // The hold must cover the file that Save put in place, not just the one opened at the start.
  CPersistDataFile second(path);
  EXPECT_FALSE(second.isOpen());
  EXPECT_EQ(second.Save(objects, 1), 0) << "a file another holder keeps is not replaced";

  CTimeBase loaded;
  IPersistData* loadedObjects[] = {&loaded};
  ASSERT_EQ(file.Load(loadedObjects, 1), 1);
  EXPECT_EQ(loaded, time);
}

}  // namespace
