// The code-list file table of the project database, reached as the code-list library
// reaches it: through the interface the office database hands out for library 1.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "maker/stores/StoreInterfaces.h"
#include "tools/testsupport/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Reads the file over a read-only connection of its own, so the tests see what has reached the
// disk and not what the project object holds. The first column of each row is appended with a
// semicolon: rows RIVERS and Trees give "RIVERS;Trees;", a NULL gives a bare ";". A failed open
// gives an empty text, which matches none of the expected answers.
std::string sqliteText(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    sqlite3_exec(db, sql, [](void* out, int, char** values, char**) {
      *static_cast<std::string*>(out) += std::string(values[0] ? values[0] : "") + ";";
      return 0;
    }, &value, nullptr);
  // Called after a failed open too, since SQLite usually hands back a handle that still has to be
  // closed; closing null does nothing.
  sqlite3_close(db);
  return value;
}

// SetUp makes one counted open and TearDown one Close, so a test that closes the project itself
// has to open it again or clear project_. The registry member is built before SetUp and destroyed
// after TearDown, so it is in place whenever the database is open.
class CodelistFileTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project_ = static_cast<IProjDb*>(orvik::IDatabaseTask::QueryInterface(1));
    ASSERT_NE(project_, nullptr);
    ASSERT_NE(project_->Open(nullptr, nullptr), 0);
  }
  void TearDown() override {
    if (project_) project_->Close();
  }
  std::string databaseFile() const {
    return registry_.windowsDir() + "/Corvex.OfficeDatabase/Database.Project/Project.db";
  }

  testsupport::ScopedRegistry registry_;
  IProjDb* project_ = nullptr;
};

// The offsets pin a record without padding: 41 bytes of name, 256 of path (41 + 256 = 297), then
// two four-byte fields at 297 and 301, which leaves the double at the unaligned offset 305.
TEST(CodelistFileRecord, HasTheLayoutTheCodelistLibraryReads) {
  EXPECT_EQ(offsetof(CODELIST_FILE_ENTRY, name), 0u);
  EXPECT_EQ(offsetof(CODELIST_FILE_ENTRY, path), 41u);
  EXPECT_EQ(offsetof(CODELIST_FILE_ENTRY, codelistId), 297u);
  EXPECT_EQ(offsetof(CODELIST_FILE_ENTRY, unused), 301u);
  EXPECT_EQ(offsetof(CODELIST_FILE_ENTRY, created), 305u);
}

// The fourth call reuses id 22, so it changes name, path and time of the second entry and the
// count stays 3. Id 0xFFFFFFFF is an ordinary id and must come back unsigned.
TEST_F(CodelistFileTableTest, EntriesKeepRegistrationOrderAndAReplacementKeepsItsPlace) {
  ASSERT_NE(project_->AddCodelistFile("Roads", "/data/Roads.crf", 11, 61000.5), 0);
  ASSERT_NE(project_->AddCodelistFile("Rivers", "/data/Rivers.crf", 22, 61001.5), 0);
  ASSERT_NE(project_->AddCodelistFile("Trees", "/data/Trees.crf", 0xFFFFFFFFu, 61002.5), 0);
  ASSERT_NE(project_->AddCodelistFile("RIVERS", "/other/RIVERS.crf", 22, 61003.5), 0);

  stores::ICodelistFileTable* table = project_->GetCodelistFileTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetCount(), 3);
  const CODELIST_FILE_ENTRY* second = table->GetAt(1)->GetData();
  EXPECT_STREQ(second->name, "RIVERS");
  EXPECT_STREQ(second->path, "/other/RIVERS.crf");
  // Fields of the packed record are copied before they are compared.
  const std::uint32_t secondId = second->codelistId;
  const double secondCreated = second->created;
  const std::uint32_t thirdId = table->GetAt(2)->GetData()->codelistId;
  EXPECT_EQ(secondId, 22u);
  EXPECT_EQ(secondCreated, 61003.5);
  EXPECT_EQ(thirdId, 0xFFFFFFFFu);
  EXPECT_THROW(table->GetAt(3), orvik::CDatabaseTaskException);
  EXPECT_THROW(table->GetAt(-1), orvik::CDatabaseTaskException);

  // Deleting through an entry shows in the open table at once: the later entries move down, and
  // RIVERS goes from index 1 to 0.
  table->GetAt(0)->Delete();
  EXPECT_EQ(table->GetCount(), 2);
  EXPECT_STREQ(table->GetAt(0)->GetData()->name, "RIVERS");
  table->Release();

  EXPECT_EQ(sqliteText(databaseFile(), "SELECT CAST(Name AS TEXT) FROM CodelistFile ORDER BY Seq"), "RIVERS;Trees;");
  EXPECT_EQ(sqliteText(databaseFile(), "PRAGMA integrity_check"), "ok;");
}

