/*
 * Checks how CNvxTime turns times into text and back: the 32 table formats, the current format
 * kept in an INI file, rounding, UTC texts and scanning. The current format is static state shared
 * by all values, so the fixture points the profile at a scratch file and reloads before and after
 * each test. Tests that need another format write its index and load again, after which existing
 * values format differently. Expected texts are literals, so they do not depend on the code under
 * test.
 */
#include "Nvx/Dll/NvxOleDateTime.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/NvxTimeHelper.h"
#include "Nvx/Dll/tests/TimeTestSupport.h"
#include "NvxTimeTestHostStrings.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// 2003-12-31 13:45:07 in the 32 formats (Python's strftime in the C locale, "%-d", "%-I").
const char* const kGoldens[32] = {
    "12/31/2003 13:45:07",    "31/12/2003 13:45:07",    "12/31/2003 1:45:07 PM",  "31/12/2003 1:45:07 PM",
    "12/31/03 13:45:07",      "31/12/03 13:45:07",      "12/31/03 1:45:07 PM",    "31/12/03 1:45:07 PM",
    "12-31-2003 13:45:07",    "31-12-2003 13:45:07",    "12-31-2003 1:45:07 PM",  "31-12-2003 1:45:07 PM",
    "12-31-03 13:45:07",      "31-12-03 13:45:07",      "12-31-03 1:45:07 PM",    "31-12-03 1:45:07 PM",
    "12.31.2003 13:45:07",    "31.12.2003 13:45:07",    "12.31.2003 1:45:07 PM",  "31.12.2003 1:45:07 PM",
    "12.31.03 13:45:07",      "31.12.03 13:45:07",      "12.31.03 1:45:07 PM",    "31.12.03 1:45:07 PM",
    "31. Dec 2003 13:45:07",  "31-Dec-2003 13:45:07",   "31. Dec 2003 1:45:07 PM", "31-Dec-2003 1:45:07 PM",
    "31. Dec 03 13:45:07",    "31-Dec-03 13:45:07",     "31. Dec 03 1:45:07 PM",  "31-Dec-03 1:45:07 PM",
};

// Holds the scratch directory and registry for one test. Each test starts with no stored entry,
// which means format 0.
class NvxTimeFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath(scratch.file("Nvx220.INI"));
    CNvxTime::LoadCurrentTimeFormat();
  }
  // Runs before the scratch directory is removed, and puts the shared format back to what an empty
  // path gives.
  void TearDown() override {
    NvxSetProfilePath("");
    CNvxTime::LoadCurrentTimeFormat();
  }
  // Writes only the number and leaves the text entry alone, so the load has to find the format by
  // its index. The load is needed because the file is not read again when a value is formatted. A
  // failed write ends this helper, not the test that called it.
  static void storeIndex(int index) {
    ASSERT_TRUE(CNvxProfileEntries::WriteNvxProfileInt(CNvxProfileEntries::TimeSection(),
                                                       CNvxProfileEntries::TimeEntryFormatNumber(), index));
    CNvxTime::LoadCurrentTimeFormat();
  }
  static std::string storedText() {
    return CNvxProfileEntries::ReadNvxProfileString(CNvxProfileEntries::TimeSection(),
                                                    CNvxProfileEntries::TimeEntryFormatString(), "<none>");
  }
  testsupport::ScopedRegistry registry;
  testsupport::TempDir scratch;
};

TEST_F(NvxTimeFormatTest, AllFormatsGiveTheGoldensAndScanBackInEveryZone) {
  for (const char* name : {"UTC", "Asia/Shanghai", "Europe/Berlin", "America/St_Johns"}) {
    ZoneSetting zone(name);
    const CNvxTime value(2003, 12, 31, 13, 45, 7);
    // Below 24 the index is built from parts: the lowest bit puts the day first, the next selects
    // the 12-hour clock, the next a two-digit year, and index / 8 picks slash, dash or dot. Format
    // 11 is 8 + 2 + 1, hence "31-12-2003 1:45:07 PM". From 24 on the month is a name and the
    // lowest bit chooses between "31. Dec" and "31-Dec".
    for (unsigned int index = 0; index < 32; ++index) {
      const CString text = value.Format(static_cast<CNvxTime::eTimeFormat>(index), 0);
      EXPECT_EQ(text, kGoldens[index]) << name << " format " << index;
      // The text is read with the format that wrote it. The two-digit year 03 must come back as
      // 2003, and 1:45 PM as 13:45.
      const CNvxTime back(text, CNvxTime::TimeFormatText(index));
      EXPECT_EQ(back.GetTime(), value.GetTime()) << name << " format " << index << ": " << localFieldKey(back.GetTime());
    }
  }
}

