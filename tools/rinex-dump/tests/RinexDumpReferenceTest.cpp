// rinex-dump's meteorological and GLONASS records against an independent reading of the
// same files in Python (met_glonass_reference.py): the same records, numbers equal.

#include "tools/rinex-dump/RinexDump.h"

#include "platform/process/Launch.h"
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kGnss = std::string(TERRAK_TESTDATA_DIR) + "/gnss/";

// Splits at any run of white space, so differences in spacing between the two outputs do not
// count.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// Drops the header, status and other lines. rfind with position 0 matches at the start of the line
// only.
std::vector<std::string> recordLines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.rfind("met ", 0) == 0 || line.rfind("glonass ", 0) == 0) out.push_back(line);
  }
  return out;
}

TEST(RinexDumpReference, MeteorologicalAndGlonassRecordsEqualAnIndependentReading) {
  const std::string python = platform::process::findOnPath("python3");
  ASSERT_FALSE(python.empty());
  for (const char* name : {"met/abvi0010.15m", "met/cari0010.07m", "met/clar0020.00m", "met/gode0030.96m",
                           "nav/amel0010.21g", "nav/dlf10010.21g"}) {
    SCOPED_TRACE(name);
    const auto run = platform::process::run(
        python, {std::string(TERRAK_SOURCE_DIR) + "/tools/rinex-dump/tests/met_glonass_reference.py", kGnss + name},
        true);
    // Without this a script that failed would be taken for one that found no records.
    ASSERT_TRUE(run && run.exitCode == 0) << run.error << run.output;
    std::vector<std::string> theirs;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) theirs.push_back(line);
    const std::vector<std::string> ours = recordLines(rinexdump::dumpRinexFiles({kGnss + name}));
    // The counts must agree before theirs is indexed by ours. The next check keeps a file from
    // passing because both sides read nothing.
    ASSERT_EQ(ours.size(), theirs.size());
    ASSERT_FALSE(ours.empty());
    for (std::size_t i = 0; i < ours.size(); ++i) {
      const auto a = words(ours[i]);
      const auto b = words(theirs[i]);
      ASSERT_EQ(a.size(), b.size()) << ours[i] << "\n" << theirs[i];
      for (std::size_t k = 0; k < a.size(); ++k) {
        const auto x = platform::text::parseDouble(a[k]);
        const auto y = platform::text::parseDouble(b[k]);
        // Words such as "met" or a satellite's name are no numbers and must be equal as text.
        if (!x || !y) {
          EXPECT_EQ(a[k], b[k]) << ours[i];
          continue;
        }
        // The tolerance is relative above 1 and absolute below: 25000000 may differ by 0.025, 0.5
        // by 1e-9. This evens out the different numbers of printed digits.
        EXPECT_NEAR(*x, *y, 1e-9 * std::max(1.0, std::fabs(*y))) << ours[i] << "\n" << theirs[i];
      }
    }
  }
}

}  // namespace
