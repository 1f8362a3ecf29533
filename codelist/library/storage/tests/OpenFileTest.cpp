// Opening one code-list file or control file the user picked, and what a damaged or
// foreign file gives: its message naming the path, the open lists unchanged.
#include "StorageFixture.h"

#include "codelist/library/model/KdrConstants.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/fs/DiskFile.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kdrtest::gbk;

// Builds code-list files on disk, opens them with LoadSelectedCodelist and checks what the manager
// then holds or shows. writeList makes a well-formed database through the TRN calls, and some
// tests then rename it, cut it or change it with SQL through sqlite. Results are read back as
// names, as one line of layers and codes, or as a dump compared with an earlier one. A file has to
// be closed before it is altered or opened. A row's layer number counts from 1 in the order the
// layers are passed.
struct CodeRow {
  const char* text;
  std::uint16_t layer;  // 0: stored without a layer
};

// A code-list file written with the database manager directly: a list with layers and codes.
void writeList(const std::string& folder, const std::string& file, const std::string& name,
               const std::vector<std::string>& layers, const std::vector<CodeRow>& codes) {
  ASSERT_EQ(TRN_SetWorkDB(folder.c_str()), TRN_OK);
  _TRN_CODELIST record{};
  std::memcpy(record.name, name.data(), name.size());
  std::memcpy(record.fileName, file.data(), file.size());
  // Counted in days, the half being noon: the save tests move the clock on by 86400000 ms and
  // expect 61389.5.
  record.date = 61388.5;
  record.templateId = 2000;
  ASSERT_EQ(TRN_Create(&record), TRN_OK);
  short handle = -1;
  ASSERT_EQ(TRN_Open(&record, &handle, TRN_MODE_EDIT), TRN_OK);
  for (const std::string& layerName : layers) {
    _TRN_LAYER layer{};
    std::memcpy(layer.name, layerName.data(), layerName.size());
    ASSERT_EQ(TRN_Add(handle, &layer), TRN_OK);
  }
  for (const CodeRow& row : codes) {
    _TRN_THEMCODE code{};
    code.layerId = row.layer;
    // The record starts zeroed, so the bytes after the copied text stay zero. Nothing here checks
    // the length, so the text has to fit the field.
    std::memcpy(code.code, row.text, std::strlen(row.text));
    code.objectType = 1;
    ASSERT_EQ(TRN_Add(handle, &code), TRN_OK);
  }
  ASSERT_EQ(TRN_Close(handle), TRN_OK);
}

// The exec is skipped when the open fails, but the close runs either way, because SQLite can hand
// back a handle even then and ignores a null one.
bool sqlite(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

class OpenFile : public kdrtest::StorageTest {
 protected:
  // Gives for example "L1: A B;Default: FREE;". It leaves the list and its last layer current in
  // m.
  std::string layersAndCodes(CCLObjectManager& m, const std::string& list) {
    std::string out;
    m.SetCurrentCodelist(list);
    for (unsigned l = 0; l < m.GetCountOfLayer(); ++l) {
      // GetCountOfCode and GetCode answer for the current layer, so it is selected first.
      m.SetCurrentLayer(m.GetLayer(l));
      out += m.GetLayer(l) + ":";
      for (unsigned c = 0; c < m.GetCountOfCode(); ++c) out += " " + m.GetCode(c);
      out += ";";
    }
    return out;
  }
  std::string folder() const { return folder_.path() + "/代码表"; }
};

TEST_F(OpenFile, CodesWithoutALayerGoIntoDefaultAppendedOrMerged) {
  writeList(folder(), "Plain.crf", "Plain", {"L1"}, {{"A", 1}, {"FREE", 0}, {"B", 1}, {"LOOSE", 0}});
  writeList(folder(), "Merged.crf", "Merged", {"Default", "L2"}, {{"OWN", 1}, {"FREE", 0}, {"C", 2}});
  auto m = newManager();
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("Plain.crf")));
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("Merged.crf")));
  EXPECT_TRUE(prompt_.shown().empty());
  // Plain has no Default layer, so one is appended after L1 and takes FREE and LOOSE in their
  // stored order.
  EXPECT_EQ(layersAndCodes(*m, "Plain"), "L1: A B;Default: FREE LOOSE;");
  // Here Default exists already as layer 1, so FREE joins it behind OWN and no second Default
  // appears.
  EXPECT_EQ(layersAndCodes(*m, "Merged"), "Default: OWN FREE;L2: C;");
  EXPECT_EQ(m->GetCodelistDBName(0), folderText());
  // Opened lists are not made current.
  auto other = newManager();
  // A fresh manager is needed, since layersAndCodes has made lists current in m.
  ASSERT_TRUE(other->LoadSelectedCodelist(fileText("Plain.crf")));
  EXPECT_EQ(other->GetCurrentCodelist(), "");
}

TEST_F(OpenFile, AControlFileOpensAsTheCodeListFileBesideIt) {
  writeList(folder(), "Control.crf", "Ctrl", {"L1"}, {{"A", 1}});
  // The rename leaves only the .ref, so the .crf found below must come from the load.
  fs::rename(folder() + "/Control.crf", folder() + "/Control.ref");
  auto m = newManager();
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("Control.ref")));
  EXPECT_TRUE(fs::is_regular_file(folder() + "/Control.crf"));
  EXPECT_TRUE(fs::is_regular_file(folder() + "/Control.ref"));
  EXPECT_EQ(layersAndCodes(*m, "Ctrl"), "L1: A;");
}

