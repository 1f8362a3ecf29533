// Summary form: markers keep their first and last epoch only, and pass 1 reads the epochs
// again from the file, in blocks, by their offsets.

#include "Components/Brevin/rinex/RinexBlockLines.h"
#include "Components/Brevin/rinex/RinexMarkerReread.h"
#include "Components/Brevin/rinex/RinexRaw.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include "platform/text/CrtFormat.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using namespace RinexRaw;
using rinextest::contents;
using rinextest::kGnss;

// One line per epoch handed over: everything a listener can see of it.
struct EpochDigest : IRinexRawNotifications {
  // Epochs are kept as text, so two runs can be compared in one step and a difference can be read
  // directly in the test output.
  std::vector<std::string> lines;
  std::vector<std::string> sites;
  std::vector<std::pair<unsigned long, unsigned long>> announced;
  // Handed back from OnSite. With 10, Scan passes over the marker's epochs but goes on to the next
  // site and still ends with 0.
  int siteResult = 0;
  std::size_t endMarkerAfter = 0;  // set value to 9 after this many epochs of a marker
  std::size_t inMarker = 0;
  int OnSite(_CURRENCYTABLE* table, unsigned long&) override {
    sites.push_back(std::get<_OBSERVATION_HEADER>(table->header.record).markerName);
    return siteResult;
  }
  int OnEpochs(unsigned long count, unsigned long bytes, unsigned long&) override {
    announced.emplace_back(count, bytes);
    return 0;
  }
  int OnEpoch(_CURRENCYTABLE* table, unsigned short flags, unsigned long& value) override {
    const _EPOCH& e = *table->epoch;
    // Bit 1 marks a marker's first epoch, so the count starts again there and the limit applies to
    // each marker on its own.
    if (flags & 1) inMarker = 0;
    // Flags and motion are part of the text, so both ways of reading must also agree on which
    // epochs are first and last. Nine decimals of a day resolve about 0.09 ms.
    std::string line = platform::text::crtFormat("%s %.9f f%u m%u c%.9f n%zu:", 
        std::get<_OBSERVATION_HEADER>(table->header.record).markerName.c_str(), e.time.GetAsMjd(), flags, e.motion,
        e.clockOffset, e.satellites.size());
    for (const auto& s : e.satellites) {
      line += platform::text::crtFormat(" %u/%u", s.prn.system, s.prn.number);
      for (const auto& item : s.items) line += platform::text::crtFormat(" %.3f,%u,%u", item.value, item.lossOfLock, item.strength);
    }
    lines.push_back(line);
    // The epoch is recorded before the limit is tested, so a limit of 2 leaves two lines.
    // Returning 0 with the value set to 9 ends only this marker; the scan itself goes on.
    if (endMarkerAfter != 0 && ++inMarker == endMarkerAfter) value = 9;
    return 0;
  }
};

// Read(0) holds all epochs in memory and Scan hands them over from there, which gives the
// reference for epochsReadAgain(). EXPECT is used because ASSERT cannot leave a function that
// returns a value.
std::vector<std::string> epochsKept(const std::string& path) {
  CRinexRaw reader;
  EpochDigest digest;
  reader.Notifications(&digest);
  EXPECT_EQ(reader.Open(path), 0);
  EXPECT_EQ(reader.Read(0), 0) << reader.GetErrorText();
  EXPECT_EQ(reader.Scan(1, 0), 0);
  return digest.lines;
}

// Differs from epochsKept() only in Read(1), which keeps a summary, so Scan has to fetch the
// epochs from the file once more.
std::vector<std::string> epochsReadAgain(const std::string& path) {
  CRinexRaw reader;
  EpochDigest digest;
  reader.Notifications(&digest);
  EXPECT_EQ(reader.Open(path), 0);
  EXPECT_EQ(reader.Read(1), 0) << reader.GetErrorText();
  EXPECT_EQ(reader.Scan(1, 0), 0);
  return digest.lines;
}

