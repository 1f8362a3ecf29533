// One converter object converting the same four-track source twice, into two folders, for the
// RINEX files (observation, navigation, meteorological, auxiliary) and the quality-control
// reports of both generations: the second run gives the files of the first, by name and byte
// (only the lines that carry the date of the run differ), and leaves the first run's folder as
// it was.

#include "Components/Brevin/qc/tests/QCTestFiles.h"
#include "Components/Brevin/raw/tests/ConversionTestFiles.h"
#include "platform/fs/Path.h"
#include "platform/process/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using qrdgen::Generation;
using qrdgen::ObservationForm;

enum class Output { Rinex, QualityControl };

struct Case {
  const char* name;
  Output output;
  Generation generation;
  ObservationForm form;
};

// GoogleTest calls this to show the case by name in failure messages.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case kCases[] = {
    {"rinex_older_full", Output::Rinex, Generation::Older, ObservationForm::Full},
    {"rinex_older_compact", Output::Rinex, Generation::Older, ObservationForm::Compact},
    {"rinex_newer", Output::Rinex, Generation::Newer, ObservationForm::Full},
    {"qc_older", Output::QualityControl, Generation::Older, ObservationForm::Full},
    {"qc_newer", Output::QualityControl, Generation::Newer, ObservationForm::Full},
};

// The text without the lines that carry the date of the run: the RINEX headers' program line
// and the report's creation time.
std::string withoutDateLines(const std::string& text) {
  std::string kept;
  std::size_t at = 0;
  while (at < text.size()) {
    // The end includes the line feed. For a last line without one, find gives npos and min falls
    // back to the last character: in "a\nbc" the second line starts at 2 and ends at 4, the text's
    // size, which ends the loop.
    const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
    const std::string_view line(text.data() + at, end - at);
    // RINEX header labels start at index 60 of the line, so the same words elsewhere do not count.
    // The rfind from position 0 tests only whether the line starts with the text.
    if (line.find("PGM / RUN BY / DATE") != 60 && line.rfind("Created on:", 0) != 0) kept.append(line);
    at = end;
  }
  return kept;
}

// The file names stay as keys, so a missing or renamed file still makes two maps differ.
std::map<std::string, std::string> withoutDateLines(std::map<std::string, std::string> files) {
  for (auto& [name, bytes] : files) bytes = withoutDateLines(bytes);
  return files;
}

struct Converted {
  HRESULT result = E_FAIL;
  CString error;
  std::vector<std::string> files;
};

// Two conversions by one object; the sources are added once, before the first.
class TwoRuns {
 public:
  // Exactly one of the two converters is created, and into chooses its path by whether rinex_ is
  // set.
  TwoRuns(const Case& c, const std::string& source, const std::string& workFolder) : work_(workFolder) {
    if (c.output == Output::Rinex) {
      rinex_ = conversiontest::makeConverter(c.generation);
      rinex_->put_TargetFileTypes(conversiontest::kAllTypes);
      rinex_->put_Kinematic(1);
    } else {
      qc_ = qctest::makeConverter(c.generation);
    }
    sources_ = {source};
  }

  Converted into(const std::string& folder) {
    // The first call takes the sources and leaves the list empty, so the second call adds nothing
    // and the converter must work from what it kept.
    const std::vector<std::string> sources = std::exchange(sources_, {});
    if (rinex_) {
      const conversiontest::Conversion run = conversiontest::convert(*rinex_, sources, folder, work_);
      return {run.result, run.error, run.files};
    }
    const qctest::Run run = qctest::convert(*qc_, sources, folder);
    return {run.result, run.error, run.files};
  }

 private:
  std::string work_;
  std::vector<std::string> sources_;
  std::unique_ptr<CQrd2RinexBase> rinex_;
  std::unique_ptr<CQrd2QCBase> qc_;
};

std::vector<std::string> namesOf(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(platform::fs::fileName(path));
  return names;
}

class RepeatedConvert : public ::testing::TestWithParam<Case> {
 protected:
  testsupport::TempDir dir_;
  // Must be declared before scoped_, which is built from it and, as members are destroyed in
  // reverse order, is gone before the clock.
  platform::process::ManualClock clock_{
      std::chrono::system_clock::time_point(std::chrono::seconds(qctest::kCreatedOnSeconds))};
  platform::process::ScopedClock scoped_{clock_};
};

TEST_P(RepeatedConvert, TheSecondRunGivesTheFilesOfTheFirst) {
  const Case& c = GetParam();
  qrdgen::Options options = rawtest::options(c.generation, 75);
  options.form = c.form;
  options.seed = 3;
  options.sensorEpochs = 8;
  const std::string source = qctest::generate(dir_, c.generation == Generation::Newer ? "0.m00" : "0.o00", options);

  TwoRuns runs(c, source, dir_.file("work"));
  const Converted first = runs.into(dir_.file("first"));
  ASSERT_EQ(first.result, S_OK) << first.error;
  ASSERT_EQ(first.files.size(), 4u);
  const std::map<std::string, std::string> firstFiles = conversiontest::filesBelow(dir_.file("first"));
  if (c.output == Output::Rinex) {
    // The map is ordered by name, and the observation file is the last one. The marker proves that
    // the source takes the converter into its kinematic state; without it, the second run could
    // not show whether that state is reset.
    const std::string& observations = std::prev(firstFiles.end())->second;
    ASSERT_NE(observations.find("*** FROM NOW ON KINEMATIC DATA! ***"), std::string::npos);
  }

  // 36 hours change both the date and the time of day, so any further line that depends on the
  // clock shows up as a difference between the runs.
  clock_.advanceMs(36ull * 3600 * 1000);
  const Converted second = runs.into(dir_.file("second"));
  ASSERT_EQ(second.result, S_OK) << second.error;
  // Only names are compared, because the folders differ by design.
  EXPECT_EQ(namesOf(second.files), namesOf(first.files));
  for (const std::string& file : second.files) EXPECT_EQ(platform::fs::directoryOf(file), dir_.file("second")) << file;
  // Date lines are left in here: had the second run rewritten a file in the first folder, its
  // later date would show.
  EXPECT_EQ(conversiontest::filesBelow(dir_.file("first")), firstFiles) << "the second run wrote into the first folder";
  EXPECT_EQ(withoutDateLines(conversiontest::filesBelow(dir_.file("second"))), withoutDateLines(firstFiles));
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(OneObject, RepeatedConvert, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
