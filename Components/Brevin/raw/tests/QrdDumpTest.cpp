// The readers against the generator: what qrd-dump prints of a generated file equals the
// generator's manifest, clean or damaged.

#include "Components/Brevin/raw/tests/RawTestFiles.h"
#include "tools/qrd-dump/RawDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

using rawtest::Bytes;

// Writes the bytes to a real file in the temporary folder and dumps that file by its path, so each
// check goes through the file reading of the readers and not through a buffer in memory.
std::vector<std::string> dumped(const testsupport::TempDir& dir, const std::string& name, const Bytes& bytes) {
  return qrddump::dumpRawFile(rawtest::save(dir, name, bytes));
}

// Reports the first line that differs instead of two walls of text.
void expectSameLines(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  // Both sides go through the same reduction, so the line number in a failure counts in the
  // reduced lists and not in the raw manifest.
  const auto e = rawtest::comparable(expected);
  const auto a = rawtest::comparable(actual);
  // Only the common part is walked, so a shorter dump never causes a read past its end.
  const std::size_t n = std::min(e.size(), a.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (e[i] != a[i]) {
      ADD_FAILURE() << "line " << i << "\n manifest: " << e[i].substr(0, 300) << "\n dump:     " << a[i].substr(0, 300);
      // One missing line shifts all that follow, so anything after the first difference would only
      // be noise.
      return;
    }
  }
  // Reached only when the common part agrees; this catches a list that merely stops early or goes
  // on longer.
  EXPECT_EQ(e.size(), a.size());
}

// Adds up the third number of the lines "count type good bad". From "count 14 4 0" the part after
// the six characters of "count " is read as 14, 4 and 0, which adds 0.
unsigned long badCounts(const std::vector<std::string>& lines) {
  unsigned long bad = 0;
  for (const std::string& line : lines) {
    if (!line.starts_with("count ")) continue;
    std::istringstream in(line.substr(6));
    // Zero as the start value lets a line with too few numbers add nothing.
    unsigned long type = 0, good = 0, b = 0;
    in >> type >> good >> b;
    bad += b;
  }
  return bad;
}

// The closing space keeps type 20 from matching a type such as 200. std::to_string takes the type
// as an int, so it gives digits and not a character.
std::string crtPrefix(std::uint8_t type) { return "rec " + std::to_string(type) + " "; }

// A plain prefix match: a caller that means one type has to end the prefix with a space, and a
// whole line can serve as the prefix too.
std::size_t countOf(const std::vector<std::string>& lines, const std::string& prefix) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

// One row of the clean table. A null sensorCount skips the sensor checks, and atLeastBytes 0 asks
// nothing of the size.
struct CleanCase {
  const char* name;
  qrdgen::Generation generation;
  qrdgen::ObservationForm form;
  bool carried;
  // Guards against a generator that suddenly writes tiny files: 1u << 20 asks for at least 1048576
  // bytes.
  std::size_t atLeastBytes;
  int sensorEpochs = 0;
  const char* sensorCount = nullptr;  // the count line the sensor records give
};

