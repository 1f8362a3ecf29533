// The code-list database manager: writing and walking a code list, cursors per record
// type, releases, refused files, control files and dates.

#include "maker/tarn025/Tarn025.h"
#include "maker/tarn025/TarnDump.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/NoSpaceLeft.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Clears the whole field, then copies at most N bytes, so a text shorter than the field is
// followed by zeros, and one of N bytes or more is cut and left without a terminating NUL.
template <std::size_t N>
void put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

// The date 61388.25 is 14 December 2026, 06:00: the whole number is the day and .25 a quarter of
// it. Tests below look for this date and template 5000 again after a round trip through the file.
_TRN_CODELIST listRecord(const std::string& name, const std::string& fileName = "") {
  _TRN_CODELIST record{};
  put(record.name, name);
  put(record.fileName, fileName);
  record.date = 61388.25;
  record.templateId = 5000;
  return record;
}

class Tarn : public ::testing::Test {
 protected:
  // The work folder is a setting of the manager that outlasts a call, and one test leaves it
  // unusable, so it is set afresh for each test. A failure here stops the test before it touches a
  // file.
  void SetUp() override { ASSERT_EQ(TRN_SetWorkDB(dir.path().c_str()), TRN_OK); }

  // The handle stays -1 when opening fails. EXPECT is used because the ASSERT macros need a
  // function returning void. The caller has to close the handle.
  short createAndOpen(const std::string& name) {
    _TRN_CODELIST record = listRecord(name);
    EXPECT_EQ(TRN_Create(&record), TRN_OK);
    short handle = -1;
    EXPECT_EQ(TRN_Open(&record, &handle, TRN_MODE_EDIT), TRN_OK);
    return handle;
  }
  // Returns the id that TRN_Add wrote into the record; attributes, shortcuts and finds refer to
  // the code by it.
  std::uint16_t addCode(short handle, const char* text, int layer) {
    _TRN_THEMCODE code{};
    put(code.code, text);
    code.layerId = static_cast<std::uint16_t>(layer);
    code.objectType = 1;
    EXPECT_EQ(TRN_Add(handle, &code), TRN_OK) << text;
    return code.id;
  }
  void addAttribute(short handle, std::uint16_t codeId, const char* name) {
    _TRN_ATTRIB attribute{};
    attribute.codeId = codeId;
    put(attribute.name, name);
    attribute.valueType = 1;
    EXPECT_EQ(TRN_Add(handle, &attribute), TRN_OK) << name;
  }

  testsupport::TempDir dir;
};

// Three record types are read in turn on one handle. If they shared a cursor, the attribute and
// shortcut lookups inside the loop would throw the code walk off its place.
TEST_F(Tarn, FindingAttributesBetweenCodeReadsKeepsTheCodeWalk) {
  const short handle = createAndOpen("Walk");
  const std::uint16_t a = addCode(handle, "A", 0);
  const std::uint16_t b = addCode(handle, "B", 0);
  addCode(handle, "C", 0);
  addAttribute(handle, a, "a1");
  addAttribute(handle, b, "b1");
  addAttribute(handle, b, "b2");
  addAttribute(handle, a, "a2");
  TRN_CODE_SHORTCUT shortcut{b, 42};
  EXPECT_EQ(TRN_Add(handle, &shortcut), TRN_OK);
  EXPECT_EQ(TRN_Add(handle, &shortcut), TRN_EXISTS);

  std::string walk;
  _TRN_THEMCODE code{};
  for (short s = TRN_Read(handle, &code, TRN_READ_FIRST); s == TRN_OK; s = TRN_Read(handle, &code, TRN_READ_NEXT)) {
    walk += code.code;
    walk += "(";
    // Only B was given a shortcut, so the find succeeds for B alone and 42 stands only in its
    // brackets.
    TRN_CODE_SHORTCUT found{code.id, 0};
    if (TRN_Find(handle, &found, TRN_KEY_OF_CODE, 1) == TRN_OK) walk += std::to_string(found.shortCut);
    _TRN_ATTRIB attribute{};
    attribute.codeId = code.id;
    // The find puts the cursor on the code's first attribute, but the reads that follow go on in
    // stored order whatever the code. The codeId test is therefore what ends the walk at another
    // code's attribute. For C the find itself fails and the loop never runs.
    for (short f = TRN_Find(handle, &attribute, TRN_KEY_OF_CODE, 1); f == TRN_OK && attribute.codeId == code.id;
         f = TRN_Read(handle, &attribute, TRN_READ_NEXT))
      walk += std::string(" ") + attribute.name + "#" + std::to_string(attribute.id);
    walk += ")";
  }
  // Stored order is insertion order: the attribute walk of A ends at B's first attribute
  // (a2 was added after B's), ids count per code, and the code walk goes on unharmed.
  EXPECT_EQ(walk, "A( a1#1)B(42 b1#1 b2#2)C()");
  // Reading on after the end gives the same status again and does not start over.
  EXPECT_EQ(TRN_Read(handle, &code, TRN_READ_NEXT), TRN_NO_MORE);
  EXPECT_EQ(TRN_Close(handle), TRN_OK);
}

