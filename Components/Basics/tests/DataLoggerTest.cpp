/*
 * Tests the logger that records the images of objects in a temporary file and later turns them
 * into a text log. Data goes from StartAddData and AddData into the recording; CreateLogFile reads
 * it back and hands each whole record to an IDataLog for formatting, and CloseLogFile adds the
 * trailer and removes the recording. Further tests cover cut or incomplete recordings, keep-alive
 * notices and the place of relative log names.
 */
#include "Components/Basics/DataLogger.h"
#include "Components/Basics/LittleEndian.h"
#include "Components/Basics/tests/WatchdogListener.h"
#include "platform/fs/TempFolder.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// An object whose image is its size in bytes, each byte the object's tag.
class TaggedObject : public IPersistData {
 public:
  TaggedObject(char tag, int size) : tag_(tag), size_(size) {}
  bool LoadData(const BYTE*, std::size_t) override { return true; }
  // Fills exactly getSize() bytes, so the caller's buffer must have at least that room.
  void SaveData(BYTE* buffer) override { std::fill(buffer, buffer + size_, static_cast<BYTE>(tag_)); }
  int getSize() override { return size_; }

 private:
  char tag_;
  int size_;
};

class TagLog : public IDataLog {
 public:
  void GetLogHeader(CString& text) override {
    ++headers;
    text = "HEAD\r\n";
  }
  void FormatLogRecord(unsigned char* record, CString& text) override {
    text = std::string(1, static_cast<char>(record[0])) + "\r\n";
    // Keeps the tags apart from the text, so a test can check which records arrived, and in which
    // order, without reading the log.
    order += static_cast<char>(record[0]);
  }
  int headers = 0;
  std::string order;
};

// Recordings are known by the prefix "crv" in the temporary folder of this process. The tests
// share that folder, so each one closes its logger; a recording left behind would upset the counts
// in later tests.
std::vector<stdfs::path> recordings() {
  std::vector<stdfs::path> found;
  for (const auto& entry : stdfs::directory_iterator(platform::fs::processTempFolder()))
    if (entry.path().filename().string().rfind("crv", 0) == 0) found.push_back(entry.path());
  return found;
}

class DataLogger : public testing::Test {
 protected:
  testsupport::TempDir dir;
};

TEST_F(DataLogger, RecordsAreTakenOnlyWhileRecording) {
  CDataLogger logger;
  TaggedObject object('a', 4);
  EXPECT_EQ(logger.AddData(&object), 0);
  logger.StartAddData(4096);
  EXPECT_EQ(logger.CanAddData(), 1);
  EXPECT_EQ(logger.AddData(nullptr), 0);
  EXPECT_EQ(logger.AddData(&object), 1);
  logger.StopAddData();
  EXPECT_EQ(logger.AddData(&object), 0);
  logger.EnableAddData(1);
  EXPECT_EQ(logger.CanAddData(), 1);
  EXPECT_EQ(logger.AddData(&object), 0);  // the recorder is closed
  logger.CloseLogFile("");
}

TEST_F(DataLogger, LogHoldsHeaderRecordsInOrderAndTrailer) {
  const auto before = recordings().size();
  CDataLogger logger;
  logger.StartAddData(4096);
  TaggedObject first('1', 12), second('2', 16), third('3', 12);
  ASSERT_EQ(logger.AddData(&first), 1);
  ASSERT_EQ(logger.AddData(&second), 1);
  ASSERT_EQ(logger.AddData(&third), 1);
  logger.StopAddData();
  // Stopping keeps the recording, as it is still needed for the conversion; it goes away with
  // CloseLogFile.
  EXPECT_EQ(recordings().size(), before + 1);

  TagLog log;
  ASSERT_EQ(logger.CreateLogFile(dir.file("conversion.log"), log), 1);
  EXPECT_EQ(log.headers, 1);
  EXPECT_EQ(log.order, "123");
  EXPECT_EQ(logger.CloseLogFile("END"), 1);
  EXPECT_EQ(dir.read("conversion.log"), "HEAD\r\n1\r\n2\r\n3\r\nEND");
  EXPECT_EQ(recordings().size(), before);
}