TEST_F(NvxTimeFormatTest, NamesStayEnglishWhateverTheProcessLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string that the returned
  // pointer refers to.
  const std::string saved = previous ? previous : "C";
  // A German or Chinese locale when the machine has one; the C locale otherwise.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "zh_CN.UTF-8");
  const CNvxTime value(2003, 12, 31, 13, 45, 7);
  EXPECT_EQ(value.Format("%b %p %#d %#I", 0), "Dec PM 31 1");
  // The locale belongs to the whole process, so it is put back for the tests that follow. The
  // check above is an EXPECT, so this line is reached even when it fails.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(NvxTimeFormatTest, CurrentFormatFromTheIni) {
  EXPECT_EQ(CNvxTime::CurrentTimeFormatIndex(), 0u);  // no entry
  // 32 is the first index past the table. It and the negative ones fall back to format 0, in the
  // index and in the text.
  for (int bad : {32, 99, -1, -5}) {
    storeIndex(bad);
    EXPECT_EQ(CNvxTime::CurrentTimeFormatIndex(), 0u) << bad;
    EXPECT_EQ(CNvxTime::CurrentTimeFormat(), "%m/%d/%Y %H:%M:%S");
  }
  storeIndex(1);
  const CNvxTime value(2003, 12, 31, 13, 45, 7);
  EXPECT_EQ(CNvxTime::CurrentTimeFormat(), "%d/%m/%Y %H:%M:%S");
  EXPECT_EQ(CNvxTime::DateSeparator(), '/');
  EXPECT_EQ(value.DateOrder(), 0);
  // The date and time parts are cut from the current format, so format 1 splits into "31/12/2003"
  // and "13:45:07".
  EXPECT_EQ(value.FormatDate(0), "31/12/2003");
  EXPECT_EQ(value.FormatTime(0), "13:45:07");
  EXPECT_EQ(value.Format(0), "31/12/2003 13:45:07");
  // The value is kept while the setting changes: it holds no format of its own and follows the
  // loaded one at each call.
  storeIndex(27);
  EXPECT_EQ(value.DateOrder(), 1);
  EXPECT_EQ(CNvxTime::DateSeparator(), '-');
  EXPECT_EQ(value.FormatDate(0), "31-Dec-2003");
  EXPECT_EQ(value.FormatTime(0), "1:45:07 PM");
  EXPECT_EQ(CNvxTimeHelper::GetNvxTimeFormat(CNvxTimeHelper::eDate), "dd-MMM-yyyy");
  EXPECT_EQ(CNvxTimeHelper::GetNvxTimeFormat(CNvxTimeHelper::eTime), "tt hh:mm:ss");
  storeIndex(4);
  // The picture string has four year digits although the text of format 4 shows two.
  EXPECT_EQ(CNvxTimeHelper::GetNvxTimeFormat(CNvxTimeHelper::eDateTime), "MM/dd/yyyy HH:mm:ss");
  EXPECT_EQ(value.DateOrder(), 1);
  storeIndex(24);
  EXPECT_EQ(CNvxTime::DateSeparator(), ' ');
}

TEST_F(NvxTimeFormatTest, DefaultSettingsKeepAStoredChoice) {
  // An index past the table is ignored and writes no entry at all.
  CNvxTime::DefaultSettings(static_cast<CNvxTime::eTimeFormat>(32));
  EXPECT_EQ(storedText(), "<none>");
  // Nothing is stored yet, so the default is written, number and text, and becomes current at
  // once.
  CNvxTime::DefaultSettings(static_cast<CNvxTime::eTimeFormat>(17));
  EXPECT_EQ(CNvxProfileEntries::ReadNvxProfileInt(CNvxProfileEntries::TimeSection(),
                                                 CNvxProfileEntries::TimeEntryFormatNumber(), -1),
            17u);
  EXPECT_EQ(storedText(), "%d.%m.%Y %H:%M:%S");
  EXPECT_EQ(CNvxTime::CurrentTimeFormatIndex(), 17u);
  // Now 17 is stored, and a default must not replace a choice already made.
  CNvxTime::DefaultSettings(static_cast<CNvxTime::eTimeFormat>(3));
  EXPECT_EQ(CNvxTime::CurrentTimeFormatIndex(), 17u);
  EXPECT_EQ(storedText(), "%d.%m.%Y %H:%M:%S");
}

