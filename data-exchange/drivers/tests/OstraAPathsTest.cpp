/*
 * Checks two parts of COstraA that need no instrument: the matching of tree paths against a mask
 * of kinds, and the opening of the PC file of a flow. PlainLink makes the class concrete with
 * fixed answers, and FlowFiles adds public wrappers round the two open calls. The path test
 * compares return values from a table, while the file test reads the boxes a ScriptedPrompt
 * collected, in the order of the calls.
 */
#include "data-exchange/drivers/OstraA.h"

#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace drivers {
namespace {

class PlainLink : public COstraA {
 public:
  PlainLink() : COstraA(DriverHost{}) {}
  int PrepareInstrument(int) override { return 0; }
  int SelectFormat() override { return 0; }
  int IsUntimed() override { return 0; }
  int RefreshTree(int, int) override { return 0; }
};

TEST(AcceptedPaths, ByLastComponentAndKindMask) {
  PlainLink link;
  struct Case {
    const char* path;
    int mask;
    int file;
    int folder;
  } cases[] = {
      {"COM1: Model 7\\Codelist", kKindCodeLists, 1, 1},
      {"COM1: Model 7\\Codelist 3", kKindFixpoints, 0, 0},
      {"COM1: Model 7\\Fixpoints", kKindFixpoints, 1, 1},
      {"COM1: Model 7\\Measurement Data", kKindMeasurements, 1, 1},
      {"COM1: Model 7\\Measurement Data", kKindFixpoints, 0, 0},
      {"COM1: Model 7\\Jobs", kKindFixpoints, 0, 1},
      {"COM1: Model 7\\Job 7", kKindFixpoints | kKindMeasurements, 0, 1},
      {"COM1: Model 7\\Formats", 0xFF, 0, 0},
      {"Codelist", kKindCodeLists, 1, 1},
      // A job whose GBK name holds 乗 (0x81 0x5C) ends in no "Codelist" component.
      {"COM1: Model 7\\Job \x81\x5C" "Codelist", kKindCodeLists, 0, 0},
      {"COM1: Model 7\\\xB2\xE2\xC1\xBF\\Fixpoints", kKindFixpoints, 1, 1},
  };
  // The 0x5C in the GBK case is also the code of the backslash, so a byte-by-byte split would take
  // Codelist for the last component and accept it. Its literal is split in two because C is a hex
  // digit and would be read as part of the escape.
  for (const Case& c : cases) {
    EXPECT_EQ(link.IsAcceptedFile(c.path, c.mask), c.file) << c.path << " " << c.mask;
    EXPECT_EQ(link.IsAcceptedFolder(c.path, c.mask), c.folder) << c.path << " " << c.mask;
  }
  EXPECT_EQ(link.IsAcceptedFile(nullptr, 0xFF), 0);
  EXPECT_EQ(link.IsAcceptedFolder(nullptr, 0xFF), 0);
}

class FlowFiles : public PlainLink {
 public:
  int openReceive(const std::string& p) { return OpenReceiveFile(p); }
  int openSend(const std::string& p) { return OpenSendFile(p); }
};

TEST(FlowFiles, AFifoOrAMissingDriveIsRefusedWithAFileErrorNamingIt) {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive('D', dir.path());
  // Opening a FIFO without a peer can block, so a plain open would hang the test rather than fail
  // it.
  ASSERT_EQ(::mkfifo((dir.path() + "/管道.tesk").c_str(), 0600), 0);
  platform::prompt::ScriptedPrompt prompt;
  FlowFiles files;
  EXPECT_EQ(files.openSend("D:\\管道.tesk"), 0);
  EXPECT_EQ(files.openReceive("D:\\管道.tesk"), 0);
  EXPECT_EQ(files.openSend("Q:\\x.tesk"), 0);
  EXPECT_EQ(files.openReceive("Q:\\x.tesk"), 0);
  const auto shown = prompt.shown();
  // The boxes come in call order: 0 and 2 from the sends, 1 and 3 from the receives.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_NE(shown[0].text.find("管道.tesk"), std::string::npos) << shown[0].text;
  EXPECT_NE(shown[1].text.find("管道.tesk"), std::string::npos) << shown[1].text;
  EXPECT_NE(shown[2].text.find("Q:\\x.tesk"), std::string::npos) << shown[2].text;
  EXPECT_NE(shown[3].text.find("Q:\\x.tesk"), std::string::npos) << shown[3].text;
  // A receive's PC file that cannot be made is a file error, not a communication error.
  for (const auto& box : {shown[1], shown[3]}) {
    EXPECT_EQ(box.text.rfind("PC File Error:\nThe file on the PC could not be written.\n", 0), 0u) << box.text;
    EXPECT_EQ(box.caption, "Error");
  }
  // lstat shows that the refused receive did not put a regular file in the FIFO's place.
  struct stat st {};
  ASSERT_EQ(::lstat((dir.path() + "/管道.tesk").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
}  // namespace drivers
