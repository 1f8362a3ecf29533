// Append mode end to end: a conversion continued over several runs gives the files of one run
// over all sources; states that do not fit start anew; a run whose reading fails leaves the
// files as they were.
#include "Components/Brevin/raw/RinexConversionState.h"
#include "Components/Brevin/raw/tests/ConversionTestFiles.h"
#include "Components/Brevin/rinex/LibraryMessages.h"
#include "platform/process/Clock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace {

using namespace conversiontest;
namespace fs = std::filesystem;

constexpr int kEpochsPerSource = 60;
constexpr std::uint32_t kFirstStartMs = 451800000;
const Source kOlder{qrdgen::Generation::Older, qrdgen::ObservationForm::Full};
const Source kNewer{qrdgen::Generation::Newer, qrdgen::ObservationForm::Full};

// Sources 0 to 4 of one station, back to back: source 0 ends where source 1 begins.
class AppendSeries : public ::testing::TestWithParam<Source> {
 protected:
  void SetUp() override {
    for (int index = 0; index <= 4; ++index) {
      // Source 1 starts at kFirstStartMs. For index 0 the factor wraps around as unsigned, and so
      // does the sum, which ends 60000 ms earlier at 451740000; source 2 starts at 451860000.
      const std::uint32_t start = kFirstStartMs + static_cast<std::uint32_t>(index - 1) * kEpochsPerSource * 1000u;
      const qrdgen::Output raw = rawtest::generated(stationOptions(GetParam(), kEpochsPerSource, start));
      rawtest::save(dir_, name(index), raw.bytes);
    }
  }

  // Only the file name, without the folder: the fixture makes the temporary folder the current
  // one, so the sources are found by name.
  std::string name(int index) const {
    return fs::path(sourcePath(dir_, GetParam().generation, index)).filename().string();
  }
  std::vector<std::string> sources(std::initializer_list<int> indices) const {
    std::vector<std::string> names;
    for (const int index : indices) names.push_back(name(index));
    return names;
  }

  // One run in folder set (targets, bodies and state below it); final on request.
  Conversion run(const std::string& set, const std::vector<std::string>& names, int final,
                 const std::function<void(CQrd2RinexBase&)>& configure = {}) {
    auto converter = makeConverter(GetParam().generation);
    converter->put_TargetFileTypes(kAllTypes);
    // The folder and the name "series" together give the state file, which the tests read as
    // state/series.M2R below the set. Runs with the same set therefore continue each other.
    EXPECT_EQ(converter->put_AppendMode(dir_.file(set + "/state/"), "series", final), S_OK);
    // Called after the common settings and right before the conversion, so a test can override
    // them or attach a progress sink.
    if (configure) configure(*converter);
    return convert(*converter, names, dir_.file(set + "/rinex"), dir_.file(set + "/work"));
  }
  // One run over the sources without append mode.
  Conversion single(const std::string& set, const std::vector<std::string>& names,
                    const std::function<void(CQrd2RinexBase&)>& configure = {}) {
    auto converter = makeConverter(GetParam().generation);
    converter->put_TargetFileTypes(kAllTypes);
    if (configure) configure(*converter);
    return convert(*converter, names, dir_.file(set + "/rinex"), dir_.file(set + "/work"));
  }

  // The order of these members matters. The folder must exist before it becomes the current one
  // and must outlast that, and the clock must likewise outlive the scope that installs it. Time
  // stands still at 20000 days after the epoch, so runs compared byte for byte cannot differ by
  // the moment they were made.
  testsupport::TempDir dir_;
  ScopedCurrentFolder here_{dir_.path()};
  platform::process::ManualClock clock_{std::chrono::system_clock::time_point{std::chrono::hours(24 * 20000)}};
  platform::process::ScopedClock fixed_{clock_};
};

