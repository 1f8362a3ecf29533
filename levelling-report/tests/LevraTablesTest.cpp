/*
 * Tests CLevraTables against a real data source: Open, then Begin, ClearTables and the writes,
 * ended by Commit or Rollback. What it stored is read back through the fixture's own connections,
 * which see only committed data. The cases cover a complete route, a lock held by another process,
 * a missing table and a missing data source.
 */
#include "levelling-report/LevraTables.h"
#include "levelling-report/tests/LevraFixture.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace quenta {
namespace {

// Only the first text, which lands in the column sStation, tells one station from another; the
// rest is filler.
StationTexts station(int number) {
  StationTexts texts;
  texts.fill("x");
  texts[0] = std::to_string(number);
  return texts;
}

// GoogleTest builds a new fixture object for each test, so each starts with the tables present and
// empty, whatever the test before dropped or wrote.
class LevraTablesTest : public ::testing::Test {
 protected:
  test::ScopedLevra levra;
};

TEST_F(LevraTablesTest, ARouteIsWrittenInOneTransactionWithRecordIdsFromTheDataSource) {
  ASSERT_TRUE(levra.ok());
  CLevraTables tables;
  ASSERT_TRUE(tables.Open()) << tables.Error().toStdString();
  ASSERT_TRUE(tables.Begin()) << tables.Error().toStdString();
  ASSERT_TRUE(tables.ClearTables()) << tables.Error().toStdString();
  InfoTexts info;
  info.fill("");
  // Two GBK bytes go in, and the query further down must give back the Unicode character, so the
  // text is converted on its way to the table.
  info[0] = "\xCD\xF9";  // "往" in GBK
  ASSERT_TRUE(tables.WriteInfo(info)) << tables.Error().toStdString();
  ResultValues result;
  // The other heights are left as ResultValues has them; the checks below expect them stored as
  // 0.0.
  result.disGo = result.disBack = 0.0601;
  result.heightAvg = 0.12342;
  ASSERT_TRUE(tables.WriteResult(result)) << tables.Error().toStdString();
  for (int i = 1; i <= 3; ++i) ASSERT_TRUE(tables.WriteObservation(station(i))) << tables.Error().toStdString();
  // Nothing shows before the commit.
  EXPECT_TRUE(levra.query(QStringLiteral("SELECT * FROM Observation_tbl")).empty());
  ASSERT_TRUE(tables.Commit()) << tables.Error().toStdString();

  const auto observations = levra.query(QStringLiteral("SELECT Record_ID, sStation FROM Observation_tbl ORDER BY Record_ID"));
  ASSERT_EQ(observations.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // The test never supplies a Record_ID; a filled one shows that the data source assigned it,
    // and sorting by it gives back the order of writing.
    EXPECT_FALSE(observations[i][0].isEmpty());
    EXPECT_EQ(observations[i][1], QString::number(i + 1));
  }
  const auto infoRows = levra.query(QStringLiteral("SELECT sStationStGo FROM Info_tbl"));
  ASSERT_EQ(infoRows.size(), 1u);
  EXPECT_EQ(infoRows[0][0], QString::fromUtf8("往"));
  const auto results = levra.query(QStringLiteral("SELECT dDis_Go, dDis_Back, HeightAvg_Go, HeightAvg_Back, HeightAvg FROM Result_tbl"));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_DOUBLE_EQ(results[0][0].toDouble(), 0.0601);
  EXPECT_DOUBLE_EQ(results[0][1].toDouble(), 0.0601);
  EXPECT_DOUBLE_EQ(results[0][2].toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(results[0][3].toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(results[0][4].toDouble(), 0.12342);

  std::vector<std::map<std::string, std::string>> rows;
  ASSERT_TRUE(tables.ReadStations(rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2]["sStation"], "3");
}

// Another program holds the data source's lock (the sqlite3 client in a transaction of its
// own, for holdSeconds): a write waits for it, trying again, until the lock goes or the stop
// check says so; stopped, it fails as stopped and changes nothing.
TEST_F(LevraTablesTest, AWriteWaitsForAnotherWritersLockUntilItGoesOrTheUserStops) {
  struct Case {
    int holdSeconds;
    int triesBeforeStop;  // 0: no stop check
    bool stored;
  };
  // In the first case the lock goes after about a second and the write succeeds. In the second it
  // would last 60 seconds, but the third call of the stop check answers true and ends the wait.
  for (const Case& c : {Case{1, 0, true}, Case{60, 3, false}}) {
    // The first case leaves station 7 behind, so both tables are emptied to give each case the
    // same start: one old info row and no observations.
    for (const char* table : {"Info_tbl", "Observation_tbl"})
      ASSERT_TRUE(levra.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)));
    ASSERT_TRUE(levra.exec(QStringLiteral("INSERT INTO Info_tbl (sStationStGo) VALUES ('old')")));
    QProcess holder;
    holder.start(QStringLiteral("sqlite3"), {QString::fromStdString(levra.databaseFile())});
    ASSERT_TRUE(holder.waitForStarted());
    // The lock is taken before 'held' is printed, so once that word arrives the other process is
    // certain to hold it. The shell's sleep then keeps the transaction open.
    holder.write(QStringLiteral("BEGIN EXCLUSIVE;\nSELECT 'held';\n.shell sleep %1\nCOMMIT;\n").arg(c.holdSeconds).toUtf8());
    ASSERT_TRUE(holder.waitForReadyRead(20000));
    ASSERT_TRUE(holder.readAllStandardOutput().contains("held"));
    int tries = 0;
    bool stored = false;
    {
      CLevraTables tables;
      if (c.triesBeforeStop > 0) tables.SetStopCheck([&] { return ++tries >= c.triesBeforeStop; });
      ASSERT_TRUE(tables.Open()) << tables.Error().toStdString();
      // The chain ends at the first call that fails, and the rollback below then undoes whatever
      // came before it.
      stored = tables.Begin() && tables.ClearTables() && tables.WriteObservation(station(7)) && tables.Commit();
      if (!stored) tables.Rollback();
      EXPECT_EQ(tables.StoppedWhileBusy(), !c.stored) << tables.Error().toStdString();
    }
    // The second holder would sleep on for most of its minute; ending the process frees its lock,
    // so that the queries below can read.
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(stored, c.stored) << c.holdSeconds;
    // A stored write has cleared the old info row and added one observation; a stopped one leaves
    // the old row and adds none.
    EXPECT_EQ(levra.query(QStringLiteral("SELECT sStationStGo FROM Info_tbl")).size(), c.stored ? 0u : 1u) << c.holdSeconds;
    EXPECT_EQ(levra.query(QStringLiteral("SELECT sStation FROM Observation_tbl")).size(), c.stored ? 1u : 0u);
  }
}

TEST_F(LevraTablesTest, TheFirstFailureRollsBackAndNamesTheTable) {
  ASSERT_TRUE(levra.ok());
  ASSERT_TRUE(levra.exec(QStringLiteral("INSERT INTO Info_tbl (sStationStGo) VALUES ('old')")));
  ASSERT_TRUE(levra.exec(QStringLiteral("DROP TABLE Result_tbl")));
  {
    CLevraTables tables;
    ASSERT_TRUE(tables.Open() && tables.Begin());
    // With Result_tbl gone, clearing must fail there; the old row checked at the end shows that no
    // table stays half cleared after the rollback.
    ASSERT_TRUE(tables.ClearTables() == false);
    EXPECT_TRUE(tables.Error().startsWith(QStringLiteral("Result_tbl: "))) << tables.Error().toStdString();
    tables.Rollback();
  }
  const auto info = levra.query(QStringLiteral("SELECT sStationStGo FROM Info_tbl"));
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0][0], QStringLiteral("old"));
}

TEST_F(LevraTablesTest, AMissingDataSourceIsReportedWithTheDriversText) {
  ASSERT_TRUE(levra.ok());
  CLevraTables tables(QStringLiteral("Nowhere"));
  EXPECT_FALSE(tables.Open());
  EXPECT_TRUE(tables.Error().startsWith(QStringLiteral("Nowhere: "))) << tables.Error().toStdString();
  // "Nowhere: " is 9 characters long, so a longer text means that a reason follows the name.
  EXPECT_GT(tables.Error().size(), 9);
}

}  // namespace
}  // namespace quenta