// A walk steps on from where its cursor stands: a find of the same record type moves it, and
// rows added during the walk (at the end of the stored order) are reached.
TEST_F(Tarn, WalksFollowTheirCursorAndReachRowsAddedDuringThem) {
  const short handle = createAndOpen("Changing");
  const std::uint16_t a = addCode(handle, "A", 0);
  const std::uint16_t b = addCode(handle, "B", 0);
  addCode(handle, "C", 0);
  addAttribute(handle, a, "a1");
  addAttribute(handle, a, "a2");

  std::string codes;
  _TRN_THEMCODE code{};
  ASSERT_EQ(TRN_Read(handle, &code, TRN_READ_FIRST), TRN_OK);
  codes += code.code;
  ASSERT_EQ(TRN_Read(handle, &code, TRN_READ_NEXT), TRN_OK);
  codes += code.code;
  _TRN_THEMCODE found{};
  put(found.code, "A");
  // The find moves the code cursor from B back to A, although it fills another record than the
  // walk does. The next read therefore gives B a second time: "AB" before the find, "BCD" after
  // it.
  ASSERT_EQ(TRN_Find(handle, &found, TRN_KEY_CODE_TEXT, 1), TRN_OK);
  for (short s = TRN_Read(handle, &code, TRN_READ_NEXT); s == TRN_OK; s = TRN_Read(handle, &code, TRN_READ_NEXT)) {
    codes += code.code;
    // D is added while the cursor stands on C, the last row so far, and the next read reaches it.
    // D itself does not match "C", so just one row is added and the walk ends.
    if (code.code == std::string("C")) addCode(handle, "D", 0);
  }
  EXPECT_EQ(codes, "ABBCD");

  std::string attributes;
  _TRN_ATTRIB attribute{};
  for (short s = TRN_Read(handle, &attribute, TRN_READ_FIRST); s == TRN_OK;
       s = TRN_Read(handle, &attribute, TRN_READ_NEXT)) {
    attributes += std::string(" ") + attribute.name;
    // The new row belongs to B but goes behind a2 in the stored order, so the walk gives a2 first
    // and b1 last.
    if (attribute.name == std::string("a1")) addAttribute(handle, b, "b1");
  }
  EXPECT_EQ(attributes, " a1 a2 b1");
  // The walk left its last row in the record, so it is cleared to leave the code id as the only
  // key set.
  attribute = _TRN_ATTRIB{};
  attribute.codeId = b;
  ASSERT_EQ(TRN_Find(handle, &attribute, TRN_KEY_OF_CODE, 1), TRN_OK);
  EXPECT_STREQ(attribute.name, "b1");
  EXPECT_EQ(TRN_Read(handle, &attribute, TRN_READ_NEXT), TRN_NO_MORE);
  EXPECT_EQ(TRN_Close(handle), TRN_OK);
}