TEST_P(AppendSeries, RunsOverTwoThreeAndFourSourcesGiveTheFilesOfOneRun) {
  // The reference: all four sources converted at once without append mode, in a folder set of its
  // own.
  const Conversion whole = single("whole", sources({1, 2, 3, 4}));
  ASSERT_EQ(whole.result, S_OK) << whole.error;
  ASSERT_EQ(whole.files.size(), 4u);

  // Every run names all sources from the first one on, not just the new one: two, then three, then
  // four. Only the last run is final.
  for (const auto& [count, final] : {std::pair{2, 0}, std::pair{3, 0}, std::pair{4, 1}}) {
    SCOPED_TRACE(count);
    std::vector<std::string> names = sources({1, 2, 3, 4});
    names.resize(static_cast<std::size_t>(count));
    const Conversion step = run("series", names, final);
    ASSERT_EQ(step.result, S_OK) << step.error;
    // A run that is not final leaves a state for the next one; the final run removes it.
    EXPECT_EQ(fs::exists("series/state/series.M2R"), final == 0);
  }
  EXPECT_EQ(filesBelow("series/rinex"), filesBelow("whole/rinex"));
  // The final run completed the files: no body waits for another run.
  EXPECT_TRUE(filesBelow("series/work").empty());
  EXPECT_TRUE(filesBelow("whole/work").empty());
}

// Checks single fields first, so that a failure is easier to read than a difference in bytes, and
// then the whole state against a stored file for each generation. The first epoch is the start of
// source 1.
TEST_P(AppendSeries, TheStateOfTwoSourcesHasItsGoldenBytes) {
  ASSERT_EQ(run("series", sources({1, 2}), 0).result, S_OK);
  const std::string state = readFile("series/state/series.M2R");
  CRinexConversionState loaded;
  ASSERT_EQ(loaded.Load(state), 1);
  EXPECT_EQ(loaded.sourceCount, 2u);
  EXPECT_EQ(loaded.sources.size(), 2u);
  EXPECT_EQ(loaded.firstEpochWritten, 1);
  EXPECT_EQ(loaded.firstWeek, 2138u);
  EXPECT_EQ(loaded.firstMs, kFirstStartMs);
  const std::string golden = std::string(TERRAK_TESTDATA_DIR) + "/rinex/series-" +
                             (GetParam().generation == qrdgen::Generation::Newer ? "newer" : "older") + ".M2R";
  // Any change to the layout or content of the state fails here, and both golden files then have
  // to be renewed. States written earlier are affected by such a change as well.
  EXPECT_EQ(state, readFile(golden)) << golden;
}

// The body of the observation file gets a line no conversion writes: a run that continues the
// stored conversion carries it into the observation file, a run that starts anew does not.
constexpr char kMarker[] = "MARKER OF THE EARLIER BODY\r\n";

void markObservationBody() {
  // Picks the observation body by the end of its name, "o.rtp". The length is tested first because
  // the subtraction would wrap for a shorter name.
  for (const auto& [name, bytes] : filesBelow("series/work"))
    if (name.size() > 5 && name.compare(name.size() - 5, 5, "o.rtp") == 0)
      writeFile("series/work/" + name, kMarker, true);
}

bool carriesMarker(const Conversion& conversion) {
  for (const std::string& file : conversion.files)
    if (readFile(file).find(kMarker) != std::string::npos) return true;
  return false;
}

// The produced files by name.
std::map<std::string, std::string> contents(const Conversion& conversion) {
  // Keyed by name without folder, so that the output of two different sets can be compared.
  std::map<std::string, std::string> files;
  for (const std::string& file : conversion.files) files[fs::path(file).filename().string()] = readFile(file);
  return files;
}