// The name is kept as raw GBK bytes while the path is UTF-8, so neither may be converted on the
// way. The two-byte search text is the first character of the stored name and must not match, as
// only the whole name counts.
TEST_F(CodelistFileTableTest, FindsByIdAndByExactName) {
  const std::string chinese = "\xB5\xC0\xC2\xB7";  // GBK
  ASSERT_NE(project_->AddCodelistFile(chinese.c_str(), "/data/\xE9\x81\x93.crf", 7, 1.0), 0);
  stores::ICodelistFile* byId = project_->FindCodelistFile(7);
  ASSERT_NE(byId, nullptr);
  EXPECT_EQ(std::string(byId->GetData()->name), chinese);
  byId->Release();
  EXPECT_EQ(project_->FindCodelistFile(8), nullptr);

  stores::ICodelistFileTable* table = project_->GetCodelistFileTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->FindByName("\xB5\xC0"), nullptr);
  stores::ICodelistFile* byName = table->FindByName(chinese.c_str());
  ASSERT_NE(byName, nullptr);
  byName->Delete();
  // Delete removes the entry from the database but does not give the interface back; the caller
  // still releases it.
  byName->Release();
  table->Release();
  EXPECT_EQ(project_->FindCodelistFile(7), nullptr);
}

TEST_F(CodelistFileTableTest, TextsLongerThanTheirFieldsAreRefusedNotCut) {
  const std::string name40(40, 'N');
  const std::string path255 = "/" + std::string(254, 'p');
  struct Case {
    std::string name;
    std::string path;
    bool stored;
  } cases[] = {{name40, "/a.crf", true},          {name40 + "N", "/b.crf", false},
               {"A", path255, true},              {"B", path255 + "p", false},
               {"", "/c.crf", false},             {"C", "", false}};
  std::uint32_t id = 100;
  // Each case gets a fresh id, 101 to 106, so no case can replace the entry of another and the
  // count of 2 below is exactly the accepted ones.
  for (const Case& c : cases) EXPECT_EQ(project_->AddCodelistFile(c.name.c_str(), c.path.c_str(), ++id, 1.0) != 0, c.stored) << c.name.size() << " " << c.path.size();
  EXPECT_EQ(sqliteText(databaseFile(), "SELECT count(*) FROM CodelistFile"), "2;");
  EXPECT_EQ(sqliteText(databaseFile(), "SELECT max(length(Name)) FROM CodelistFile"), "40;");
}

// The count goes 1 in SetUp, 2 here, back to 1 where adding still works, then 0 where look-ups
// give null and adding gives 0. The last Open balances TearDown, and the count of 1 shows that
// Roads survived and Rivers was not stored.
TEST_F(CodelistFileTableTest, OpensNestAndAClosedDatabaseHandsOutNothing) {
  ASSERT_NE(project_->Open(nullptr, nullptr), 0);
  project_->Close();
  ASSERT_NE(project_->AddCodelistFile("Roads", "/data/Roads.crf", 1, 1.0), 0);
  project_->Close();
  EXPECT_EQ(project_->GetCodelistFileTable(), nullptr);
  EXPECT_EQ(project_->FindCodelistFile(1), nullptr);
  EXPECT_EQ(project_->AddCodelistFile("Rivers", "/data/Rivers.crf", 2, 1.0), 0);
  ASSERT_NE(project_->Open(nullptr, nullptr), 0);
  stores::ICodelistFileTable* table = project_->GetCodelistFileTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetCount(), 1);
  table->Release();
}

TEST_F(CodelistFileTableTest, ANonDatabaseProjectFileIsRefused) {
  project_->Close();
  // Cleared so that TearDown does not close a second time; the local pointer below makes its own
  // opens and its own Close.
  project_ = nullptr;
  auto* project = static_cast<IProjDb*>(orvik::IDatabaseTask::QueryInterface(1));
  testsupport::TempDir folder;
  {
    std::FILE* file = std::fopen((folder.path() + "/Broken.db").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("this is no database at all, only text that is long enough to be read", file);
    std::fclose(file);
  }
  // SQLite opens a file without reading it, so text in place of a database shows up only at the
  // first real access; Open has to get that far before it reports success.
  EXPECT_EQ(project->Open(folder.path().c_str(), "Broken"), 0);
  // The missing file is not what makes this fail, because "Fine" is missing as well and gets
  // created on the next line; the name itself is refused.
  EXPECT_EQ(project->Open(folder.path().c_str(), "../Broken"), 0);
  ASSERT_NE(project->Open(folder.path().c_str(), "Fine"), 0);
  EXPECT_TRUE(fs::is_regular_file(folder.path() + "/Fine.db"));
  project->Close();
}

}  // namespace
