// Quenta's row of the HandTable for a wait on the data source: the main dialog with a level
// file read and a route picked, its report command pressed while another program holds the
// database's lock, under openbox; the outcome read from the window and the tables.

#include "levelling-report/QuentaDlg.h"
#include "levelling-report/tests/LevraFixture.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/TestSupport.h"

#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>

#include <chrono>

namespace {

using quenta::CQuentaDlg;

const std::string kSecondOrderFile = TERRAK_TESTDATA_DIR "/levelling/second-order.mdt";

std::uint64_t nowMs() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// The sqlite3 client holds the data source in a transaction of its own; the hand presses
// 生成报表 and, once the progress window shows, its Cancel: the window is gone within 3 s (the
// driver's own wait for the lock is 100 s), no message, the tables as they were.
void cancelWhileAnotherWriterHoldsTheDatabase() {
  testsupport::ScopedRegistry registry;
  platform::prompt::ScriptedPrompt prompt;
  quenta::test::ScopedLevra levra;
  ASSERT_TRUE(levra.ok());
  ASSERT_TRUE(levra.exec(QStringLiteral("INSERT INTO Info_tbl (sStationStGo) VALUES ('old')")));
  CQuentaDlg dialog;
  dialog.Create(CQuentaDlg::kTemplate);
  ASSERT_TRUE(hand::activate(&dialog));
  dialog.OpenDataFile(QString::fromStdString(kSecondOrderFile));
  hand::click(dialog.RouteList(), dialog.RouteList()->model()->index(0, 0));
  QProcess writer;
  writer.start(QStringLiteral("sqlite3"), {QString::fromStdString(levra.databaseFile())});
  ASSERT_TRUE(writer.waitForStarted());
  writer.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return writer.readAllStandardOutput().contains("held"); }, 20000));
  std::uint64_t pressed = 0;
  QPointer<QProgressDialog> progress;
  QTimer hand;
  QObject::connect(&hand, &QTimer::timeout, [&] {
    if (pressed != 0) return;
    for (QProgressDialog* shown : dialog.findChildren<QProgressDialog*>())
      if (shown->isVisible()) {
        progress = shown;
        pressed = nowMs();
        QTest::mouseClick(shown->findChild<QPushButton*>(), Qt::LeftButton);
      }
  });
  hand.start(20);
  QTest::mouseClick(dialog.GetDlgItem(CQuentaDlg::kGenerateReport), Qt::LeftButton);
  const std::uint64_t ended = nowMs();
  hand.stop();
  writer.write("ROLLBACK;\n.quit\n");
  writer.closeWriteChannel();
  writer.waitForFinished(20000);
  ASSERT_NE(pressed, 0u) << "no progress window";
  EXPECT_LT(ended - pressed, 3000u) << "the storing went on waiting for the lock";
  EXPECT_TRUE(progress.isNull() || !progress->isVisible());
  EXPECT_TRUE(dialog.isVisible());
  for (const auto& message : prompt.shown()) ADD_FAILURE() << "a box: " << message.text;
  EXPECT_EQ(levra.query(QStringLiteral("SELECT sStationStGo FROM Info_tbl")), (std::vector<std::vector<QString>>{{"old"}}));
  dialog.close();
}

std::vector<hand::Row> quentaWaitRows() {
  return {
      {"CancelWhileAnotherWriterHoldsTheDatabase", "Quenta's report command while another program holds \"Levra\"",
       "生成报表 pressed, then Cancel in its progress window",
       "the window gone within 3 s, no message, the tables as they were", cancelWhileAnotherWriterHoldsTheDatabase},
  };
}

HAND_TABLE_ROWS(QuentaWaits, quentaWaitRows);

}  // namespace