TEST(QrdDump, CleanFilesEqualTheirManifest) {
  // With 4 sensor epochs the older generation gives 4 records of type 14, while the newer one
  // gives 8 of type 114, two for each epoch.
  const CleanCase cases[] = {
      {"older, full observations", qrdgen::Generation::Older, qrdgen::ObservationForm::Full, false, 1u << 20},
      {"newer", qrdgen::Generation::Newer, qrdgen::ObservationForm::Full, false, 1u << 20},
      {"older, compact observations", qrdgen::Generation::Older, qrdgen::ObservationForm::Compact, false, 1u << 19},
      {"older, carried over", qrdgen::Generation::Older, qrdgen::ObservationForm::Full, true, 0},
      {"newer, carried over", qrdgen::Generation::Newer, qrdgen::ObservationForm::Full, true, 0},
      {"older, sensor epochs", qrdgen::Generation::Older, qrdgen::ObservationForm::Full, false, 0, 4, "count 14 4 0"},
      {"newer, sensor epochs", qrdgen::Generation::Newer, qrdgen::ObservationForm::Full, false, 0, 4, "count 114 8 0"},
  };
  testsupport::TempDir dir;
  for (const CleanCase& c : cases) {
    SCOPED_TRACE(c.name);
    qrdgen::Options o = rawtest::options(c.generation);
    o.form = c.form;
    o.sensorEpochs = c.sensorEpochs;
    // Carried-over cases take the default tracks but cut each to 10 epochs, and give the generator
    // an observation file to draw on.
    if (c.carried) {
      o.observationFile = rawtest::observationFile();
      o.tracks = qrdgen::defaultTracks();
      for (auto& t : o.tracks) {
        t.epochs = 10;
        // Keeps two different rates in the file: tracks at 1000 ms go to 30000 ms, the others to
        // 60000 ms.
        t.intervalMs = t.intervalMs == 1000 ? 30000 : 60000;
      }
    }
    const qrdgen::Output out = rawtest::generated(o);
    EXPECT_GE(out.bytes.size(), c.atLeastBytes);
    const std::vector<std::string> lines = dumped(dir, "clean.raw", out.bytes);
    expectSameLines(out.manifest, lines);
    // Two empty lists would also be equal, so the dump must show at least four tracks.
    EXPECT_GE(countOf(lines, "track "), 4u);
    EXPECT_EQ(badCounts(lines), 0u);
    if (c.sensorCount) {
      EXPECT_EQ(countOf(lines, c.sensorCount), 1u);
      // The manifest notes each sensor epoch on a "# sensor " line, which shows that the option
      // reached the generator and not only the reader's count.
      EXPECT_EQ(countOf(out.manifest, "# sensor "), static_cast<std::size_t>(c.sensorEpochs));
    }
  }
}

TEST(QrdDump, SameSeedSameFile) {
  qrdgen::Options o = rawtest::options(qrdgen::Generation::Newer, 50);
  o.seed = 7;
  const qrdgen::Output a = rawtest::generated(o);
  const qrdgen::Output b = rawtest::generated(o);
  EXPECT_EQ(a.bytes, b.bytes);
  // Without this second seed a generator that ignores the seed would pass as well.
  o.seed = 8;
  EXPECT_NE(rawtest::generated(o).bytes, a.bytes);
}

// One row of the damage table; the expected lines come from the generator's manifest, so only the
// number of bad records is given here.
struct DamageCase {
  const char* name;
  qrdgen::Generation generation;
  qrdgen::Damage damage;
  unsigned long bad;  // records the reader counts as bad
};

// Lets a table row set just the fields it needs and leave the rest at their defaults. The lambdas
// must capture nothing, since only then do they convert to a plain function pointer.
qrdgen::Damage damage(void (*set)(qrdgen::Damage&)) {
  qrdgen::Damage d;
  set(d);
  return d;
}