TEST_F(DataLogger, RecordingFileHoldsLengthWordsAndImages) {
  CDataLogger logger;
  logger.StartAddData(64);
  // The file exists as soon as recording starts, so its path can be taken before the first record.
  const auto files = recordings();
  TaggedObject first('x', 12), second('y', 16), third('z', 12);
  logger.AddData(&first);
  logger.AddData(&second);
  logger.AddData(&third);
  logger.StopAddData();
  ASSERT_EQ(files.size(), 1u);
  // Each record is a length word of 4 bytes and its image: 16 + 20 + 16 = 52. The length words
  // thus lie at 0, 16 and 36, the images at 4, 20 and 40.
  ASSERT_EQ(stdfs::file_size(files[0]), 52u);
  std::string image(52, '\0');
  {
    FILE* f = std::fopen(files[0].c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fread(image.data(), 1, image.size(), f), 52u);
    std::fclose(f);
  }
  const auto* b = reinterpret_cast<const unsigned char*>(image.data());
  EXPECT_EQ(basics::le::getU32(b), 12u);
  EXPECT_EQ(basics::le::getU32(b + 16), 16u);
  EXPECT_EQ(basics::le::getU32(b + 36), 12u);
  EXPECT_EQ(image[4], 'x');
  EXPECT_EQ(image[20], 'y');
  EXPECT_EQ(image[40], 'z');

  // A recording cut short inside its last record converts what is whole and says so.
  stdfs::resize_file(files[0], 45);
  TagLog log;
  // At 45 bytes just 5 of the last image's 12 bytes are left. The result is 0, yet the log still
  // holds the two whole records.
  EXPECT_EQ(logger.CreateLogFile(dir.file("cut.log"), log), 0);
  EXPECT_EQ(log.order, "xy");
  logger.CloseLogFile("");
  EXPECT_EQ(dir.read("cut.log"), "HEAD\r\nx\r\ny\r\n");
}

TEST_F(DataLogger, RecordsThatNeverReachedTheRecordingFailTheLog) {
  // The recording may take 100 bytes: four whole records of 25 bytes, so what reached the
  // file looks complete although four more records were lost.
  struct rlimit normal {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &normal), 0);
  // By default this signal ends the process when a file grows beyond the limit; ignored, it lets
  // the write fail with an error instead.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  CDataLogger logger;
  logger.StartAddData(4096);
  TaggedObject object('r', 21);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(logger.AddData(&object), 1);
  // Set after the additions, while the 8 * 25 = 200 bytes are still buffered, so that StopAddData
  // is the call that meets the limit. Only the soft limit changes, which allows raising it again.
  struct rlimit small = normal;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  logger.StopAddData();
  // The limit holds for the whole process, so it is lifted before the log is written.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &normal), 0);
  std::signal(SIGXFSZ, previousHandler);

  TagLog log;
  // The file alone shows four good records, so the logger itself must remember the failed write to
  // return 0.
  EXPECT_EQ(logger.CreateLogFile(dir.file("lost.log"), log), 0);
  EXPECT_EQ(log.order, "rrrr");
  logger.CloseLogFile("");
}

TEST_F(DataLogger, LongConversionsSendKeepAlives) {
  WatchdogListener watchdog;
  int keepAlives = 0;
  SetDataLoggerKeepAlive([&] { ++keepAlives; });
  CDataLogger logger;
  logger.StartAddData(65536);
  TaggedObject object('k', 1);
  for (int i = 0; i < 12004; ++i) ASSERT_EQ(logger.AddData(&object), 1);
  TagLog log;
  EXPECT_EQ(logger.CreateLogFile(dir.file("long.log"), log), 1);
  logger.CloseLogFile("");
  // The callback refers to the local keepAlives, so it must be removed before this function
  // returns.
  SetDataLoggerKeepAlive(nullptr);
  EXPECT_EQ(log.order.size(), 12004u);
  EXPECT_EQ(keepAlives, 2);
  // Asks for three notices although two are expected, so that a surplus one would be seen.
  const auto notices = watchdog.receive(3, 200);
  ASSERT_EQ(notices.size(), 2u);
  for (const auto& notice : notices) {
    EXPECT_EQ(notice.kind, kWatchdogKeepAlive);
    // The conversion runs in the thread that calls CreateLogFile, and the notices carry its id.
    EXPECT_EQ(notice.threadId, CurrentThreadId());
  }
}

TEST_F(DataLogger, RelativeLogNamesAreTakenFromTheProgramsFolder) {
  // The link leads to the running program, so the expected folder does not depend on the current
  // directory.
  const stdfs::path programFolder = stdfs::read_symlink("/proc/self/exe").parent_path();
  // The second name shows that backslashes separate folders and that missing folders are created.
  const char* names[] = {"basics-logger-test.log", "basics-logger-test\\sub\\conversion.log"};
  const stdfs::path expected[] = {programFolder / "basics-logger-test.log",
                                  programFolder / "basics-logger-test/sub/conversion.log"};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    CDataLogger logger;
    logger.StartAddData(64);
    TaggedObject object('p', 2);
    logger.AddData(&object);
    TagLog log;
    EXPECT_EQ(logger.CreateLogFile(names[i], log), 1);
    EXPECT_EQ(logger.CloseLogFile(""), 1);
    EXPECT_TRUE(stdfs::exists(expected[i]));
  }
  // These logs lie beside the test program and not in the fixture's temporary folder, so they are
  // removed by hand.
  stdfs::remove(expected[0]);
  stdfs::remove_all(programFolder / "basics-logger-test");
}

}  // namespace
