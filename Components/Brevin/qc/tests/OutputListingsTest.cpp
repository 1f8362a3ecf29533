// What naming a conversion's outputs costs in a big folder: the target folder is listed once
// per run, however many outputs the run names there (counted as the kernel sees the folder
// read, not timed; the time is in bench/gnss-outputs).

#include "Components/Brevin/qc/tests/QCTestFiles.h"
#include "Components/Brevin/raw/tests/ConversionTestFiles.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

using qrdgen::Generation;

// Counts the listings of one folder: each time it is opened, read and closed again (an open
// for a flush of the folder reads nothing and is no listing).
class ListingCounter {
 public:
  explicit ListingCounter(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE | IN_ONLYDIR), 0);
  }
  ~ListingCounter() { ::close(fd_); }
  ListingCounter(const ListingCounter&) = delete;
  ListingCounter& operator=(const ListingCounter&) = delete;

  int listings() {
    alignas(inotify_event) char events[65536];
    for (ssize_t got; (got = ::read(fd_, events, sizeof events)) > 0;) {
      for (char* at = events; at < events + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        at += sizeof(inotify_event) + event->len;
        EXPECT_FALSE(event->mask & IN_Q_OVERFLOW);
        if (event->len != 0) continue;  // a file inside, not the folder
        if (event->mask & IN_OPEN) read_ = false;
        if (event->mask & IN_ACCESS) read_ = true;
        if ((event->mask & IN_CLOSE_NOWRITE) && read_) ++listings_;
      }
    }
    return listings_;
  }

 private:
  int fd_;
  bool read_ = false;
  int listings_ = 0;
};

// A raw file of the newer generation: tracks of 10 epochs alternately at two points, one
// quality-control period each.
std::string rawFile(const testsupport::TempDir& dir, int tracks) {
  qrdgen::Options options = rawtest::options(Generation::Newer);
  options.tracks.clear();
  for (int i = 0; i < tracks; ++i) {
    qrdgen::TrackPlan track;
    track.epochs = 10;
    track.pointId = i % 2 == 0 ? "P1" : "P2";
    options.tracks.push_back(track);
  }
  return qctest::generate(dir, "0.m00", options);
}

struct Case {
  const char* what;
  int tracks;
  // Converts source into folder; the number of outputs listed.
  std::function<std::size_t(const std::string& source, const std::string& folder, const testsupport::TempDir& dir)>
      convert;
};

std::size_t qualityControl(const std::string& source, const std::string& folder, const testsupport::TempDir&) {
  auto converter = qctest::makeConverter(Generation::Newer);
  const qctest::Run run = qctest::convert(*converter, {source}, folder);
  EXPECT_EQ(run.result, S_OK) << run.error;
  return run.files.size();
}

std::size_t rinex(const std::string& source, const std::string& folder, const testsupport::TempDir& dir) {
  auto converter = conversiontest::makeConverter(Generation::Newer);
  converter->put_TargetFileTypes(conversiontest::kAllTypes);
  const conversiontest::Conversion run = conversiontest::convert(*converter, {source}, folder, dir.file("work"));
  EXPECT_EQ(run.result, S_OK) << run.error;
  return run.files.size();
}

TEST(OutputListings, ARunListsItsTargetFolderOnceWhateverTheNumberOfItsOutputs) {
  const Case cases[] = {
      {"quality control, one period", 1, qualityControl},
      {"quality control, six periods", 6, qualityControl},
      {"RINEX, four files", 2, rinex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const std::string source = rawFile(dir, c.tracks);
    const std::string folder = dir.file("out");
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 50; ++i) std::ofstream(folder + "/other" + std::to_string(i) + ".txt");
    ListingCounter counter(folder);
    const std::size_t outputs = c.convert(source, folder, dir);
    ASSERT_GE(outputs, 1u);
    // One listing matches the outputs' names, one finds the names that read alike for the run's
    // claims; the other is the process's one look, per folder, for parts left by writers that
    // died. None grows with the outputs.
    EXPECT_LE(counter.listings(), 3) << outputs << " outputs";
  }
}

}  // namespace