// Attributes are written many at a time: those not yet in the file are refused as duplicates
// and read like the others, in a new file and in one reopened for writing.
TEST_F(Tarn, AttributesNotYetInTheFileAreRefusedAndReadLikeTheOthers) {
  // Lists a code's attributes as "name#id " by a find and the reads after it, ending at the first
  // attribute of another code.
  auto attributesOf = [](short handle, std::uint16_t codeId) {
    std::string names;
    _TRN_ATTRIB attribute{};
    attribute.codeId = codeId;
    for (short s = TRN_Find(handle, &attribute, TRN_KEY_OF_CODE, 1); s == TRN_OK && attribute.codeId == codeId;
         s = TRN_Read(handle, &attribute, TRN_READ_NEXT))
      names += std::string(attribute.name) + "#" + std::to_string(attribute.id) + " ";
    return names;
  };
  // True only for TRN_EXISTS; a successful add or a different error counts as not refused.
  auto refused = [](short handle, std::uint16_t codeId, const char* name) {
    _TRN_ATTRIB attribute{};
    attribute.codeId = codeId;
    put(attribute.name, name);
    return TRN_Add(handle, &attribute) == TRN_EXISTS;
  };
  std::string expected;
  const short handle = createAndOpen("Many");
  const std::uint16_t a = addCode(handle, "A", 0);
  // Each name is offered again straight after its add, while it may still be waiting to be
  // written. The refused adds must use up no id, since the expected list numbers the names 1 to 70
  // without a gap.
  for (int i = 1; i <= 70; ++i) {
    const std::string name = "n" + std::to_string(i);
    addAttribute(handle, a, name.c_str());
    expected += name + "#" + std::to_string(i) + " ";
    EXPECT_TRUE(refused(handle, a, name.c_str())) << name;
  }
  EXPECT_TRUE(refused(handle, a, "n1"));
  ASSERT_EQ(TRN_Close(handle), TRN_OK);

  _TRN_CODELIST record = listRecord("Many");
  short again = -1;
  ASSERT_EQ(TRN_Open(&record, &again, TRN_MODE_EDIT), TRN_OK);
  // This name was written before the close, so the duplicate check has to look in the file as well
  // as at rows still waiting.
  EXPECT_TRUE(refused(again, a, "n70"));
  addAttribute(again, a, "n71");
  // Ids go on from those in the file: after 70 attributes the new one gets 71.
  expected += "n71#71 ";
  const std::uint16_t b = addCode(again, "B", 0);
  // The name n1 exists under A already. It is accepted here because attribute names need to be
  // unique only within their code, and B's ids start at 1 again.
  addAttribute(again, b, "n1");
  EXPECT_TRUE(refused(again, b, "n1"));
  addAttribute(again, b, "n2");
  ASSERT_EQ(TRN_Close(again), TRN_OK);
  short reader = -1;
  ASSERT_EQ(TRN_Open(&record, &reader, TRN_MODE_SHOW), TRN_OK);
  EXPECT_EQ(attributesOf(reader, a), expected);
  EXPECT_EQ(attributesOf(reader, b), "n1#1 n2#2 ");
  EXPECT_EQ(TRN_Close(reader), TRN_OK);
}

TEST_F(Tarn, RecordsThatExistAreRefusedAndReadsEndQuietly) {
  const short handle = createAndOpen("Dupes");
  _TRN_LAYER layer{};
  put(layer.name, "Roads");
  EXPECT_EQ(TRN_Add(handle, &layer), TRN_OK);
  // The unary plus yields a copy of the value, so the macro binds its reference to a temporary and
  // not to the record's field.
  EXPECT_EQ(+layer.id, 1);
  EXPECT_EQ(TRN_Add(handle, &layer), TRN_EXISTS);
  _TRN_LAYER found{};
  put(found.name, "Roads");
  EXPECT_EQ(TRN_Find(handle, &found, TRN_KEY_LAYER_NAME, 1), TRN_OK);
  EXPECT_EQ(+found.id, 1);
  put(found.name, "Rivers");
  EXPECT_EQ(TRN_Find(handle, &found, TRN_KEY_LAYER_NAME, 1), TRN_NOT_FOUND);
  addCode(handle, "X", 1);
  // This record has layer 0 while the stored X is in layer 1. It is still refused, so a code text
  // can occur only once in a list, whatever its layer.
  _TRN_THEMCODE again{};
  put(again.code, "X");
  EXPECT_EQ(TRN_Add(handle, &again), TRN_EXISTS);
  _TRN_THEMCODE ofLayer{};
  ofLayer.layerId = 1;
  EXPECT_EQ(TRN_Find(handle, &ofLayer, TRN_KEY_LAYER_CODES, 1), TRN_OK);
  EXPECT_STREQ(ofLayer.code, "X");
  _TRN_ATTRIB none{};
  none.codeId = 99;
  EXPECT_EQ(TRN_Find(handle, &none, TRN_KEY_OF_CODE, 1), TRN_NOT_FOUND);
  _TRN_LAYER unterminated{};
  // Fills the field to its last byte, leaving no room for a NUL; such a name is refused as a bad
  // record.
  std::memset(unterminated.name, 'x', sizeof unterminated.name);
  EXPECT_EQ(TRN_Add(handle, &unterminated), TRN_BAD_RECORD);
  EXPECT_EQ(TRN_Close(handle), TRN_OK);
  // A closed handle is no longer valid, so a second close reports it.
  EXPECT_EQ(TRN_Close(handle), TRN_BAD_HANDLE);
}