TEST(QrdDump, DamagedFilesDeliverEveryIntactRecord) {
  using G = qrdgen::Generation;
  // Only a record that is found but then refused counts as bad: a wrong checksum, a repeated
  // epoch, a failing survey record. Garbage, a zero length, a cut record and undeclared types or
  // versions leave the count at 0.
  const DamageCase cases[] = {
      {"older, bad checksum", G::Older, damage([](auto& d) { d.badChecksumEpoch = 150; }), 1},
      {"older, garbage between records", G::Older, damage([](auto& d) { d.garbageAfterEpoch = 160; }), 0},
      {"older, zero length", G::Older, damage([](auto& d) { d.zeroLengthEpoch = 170; }), 0},
      {"older, cut last record", G::Older, damage([](auto& d) { d.cutLastRecord = true; }), 0},
      {"older, record across the chunk border", G::Older, damage([](auto& d) { d.acrossChunkBorder = true; }), 0},
      {"older, undeclared type", G::Older, damage([](auto& d) { d.undeclaredType = true; }), 0},
      {"older, undeclared version", G::Older, damage([](auto& d) { d.undeclaredVersion = true; }), 0},
      {"older, several at once", G::Older, damage([](auto& d) {
         // Four faults in one file, yet only the checksum at epoch 10 is counted, so the row
         // expects 1.
         d.badChecksumEpoch = 10;
         d.zeroLengthEpoch = 20;
         d.garbageAfterEpoch = 30;
         d.cutLastRecord = true;
       }),
       1},
      {"newer, bad checksum", G::Newer, damage([](auto& d) { d.badChecksumEpoch = 150; }), 1},
      {"newer, garbage between records", G::Newer, damage([](auto& d) { d.garbageAfterEpoch = 160; }), 0},
      {"newer, zero length", G::Newer, damage([](auto& d) { d.zeroLengthEpoch = 170; }), 0},
      {"newer, cut last record", G::Newer, damage([](auto& d) { d.cutLastRecord = true; }), 0},
      {"newer, undeclared type", G::Newer, damage([](auto& d) { d.undeclaredType = true; }), 0},
      {"newer, undeclared version", G::Newer, damage([](auto& d) { d.undeclaredVersion = true; }), 0},
      {"newer, repeated epoch", G::Newer, damage([](auto& d) { d.repeatedEpoch = 450; }), 1},
      {"newer, failing survey record", G::Newer, damage([](auto& d) { d.failingSurveyEpoch = 550; }), 1},
  };
  testsupport::TempDir dir;
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Files of 1200 epochs; the chunk border needs the default, longer file.
    qrdgen::Options o = rawtest::options(c.generation, c.damage.acrossChunkBorder ? 0 : 300);
    o.damage = c.damage;
    const qrdgen::Output out = rawtest::generated(o);
    const std::vector<std::string> lines = dumped(dir, "damaged.raw", out.bytes);
    expectSameLines(out.manifest, lines);
    EXPECT_EQ(badCounts(lines), c.bad);
    // Shows that a record really lay across the border; otherwise the case would pass as an
    // ordinary clean file.
    if (c.damage.acrossChunkBorder) {
      EXPECT_EQ(countOf(out.manifest, "# record of type 20 across the chunk border"), 1u);
    }
  }
}