// The header of delf0010.21o followed by its data `copies` times (over 512 KiB from 3 on).
std::string repeatedData(int copies) {
  const std::string text = contents(kGnss + "obs/delf0010.21o");
  // Searches for the line end after the label, so the copied header includes the whole of its last
  // line and the data can be appended several times.
  const std::size_t dataStart = text.find('\n', text.find("END OF HEADER")) + 1;
  std::string out = text.substr(0, dataStart);
  for (int i = 0; i < copies; ++i) out += text.substr(dataStart);
  return out;
}

// Builds a file with three named markers of 3, 2 and 1 epochs under a real header. It begins with
// an event, so no epoch belongs to the name in the header.
std::string markersFile() {
  std::string header = contents(kGnss + "obs/delf0010.21o");
  // The label has 13 characters and the fourteenth is the line feed, which works because the label
  // is directly followed by it.
  header = header.substr(0, header.find("END OF HEADER") + 14);
  std::string body;
  auto event = [&](const char* name) {
    // Flag 3 and a count of 1 announce the single MARKER NAME line. The name is padded to 60
    // columns, where the label has to begin.
    body += std::string(28, ' ') + "3  1\n";
    std::string line = name;
    line.resize(60, ' ');
    body += line + "MARKER NAME\n";
  };
  auto epoch = [&](int second) {
    // Hour and minute stay 0 and only the seconds grow. Even 150 fits, since "150.0000000" is
    // exactly the 11 columns of the field.
    body += platform::text::crtFormat(" 21  1  1  0  0%11.7f  0  1G07\n", static_cast<double>(second));
    // The header names seven types, so a satellite needs two lines: five values here and two on
    // the next.
    body += "  20000000.000    20000000.000    20000000.000    20000000.000    20000000.000\n";
    body += "        40.000          22.000\n";
  };
  event("FIRST");
  epoch(0);
  epoch(30);
  epoch(60);
  event("SECOND");
  epoch(90);
  epoch(120);
  event("THIRD");
  epoch(150);
  return header + body;
}

TEST(RinexRawSummary, EpochsReadAgainEqualTheEpochsKept) {
  testsupport::TempDir dir;
  std::vector<std::string> files = {kGnss + "obs/KOSG0010.95O", kGnss + "obs/aopr0010.17o",
                                    kGnss + "obs/delf0010.21o", kGnss + "obs/npaz3550.21o",
                                    kGnss + "obs/rovn0010.21o"};
  files.push_back(dir.write("long0010.21o", repeatedData(3)));  // epochs across 512 KiB blocks
  files.push_back(dir.write("mark0010.21o", markersFile()));
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    const std::vector<std::string> kept = epochsKept(path);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(epochsReadAgain(path), kept);
  }
  // Index 5 is the file with the data three times over. Its times start again with each copy, yet
  // all 315 epochs are kept and none are merged.
  EXPECT_EQ(epochsKept(files[5]).size(), 3u * 105u);
}

// The summary's first and last epoch carry the values the kept epochs have.
TEST(RinexRawSummary, FirstAndLastEpochsWithTheirValues) {
  testsupport::TempDir dir;
  for (const std::string& path : {kGnss + "obs/delf0010.21o", kGnss + "obs/rovn0010.21o",
                                  dir.write("mark0010.21o", markersFile())}) {
    SCOPED_TRACE(path);
    CRinexRaw kept, summary;
    ASSERT_EQ(kept.Open(path), 0);
    ASSERT_EQ(kept.Read(0), 0);
    ASSERT_EQ(summary.Open(path), 0);
    ASSERT_EQ(summary.Read(1), 0);
    // Form 1 starts a marker at an event before any epoch too; the summary names the first.
    std::vector<const std::vector<_EPOCH>*> keptMarkers;
    for (int m = 0; m < kept.NumberOfMarkers(0); ++m) {
      const auto& epochs = std::get<_OCCUPATION>(kept.GetCurrency(m).data.records).epochs;
      // Empty markers are left out before comparing. In markersFile() the event at the top closes
      // a marker that has no epochs, and dropping it leaves the three that the summary also has.
      if (!epochs.empty()) keptMarkers.push_back(&epochs);
    }
    ASSERT_EQ(static_cast<int>(keptMarkers.size()), summary.NumberOfMarkers(0));
    for (int m = 0; m < summary.NumberOfMarkers(0); ++m) {
      const auto& all = *keptMarkers[static_cast<std::size_t>(m)];
      const auto& held = std::get<_OCCUPATION>(summary.GetCurrency(m).data.records);
      // The count covers all of the marker's epochs, although the summary holds values for two of
      // them at most.
      ASSERT_EQ(held.count, all.size());
      // Compares the two ends in turn. THIRD has a single epoch, so there front and back are the
      // same one and the summary must give it as both first and last.
      for (const auto& [a, b] : {std::pair{&all.front(), &held.first}, std::pair{&all.back(), &held.last}}) {
        EXPECT_EQ(a->time, b->time);
        EXPECT_EQ(a->offset, b->offset);
        ASSERT_EQ(a->satellites.size(), b->satellites.size());
        for (std::size_t i = 0; i < a->satellites.size(); ++i) {
          ASSERT_EQ(a->satellites[i].items.size(), b->satellites[i].items.size());
          for (std::size_t t = 0; t < a->satellites[i].items.size(); ++t) {
            EXPECT_EQ(a->satellites[i].items[t].value, b->satellites[i].items[t].value);
            EXPECT_EQ(a->satellites[i].items[t].strength, b->satellites[i].items[t].strength);
          }
        }
      }
    }
  }
}

