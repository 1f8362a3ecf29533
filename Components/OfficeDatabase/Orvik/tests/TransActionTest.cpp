/*
 * Checks the nesting counter behind CTransAction, the exception texts and what a kit error sets
 * off. Opening a scope raises the counter, the outermost scope begins and ends the kit's
 * transaction, and an abort drops all levels at once. A kit error surfaces as a thrown
 * CDatabaseTaskException; with messages enabled it also shows message 1, aborts the transaction
 * and asks to quit. The tests share one task object, so the fixture resets it before each of them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "Components/OfficeDatabase/Orvik/Hooks.h"
#include "Components/OfficeDatabase/Orvik/TransAction.h"
#include "OrvikFixture.h"

namespace {

using namespace orvik;

// An unknown kind falls back to code -1000, yet Kind still returns the number given.
TEST(OrvikException, KindsCodesAndTexts) {
  struct Case {
    int kind;
    int code;
    const char* text;
  };
  const Case cases[] = {{1, -1001, "Invalid Database Interface"},
                        {2, -1002, "Invalid Database Result"},
                        {7, -1000, "Unknown Database Exception"},
                        {0, -1000, "Unknown Database Exception"}};
  for (const Case& c : cases) {
    const CDatabaseTaskException e(c.kind);
    EXPECT_EQ(static_cast<int>(e), c.code);
    EXPECT_STREQ(static_cast<const char*>(e), c.text);
    EXPECT_EQ(e.Kind(), c.kind);
  }
  const char* text = "caller's text";
  const CDatabaseTaskException given(-5, text);
  const CDatabaseTaskException copy = given;
  // EXPECT_EQ compares addresses here: given a code and a text, the exception keeps the caller's
  // pointer, and so does its copy, so the text must outlive both.
  EXPECT_EQ(static_cast<const char*>(copy), text);
  EXPECT_EQ(copy.Kind(), 0);
  EXPECT_EQ(static_cast<int>(copy), -5);
}

TEST(OrvikException, OwnTextOutlivesItsSource) {
  char* source = new char[16];
  std::strcpy(source, "kit text");
  const CDatabaseTaskException kept = CDatabaseTaskException::WithOwnText(-3, source);
  // Scrubbed before it is freed, so that an exception still pointing at the source would not
  // happen to read the old text.
  std::memset(source, 'X', 15);
  delete[] source;
  const CDatabaseTaskException copy = kept;
  EXPECT_STREQ(static_cast<const char*>(copy), "kit text");
}

class OrvikTransactions : public ::testing::Test {
 protected:
  void SetUp() override {
    CTransAction::Cancel();
    TheDatabaseTask().ReInitialTransactionCount();
    TheDatabaseTask().MakeCurrent();
    CDatabaseTask::EnableErrorMessage();
  }
  void TearDown() override { CDatabaseTask::EnableErrorMessage(); }
  CDatabaseTask& task() { return TheDatabaseTask(); }
  test::Environment env;
};

TEST_F(OrvikTransactions, NestedScopesBeginAndEndTheKitOnce) {
  {
    CTransAction outer;
    EXPECT_TRUE(task().inTransaction());
    {
      CTransAction inner;
      EXPECT_EQ(task().GetTransactionCount(), 2u);
    }
    EXPECT_TRUE(task().inTransaction());
    EXPECT_EQ(task().GetTransactionCount(), 1u);
    EXPECT_TRUE(IDatabaseTask::IsTransActionActiv());
  }
  EXPECT_FALSE(task().inTransaction());
  EXPECT_FALSE(IDatabaseTask::IsTransActionActiv());
}

TEST_F(OrvikTransactions, AnEndedScopeDoesNotCountAgain) {
  {
    CTransAction outer;
    {
      CTransAction inner;
      // The destructor still runs after End; a second count down would go 2, 1, 0 and end the
      // kit's transaction under the outer scope.
      inner.End();
    }
    EXPECT_EQ(task().GetTransactionCount(), 1u);
    EXPECT_TRUE(task().inTransaction()) << "the inner scope ended the kit transaction early";
  }
  EXPECT_FALSE(task().inTransaction());
  EXPECT_EQ(task().GetStatus(), 0);
}

TEST_F(OrvikTransactions, AfterAnAbortOpenScopesTouchNothing) {
  {
    CTransAction outer;
    {
      CTransAction inner;
      // The abort takes the count from 2 to 0 at once, so both destructors that follow have
      // nothing left to count down.
      inner.Abort();
      EXPECT_TRUE(CTransAction::IsAborted());
      EXPECT_FALSE(task().inTransaction());
    }
    EXPECT_EQ(task().GetTransactionCount(), 0u);
  }
  EXPECT_TRUE(CDatabaseTask::IsTransactionAborted());
  CDatabaseTask::EndTransaction();  // after an abort: nothing
  EXPECT_FALSE(task().inTransaction());
  {
    CTransAction next;
    EXPECT_FALSE(CTransAction::IsAborted());
    EXPECT_TRUE(task().inTransaction());
  }
  EXPECT_TRUE(env.prompt.shown().empty());
}

TEST_F(OrvikTransactions, CancelWithoutScopeLeavesTheFlag) {
  {
    CTransAction scope;
  }
  // No scope is open any more, so there is nothing to cancel and the flag stays down.
  CTransAction::Cancel();
  EXPECT_FALSE(CTransAction::IsAborted());
}

TEST_F(OrvikTransactions, DefaultHandlerShowsMessageOneAndAsksToQuit) {
  const int quits = QuitRequestCount();
  CDatabaseTaskException e(-7, "broken");
  IDatabaseTask::DefaultExceptionHandler(e, 1);
  ASSERT_EQ(env.prompt.shown().size(), 1u);
  EXPECT_EQ(env.prompt.shown()[0].text, "Database exception:\nbroken [ -7 ]\n");
  EXPECT_EQ(env.prompt.shown()[0].icon, platform::prompt::Icon::Error);
  EXPECT_EQ(QuitRequestCount(), quits + 1);
  // With 0 as second argument no quit is requested, so the count stays where the first call put
  // it.
  IDatabaseTask::DefaultExceptionHandler(e, 0);
  EXPECT_EQ(QuitRequestCount(), quits + 1);
}

// A database with rows; a kit error inside a transaction rolls the change back.
class OrvikKitError : public OrvikTransactions {
 protected:
  void SetUp() override {
    OrvikTransactions::SetUp();
    info = test::makeInfo(&module, &db, 3, false);
    ASSERT_TRUE(manager.CreateDB(info, folder.c_str(), "Site"));
    // The row goes in through a separate connection before OpenDB, and so is committed when the
    // test's transaction starts.
    ASSERT_TRUE(test::sqliteExec(folder + "/Site.d01", "INSERT INTO records(type, data) VALUES (1, 'old')"));
    ASSERT_NE(manager.OpenDB(info, folder.c_str(), "Site"), 0);
  }
  void TearDown() override {
    // Closed while env still exists, since the data folder holding the file belongs to the base
    // fixture.
    db.CloseCounted();
    OrvikTransactions::TearDown();
  }
  test::DictionaryModule module{rdm::makeDictionary({"X.d01", "X.k01"})};
  CStoreDatabase db;
  CDbManagement manager;
  CDbManagement::_DBIMPLINFO info;
  std::string folder = env.data.file("Site");
};

TEST_F(OrvikKitError, ShowsMessageOneCancelsAndKeepsTheOldRows) {
  const int quits = QuitRequestCount();
  bool thrown = false;
  try {
    CTransAction scope;
    ASSERT_EQ(db.initfile(0), 0);  // empties the file inside the transaction
    // The throw leaves the block, so scope is destroyed before the handler runs and the checks
    // below see the finished state.
    db.initfile(9);                // no such file: a kit error
  } catch (const CDatabaseTaskException& e) {
    thrown = true;
    EXPECT_EQ(static_cast<int>(e), rdm::kBadFileNumber);
    EXPECT_NE(std::string(static_cast<const char*>(e)).find("no file 9"), std::string::npos);
  }
  EXPECT_TRUE(thrown);
  ASSERT_EQ(env.prompt.shownIds(), std::vector<unsigned>{1});
  EXPECT_TRUE(CTransAction::IsAborted());
  EXPECT_EQ(QuitRequestCount(), quits + 1);
  // Read through a connection of its own, which sees committed rows alone: finding old shows that
  // the emptying did not last.
  EXPECT_EQ(test::sqliteText(folder + "/Site.d01", "SELECT group_concat(data) FROM records"), "old");
  EXPECT_EQ(test::sqliteText(folder + "/Site.d01", "PRAGMA integrity_check"), "ok");
}

TEST_F(OrvikKitError, TheTextOutlivesTheKitRecord) {
  CDatabaseTask::DisableErrorMessage();
  std::optional<CDatabaseTaskException> first;
  try {
    db.initfile(9);
  } catch (const CDatabaseTaskException& e) {
    // Copied out, because e ends with the handler and the next error replaces the kit's record.
    first = e;
  }
  ASSERT_TRUE(first.has_value());
  EXPECT_THROW(db.initfile(-2), CDatabaseTaskException);  // the kit's record now holds another error
  EXPECT_NE(std::string(static_cast<const char*>(*first)).find("no file 9"), std::string::npos)
      << static_cast<const char*>(*first);
}

TEST_F(OrvikKitError, WithMessagesOffItOnlyThrows) {
  const int quits = QuitRequestCount();
  CDatabaseTask::DisableErrorMessage();
  CTransAction scope;
  EXPECT_THROW(db.initfile(9), CDatabaseTaskException);
  EXPECT_TRUE(env.prompt.shown().empty());
  EXPECT_FALSE(CTransAction::IsAborted());
  // With messages off the transaction is left open for the caller to decide on; here the scope
  // ends it at the closing brace.
  EXPECT_TRUE(task().inTransaction());
  EXPECT_EQ(QuitRequestCount(), quits);
}

}  // namespace
