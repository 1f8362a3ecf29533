// File checks of both generations and what a pass gives for a file it cannot read.

#include "Components/Brevin/raw/Qrd4Read.h"
#include "Components/Brevin/raw/QrdRead.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"

#include <gtest/gtest.h>

namespace {

using rawtest::Bytes;

// The expected value is the return of ChkQrd: 1 for a file that is accepted, 0 for one that is
// refused.
struct FileCase {
  const char* name;
  Bytes bytes;
  int expected;
};

TEST(QrdFileCheck, OlderFiles) {
  testsupport::TempDir dir;
  // A header and one date/time record are enough for the check; the cases below each spoil one
  // thing in this file.
  const Bytes clean = rawtest::olderFile({rawtest::olderHeader(rawtest::olderEntries()),
                                          rawtest::olderDateTime(2138, 1000, 0.9, 0.1, 40.0)});
  Bytes byteZero = clean;
  byteZero[0] = 1;
  const Bytes firstNotHeader =
      rawtest::olderFile({rawtest::olderDateTime(2138, 1000, 0.9, 0.1, 40.0), rawtest::olderHeader(rawtest::olderEntries())});
  Bytes badChecksum = clean;
  // The first checksum byte of the header: 1 byte before the record, 26 fixed bytes, then 2 for
  // each entry. With 3 entries it would be byte 33.
  badChecksum[1 + 26 + 2 * rawtest::olderEntries().size()] ^= 0x10;
  const std::vector<FileCase> cases = {
      {"clean", clean, 1},
      {"27 bytes", Bytes(clean.begin(), clean.begin() + 27), 0},
      {"byte 0 is not 0", byteZero, 0},
      {"first record not a header", firstNotHeader, 0},
      {"header checksum", badChecksum, 0},
      {"header cut by the end", Bytes(clean.begin(), clean.begin() + 40), 0},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new reader for each case, so no result can depend on the file before.
    CQrdRead reader;
    EXPECT_EQ(reader.ChkQrd(rawtest::save(dir, "f.o21", c.bytes).c_str()), c.expected);
  }
  CQrdRead reader;
  // A missing file, an empty name and a folder all give 0, the same as a file with the wrong
  // content.
  EXPECT_EQ(reader.ChkQrd(dir.file("missing.o21").c_str()), 0);
  EXPECT_EQ(reader.ChkQrd(""), 0);
  EXPECT_EQ(reader.ChkQrd(dir.path().c_str()), 0);
}

// Filler of whole, valid records, at least as long as asked. Each takes 12 bytes with its
// checksum, so 1700 gives 142 records or 1704 bytes, and 1000 gives 84 records or 1008 bytes.
Bytes timeZones(std::size_t bytes) {
  Bytes filler;
  while (filler.size() < bytes) {
    const Bytes r = qrdgen::RawRecord(125, 10).sealed();
    filler.insert(filler.end(), r.begin(), r.end());
  }
  return filler;
}

TEST(QrdFileCheck, NewerFiles) {
  testsupport::TempDir dir;
  const Bytes prelude = rawtest::newerPrelude();
  const Bytes observation = rawtest::newerObservation(2138, 1000);
  const Bytes clean = rawtest::concat({prelude, observation});
  // The end of the first record, its length field plus 2. Splitting here lets the filler push the
  // system record back while the header stays in front.
  const std::size_t headerEnd = static_cast<std::size_t>(prelude[2] | (prelude[3] << 8)) + 2;
  const Bytes header(prelude.begin(), prelude.begin() + static_cast<std::ptrdiff_t>(headerEnd));
  const Bytes rest(prelude.begin() + static_cast<std::ptrdiff_t>(headerEnd), prelude.end());
  const std::vector<FileCase> cases = {
      {"clean", clean, 1},
      {"255 bytes", Bytes(clean.begin(), clean.begin() + 255), 0},
      {"system record past 2048 bytes", rawtest::concat({header, timeZones(1700), rest, observation}), 0},
      {"system record within 2048 bytes", rawtest::concat({header, timeZones(1000), rest, observation}), 1},
      // Only the first size - 1 bytes are searched.
      {"file ending with the system record", prelude, 0},
      {"not starting with a sync word", rawtest::concat({Bytes{0}, clean}), 0},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    CQrd4Read reader;
    EXPECT_EQ(reader.ChkQrd(rawtest::save(dir, "f.m21", c.bytes).c_str()), c.expected);
  }
  NavraG::_DATASET_INFO info;
  // Needs no reader object; the images of the header, job and system records come back in one
  // structure.
  ASSERT_EQ(CQrd4Read::GetDatasetInfo(rawtest::save(dir, "g.m21", clean).c_str(), info), 1);
  EXPECT_EQ(info.header.text, "TEST");
  // Byte 4 of a record is its type, so this shows that the job image holds the record of type 102.
  EXPECT_EQ(info.job.u8(4), 102);
  EXPECT_EQ(info.system.u32(17), 0x30001u);
}

// Generation 1 goes to CQrdRead, any other value to CQrd4Read.
struct RefusedCase {
  const char* name;
  Bytes bytes;
  int generation;
};

// A file that fails its check or has no usable header record gives 0 in both passes, and
// the error text names the file.
TEST(QrdFileCheck, RefusedFileNamesItself) {
  testsupport::TempDir dir;
  const Bytes prelude = rawtest::newerPrelude();
  const std::vector<RefusedCase> cases = {
      {"older, not raw", Bytes(100, 0x41), 1},
      {"older, header format 0x12",
       rawtest::olderFile({rawtest::olderHeader(rawtest::olderEntries(), 0x12),
                           rawtest::olderDateTime(2138, 1000, 0.9, 0.1, 40.0)}),
       1},
      {"older, no date/time record", rawtest::olderFile({rawtest::olderHeader(rawtest::olderEntries())}), 1},
      {"newer, not raw", Bytes(300, 0x41), 2},
      {"newer, cut after 30 bytes", Bytes(prelude.begin(), prelude.begin() + 30), 2},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A name outside ASCII shows that the path comes back in the error text byte for byte.
    const std::string path = rawtest::save(dir, "原始数据.raw", c.bytes);
    CString error;
    if (c.generation == 1) {
      CQrdRead reader;
      EXPECT_EQ(reader.Scan(path.c_str()), 0);
      // Runs on the same reader after the failed scan: the first refusal must not let the second
      // pass through.
      EXPECT_EQ(reader.Read(path.c_str()), 0);
      reader.GetError(error);
    } else {
      CQrd4Read reader;
      EXPECT_EQ(reader.Scan(path.c_str()), 0);
      EXPECT_EQ(reader.Read(path.c_str()), 0);
      // The newer reader must also keep a status other than 0 after the refusal.
      EXPECT_NE(reader.Status(), 0);
      reader.GetError(error);
    }
    // The text is fetched after both passes, so it is what a caller sees after the last one.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("Invalid or defect source file"), std::string::npos) << error;
  }
}

TEST(QrdFileCheck, NewerMainVersionThreeIsNamed) {
  testsupport::TempDir dir;
  // The second argument puts 3 where the main version stands; everything else is a file with an
  // observation.
  const std::string path =
      rawtest::save(dir, "v3.m21", rawtest::concat({rawtest::newerPrelude(0x30001, 3), rawtest::newerObservation(2138, 5)}));
  CQrd4Read reader;
  EXPECT_EQ(reader.Scan(path.c_str()), 0);
  CString error;
  reader.GetError(error);
  // The whole text is compared, since here the reader names the version it found and not the
  // general message about a defect file.
  EXPECT_EQ(error, "Invalid main version ( 3 ) in QRD file.");
}

}  // namespace