// Epochs between the first and the last are only counted, but their fields are still checked.
TEST(RinexRawSummary, ABadNumberInACountedEpoch) {
  testsupport::TempDir dir;
  std::string text = contents(kGnss + "obs/delf0010.21o");
  const std::size_t middle = text.find("  ", text.size() / 2);
  // Goes from the middle of the file to the next decimal point and five characters back, into the
  // whole part of a number. In a value such as 126298057.858 that would hit the 9 before 8057. The
  // length stays the same, so no column moves.
  const std::size_t value = text.find('.', middle) - 5;
  text[value] = 'x';
  CRinexRaw reader;
  ASSERT_EQ(reader.Open(dir.write("bad0010.21o", text)), 0);
  // The first bad field ends the reading with status 3, and the epochs already counted are not
  // offered as data.
  EXPECT_EQ(reader.Read(1), 3);
  EXPECT_EQ(reader.GetErrorCode(), 1u);
  EXPECT_NE(reader.GetErrorText().find("Invalid number found : "), std::string::npos);
  EXPECT_NE(reader.GetErrorText().find('x'), std::string::npos);
  EXPECT_FALSE(reader.IsObsDataAvailable());
}

TEST(RinexRawSummary, SitesSkippedEndedEarlyAndAnnounced) {
  testsupport::TempDir dir;
  const std::string path = dir.write("mark0010.21o", markersFile());
  CRinexRaw reader;
  EpochDigest digest;
  reader.Notifications(&digest);
  ASSERT_EQ(reader.Open(path), 0);
  ASSERT_EQ(reader.Read(1), 0);
  ASSERT_EQ(reader.NumberOfMarkers(0), 3);
  reader.OmitMarker(2);
  // FIRST is cut to two of its three epochs. SECOND has just two, so it reaches its end and its
  // last epoch still carries the last-epoch bit.
  digest.endMarkerAfter = 2;
  ASSERT_EQ(reader.Scan(1, 0), 0);
  EXPECT_EQ(digest.sites, (std::vector<std::string>{"FIRST", "SECOND"}));
  // delf0010.21o's types are C1 L1 L2 P2 C2 S1 S2: both groups, 2,496 bytes an epoch.
  EXPECT_EQ(digest.announced, (std::vector<std::pair<unsigned long, unsigned long>>{{3, 3 * 2496}, {2, 2 * 2496}}));
  ASSERT_EQ(digest.lines.size(), 4u);  // two of FIRST's three, both of SECOND's
  EXPECT_EQ(digest.lines[0].substr(0, 6), "FIRST ");
  EXPECT_EQ(digest.lines[2].substr(0, 7), "SECOND ");
  EXPECT_NE(digest.lines[3].find(" f2 "), std::string::npos);  // SECOND's last epoch

  CRinexRaw skipping;
  EpochDigest skipper;
  skipper.siteResult = 10;
  skipping.Notifications(&skipper);
  ASSERT_EQ(skipping.Open(path), 0);
  ASSERT_EQ(skipping.Read(1), 0);
  EXPECT_EQ(skipping.Scan(1, 0), 0);
  EXPECT_EQ(skipper.sites.size(), 3u);
  EXPECT_TRUE(skipper.lines.empty());
  // A marker has its CRC even when the listener took none of its epochs.
  EXPECT_NE(skipping.MarkerCRC(2), 0u);
}