// A list keeps the name its file stores, however long.
TEST_F(OpenFile, ALongStoredNameIsKeptAsStored) {
  writeList(folder(), "Long.crf", "LONGNAME123", {}, {{"A", 0}});
  writeList(folder(), "Wide.crf", gbk("道路中线边界"), {}, {{"B", 0}});
  // Three single bytes put the two-byte characters at odd offsets: of these 11 bytes, a cut after
  // 10 would split the last character.
  writeList(folder(), "Odd.crf", "abc" + gbk("道路中线"), {}, {{"C", 0}});
  auto m = newManager();
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("Long.crf")));
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("Wide.crf")));
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("Odd.crf")));
  EXPECT_EQ(m->GetCodelist(0), "LONGNAME123");
  EXPECT_EQ(m->GetCodelist(1), gbk("道路中线边界"));
  EXPECT_EQ(m->GetCodelist(2), "abc" + gbk("道路中线"));
}

// One input refused with exactly one message. Newer.crf gives two, so it is checked after the
// table.
struct BadFileCase {
  const char* what;
  const char* file;      // the file opened, in the code-list folder
  const char* message;   // the start of the message shown (UTF-8)
};

TEST_F(OpenFile, BadInputGivesItsMessageNamingThePathAndLeavesTheOpenListsAlone) {
  writeList(folder(), "Good.crf", "Good", {"L1"}, {{"A", 1}});
  writeList(folder(), "Semi.crf", "a;b", {}, {{"A", 0}});
  writeList(folder(), "Broad.crf", "Broad", {"L1"}, {{"A", 1}});
  // Twenty characters of two bytes make the 40-byte name. No GBK byte equals the quote, so the SQL
  // literal stays whole.
  ASSERT_TRUE(sqlite(folder() + "/Broad.crf", ("UPDATE layer SET name = CAST('" + gbk("一二三四五六七八九十一二三四五六七八九十") + "' AS BLOB)").c_str()));
  writeList(folder(), "Newer.crf", "Newer", {}, {});
  // 513 is 2 * 256 + 1, which the message below reports as version 2.1.
  ASSERT_TRUE(sqlite(folder() + "/Newer.crf", "PRAGMA user_version = 513"));
  writeList(folder(), "Whole.crf", "Whole", {"L1"}, {{"A", 1}, {"B", 1}});
  {
    const std::string bytes = kdrtest::readBytes(folder() + "/Whole.crf");
    // The first half keeps the SQLite header, so the file starts like a database but lacks its
    // later pages. The temporary stream closes at the end of the statement, which flushes the
    // bytes.
    std::ofstream(folder() + "/Cut.crf", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  std::ofstream(folder() + "/Text.crf") << "this is no database, only text that is long enough to look like one\n";
  std::ofstream(folder() + "/Notes.txt") << "text\n";
  writeList(folder(), "Empty.crf", "Empty", {}, {});
  fs::rename(folder() + "/Empty.crf", folder() + "/Empty.ref");
  // The file stays a valid database with its tables, only without a list row.
  ASSERT_TRUE(sqlite(folder() + "/Empty.ref", "DELETE FROM codelist"));
  const BadFileCase cases[] = {
      {"non-SQLite", "Text.crf", "Fail to open"},
      {"truncated", "Cut.crf", "Fail to open"},
      {"control file without the list", "Empty.ref", "Fail to open"},
      {"foreign name", "Semi.crf", "codelist"},
      {"40-byte layer name", "Broad.crf", "Fail to open"},
      {"missing", "Missing.crf", "Open code block:"},
      {"unknown type", "Notes.txt", "Unknow file type:"},
      {"already open", "Good.crf", "codelist"},
  };
  auto m = newManager();
  ASSERT_TRUE(m->LoadSelectedCodelist(fileText("Good.crf")));
  const std::string before = ::CLObjectManagerTestAccess::dump(*m);
  for (const BadFileCase& c : cases) {
    const std::size_t shown = prompt_.shown().size();
    EXPECT_FALSE(m->LoadSelectedCodelist(fileText(c.file))) << c.what;
    // The prompt keeps earlier messages, so the count must grow by exactly one; stopping here also
    // keeps back() off an empty list.
    ASSERT_EQ(prompt_.shown().size(), shown + 1) << c.what;
    const std::string text = prompt_.shown().back().text;
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(text.rfind(c.message, 0), 0u) << c.what << ": " << text;
    // Named as the user reads it: by its drive path, never this machine's.
    EXPECT_NE(text.find(platform::fs::shownPath(folder() + "/" + c.file)), std::string::npos) << c.what << ": " << text;
    EXPECT_EQ(text.find(folder()), std::string::npos) << c.what << ": " << text;
    EXPECT_EQ(::CLObjectManagerTestAccess::dump(*m), before) << c.what;
    EXPECT_FALSE(m->IsStorageAttached()) << c.what;
  }
  // A newer release: its own message first, then the failure naming the file.
  const std::size_t shown = prompt_.shown().size();
  EXPECT_FALSE(m->LoadSelectedCodelist(fileText("Newer.crf")));
  ASSERT_EQ(prompt_.shown().size(), shown + 2);
  EXPECT_EQ(prompt_.shown()[shown].text,
            "\"Version 2.1 Code block is not matching the version 2.0 database, please update.\"");
  EXPECT_NE(prompt_.shown()[shown + 1].text.find(platform::fs::shownPath(folder() + "/Newer.crf")), std::string::npos);
  EXPECT_EQ(::CLObjectManagerTestAccess::dump(*m), before);
}

}  // namespace