TEST_F(Tarn, ReadingDatabasesRefuseWritesAndWritesEndAtClose) {
  const short handle = createAndOpen("Ro");
  addCode(handle, "A", 0);
  ASSERT_EQ(TRN_Close(handle), TRN_OK);
  _TRN_CODELIST record = listRecord("Ro");
  short reader = -1;
  ASSERT_EQ(TRN_Open(&record, &reader, TRN_MODE_SHOW), TRN_OK);
  _TRN_THEMCODE code{};
  put(code.code, "B");
  EXPECT_EQ(TRN_Add(reader, &code), TRN_READ_ONLY);
  // The refused add does not harm the reader: the walk works, and A replaces the B left in the
  // record.
  EXPECT_EQ(TRN_Read(reader, &code, TRN_READ_FIRST), TRN_OK);
  EXPECT_STREQ(code.code, "A");
  EXPECT_EQ(TRN_Close(reader), TRN_OK);
  _TRN_CODELIST header{};
  // A find for a code list takes no handle and looks in the work folder. The name matches whatever
  // its case, and the record comes back with the stored spelling and the file name, which
  // listRecord had left empty.
  ASSERT_EQ(TRN_Find(&(header = listRecord("ro")), TRN_KEY_NAME, 1), TRN_OK);
  EXPECT_STREQ(header.name, "Ro");
  EXPECT_STREQ(header.fileName, "Ro.crf");
  EXPECT_EQ(+header.templateId, 5000);
  EXPECT_EQ(+header.date, 61388.25);
  _TRN_CODELIST twice = listRecord("Ro");
  EXPECT_EQ(TRN_Create(&twice), TRN_EXISTS);
}

// A list that cannot be written (a full disk) leaves nothing in the folder, and a list
// another program holds is not removed: the folder stays as it was.
TEST_F(Tarn, AFailedCreateOrRemoveLeavesTheFolderAsItWas) {
  _TRN_CODELIST record = listRecord("Full");
  {
    // The shortage lasts only for this block, so the same create succeeds after it.
    const testsupport::NoSpaceLeft full(dir.path());
    EXPECT_EQ(TRN_Create(&record), TRN_CANNOT_WRITE);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  ASSERT_EQ(TRN_Create(&record), TRN_OK);
  const std::string bytes = dir.read("Full.crf");
  {
    // The hold ends with the block; the removal after it succeeds, which shows that the hold was
    // what stopped the first one.
    const platform::fs::testing::HeldByAnotherProgram held(dir.file("Full.crf"));
    ASSERT_TRUE(held.holds());
    EXPECT_EQ(TRN_Remove(&record), TRN_CANNOT_WRITE);
  }
  EXPECT_TRUE(dir.read("Full.crf") == bytes) << "the held list changed";
  EXPECT_EQ(TRN_Remove(&record), TRN_OK);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(Tarn, OlderReleasesOpenWithTheirOwnStatusAndVersions) {
  ASSERT_EQ(TRN_Close(createAndOpen("Old")), TRN_OK);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("Old.crf").c_str(), &db), SQLITE_OK);
  // The release is kept in SQLite's user_version as major * 256 + minor: 1 * 256 + 3 = 259.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 259", nullptr, nullptr, nullptr), SQLITE_OK);  // 1.3
  sqlite3_close(db);
  _TRN_CODELIST record = listRecord("Old");
  short handle = -1;
  // The older release has a status of its own, not TRN_OK, yet the handle is valid and must be
  // closed.
  ASSERT_EQ(TRN_Open(&record, &handle, TRN_MODE_SHOW), TRN_OLDER_RELEASE);
  _TRN_RELEASE file{};
  _TRN_RELEASE manager{};
  EXPECT_EQ(TRN_GetVersion(handle, TRN_DB_CODELIST, &file), TRN_OK);
  EXPECT_EQ(TRN_GetTRNVersion(TRN_DB_CODELIST, &manager), TRN_OK);
  EXPECT_EQ(file.major * 10 + file.minor, 13);
  EXPECT_EQ(manager.major * 10 + manager.minor, 20);
  // A database kind the call does not accept is refused even though the handle is good.
  EXPECT_EQ(TRN_GetVersion(handle, 6, &file), TRN_BAD_RECORD);
  EXPECT_EQ(TRN_Close(handle), TRN_OK);
}

