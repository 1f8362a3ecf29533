/*
 * Checks the list of produced files that a conversion hands back: how entries are placed, replaced
 * and copied, and how the list is written to bytes and read again. The tests fill a list through
 * its index-based or name-based calls, then read it back through the interface with entriesOf and
 * compare whole entries. The stored-form tests size a buffer with GetSize before calling Save, and
 * feed both intact and damaged images to Load.
 */
#include "Components/Brevin/raw/ConvertedFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One entry as read back. The defaulted comparison covers name, type and the four counters, so a
// failing list comparison can come from a single wrong counter.
struct Listed {
  CString name;
  FileTypeFlag type;
  std::uint32_t c1, c2, c3, c4;
  bool operator==(const Listed&) const = default;
};

// Takes the interface rather than the class, so it sees what a caller of the interface sees. Count
// starts at 0, so a failed get_Count would show up as an empty list.
std::vector<Listed> entriesOf(IConvertedFiles& files) {
  std::int32_t count = 0;
  files.get_Count(&count);
  std::vector<Listed> entries;
  for (std::int32_t i = 0; i < count; ++i) {
    Listed e{};
    files.get_FileData(i, e.name, &e.type, &e.c1, &e.c2, &e.c3, &e.c4);
    entries.push_back(e);
  }
  return entries;
}

