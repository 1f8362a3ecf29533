// The project database's stored records: creation, look-up, blocks, removal, tables, and
// the library's interface object as the office database hands it out.
#include "maker/stores/ProjRecordStore.h"
#include "maker/stores/StoreInterfaces.h"

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace stores {
namespace {

// The kind most records here are stored under; kKind + 1 serves as a different kind, to show that
// look-ups and deletions keep kinds apart.
constexpr int kKind = kRecordKindUserAsciiTemplate;

// Copies the length out byte by byte, so the header needs no alignment. The header must not be
// null, which Header() returns for a removed record.
std::int32_t headerLength(const unsigned char* header) {
  std::int32_t value;
  std::memcpy(&value, header + kRecordLengthOffset, sizeof value);
  return value;
}

// ReadBlock hands over a heap buffer that the caller frees with std::free, so the bytes are copied
// first. An empty string may mean an empty block or a failed read; only result tells them apart, 1
// for success and 0 for failure.
std::string readBlock(IProjRecord& record, int& result) {
  void* block = nullptr;
  std::int32_t length = -1;
  result = record.ReadBlock(&block, &length);
  std::string bytes = block ? std::string(static_cast<const char*>(block), static_cast<std::size_t>(length)) : "";
  std::free(block);
  return bytes;
}

// Checks the file over a separate read-only connection. "cannot open" is also the answer when the
// check cannot be prepared or gives no row, so only "ok" counts as sound.
std::string integrityOf(const std::string& file) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW)
      answer = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    // The statement has to go before the connection, which SQLite will not close while a statement
    // is open. The answer was copied before this, because the column text dies with the statement.
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  return answer;
}

// Indexes count from the table's current position, so after SetPosition(1) a table of a, b, c
// gives b and c. The entries belong to the table and are not released.
std::vector<std::string> namesOf(IProjRecordTable& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.Count(); ++i) names.push_back(table.EntryAt(i)->Name());
  return names;
}

// The order of the members matters: store_ takes its path from dir_, so dir_ is built first and
// destroyed last. The non-ASCII file name is carried through each test of this fixture.
class StoredRecords : public testing::Test {
 protected:
  testsupport::TempDir dir_;
  ProjRecordStore store_{dir_.file("项目.db")};
};

TEST_F(StoredRecords, CreateLookUpWriteReadRemove) {
  ASSERT_EQ(store_.OpenAccess(0, 0), 1);
  // Ten characters and the literal's closing zero make 11 bytes. The zero in the middle and the
  // 0xFF byte would expose code that treats a block as text or stops at the first zero.
  const std::string block("col\0umns;\xff", 11);
  IProjRecord* created = store_.CreateRecord("Survey A", kKind);
  ASSERT_NE(created, nullptr);
  // A new record already has a header, with length 0; WriteBlock then brings it to 11, as the
  // check after reopening shows.
  EXPECT_EQ(headerLength(created->Header()), 0);
  EXPECT_EQ(created->WriteBlock(block.data(), static_cast<std::int32_t>(block.size())), 1);
  created->Release();
  EXPECT_EQ(store_.CreateRecord("Survey A", kKind), nullptr);  // one record per name and kind
  store_.CloseAccess();

  // Closing and opening again makes the following look-ups depend on what was stored, not on the
  // object that wrote it.
  ASSERT_EQ(store_.OpenAccess(0, 0), 1);
  // Kind and name must both match, and the name is compared with its case.
  EXPECT_EQ(store_.FindRecord("Survey A", kKind + 1), nullptr);
  EXPECT_EQ(store_.FindRecord("survey a", kKind), nullptr);
  IProjRecord* found = store_.FindRecord("Survey A", kKind);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->Name(), "Survey A");
  EXPECT_EQ(headerLength(found->Header()), 11);
  EXPECT_STREQ(reinterpret_cast<const char*>(found->Header()), "Survey A");
  int result = 0;
  EXPECT_EQ(readBlock(*found, result), block);
  EXPECT_EQ(result, 1);
  // A shorter block replaces the old one completely: 2 bytes come back, with no tail of the former
  // 11.
  EXPECT_EQ(found->WriteBlock("xy", 2), 1);
  EXPECT_EQ(readBlock(*found, result), "xy");
  EXPECT_EQ(found->Remove(), 1);
  // The object outlives its record: a second Remove and a read give 0, the header is null, and
  // Release is still due.
  EXPECT_EQ(found->Remove(), 0);
  EXPECT_EQ(found->Header(), nullptr);
  EXPECT_EQ(readBlock(*found, result), "");
  EXPECT_EQ(result, 0);
  found->Release();
  EXPECT_EQ(store_.FindRecord("Survey A", kKind), nullptr);
  store_.CloseAccess();
  EXPECT_EQ(integrityOf(dir_.file("项目.db")), "ok");
}

