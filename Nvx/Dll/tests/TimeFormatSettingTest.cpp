// Saving the library time format, and formats kept as string resources of a module.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/NvxTimeHelper.h"
#include "Nvx/Dll/tests/TimeTestSupport.h"
#include "NvxTimeTestHostStrings.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Gives each test its own INI file in a scratch directory, with the static current format loaded
// from it, so saved formats touch no real settings.
class NvxTimeFormatSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath(scratch.file("Nvx220.INI"));
    CNvxTime::LoadCurrentTimeFormat();
  }
  // Clearing the path comes first, so that the reload no longer reads the scratch file.
  void TearDown() override {
    NvxSetProfilePath("");
    CNvxTime::LoadCurrentTimeFormat();
  }
  static int storedIndex() {
    return CNvxProfileEntries::ReadNvxProfileInt(CNvxProfileEntries::TimeSection(),
                                                 CNvxProfileEntries::TimeEntryFormatNumber(), -1);
  }
  static std::string storedText() {
    return CNvxProfileEntries::ReadNvxProfileString(CNvxProfileEntries::TimeSection(),
                                                    CNvxProfileEntries::TimeEntryFormatString(), "<none>");
  }
  testsupport::ScopedRegistry registry;
  testsupport::TempDir scratch;
};

TEST_F(NvxTimeFormatSettingTest, SavingStoresIndexAndTextAndAnswersTheOldIndex) {
  struct Case {
    unsigned int index;
    unsigned int old;
    int stored;
    const char* text;
  };
  // The rows build on each other: each old index is the one stored by the row before, so they
  // cannot be reordered. Index 32 is the first past the table and is stored as 0 with the text of
  // format 0, which is why the last row finds 0 as the old index.
  const Case cases[] = {
      {17, 0, 17, "%d.%m.%Y %H:%M:%S"},
      {17, 17, 17, "%d.%m.%Y %H:%M:%S"},  // unchanged: written again
      {31, 17, 31, "%#d-%b-%y %#I:%M:%S %p"},
      {32, 31, 0, "%m/%d/%Y %H:%M:%S"},
      {99, 0, 0, "%m/%d/%Y %H:%M:%S"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CNvxTime::SaveTimeFormat(c.index), c.old) << c.index;
    EXPECT_EQ(storedIndex(), c.stored) << c.index;
    EXPECT_EQ(storedText(), c.text) << c.index;
    EXPECT_EQ(CNvxTime::CurrentTimeFormat(), c.text) << c.index;
    CNvxTime::LoadCurrentTimeFormat();  // read back from the INI as a new process would
    EXPECT_EQ(CNvxTime::CurrentTimeFormatIndex(), static_cast<unsigned int>(c.stored)) << c.index;
  }
}

HINSTANCE testModule() {
  NvxTimeTestHostStrings();
  return platform::ui::resourceModule("NvxTimeTestHost", "/suite/NvxTimeTestHost");
}

TEST_F(NvxTimeFormatSettingTest, AResourceFormatIsLoadedFromItsModuleAndNeverCut) {
  const ZoneSetting zone("Europe/Berlin");
  // Taken before the calls, to prove that loading a string from another module leaves the default
  // resource module as it was.
  const HINSTANCE before = platform::ui::AfxGetResourceHandle();
  struct Case {
    UINT id;
    int round;
    const char* text;
  };
  // All rows start from 13:45:07.6. To the minute that is 13:45:00, as 7.6 seconds is under half,
  // and to the hour 14:00:00, as 45 minutes is over half. With a table format the 0x80 bit would
  // cut the seconds from the text; a resource format keeps them and shows zeros.
  const Case cases[] = {
      {40001, 0, "31.12.2003 13:45:08"},     // whole seconds: 07.6 rounds up
      {40001, 0x81, "31.12.2003 13:45:00"},  // minutes, and "%S" stays
      {40001, 0x82, "31.12.2003 14:00:00"},
      {40002, 0, "2003-12-31 1:45 PM"},
  };
  CNvxTime value(2003, 12, 31, 13, 45, 7);
  value.SetTime(value.GetTime(), 0.6);
  for (const Case& c : cases) {
    // Formatting runs on a constant copy, and the comparison below shows that the rounding reaches
    // the text but not the value.
    const CNvxTime copy(value);
    EXPECT_EQ(copy.Format(testModule(), c.id, c.round), c.text) << c.id << " " << c.round;
    EXPECT_EQ(platform::ui::AfxGetResourceHandle(), before);
    EXPECT_EQ(copy.Mjd(), value.Mjd());  // the value itself is not rounded
  }
}

}  // namespace