// An index inside the list overwrites that entry; one outside appends at the end, whatever its
// value. Here -1, 1 and 7 append to lists of 0, 1 and 2 entries, and the second use of 1 replaces
// the navigation file, leaving three entries.
TEST(ConvertedFiles, PutReplacesInsideAndAppendsOutside) {
  CConvertedFiles files;
  EXPECT_EQ(files.get_Count(nullptr), E_POINTER);
  files.put_FileData(-1, "/t/a.21o", FileTypeObservation, 0, 0, 0, 0);
  files.put_FileData(1, "/t/a.21n", FileTypeNavigation, 0, 0, 0, 0);
  files.put_FileData(7, "/t/a.21m", FileTypeMeteo, 0, 0, 0, 0);
  files.put_FileData(1, "/t/b.21n", FileTypeNavigation, 1, 2, 3, 4);

  CString name;
  // Reading is stricter than writing: with three entries, 3 and -1 are refused instead of being
  // mapped to some entry.
  EXPECT_EQ(files.get_FileData(3, name, nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(files.get_FileData(-1, name, nullptr, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(entriesOf(files), (std::vector<Listed>{{"/t/a.21o", FileTypeObservation, 0, 0, 0, 0},
                                                   {"/t/b.21n", FileTypeNavigation, 1, 2, 3, 4},
                                                   {"/t/a.21m", FileTypeMeteo, 0, 0, 0, 0}}));
}

// The third call matches the first entry despite the different case. It takes over position 0 with
// its own spelling, type and counters, so the order of the list stays stable.
TEST(ConvertedFiles, AddReplacesTheEntryOfTheSameNameWithoutRegardToCase) {
  CConvertedFiles files;
  files.AddFileData("/T/SITE0010.21O", FileTypeObservation, 0, 0, 0, 0);
  files.AddFileData("/t/site0010.21n", FileTypeNavigation, 0, 0, 0, 0);
  files.AddFileData("/t/site0010.21o", FileTypeObservation, 2150, 1000, 2150, 2000);
  EXPECT_EQ(entriesOf(files), (std::vector<Listed>{{"/t/site0010.21o", FileTypeObservation, 2150, 1000, 2150, 2000},
                                                   {"/t/site0010.21n", FileTypeNavigation, 0, 0, 0, 0}}));

  // The second byte of a two-byte character is no letter: these names differ.
  CConvertedFiles chinese;
  // The literal is split because A is a hexadecimal digit and would otherwise be read as part of
  // the \x81 escape.
  chinese.AddFileData("/t/\x81" "A.21o", FileTypeObservation, 0, 0, 0, 0);
  chinese.AddFileData("/t/\x81" "a.21o", FileTypeObservation, 0, 0, 0, 0);
  EXPECT_EQ(entriesOf(chinese).size(), 2u);
}

// Assign replaces rather than appends: copying an empty source removes the old entry from the
// target.
TEST(ConvertedFiles, AssignCopiesThroughTheInterface) {
  CConvertedFiles source;
  CConvertedFiles target;
  target.AddFileData("old", FileTypeQCReport, 0, 0, 0, 0);
  EXPECT_EQ(target.Assign(nullptr), E_POINTER);
  EXPECT_EQ(target.Assign(&source), S_OK);
  EXPECT_TRUE(entriesOf(target).empty());
  source.AddFileData("x.21o", FileTypeObservation, 5, 6, 7, 8);
  target.Assign(&source);
  EXPECT_EQ(entriesOf(target), entriesOf(source));
}

// The form is a 4-byte count, then for each entry the type, four counters and the zero-terminated
// name. An entry therefore takes 4 + 16 + name length + 1 bytes: 21 for an empty name and 23 for
// "ab".
TEST(ConvertedFiles, StoredFormAppendsOnLoad) {
  CConvertedFiles files;
  EXPECT_EQ(files.GetSize(), 4u);
  files.put_FileData(-1, "", FileTypeMeteo, 1, 2, 3, 4);
  EXPECT_EQ(files.GetSize(), 4u + 21u) << "an empty name takes 21 bytes";
  files.put_FileData(-1, "ab", FileTypeQCReport, 0xFFFFFFFFu, 0, 0, 9);
  ASSERT_EQ(files.GetSize(), 4u + 21u + 23u);

  std::vector<unsigned char> image(files.GetSize());
  ASSERT_EQ(files.Save(image.data()), 1);
  EXPECT_EQ(files.Save(nullptr), 0);
  // Little-endian words: two entries, then the first entry's type and its first counter, 1.
  const std::vector<unsigned char> head = {2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::vector<unsigned char>(image.begin(), image.begin() + 12), head);

  CConvertedFiles restored;
  // An entry present before Load must stay in front of the loaded ones, since loading adds to the
  // list.
  restored.AddFileData("kept", FileTypeAux, 0, 0, 0, 0);
  std::size_t consumed = 0;
  ASSERT_EQ(restored.Load(image.data(), image.size(), &consumed), 1);
  EXPECT_EQ(consumed, image.size());
  EXPECT_EQ(restored.Load(nullptr, image.size()), 0);
  std::vector<Listed> expected = {{"kept", FileTypeAux, 0, 0, 0, 0}};
  for (const Listed& e : entriesOf(files)) expected.push_back(e);
  EXPECT_EQ(entriesOf(restored), expected);
}

// Load must be all or nothing. The first entry of most damaged images is intact, so a loader that
// appended while parsing would leave it behind next to "kept".
TEST(ConvertedFiles, StoredFormsThatDoNotFitLeaveTheListUnchanged) {
  CConvertedFiles files;
  files.AddFileData("a.21o", FileTypeObservation, 1, 2, 3, 4);
  files.AddFileData("a.21n", FileTypeNavigation, 5, 6, 7, 8);
  std::vector<unsigned char> image(files.GetSize());
  ASSERT_EQ(files.Save(image.data()), 1);
  std::vector<unsigned char> unterminated = image;
  // The image ends with the terminator of the last name, so overwriting that byte leaves the name
  // open at the end of the buffer.
  unterminated.back() = 'x';
  std::vector<unsigned char> hugeCount = image;
  // Byte 3 is the high byte of the count, which becomes 0x7F000002. The loader has to hold that
  // against the bytes present.
  hugeCount[3] = 0x7F;
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"short count", {image.begin(), image.begin() + 2}},
      {"cut in the counters", {image.begin(), image.begin() + 14}},
      {"cut in the last name", {image.begin(), image.end() - 1}},
      {"no terminator", unterminated},
      {"count beyond the bytes", hugeCount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CConvertedFiles target;
    target.AddFileData("kept", FileTypeAux, 0, 0, 0, 0);
    EXPECT_EQ(target.Load(c.bytes.data(), c.bytes.size()), 0);
    EXPECT_EQ(entriesOf(target), (std::vector<Listed>{{"kept", FileTypeAux, 0, 0, 0, 0}}));
  }
}

}  // namespace