TEST_F(Tarn, ForeignTruncatedAndSpecialFilesAreNoDatabases) {
  ASSERT_EQ(TRN_Close(createAndOpen("Whole")), TRN_OK);
  std::string whole = dir.read("Whole.crf");
  dir.write("Cut.crf", whole.substr(0, whole.size() / 2));
  dir.write("Text.crf", "41....+    BAUM \r\n");
  dir.write("Empty.crf", "");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("Other.crf").c_str(), &db), SQLITE_OK);
    // A sound SQLite file with a table of the right name but the wrong columns, so neither the
    // file format nor the table name is enough to be accepted.
    sqlite3_exec(db, "CREATE TABLE codelist (x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  // Opening a FIFO for reading normally blocks until a writer comes, so a manager that simply
  // opened it would hang here.
  testsupport::makeFifo(dir.file("Pipe.crf"));
  for (const char* name : {"Cut", "Text", "Empty", "Other", "Pipe"}) {
    _TRN_CODELIST record = listRecord(name);
    short handle = -1;
    EXPECT_EQ(TRN_Open(&record, &handle, TRN_MODE_SHOW), TRN_NOT_A_DATABASE) << name;
    EXPECT_EQ(TRN_Find(&record, TRN_KEY_NAME, 1), TRN_NOT_A_DATABASE) << name;
    // Removal checks the file as well, so a foreign file that happens to have the extension is not
    // deleted.
    EXPECT_EQ(TRN_Remove(&record), TRN_NOT_A_DATABASE) << name;
  }
  EXPECT_EQ(dir.read("Text.crf"), "41....+    BAUM \r\n");
  _TRN_CODELIST missing = listRecord("Missing");
  short handle = -1;
  EXPECT_EQ(TRN_Open(&missing, &handle, TRN_MODE_SHOW), TRN_NOT_FOUND);
  // A file name that leads out of the work folder is refused as a bad record before it counts as
  // missing.
  _TRN_CODELIST escape = listRecord("x", "../x.crf");
  EXPECT_EQ(TRN_Open(&escape, &handle, TRN_MODE_SHOW), TRN_BAD_RECORD);
  // A regular file is no work folder. The failed call also gives up the earlier folder: the same
  // open that gave TRN_NOT_FOUND above now gives TRN_NO_WORK_FOLDER.
  EXPECT_EQ(TRN_SetWorkDB(dir.file("Whole.crf").c_str()), TRN_NO_WORK_FOLDER);
  EXPECT_EQ(TRN_Open(&missing, &handle, TRN_MODE_SHOW), TRN_NO_WORK_FOLDER);
}