TEST_F(NvxTimeFormatTest, DroppedCodesRoundingAndFractions) {
  const CNvxTime value(2003, 12, 31, 13, 45, 7);
  const CString format = CNvxTime::TimeFormatText(0);
  // The low bits choose the rounding and 0x80 removes the codes below that unit. To the minute,
  // ":%S" goes.
  EXPECT_EQ(value.Format(format, 0x81), "12/31/2003 13:45");
  // To the hour, 13:45 rounds to 14 and both minutes and seconds go, but the colon after the hour
  // stays in the text.
  EXPECT_EQ(value.Format(format, 0x82), "12/31/2003 14:");
  // Without 0x80 the same rounding keeps the seconds and shows them as 00.
  EXPECT_EQ(value.Format(format, 1), "12/31/2003 13:45:00");
  EXPECT_EQ(value.Format("", 0), "");
  EXPECT_EQ(value.Format(CString(200, 'x'), 0), "");  // beyond the 128-character buffer

  CNvxTime fractional(value);
  fractional.SetTime(value.GetTime(), 0.1236);
  EXPECT_EQ(fractional.FormatFracSec(3), ".124");
  fractional.SetTime(value.GetTime(), 0.96);
  // 0.96 rounds to a full second in tenths. Only the fraction is printed, so the carry leaves
  // ".0"; in hundredths it stays ".96".
  EXPECT_EQ(fractional.FormatFracSec(4), ".0");
  EXPECT_EQ(fractional.FormatFracSec(5), ".96");

  CString text = "x";
  // An index past the table formats as format 0 does.
  EXPECT_EQ(value.Format(static_cast<CNvxTime::eTimeFormat>(40), 0), "12/31/2003 13:45:07");
  // The code to cut does not occur in the text, and the text is shorter than the code, so it must
  // come back unchanged.
  CNvxTimeHelper::CutString("%S", text);
  EXPECT_EQ(text, "x");
}

// UTC is local time less the zone member (hours east).
TEST_F(NvxTimeFormatTest, UtcTextsTakeTheZoneAway) {
  ZoneSetting zone("America/St_Johns");
  CNvxTime value(2003, 12, 31, 13, 45, 7);
  // Taking away -3.5 hours adds them: 13:45:07 becomes 17:15:07.
  value.Timezone(-3.5);
  EXPECT_EQ(value.FormatUTC(CString("%Y-%m-%d %H:%M:%S"), 0), "2003-12-31 17:15:07");
  EXPECT_EQ(value.FormatUTC(0), "12/31/2003 17:15:07");
  // A zone given as an argument wins over the member: 13:45:07 less 8 hours is 05:45:07, still on
  // the same date.
  EXPECT_EQ(value.FormatTimeUTC(8.0, 0), "05:45:07");
  EXPECT_EQ(value.FormatDateUTC(8.0, 0), "12/31/2003");
  EXPECT_EQ(value.FormatUTC(static_cast<CNvxTime::eTimeFormat>(25), 0), "31-Dec-2003 17:15:07");
}