// Quotes, semicolons and a comment mark would end or alter a statement if a name were pasted into
// its text. Four records that read back their own name, and a table count of 4, show that each
// name was bound as a plain value.
TEST_F(StoredRecords, NamesReachSqlOnlyAsValues) {
  ASSERT_EQ(store_.OpenAccess(0, 0), 1);
  const std::vector<std::string> names = {"it's \"quoted\"; DROP TABLE stored_records; --", "a;b", "'", "测量模板"};
  for (const std::string& name : names) {
    IProjRecord* record = store_.CreateRecord(name.c_str(), kKind);
    ASSERT_NE(record, nullptr) << name;
    EXPECT_EQ(record->WriteBlock(name.data(), static_cast<std::int32_t>(name.size())), 1);
    record->Release();
  }
  for (const std::string& name : names) {
    IProjRecord* record = store_.FindRecord(name.c_str(), kKind);
    ASSERT_NE(record, nullptr) << name;
    int result = 0;
    EXPECT_EQ(readBlock(*record, result), name);
    record->Release();
  }
  IProjRecordTable* table = store_.RecordTable(kKind);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Count(), 4);
  store_.CloseAccess();
  EXPECT_EQ(integrityOf(dir_.file("项目.db")), "ok");
}

TEST_F(StoredRecords, RefusedNamesAndClosedAccess) {
  // Without open access, creating, listing and finding all give null.
  EXPECT_EQ(store_.CreateRecord("closed", kKind), nullptr);
  EXPECT_EQ(store_.RecordTable(kKind), nullptr);
  EXPECT_EQ(store_.FindRecord("closed", kKind), nullptr);
  ASSERT_EQ(store_.OpenAccess(0, 0), 1);
  EXPECT_EQ(store_.CreateRecord("", kKind), nullptr);
  EXPECT_EQ(store_.CreateRecord(nullptr, kKind), nullptr);
  // The limit itself is allowed: kRecordNameLimit characters are stored and one more is refused.
  EXPECT_EQ(store_.CreateRecord(std::string(kRecordNameLimit + 1, 'n').c_str(), kKind), nullptr);
  IProjRecord* longest = store_.CreateRecord(std::string(kRecordNameLimit, 'n').c_str(), kKind);
  ASSERT_NE(longest, nullptr);
  EXPECT_EQ(longest->WriteBlock(nullptr, 3), 0);
  EXPECT_EQ(longest->WriteBlock("abc", -1), 0);
  store_.CloseAccess();
  // A record may still be held when access closes; writing then gives 0, and releasing it remains
  // the caller's duty.
  EXPECT_EQ(longest->WriteBlock("abc", 3), 0);
  longest->Release();
}