// Each case makes a state of sources 1 and 2, marks the body, changes one thing and runs again.
// The marker tells whether the earlier body was used, which the return value cannot, since
// starting anew also succeeds.
TEST_P(AppendSeries, StatesThatDoNotFitConvertAnew) {
  const auto setVersion = [] {
    std::string state = readFile("series/state/series.M2R");
    state[0] = 12;
    writeFile("series/state/series.M2R", state);
  };
  // Half a state must count as no state, not as an error of the run.
  const auto truncate = [] {
    const std::string state = readFile("series/state/series.M2R");
    writeFile("series/state/series.M2R", state.substr(0, state.size() / 2));
  };
  const auto withStrength = [](CQrd2RinexBase& converter) { converter.put_SNRValues(1); };
  // A state fits only if the new list begins with the stored sources in their order and adds at
  // least one. {0, 1, 2} puts a source in front of them and {1, 2} adds none, so both convert
  // everything again.
  const struct {
    const char* what;
    std::function<void()> spoil;
    std::vector<int> next;
    std::function<void(CQrd2RinexBase&)> configure;
    bool continued;
  } cases[] = {
      {"fits", {}, {1, 2, 3}, {}, true},
      {"other version", setVersion, {1, 2, 3}, {}, false},
      {"other settings", {}, {1, 2, 3}, withStrength, false},
      {"other order", {}, {0, 1, 2}, {}, false},
      {"no new source", {}, {1, 2}, {}, false},
      {"truncated", truncate, {1, 2, 3}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the state and bodies of the case before, which would otherwise decide how the first
    // run here behaves.
    fs::remove_all("series");
    ASSERT_EQ(run("series", sources({1, 2}), 0).result, S_OK);
    // Comes after the first run, which creates the body, and before the second, which may pick it
    // up.
    markObservationBody();
    if (c.spoil) c.spoil();
    std::vector<std::string> next;
    for (const int index : c.next) next.push_back(name(index));
    const Conversion continued = run("series", next, 0, c.configure);
    ASSERT_EQ(continued.result, S_OK) << continued.error;
    EXPECT_EQ(carriesMarker(continued), c.continued);
    // The marker is part of a continued file, so it cannot equal a fresh conversion. That
    // continued files match a single run is checked by the test over two, three and four sources.
    if (c.continued) continue;
    fs::remove_all("fresh");
    const Conversion fresh = single("fresh", next, c.configure);
    ASSERT_EQ(fresh.result, S_OK) << fresh.error;
    EXPECT_EQ(contents(continued), contents(fresh));
  }
}

// Cuts the last source before the reading pass begins.
class CuttingSink : public IProgressSink {
 public:
  explicit CuttingSink(std::string victim) : victim_(std::move(victim)) {}
  // Leaves 20 bytes of the source. The file is still whole when the run opens its sources, so the
  // failure comes in the middle of the run, when earlier output is already at stake.
  int StartProgress(std::uint32_t) override {
    const std::string bytes = readFile(victim_);
    writeFile(victim_, bytes.substr(0, 20));
    return 0;
  }
  int StepProgress() override { return 0; }
  int OnTargetFilesExist() override { return 0; }

 private:
  std::string victim_;
};

TEST_P(AppendSeries, ASourceCutDuringTheRunLeavesTheFilesAsTheyWere) {
  const Conversion whole = single("whole", sources({1, 2, 3, 4}));
  ASSERT_EQ(whole.result, S_OK) << whole.error;
  ASSERT_EQ(run("series", sources({1, 2}), 0).result, S_OK);
  // Takes in the whole set, so the state and the bodies have to survive the failed run as well as
  // the finished files.
  const auto before = filesBelow("series");
  // Kept to restore the source later; the sink overwrites the file itself.
  const std::string intact = readFile(name(4));

  CuttingSink cutter(name(4));
  const Conversion cut = run("series", sources({1, 2, 3, 4}), 0,
                             [&](CQrd2RinexBase& converter) { converter.ConnectProgress(&cutter); });
  EXPECT_EQ(cut.result, E_FAIL);
  EXPECT_EQ(cut.error, rinex::libraryMessage(1011, name(4)));
  EXPECT_TRUE(cut.files.empty());
  // The run would have added sources 3 and 4, and source 3 is readable, yet nothing of it may
  // remain.
  EXPECT_EQ(filesBelow("series"), before);

  writeFile(name(4), intact);
  // The state of two sources has to be usable still: the series goes on with source 3, ends with
  // the restored source 4 and must match the single run.
  ASSERT_EQ(run("series", sources({1, 2, 3}), 0).result, S_OK);
  const Conversion last = run("series", sources({1, 2, 3, 4}), 1);
  ASSERT_EQ(last.result, S_OK) << last.error;
  EXPECT_EQ(filesBelow("series/rinex"), filesBelow("whole/rinex"));
}

// Runs every test above once per generation; the generator only makes the test names readable.
INSTANTIATE_TEST_SUITE_P(BothGenerations, AppendSeries, ::testing::Values(kOlder, kNewer),
                         [](const auto& info) {
                           return info.param.generation == qrdgen::Generation::Newer ? "newer" : "older";
                         });

}  // namespace