TEST_F(NvxTimeFormatTest, ScanTime) {
  struct Case {
    const char* text;
    const char* format;
    long expected;  // local yyyymmddhhmmss
    double fraction;
  };
  // Missing or unusable fields count as zero and the calendar then normalises them. An overlong
  // month number gives the result of month 0 of 2003, which is December 2002. The last row has no
  // day, so day 0 of January becomes 2002-12-31, and "nan" adds no seconds. %s reads seconds with
  // a fraction and %D a day with one, so day 1.5 is noon on the first. Leading blanks, trailing
  // letters and the case of month names do not matter, and 12 AM is hour 0.
  const Case cases[] = {
      {"12/31/03 1:05:09 PM", "%m/%d/%y %I:%M:%S %p", 20031231130509, 0.0},
      {"12/31/03 1:05:09 PM", "%m/%d/%y %#I:%M:%S %p", 20031231130509, 0.0},
      {"12/31/03 12:05:09 AM", "%m/%d/%y %#I:%M:%S %p", 20031231000509, 0.0},
      {"12/31/03 12:05:09 PM", "%m/%d/%y %#I:%M:%S %p", 20031231120509, 0.0},
      {"2003-12-31 10:00:00.25", "%Y-%m-%d %H:%M:%s", 20031231100000, 0.25},
      {"31. Dec 2003 13:45:07", "%#d. %b %Y %H:%M:%S", 20031231134507, 0.0},
      {"  12/31/2003 1:45:07 PMXYZ", "%m/%d/%Y %#I:%M:%S %p", 20031231134507, 0.0},
      {"12/31/2003", "%m/%d/%Y %H:%M:%S", 20031231000000, 0.0},
      {"99999999999999999999/1/2003", "%m/%d/%Y", 20021201000000, 0.0},
      {"2003 1 1.5", "%Y %m %D", 20030101120000, 0.0},
      {"2003-12-31 10:00:00", "%Y-%m-%d %H:%M:%S", 20031231100000, 0.0},
      {"31-DEC-03", "%d-%b-%y", 20031231000000, 0.0},
      {"2003 1 nan", "%Y %m %s", 20021231000000, 0.0},
  };
  for (const Case& c : cases) {
    CString text = c.text, format = c.format;
    // Starts from a fixed time far from the expected dates, so a field left over from the old
    // value would show. The braces pick the 64-bit constructor.
    CNvxTime value(int64_t{0});
    const double mjd = value.ScanTime(text, format);
    EXPECT_EQ(localFieldKey(value.GetTime()), c.expected) << c.text;
    // The fraction of a second is held apart from the whole seconds, so it needs a check of its
    // own.
    EXPECT_NEAR(value.GetFracSecond(), c.fraction, 1e-12) << c.text;
    EXPECT_DOUBLE_EQ(mjd, value.Mjd());
  }
}

int storedIndex() {
  return CNvxProfileEntries::ReadNvxProfileInt(CNvxProfileEntries::TimeSection(),
                                               CNvxProfileEntries::TimeEntryFormatNumber(), -1);
}

TEST_F(NvxTimeFormatTest, SavingStoresIndexAndTextAndAnswersTheOldIndex) {
  struct Case {
    unsigned int index;
    unsigned int old;
    int stored;
    const char* text;
  };
  // Each row's old index is what the row before stored, so the order matters: 32 is stored as 0,
  // and the row for 99 then finds 0.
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

// Resource formats are rounded like table formats, but the 0x80 bit removes nothing from their
// text.
TEST_F(NvxTimeFormatTest, AResourceFormatIsLoadedFromItsModuleAndNeverCut) {
  const ZoneSetting zone("Europe/Berlin");
  const HINSTANCE before = platform::ui::AfxGetResourceHandle();
  struct Case {
    UINT id;
    int round;
    const char* text;
  };
  // From 13:45:07.6, rounding to the minute gives 13:45:00 and to the hour 14:00:00. The last
  // format shows no seconds at all.
  const Case cases[] = {
      {40001, 0, "31.12.2003 13:45:08"},     // whole seconds: 07.6 rounds up
      {40001, 0x81, "31.12.2003 13:45:00"},  // minutes, and "%S" stays
      {40001, 0x82, "31.12.2003 14:00:00"},
      {40002, 0, "2003-12-31 1:45 PM"},
  };
  CNvxTime value(2003, 12, 31, 13, 45, 7);
  value.SetTime(value.GetTime(), 0.6);
  for (const Case& c : cases) {
    const CNvxTime copy(value);
    EXPECT_EQ(copy.Format(testModule(), c.id, c.round), c.text) << c.id << " " << c.round;
    // Loading from the test module must not leave it behind as the default resource module.
    EXPECT_EQ(platform::ui::AfxGetResourceHandle(), before);
    EXPECT_EQ(copy.Mjd(), value.Mjd());  // the value itself is not rounded
  }
}

TEST_F(NvxTimeFormatTest, OleDatesFollowTheCurrentFormatsParts) {
  // Format 1 puts the day first, so a text that ignored the setting would start with the month, as
  // format 0 does.
  storeIndex(1);
  const COleDateTime value(2003, 12, 31, 13, 45, 7);
  EXPECT_EQ(CNvxTimeHelper::Format(value, CNvxTimeHelper::eRoundSecond), "31/12/2003 13:45:07");
  EXPECT_EQ(CNvxTimeHelper::FormatDate(value, CNvxTimeHelper::eRoundSecond), "31/12/2003");
  EXPECT_EQ(CNvxTimeHelper::FormatTime(value, CNvxTimeHelper::eRoundSecond), "13:45:07");
}

}  // namespace
