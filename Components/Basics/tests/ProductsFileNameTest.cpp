/*
 * Pins down the names built for observation, quality control and event log files, and the names
 * their packed copies get. Each case starts from given inputs and compares both the result code, 1
 * or 0, and the complete name. Output strings are often preset to "stale", so a call that leaves
 * its output untouched fails the comparison, also where the call itself is expected to fail.
 */
#include "Components/Basics/GPSTime.h"
#include "Components/Basics/ProductsFileName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using P = CProductsFileName;

// A name is up to four bytes of site code, the day of the year, an hour letter or 0 for a whole
// day, optional minutes and the two-digit year. Week 1042 with 561600 seconds is 6.5 days after 26
// December 1999, so noon on 1 January 2000: day 001, hour 12, letter m as a stands for 0.
TEST(ProductsFileName, RinexShortNames) {
  struct Case {
    const char* site;
    unsigned long week, secondsOfWeek;
    P::RinexSiteCodeType siteType;
    P::RinexFileNameType nameType;
    const char* expected;
  };
  // 604799 is the last second of the week and gives x59, so seconds are cut, not rounded. Site
  // type 7 matches no case rule and leaves the letters alone. In the five-byte code the limit of
  // four would split the second character, so only three bytes remain.
  const Case cases[] = {
      {"brux", 1042, 561600, P::eSiteCodeUpper, P::eHourly, "BRUX001m.00"},
      {"brux", 1042, 561600, P::eSiteCodeUpper, P::eDaily, "BRUX0010.00"},
      {"brux", 1042, 562500, P::eSiteCodeUpper, P::eHourlyWithMinutes, "BRUX001m15.00"},
      {"", 1042, 561600, P::eSiteCodeUnchanged, P::eHourly, "Unkn001m.00"},
      {"BRUSSELS", 1042, 561600, P::eSiteCodeLower, P::eHourly, "brus001m.00"},
      {"Brux", 1416, 86400, static_cast<P::RinexSiteCodeType>(7), P::eHourly, "Brux057a.07"},
      {"wtzr", 1042, 604799, P::eSiteCodeLower, P::eHourlyWithMinutes, "wtzr001x59.00"},
      // GBK site codes: four bytes without cutting a character; case changes leave trail
      // bytes that look like letters alone.
      {"\xB1\xB1\xBE\xA9\xD5\xBE", 1042, 561600, P::eSiteCodeUnchanged, P::eHourly, "\xB1\xB1\xBE\xA9" "001m.00"},
      {"a\xB1\xB1\xBE\xA9", 1042, 561600, P::eSiteCodeUnchanged, P::eHourly, "a\xB1\xB1" "001m.00"},
      {"ab\xB1\xB1\xBE\xA9", 1042, 561600, P::eSiteCodeUpper, P::eDaily, "AB\xB1\xB1" "0010.00"},
      {"\x81\x61\x81\x62", 1042, 561600, P::eSiteCodeUpper, P::eHourly, "\x81\x61\x81\x62" "001m.00"},
      {"\x81\x41" "AB", 1042, 561600, P::eSiteCodeLower, P::eHourly, "\x81\x41" "ab001m.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string name = "stale";
    EXPECT_EQ(P::CreateRinexFileName(c.site, c.week, c.secondsOfWeek, name, c.siteType, c.nameType), 1);
    EXPECT_EQ(name, c.expected);
  }
}

TEST(ProductsFileName, QualityControlAndEventLogNames) {
  // The 59.9 seconds must not round the minute up: the names say 1402, not 1403.
  const CGPSTime time(2007, 3, 5, 14, 2, 59.9);
  std::string name;
  EXPECT_EQ(P::CreateQCFileName("BRUX", time, name), 1);
  EXPECT_EQ(name, "QC_BRUX_20070305_1402.log");
  EXPECT_EQ(P::CreateEventLogFileName("wtzr", time, name), 1);
  EXPECT_EQ(name, "Evt_wtzr_20070305_1402.log");
}

TEST(ProductsFileName, ExtensionsOfTargetTypes) {
  // The position in the array is the numeric value of the target type; 5 lies past the end and
  // gives 0 and an empty extension.
  const char* expected[] = {"", ".zip", ".gz", ".exe", ".Z"};
  for (int type = 0; type <= 4; ++type) {
    std::string extension = "stale";
    EXPECT_EQ(P::GetFileExtension(static_cast<P::TargetFileType>(type), extension), 1);
    EXPECT_EQ(extension, expected[type]);
  }
  std::string extension = "stale";
  EXPECT_EQ(P::GetFileExtension(static_cast<P::TargetFileType>(5), extension), 0);
  EXPECT_EQ(extension, "");
}

TEST(ProductsFileName, RinexCopiesAndArchives) {
  struct Case {
    const char* name;
    // Types are plain numbers cast at the call, which lets a row pass 6, a value that is refused.
    int type, append, compact, dropPath;
    int result;
    const char* expected;
  };
  // When appending, .Z follows the full name, while the zip and exe rows first turn .00o into .crx
  // if compact and .rnx if not. Without appending, .Z and .gz keep the last letter of the old
  // extension, as in brux001mo.Z, and .zip drops it.
  const Case cases[] = {
      {"C:\\out\\brux001m.00o", 4, 1, 0, 0, 1, "C:\\out\\brux001m.00o.Z"},
      {"C:\\out\\brux001m.00o", 1, 1, 1, 0, 1, "C:\\out\\brux001m.crx.zip"},
      {"C:\\out\\brux001m.00o", 3, 1, 0, 0, 1, "C:\\out\\brux001m.rnx.exe"},
      {"C:\\out\\brux001m.00o", 4, 0, 0, 0, 1, "C:\\out\\brux001mo.Z"},
      {"C:\\out\\brux001m.00d", 2, 0, 0, 0, 1, "C:\\out\\brux001md.gz"},
      {"C:\\out\\brux001m.00o", 1, 0, 0, 0, 1, "C:\\out\\brux001m.zip"},
      {"C:\\out\\brux001m.00o", 4, 1, 0, 1, 1, "brux001m.00o.Z"},
      {"/data/out/brux001m.00o", 0, 0, 0, 0, 1, "/data/out/brux001m.00o"},
      {"/data/out/brux001m.00o", 6, 0, 0, 0, 0, ""},
      {"", 1, 1, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " type " << c.type << " append " << c.append);
    std::string result = "stale";
    EXPECT_EQ(P::ChangeRinexFileName(c.name, static_cast<P::TargetFileType>(c.type), c.append, result, c.compact,
                                     c.dropPath),
              c.result);
    EXPECT_EQ(result, c.expected);
  }
}

// For raw files replaced without appending, the fifth argument decides whether the last two digits
// of the extension survive: job.m00 becomes job00.zip or job.zip. The last argument drops the
// folder.
TEST(ProductsFileName, RawQualityControlAndEventLogCopies) {
  std::string result;
  EXPECT_EQ(P::ChangeQrdFileName("job.m00", P::eZip, 0, result, 1, 0), 1);
  EXPECT_EQ(result, "job00.zip");
  EXPECT_EQ(P::ChangeQrdFileName("job.m00", P::eZip, 0, result, 0, 0), 1);
  EXPECT_EQ(result, "job.zip");
  EXPECT_EQ(P::ChangeQrdFileName("D:\\raw\\job.m00", P::eGzip, 1, result, 1, 1), 1);
  EXPECT_EQ(result, "job.m00.gz");
  EXPECT_EQ(P::ChangeQCFileName("/r/QC_BRUX_20070305_1402.log", P::eZip, 0, result, 0), 1);
  EXPECT_EQ(result, "/r/QC_BRUX_20070305_1402.zip");
  EXPECT_EQ(P::ChangeEventLogFileName("Evt_a.log", P::eCompress, 1, result, 0), 1);
  EXPECT_EQ(result, "Evt_a.log.Z");
}

}  // namespace
