/*
 * Checks that ChkForReferenceData answers 1 when a RINEX observation file meets the given criteria
 * and 0 when it does not. The helpers build MJD times in January 2021 and turn two of them and a
 * mode into criteria. The first test varies the criteria against one unchanged file; the second
 * mainly varies the file, by appending events, removing the position or naming something that
 * cannot be read.
 */
#include "Components/Brevin/rinex/RinexReferenceCheck.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include "Components/Basics/MjdTime.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace RinexRaw;
using C = _REFERENCE_DATA_FILTER_CRITERIA;

// delf0010.21o: 2021-01-01 00:00:00 to 00:52:00, 105 epochs, approximate position below.
const std::string kDelf = rinextest::kGnss + "obs/delf0010.21o";

double at(int hour, int minute, int day = 1) { return mjd::time(2021, 1, day, hour, minute, 0.0).GetAsMjd(); }

// A mode of 0 leaves just the two window flags set, which the "no mode" case needs.
C window(std::uint32_t mode, double start, double end) {
  C c;
  c.flags = mode | C::kWindowStart | C::kWindowEnd;
  c.windowStart = start;
  c.windowEnd = end;
  return c;
}

TEST(RinexReferenceCheck, ModesWindowsPositionAndDuration) {
  struct Case {
    const char* name;
    C criteria;
    int expected;
  };
  // The x below is 2.298 m from the file's 3924687.7020, so nearby passes with a limit of 10,
  // while far, with a limit of 1, fails on x alone.
  C nearby = window(C::kCovering, at(0, 10), at(0, 40));
  nearby.flags |= C::kCheckPosition;
  nearby.x = 3924690.0;
  nearby.y = 301130.0;
  nearby.z = 5001910.0;
  nearby.largestDistance = 10.0;
  C far = nearby;
  far.largestDistance = 1.0;
  // This window holds the whole file, so the duration decides: 30 minutes is less than the file's
  // 52, 1/24 day (60 minutes) is more.
  C longEnough = window(C::kInside, at(0, 0, 1) - 1.0, at(0, 0, 2));
  longEnough.flags |= C::kCheckDuration;
  longEnough.shortestDuration = 30.0 / 1440.0;
  C tooShort = longEnough;
  tooShort.shortestDuration = 1.0 / 24.0;
  const std::vector<Case> cases = {
      {"covering", window(C::kCovering, at(0, 10), at(0, 40)), 1},
      {"covering, ends too early", window(C::kCovering, at(0, 10), at(1, 0)), 0},
      {"covering, starts too late", window(C::kCovering, at(0, 0) - 0.01, at(0, 40)), 0},
      {"inside", window(C::kInside, at(0, 0, 1) - 1.0, at(0, 0, 2)), 1},
      {"inside, starts before", window(C::kInside, at(0, 10), at(2, 0)), 0},
      {"inside, ends after", window(C::kInside, at(0, 0) - 0.01, at(0, 30)), 0},
      {"overlapping the end", window(C::kOverlapping, at(0, 30), at(2, 0)), 1},
      {"overlapping, covered", window(C::kOverlapping, at(0, 10), at(0, 20)), 1},
      {"overlapping, apart", window(C::kOverlapping, at(1, 0), at(2, 0)), 0},
      {"no mode", window(0, at(0, 10), at(0, 40)), 0},
      {"position near", nearby, 1},
      {"position far", far, 0},
      {"duration long enough", longEnough, 1},
      {"duration too short", tooShort, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ChkForReferenceData(kDelf, c.criteria), c.expected) << c.name;
}

TEST(RinexReferenceCheck, EventsAndFilesThatCannotServe) {
  const std::string delf = rinextest::contents(kDelf);
  testsupport::TempDir dir;
  const C covering = window(C::kCovering, at(0, 10), at(0, 40));
  struct Case {
    const char* name;
    std::string appended;
    int expected;
  };
  // In RINEX 2 the event flag stands in column 29, hence the 28 blanks; the number after it counts
  // the header lines that follow.
  const std::vector<Case> cases = {
      {"as it is", "", 1},
      {"new site after epochs", std::string(28, ' ') + "3  0\n", 0},
      {"moving antenna", std::string(28, ' ') + "2  0\n", 0},
      {"header information", std::string(28, ' ') + "4  1\nnothing                                                     COMMENT\n", 1},
  };
  for (const auto& c : cases) {
    const std::string path = dir.write("站点.21o", delf + c.appended);
    EXPECT_EQ(ChkForReferenceData(path, covering), c.expected) << c.name;
  }
  C withPosition = covering;
  withPosition.flags |= C::kCheckPosition;
  // So large a limit leaves the presence of a position to decide the result.
  withPosition.largestDistance = 1e9;
  std::string noPosition = delf;
  // Removes the whole line with its line feed. If the coordinates were not found, erase would
  // throw std::out_of_range, so the case cannot run on an unchanged file.
  const std::size_t line = noPosition.find("  3924687.7020");
  noPosition.erase(line, noPosition.find('\n', line) + 1 - line);
  EXPECT_EQ(ChkForReferenceData(dir.write("nopos.21o", noPosition), withPosition), 0);
  EXPECT_EQ(ChkForReferenceData(kDelf, withPosition), 1);

  EXPECT_EQ(ChkForReferenceData(dir.file("missing.21o"), covering), 0);
  EXPECT_EQ(ChkForReferenceData(testsupport::makeFifo(dir.file("pipe.21o")), covering), 0);
  EXPECT_EQ(ChkForReferenceData(dir.write("one-line.21o", std::string(200000, 'x')), covering), 0);
}

}  // namespace