TEST_F(Tarn, ControlFilesGiveTheirCodeListsAsDatabases) {
  ASSERT_EQ(TRN_Close(createAndOpen("First")), TRN_OK);
  const short second = createAndOpen("Second");
  addCode(second, "S", 0);
  ASSERT_EQ(TRN_Close(second), TRN_OK);
  // A control file holding both lists, as list 1 and 2.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.file("First.crf").c_str(), &db), SQLITE_OK);
  // Second's header and its codes are copied in under list number 2; First keeps its own rows.
  const std::string attach = "ATTACH '" + dir.file("Second.crf") + "' AS s;"
                             "BEGIN; INSERT INTO codelist SELECT 2, name, author, date, template_id FROM s.codelist;"
                             "INSERT INTO code (list, id, layer_id, code, name, object_type)"
                             " SELECT 2, id, layer_id, code, name, object_type FROM s.code; COMMIT;";
  ASSERT_EQ(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  ASSERT_EQ(std::rename(dir.file("First.crf").c_str(), dir.file("Control.ref").c_str()), 0);
  // With both files renamed, no .crf is left in the folder, so Second can come only from the
  // control file, and the Control.crf read below only from the extraction.
  ASSERT_EQ(std::rename(dir.file("Second.crf").c_str(), dir.file("Second.old").c_str()), 0);

  _TRN_CODELIST byFile = listRecord("", "Control.ref");
  // Found by file name, a control file holding several lists gives the header of its first one.
  ASSERT_EQ(TRN_Find(&byFile, TRN_KEY_FILE_NAME, 1), TRN_OK);
  EXPECT_STREQ(byFile.name, "First");
  _TRN_CODELIST wanted = listRecord("second");
  ASSERT_EQ(TRN_ExtractCLstFromCtrlDB(&wanted), TRN_OK);
  std::string listing;
  ASSERT_TRUE(tarn::dumpFile(dir.file("Control.crf"), listing));
  // Only list 2 is in the new file. Its name has the stored spelling although "second" was asked
  // for, and its code keeps id 1.
  EXPECT_EQ(listing,
            "release 2.0\ncodelist \"Second\" author \"\" date 2026-12-14 06:00:00 template 5000\n"
            "  code 1 layer 0 \"S\" \"\" type 1\n");
  _TRN_CODELIST unknown = listRecord("Third");
  EXPECT_EQ(TRN_ExtractCLstFromCtrlDB(&unknown), TRN_NOT_FOUND);
}

// Code-list names are GBK: a Chinese name, and one holding 乗 (0x81 0x5C) whose second byte is no
// separator, name files in the work folder; a separator of its own names none.
TEST_F(Tarn, CodeListNamesInCodePage936NameTheirFiles) {
  // The literals are UTF-8 and are converted for the record, while the file is looked up under the
  // UTF-8 name.
  for (const char* name : {"测量", "乗", "测量乗"}) {
    _TRN_CODELIST record = listRecord(platform::text::utf8ToGbk(name));
    ASSERT_EQ(TRN_Create(&record), TRN_OK) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file(std::string(name) + ".crf"))) << name;
  }
  // 0xB2 0xE2 is one complete GBK character, so the backslash after it stands alone and is a real
  // separator.
  _TRN_CODELIST outside = listRecord("\xB2\xE2\\x");
  EXPECT_NE(TRN_Create(&outside), TRN_OK);
}

// The mjd value is compared only when the status is TRN_OK.
struct DateCase {
  _IVR_DATIME date;
  short status;
  double mjd;
};

TEST(TarnDates, DatesAreCheckedAndConverted) {
  // Day 0 is 17 November 1858 at midnight; noon adds .5 and six o'clock .25. The 29th of February
  // passes in the leap year 2024, while the 30th, month 13, hour 24, minute 60 and year 0 are
  // refused.
  const DateCase cases[] = {
      {{1858, 11, 17, 0, 0, 0, 0}, TRN_OK, 0.0},
      {{2026, 12, 14, 12, 0, 0, 0}, TRN_OK, 61388.5},
      {{2024, 2, 29, 6, 0, 0, 0}, TRN_OK, 60369.25},
      {{2026, 2, 30, 0, 0, 0, 0}, TRN_BAD_DATE, 0},
      {{2026, 13, 1, 0, 0, 0, 0}, TRN_BAD_DATE, 0},
      {{2026, 1, 1, 24, 0, 0, 0}, TRN_BAD_DATE, 0},
      {{2026, 1, 1, 0, 60, 0, 0}, TRN_BAD_DATE, 0},
      {{0, 1, 1, 0, 0, 0, 0}, TRN_BAD_DATE, 0},
  };
  for (const DateCase& c : cases) {
    // Starts at -1 so that a call which returns TRN_OK without storing a result fails even the
    // case that expects 0.
    double mjd = -1;
    EXPECT_EQ(TRN_DTtoMJD(&c.date, &mjd), c.status) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    if (c.status == TRN_OK) EXPECT_DOUBLE_EQ(mjd, c.mjd);
  }
  EXPECT_EQ(TRN_DTtoMJD(nullptr, nullptr), TRN_MISSING_ARGUMENT);
}

}  // namespace
