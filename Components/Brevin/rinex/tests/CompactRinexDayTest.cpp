// A day of 1 Hz observations (tools/rinex-stretch from delf0010.21o) compressed and restored
// by the test-only expander, compared line by line with the source.

#include "Components/Brevin/rinex/Rinex2CRinex.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include "platform/process/Launch.h"
#include "tools/crinex-expand/CompactRinexExpand.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(CompactRinexDay, StretchedDayExpandsBack) {
  testsupport::TempDir dir;
  const std::string source = dir.file("strt0010.21o");
  // The source is made at run time, stretched to 24 hours with CR LF line ends, under an
  // observation name the converter takes.
  const auto made = platform::process::run(
      platform::process::findOnPath("python3"),
      {std::string(TERRAK_SOURCE_DIR) + "/tools/rinex-stretch/rinex_stretch.py", rinextest::kGnss + "obs/delf0010.21o",
       source, "--hours", "24", "--crlf"});
  ASSERT_TRUE(made && made.exitCode == 0);
  CRinex2CRinex converter;
  converter.AddSourceFile(source);
  ASSERT_EQ(converter.Convert(dir.path(), nullptr, ""), S_OK);
  const std::string compact = rinextest::contents(dir.file("strt0010.21d"));
  ASSERT_FALSE(compact.empty());

  std::ifstream original(source, std::ios::binary);
  std::string line;
  long number = 0;
  long differing = 0;
  std::string first;
  std::string error;
  // The expander hands over one restored line at a time, so the source is read in step with it and
  // neither has to be split in memory.
  ASSERT_TRUE(crinexexpand::expand(
      compact,
      [&](std::string_view restored) {
        ++number;
        // A restored file longer than the source meets this text instead of the last line read, so
        // its surplus lines count as different.
        if (!std::getline(original, line)) line = "<end of the source>";
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line != restored && differing++ == 0) {
          first = "line " + std::to_string(number) + ": \"" + line + "\" restored as \"" + std::string(restored) + "\"";
        }
      },
      error))
      << error;
  EXPECT_EQ(differing, 0) << first;
  // A line still left in the source means the restored file is too short, which the comparison
  // above cannot see.
  EXPECT_FALSE(std::getline(original, line)) << "the restored file ends at line " << number;
  // 86400 epochs at ten lines each give a floor of 864000 lines, so a source that was hardly
  // stretched does not pass.
  EXPECT_GT(number, 86400L * 10);
}

}  // namespace
