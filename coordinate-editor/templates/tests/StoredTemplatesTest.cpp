// The editor's stored templates on a temporary project database.
#include "coordinate-editor/templates/StoredTemplates.h"

#include "Components/OfficeDatabase/Orvik/DatabaseTaskException.h"
#include "maker/stores/ProjRecordStore.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace mirel {
namespace {

// Turns a throw into a number through the exception's conversion to int: kind 1 gives -1001, kind
// 2 gives -1002, and 0 means nothing was thrown.
int exceptionCode(const std::function<void()>& call) {
  try {
    call();
  } catch (const orvik::CDatabaseTaskException& exception) {
    return exception;
  }
  return 0;
}

// The directory is declared before the database, so it exists when the path is built and outlives
// the database on teardown.
class StoredTemplates : public testing::Test {
 protected:
  testsupport::TempDir dir_;
  stores::ProjRecordStore database_{dir_.file("project.db")};
};

TEST_F(StoredTemplates, StoreListReadAndDelete) {
  EXPECT_TRUE(ProjectDatabaseOpens(database_));
  const std::string quoted = "Mess \"A\"; it's";
  // The explicit length of 3 keeps the zero byte; built from the literal alone, the string would
  // end after one byte.
  StoreTemplate(database_, quoted, std::string("\x01\x00\x02", 3));
  StoreTemplate(database_, "Baustelle", "first");
  StoreTemplate(database_, "Baustelle", "second");  // replaced, not doubled
  // "Baustelle" was stored second yet is expected first, so the list does not follow the order of
  // storing.
  EXPECT_EQ(StoredTemplateNames(database_), (std::vector<std::string>{"Baustelle", quoted}));
  EXPECT_EQ(ReadStoredTemplate(database_, quoted), std::string("\x01\x00\x02", 3));
  EXPECT_EQ(ReadStoredTemplate(database_, "Baustelle"), "second");
  EXPECT_TRUE(IsTemplateStored(database_, quoted));
  EXPECT_TRUE(DeleteStoredTemplate(database_, quoted));
  EXPECT_FALSE(DeleteStoredTemplate(database_, quoted));
  EXPECT_FALSE(IsTemplateStored(database_, quoted));
  DeleteAllStoredTemplates(database_);
  EXPECT_TRUE(StoredTemplateNames(database_).empty());
}

TEST_F(StoredTemplates, FailuresThrowTheDatabaseException) {
  EXPECT_EQ(exceptionCode([&] { ReadStoredTemplate(database_, "none"); }), -1001);
  StoreTemplate(database_, "cut", "0123456789");
  // The raw SQL below needs an open connection, and the store's own calls close theirs on return.
  ASSERT_EQ(database_.OpenAccess(0, 0), 1);
  // Cuts the ten stored bytes to two (x'3031' is "01"). The record is still found, so reading
  // fails with -1002 and not with the -1001 of a missing one.
  ASSERT_EQ(sqlite3_exec(database_.connection(), "UPDATE stored_records SET data = x'3031'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  database_.CloseAccess();
  EXPECT_EQ(exceptionCode([&] { ReadStoredTemplate(database_, "cut"); }), -1002);
  // A name of 60 characters gets no record, which ends in the same code as a missing one.
  EXPECT_EQ(exceptionCode([&] { StoreTemplate(database_, std::string(60, 'n'), "x"); }), -1001);

  stores::ProjRecordStore unreachable(dir_.file("missing-folder/project.db"));
  // The start-up check reports the failed open as false, while the calls below throw from the
  // access guard.
  EXPECT_FALSE(ProjectDatabaseOpens(unreachable));
  EXPECT_EQ(exceptionCode([&] { StoredTemplateNames(unreachable); }), -1002);
  EXPECT_EQ(exceptionCode([&] { StoreTemplate(unreachable, "a", "b"); }), -1002);
}

}  // namespace
}  // namespace mirel
