/*
 * Runs the kit against real files in a temporary folder. The database tests make a task current,
 * name a StoreDb after a dictionary file and open it, then compare status codes, recorded errors
 * and what lies on disk. The order counts, because SetName makes the database known to the current
 * task and Open needs the dictionary. Open gives non-zero on success, whereas initfile and renfile
 * give 0.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "maker/rdm/Rdm.h"
#include "tools/testsupport/TestSupport.h"

namespace {

// Counts over a separate read-only connection, so the figure is what was committed to the file. A
// failed query leaves -1, which matches no expected count.
int rowsIn(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  int rows = -1;
  sqlite3_exec(db, "SELECT count(*) FROM records", [](void* out, int, char** values, char**) {
    *static_cast<int*>(out) = std::stoi(values[0]);
    return 0;
  }, &rows, nullptr);
  sqlite3_close(db);
  return rows;
}

// The records table must exist already, so initfile has to run first. A failed ASSERT leaves only
// this helper; the calling test goes on.
void addRow(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO records(type, data) VALUES (1, x'00')", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

struct Recorded {
  std::vector<int> codes;
};

// Returns without throwing, so the failing kit call also returns its code and the test can check
// both.
void recordError(ROMErrInfo_S* info, void* context) { static_cast<Recorded*>(context)->codes.push_back(info->errorCode); }

TEST(RdmDictionary, RoundTripAndRefusals) {
  std::vector<std::string> names;
  std::string why;
  ASSERT_TRUE(rdm::readDictionary(rdm::makeDictionary({"X.d01", "X.k01"}), names, why));
  EXPECT_EQ(names, (std::vector<std::string>{"X.d01", "X.k01"}));
  const std::string good = rdm::makeDictionary({"X.d01"});
  struct Case { std::string bytes; const char* why; };
  // The second case swaps the six leading bytes for six others, so the length and the rest match a
  // good dictionary. The last three come from makeDictionary itself, so it is the reader that must
  // refuse them.
  const Case cases[] = {
      {"", "signature"},
      {"V3.01\x1A" + good.substr(6), "signature"},
      {good.substr(0, 40), "truncated"},
      {rdm::makeDictionary({}), "no data files"},
      {rdm::makeDictionary({"../x"}), "not a file name"},
      {rdm::makeDictionary({""}), "empty"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(rdm::readDictionary(c.bytes, names, why)) << c.why;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

TEST(RdmTransaction, AbortRestoresTheRowsCommitKeepsTheChange) {
  testsupport::TempDir dir;
  std::ofstream(dir.file("X.dbd"), std::ios::binary) << rdm::makeDictionary({"X.d01"});
  StoreTask task("o");
  task.MakeCurrent();
  Recorded errors;
  task.set_dberr(recordError, &errors);
  StoreDb db;
  db.SetName(dir.file("X").c_str());
  EXPECT_EQ(task.GetDb(dir.file("X").c_str()), &db);
  ASSERT_NE(db.Open(), 0);
  ASSERT_EQ(db.initfile(0), 0);
  db.Close();
  // Added while the database is closed, so the row is committed before either transaction starts.
  // The count then goes from 1, emptied and aborted, back to 1, and emptied and ended, to 0.
  addRow(dir.file("X.d01"));
  ASSERT_NE(db.Open(), 0);
  TransAction transaction(&task);
  transaction.Begin("App");
  EXPECT_EQ(db.initfile(0), 0);
  transaction.Abort();
  EXPECT_EQ(rowsIn(dir.file("X.d01")), 1);
  transaction.Begin("App");
  EXPECT_EQ(db.initfile(0), 0);
  transaction.End();
  EXPECT_EQ(rowsIn(dir.file("X.d01")), 0);
  EXPECT_TRUE(errors.codes.empty());
  EXPECT_EQ(db.initfile(5), rdm::kBadFileNumber);
  EXPECT_EQ(errors.codes, std::vector<int>{rdm::kBadFileNumber});
  EXPECT_EQ(task.GetStatus(), rdm::kBadFileNumber);
}

TEST(RdmOpen, RefusesAMissingDictionaryAndADataFileThatIsNoDatabase) {
  testsupport::TempDir dir;
  StoreTask task("o");
  task.MakeCurrent();
  Recorded errors;
  task.set_dberr(recordError, &errors);
  StoreDb db;
  db.SetName(dir.file("X").c_str());
  EXPECT_EQ(db.Open(), 0);
  std::ofstream(dir.file("X.dbd"), std::ios::binary) << rdm::makeDictionary({"X.d01"});
  std::ofstream(dir.file("X.d01")) << "not a database, just text that is long enough to be read";
  // The dictionary is readable by now, so this second failure comes from the data file; hence the
  // two different codes in that order.
  EXPECT_EQ(db.Open(), 0);
  EXPECT_FALSE(db.IsOpen());
  EXPECT_EQ(errors.codes, (std::vector<int>{rdm::kNoDictionary, rdm::kFileError}));
}

TEST(RdmRenfile, PlacesADataFileElsewhere) {
  testsupport::TempDir dir;
  std::ofstream(dir.file("X.dbd"), std::ios::binary) << rdm::makeDictionary({"X.d01"});
  StoreTask task("o");
  task.MakeCurrent();
  ASSERT_EQ(task.renfile(dir.file("X").c_str(), 0, dir.file("Site.d01").c_str()), 0);
  StoreDb db;
  db.SetName(dir.file("X").c_str());
  ASSERT_NE(db.Open(), 0);
  ASSERT_EQ(db.initfile(0), 0);
  EXPECT_EQ(db.dataFilePaths(), std::vector<std::string>{dir.file("Site.d01")});
  EXPECT_EQ(rowsIn(dir.file("Site.d01")), 0);
}

}  // namespace