// Every whole record before the cut arrives, in order; nothing after it.
TEST(QrdDump, TruncatedFilesDeliverEveryWholeRecordBeforeTheCut) {
  testsupport::TempDir dir;
  for (qrdgen::Generation generation : {qrdgen::Generation::Older, qrdgen::Generation::Newer}) {
    const qrdgen::Output out = rawtest::generated(rawtest::options(generation, 60));
    const std::vector<std::string> full = dumped(dir, "full.raw", out.bytes);
    // The record lines of the uncut file, in order; each shorter dump must be a prefix of this
    // list.
    std::vector<std::string> records;
    for (const std::string& l : full)
      if (l.starts_with("rec ")) records.push_back(l);
    const bool older = generation == qrdgen::Generation::Older;
    // The last cut takes away just three bytes, more than the two of a checksum.
    for (std::size_t cut : {out.bytes.size() / 3, out.bytes.size() / 2 + 5, out.bytes.size() - 3}) {
      SCOPED_TRACE(cut);
      // The records wholly before the cut, the ignored PRN 32 almanac page aside.
      std::size_t whole = 0;
      // Older files have one byte before the first record, newer ones start with it. The bound of
      // 5 keeps sync word, length and type readable.
      for (std::size_t at = older ? 1 : 0; at + 5 <= out.bytes.size();) {
        // The length is little-endian and leaves out two bytes of the record: a length of 5 means
        // 7 bytes, with the checksum at offsets 5 and 6.
        const std::size_t length = out.bytes[at + 2] | (out.bytes[at + 3] << 8);
        // A record that ends exactly at the cut is still whole, hence the strict comparison.
        if (at + length + 2 > cut) break;
        // Such a page gives no record line, so it is not counted, but it still has to be stepped
        // over. Byte 12 is read only for type 121.
        const bool ignored = out.bytes[at + 4] == 121 && out.bytes[at + 12] == 32;
        whole += ignored ? 0 : 1;
        at += length + 2;
      }
      const std::vector<std::string> lines =
          dumped(dir, "cut.raw", Bytes(out.bytes.begin(), out.bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
      std::vector<std::string> got;
      for (const std::string& l : lines)
        if (l.starts_with("rec ")) got.push_back(l);
      // Has to stop the test on a mismatch: std::equal below reads as many elements from the full
      // list as were got.
      ASSERT_EQ(got.size(), whole);
      EXPECT_TRUE(std::equal(got.begin(), got.end(), records.begin()));
      // The record that was cut through is dropped without being counted as bad.
      EXPECT_EQ(badCounts(lines), 0u);
    }
  }
}

// A refused date/time record is passed over like any other: the records after it in the same
// chunk still arrive.
TEST(QrdDump, RefusedDateTimeRecordKeepsTheRestOfItsChunk) {
  testsupport::TempDir dir;
  qrdgen::Options o = rawtest::options(qrdgen::Generation::Older, 40);
  const qrdgen::Output out = rawtest::generated(o);
  // The damage goes into a copy, so the untouched bytes can still be dumped for comparison.
  Bytes bytes = out.bytes;
  // Spoil the checksum of the second track's date/time record (week 2138 is past the
  // plausibility fallback, so the record is refused).
  std::size_t seen = 0, spoiled = 0;
  for (std::size_t at = 1; at + 5 <= bytes.size();) {
    const std::size_t length = bytes[at + 2] | (bytes[at + 3] << 8);
    // The counter moves only for type 10, because the right side runs only when the type matches.
    // The first date/time record stays as it is.
    if (bytes[at + 4] == 10 && ++seen == 2) {
      // This is the low byte of the checksum. An exclusive or with a value other than 0 always
      // changes it.
      bytes[at + length] ^= 0x21;
      spoiled = at;
      break;
    }
    at += length + 2;
  }
  // The walk starts at offset 1, so 0 can only mean that no second date/time record was found.
  ASSERT_NE(spoiled, 0u);
  const std::vector<std::string> clean = dumped(dir, "clean.o21", out.bytes);
  const std::vector<std::string> damaged = dumped(dir, "spoiled.o21", bytes);
  // No observation may be lost, only the one date/time record, which then shows up as the single
  // bad one.
  EXPECT_EQ(countOf(damaged, "rec 20 "), countOf(clean, "rec 20 "));
  EXPECT_EQ(countOf(damaged, "rec 10 "), countOf(clean, "rec 10 ") - 1);
  EXPECT_EQ(countOf(damaged, "count 10 "), 1u);
  EXPECT_EQ(badCounts(damaged), 1u);
}

// A length field that runs past the end of the file: in the last chunk the record is passed
// over and the records after it still arrive.
TEST(QrdDump, LengthPastTheEndOfTheFileIsPassedOver) {
  testsupport::TempDir dir;
  for (qrdgen::Generation generation : {qrdgen::Generation::Older, qrdgen::Generation::Newer}) {
    const bool older = generation == qrdgen::Generation::Older;
    const qrdgen::Output out = rawtest::generated(rawtest::options(generation, 30));
    Bytes bytes = out.bytes;
    const std::uint8_t observation = older ? 20 : 120;
    std::size_t seen = 0;
    for (std::size_t at = older ? 1 : 0; at + 5 <= bytes.size();) {
      const std::size_t length = bytes[at + 2] | (bytes[at + 3] << 8);
      // Picks the tenth observation, so there are good records both before and after the damage.
      if (bytes[at + 4] == observation && ++seen == 10) {
        // Little-endian 0xFFF0, a length of 65520 bytes.
        bytes[at + 2] = 0xF0;
        bytes[at + 3] = 0xFF;
        break;
      }
      at += length + 2;
    }
    const std::vector<std::string> clean = dumped(dir, "clean.raw", out.bytes);
    const std::vector<std::string> damaged = dumped(dir, "long.raw", bytes);
    const std::string prefix = crtPrefix(observation);
    // Exactly one record may go missing; a reader that trusted the length would lose everything
    // behind it too.
    EXPECT_EQ(countOf(damaged, prefix), countOf(clean, prefix) - 1);
    // A record passed over for its length is not counted as bad.
    EXPECT_EQ(badCounts(damaged), 0u);
  }
}

}  // namespace