// A CR LF file is read in place (an LF file through its CR LF copy, which stays as it was).
TEST(RinexRawSummary, AFileChangedBetweenReadAndScan) {
  testsupport::TempDir dir;
  std::string text;
  for (char c : repeatedData(2)) {
    if (c == '\n') text += '\r';
    text += c;
  }
  const std::string path = dir.write("cut0010.21o", text);
  CRinexRaw reader;
  EpochDigest digest;
  reader.Notifications(&digest);
  ASSERT_EQ(reader.Open(path), 0);
  ASSERT_EQ(reader.Read(1), 0);
  // The summary was made from the whole file, so half of its epochs now lie beyond the end. Scan
  // hands over those it can still read and then returns 3.
  dir.write("cut0010.21o", text.substr(0, text.size() / 2));
  EXPECT_EQ(reader.Scan(1, 0), 3);
  EXPECT_FALSE(digest.lines.empty());

  CRinexRaw gone;
  ASSERT_EQ(gone.Open(path), 0);
  ASSERT_EQ(gone.Read(1), 0);
  // On POSIX systems an open descriptor would survive the unlink. Status 1, the same as for a file
  // that cannot be opened, shows that Scan opens the path again.
  ASSERT_EQ(::unlink(path.c_str()), 0);
  EXPECT_EQ(gone.Scan(1, 0), 1);
}

TEST(RinexBlockLines, LinesAcrossBlocksKeepTheirOffsets) {
  testsupport::TempDir dir;
  std::string text;
  std::vector<std::uint64_t> starts;
  // Line lengths run from 0 to 96 and every third line ends in LF alone, so block borders fall at
  // varying places in lines. The text exceeds two blocks, which makes at least two borders
  // certain.
  for (int i = 0; text.size() < 2 * RinexBlockLines::kBlockBytes + 1000; ++i) {
    starts.push_back(text.size());
    text += std::string(static_cast<std::size_t>(i % 97), 'a' + static_cast<char>(i % 26)) + (i % 3 ? "\r\n" : "\n");
  }
  // The start of the unfinished tail is recorded as well. The reading loop stops one entry early
  // and leaves it to the checks that follow.
  starts.push_back(text.size());
  text += "last line without end";
  text += std::string(RinexBlockLines::kBlockBytes + 5, 'x');  // no line end in a whole block
  const std::string path = dir.write("lines.txt", text);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  RinexBlockLines lines(fd, 0);
  std::string_view line;
  std::uint64_t offset = 0;
  std::size_t n = 0;
  while (n + 1 < starts.size() && lines.next(line, offset)) {
    ASSERT_EQ(offset, starts[n]) << n;
    // The expected text is worked out again from the line's number. It has no line end, so both LF
    // and CR LF must have been removed.
    EXPECT_EQ(line, std::string(n % 97, 'a' + static_cast<char>(n % 26)));
    ++n;
  }
  EXPECT_EQ(n + 1, starts.size());
  ASSERT_TRUE(lines.next(line, offset));
  EXPECT_EQ(offset, starts.back());
  // Text without a line end is handed out in pieces of at most one block. The tail is 21
  // characters plus a block plus 5, so the first piece is a full block and the second has 26
  // characters.
  EXPECT_EQ(line.size(), RinexBlockLines::kBlockBytes);
  ASSERT_TRUE(lines.next(line, offset));
  EXPECT_EQ(line.size(), text.size() - starts.back() - RinexBlockLines::kBlockBytes);
  EXPECT_FALSE(lines.next(line, offset));
  // Reaching the end also makes next() return false, so failed() is what separates it from a read
  // error.
  EXPECT_FALSE(lines.failed());
  ::close(fd);
}

}  // namespace