TEST_F(StoredRecords, ABlockShorterThanItsHeaderSaysIsRefused) {
  ASSERT_EQ(store_.OpenAccess(0, 0), 1);
  IProjRecord* record = store_.CreateRecord("short", kKind);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->WriteBlock("0123456789", 10), 1);
  // The table holds a single record, so the update needs no condition. Its header still says 10
  // bytes while the data now has 2, and the read must fail instead of returning a short block.
  ASSERT_EQ(sqlite3_exec(store_.connection(), "UPDATE stored_records SET data = x'0102'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Starts at 1 so that the 0 below can only come from ReadBlock.
  int result = 1;
  EXPECT_EQ(readBlock(*record, result), "");
  EXPECT_EQ(result, 0);
  // One byte is too short to be a header, so Header gives null and the block has no length to be
  // read by.
  ASSERT_EQ(sqlite3_exec(store_.connection(), "UPDATE stored_records SET header = x'00'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_EQ(record->Header(), nullptr);
  EXPECT_EQ(readBlock(*record, result), "");
  EXPECT_EQ(result, 0);
  record->Release();
}

TEST_F(StoredRecords, TablesCountWalkAndDeleteAllOfTheirKind) {
  ASSERT_EQ(store_.OpenAccess(0, 0), 1);
  // Created out of order on purpose: the table lists its entries by name, a, b, c, and not by
  // creation.
  for (const char* name : {"c", "a", "b"}) store_.CreateRecord(name, kKind)->Release();
  store_.CreateRecord("other", kKind + 1)->Release();
  IProjRecordTable* table = store_.RecordTable(kKind);
  ASSERT_NE(table, nullptr);
  table->SetPosition(0);
  EXPECT_EQ(namesOf(*table), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(table->EntryAt(3), nullptr);
  EXPECT_EQ(table->EntryAt(-1), nullptr);
  table->SetPosition(1);
  EXPECT_EQ(namesOf(*table), (std::vector<std::string>{"b", "c"}));
  table->SetPosition(0);
  IProjRecord* entry = table->EntryAt(1);
  entry->Release();  // an entry belongs to its table
  EXPECT_EQ(entry->Remove(), 1);
  // A table fetched anew reflects the removal, which leaves a and c.
  EXPECT_EQ(namesOf(*store_.RecordTable(kKind)), (std::vector<std::string>{"a", "c"}));
  table = store_.RecordTable(kKind);
  // DeleteAll empties the table in hand as well as the stored rows of its kind; the record under
  // kKind + 1 stays, as its count of 1 shows.
  EXPECT_EQ(table->DeleteAll(), 1);
  EXPECT_EQ(table->Count(), 0);
  EXPECT_EQ(store_.RecordTable(kKind)->Count(), 0);
  EXPECT_EQ(store_.RecordTable(kKind + 1)->Count(), 1);
  store_.CloseAccess();
  EXPECT_EQ(integrityOf(dir_.file("项目.db")), "ok");
}

TEST(ProjectDatabaseLibrary, KeepsItsRecordsUnderTheOfficeDatabaseFolder) {
  testsupport::ScopedRegistry registry;
  testsupport::TempDir folder;
  std::filesystem::copy_file(std::string(TERRAK_BINARY_DIR) + "/suite/libProjStore7.so",
                             folder.file("libProjStore7.so"));
  // The folder has to be set before the query, which is what asks for library 1; the copied
  // library is the one put there for it.
  orvik::IDatabaseTask::SetLibraryFolder(folder.path());
  auto* project = static_cast<IProjDb*>(orvik::IDatabaseTask::QueryInterface(1));
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(project->OpenAccess(0, 0), 1);
  IProjRecord* record = project->CreateRecord("Vorlage", kKind);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->WriteBlock("abc", 3), 1);
  record->Release();
  project->CloseAccess();
  project->ReleaseInterface();

  // The pointer is still good after ReleaseInterface, because the library's factory hands out the
  // address of one static object and not a new one per query.
  ASSERT_EQ(project->OpenAccess(0, 0), 1);
  IProjRecord* found = project->FindRecord("Vorlage", kKind);
  ASSERT_NE(found, nullptr);
  int result = 0;
  EXPECT_EQ(readBlock(*found, result), "abc");
  found->Release();
  project->CloseAccess();
  const std::string file = registry.windowsDir() + "/Corvex.OfficeDatabase/" + kProjectFolder + "/" + kProjectFile;
  EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  EXPECT_EQ(integrityOf(file), "ok");
}

// One process may see several office folders (the profile names another one, the tests of
// one executable each bring their own): the default file is looked up at each open.
TEST(ProjectDatabaseFile, FollowsTheOfficeFolderEachTimeAccessOpens) {
  // Declared outside both registry scopes and given no path, so that one store lives through the
  // change of office folder.
  ProjRecordStore store;
  {
    testsupport::ScopedRegistry first;
    ASSERT_EQ(store.OpenAccess(0, 0), 1);
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // path starts with the office folder.
    EXPECT_EQ(store.databaseFile().rfind(first.windowsDir(), 0), 0u) << store.databaseFile();
    store.CloseAccess();
  }
  testsupport::ScopedRegistry second;
  ASSERT_EQ(store.OpenAccess(0, 0), 1) << "the first folder is gone";
  EXPECT_EQ(store.databaseFile().rfind(second.windowsDir(), 0), 0u) << store.databaseFile();
  store.CloseAccess();
  EXPECT_EQ(integrityOf(store.databaseFile()), "ok");
}

}  // namespace
}  // namespace stores
