#include "levelling-report/BackgroundWork.h"
#include "levelling-report/QuentaDlg.h"
#include "levelling-report/QuentaTexts.h"
#include "levelling-report/tests/LevraFixture.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/AtomicSave.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/PumpedProgress.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quenta {
namespace {

using platform::prompt::Answer;

const std::string kSecondOrderFile = TERRAK_TESTDATA_DIR "/levelling/second-order.mdt";
const std::string kThirdFourthFile = TERRAK_TESTDATA_DIR "/levelling/third-fourth-order.mdt";

// The main dialog with the file dialog and the report dialog replaced by records; its work
// watched by watcher when one is set.
class HarnessDlg : public CQuentaDlg {
 public:
  std::vector<int> reports;
  std::optional<QString> file;
  std::function<void(const WorkProgress&)> watcher;

 protected:
  std::optional<QString> AskDataFile() override { return file; }
  void ShowReport(int order) override { reports.push_back(order); }
  bool RunWork(const QString& label, const std::function<void(WorkProgress&)>& work) override {
    return CQuentaDlg::RunWork(label, [&](WorkProgress& progress) {
      progress.watch(watcher);
      work(progress);
    });
  }
};

class QuentaDlgTest : public ::testing::Test {
 protected:
  QuentaDlgTest() {
    // 5 March 2026, noon UTC: the 5th in every time zone of -11 to +11 hours.
    clock.setNow(std::chrono::sys_days{std::chrono::year{2026} / 3 / 5} + std::chrono::hours{12});
    dialog.Create(CQuentaDlg::kTemplate);
  }
  ~QuentaDlgTest() override { dialog.close(); }

  QLineEdit* edit(int id) { return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id)); }
  QString text(int id) { return dialog.GetDlgItemText(id); }
  void open(const std::string& path) { dialog.OpenDataFile(QString::fromStdString(path)); }
  void pick(int route) {
    dialog.RouteList()->setCurrentItem(dialog.RouteList()->topLevelItem(route));
    dialog.OnRouteClick();
  }

  testsupport::ScopedRegistry registry;
  platform::process::ManualClock clock;
  platform::process::ScopedClock scopedClock{clock};
  platform::prompt::ScriptedPrompt prompt;
  HarnessDlg dialog;
};

TEST_F(QuentaDlgTest, TheDateEditsShowTodayWithoutLeadingZeros) {
  EXPECT_EQ(text(CQuentaDlg::kYear), QStringLiteral("2026"));
  EXPECT_EQ(text(CQuentaDlg::kMonth), QStringLiteral("3"));
  EXPECT_EQ(text(CQuentaDlg::kDay), QStringLiteral("5"));
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Quenta 格式转换"));
  EXPECT_EQ(dialog.Order(), kNoOrder);
  for (int id : {CQuentaDlg::kSecondOrderButton, CQuentaDlg::kThirdOrderButton, CQuentaDlg::kFourthOrderButton})
    EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled());
}

TEST_F(QuentaDlgTest, HoursAndMinutesOutOfRangeTurnIntoZero) {
  struct Case {
    int id;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {CQuentaDlg::kHourSt, "24", "0"}, {CQuentaDlg::kHourSt, "23", "23"}, {CQuentaDlg::kHourEn, "24", "0"},
      {CQuentaDlg::kHourEn, "23", "23"}, {CQuentaDlg::kMinSt, "60", "0"}, {CQuentaDlg::kMinSt, "59", "59"},
      {CQuentaDlg::kMinEn, "60", "0"},  {CQuentaDlg::kMinEn, "59", "59"}, {CQuentaDlg::kHourSt, "-1", "0"},
      {CQuentaDlg::kHourSt, "ab", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
    edit(c.id)->clear();
    QTest::keyClicks(edit(c.id), QString::fromUtf8(c.typed));
    EXPECT_EQ(text(c.id), QString::fromUtf8(c.shown));
  }
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(QuentaDlgTest, EnterAndEscapeLeaveTheDialogOpenAndClosingEndsIt) {
  dialog.activateWindow();
  for (const auto key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QTest::keyClick(&dialog, key);
    QTest::keyClick(edit(CQuentaDlg::kWeather), key);
    EXPECT_TRUE(dialog.isVisible());
  }
  dialog.close();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), platform::ui::IDCANCEL);
}

// The about entry of the caption's menu, chosen with the keys, shows the about box: the
// program's icon, its version and "确定", which Enter closes; no message goes through the prompt.
TEST_F(QuentaDlgTest, TheAboutEntryShowsTheProgramsIconAndVersion) {
  dialog.setWindowIcon(QIcon(QStringLiteral(":/icons/Quenta.svg")));
  QString caption;
  QString text;
  QString button;
  QImage icon;
  testsupport::ModalScripts boxes;
  boxes.add([&](QWidget& window) {
    auto* about = qobject_cast<QMessageBox*>(&window);
    ASSERT_NE(about, nullptr) << window.metaObject()->className();
    caption = about->windowTitle();
    text = about->text();
    button = about->button(QMessageBox::Ok)->text();
    icon = about->iconPixmap().toImage();
    testsupport::pressEnterWhereTheFocusIs(window);
  });
  QTimer::singleShot(0, [] {
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr) << "no menu";
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  const QPoint at(10, 10);
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, dialog.mapToGlobal(at));
  QApplication::sendEvent(&dialog, &click);
  EXPECT_EQ(boxes.shown(), 1);
  EXPECT_EQ(boxes.pending(), 0u);
  EXPECT_EQ(caption, QString::fromUtf8("关于 Quenta"));
  EXPECT_EQ(text, QString::fromUtf8("Quenta 2.12 版"));
  EXPECT_EQ(button, QString::fromUtf8("确定"));
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon, dialog.windowIcon().pixmap(32, 32).toImage());
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(QuentaDlgTest, PickingARouteShowsItsRowsAndRecognisesItsOrder) {
  dialog.file = QString::fromStdString(kThirdFourthFile);
  dialog.OnOpenData();
  EXPECT_EQ(text(CQuentaDlg::kFileEdit).toStdString(), platform::fs::shownPath(kThirdFourthFile));
  ASSERT_EQ(dialog.RouteList()->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.RouteList()->topLevelItem(0)->text(0), QStringLiteral("T01"));

  pick(0);
  ASSERT_EQ(dialog.DataList()->topLevelItemCount(), 8);
  EXPECT_EQ(dialog.DataList()->topLevelItem(0)->text(0), QStringLiteral("A1 B 1.23456 30.00 0 0"));
  EXPECT_EQ(dialog.Order(), kThirdOrder);
  EXPECT_EQ(text(CQuentaDlg::kStationStGo), QStringLiteral("A1"));
  EXPECT_EQ(text(CQuentaDlg::kStationEnGo), QStringLiteral("T2"));  // the second-last point
  EXPECT_TRUE(dialog.GetDlgItem(CQuentaDlg::kThirdOrderButton)->isEnabled());
  EXPECT_FALSE(dialog.GetDlgItem(CQuentaDlg::kSecondOrderButton)->isEnabled());
  EXPECT_FALSE(dialog.GetDlgItem(CQuentaDlg::kTemperature)->isEnabled());

  pick(1);
  EXPECT_EQ(dialog.Order(), kFourthOrder);
  EXPECT_EQ(text(CQuentaDlg::kStationEnGo), QStringLiteral("T5"));
  EXPECT_FALSE(dialog.GetDlgItem(CQuentaDlg::kThirdOrderButton)->isEnabled());

  open(kSecondOrderFile);
  pick(0);
  EXPECT_EQ(dialog.Order(), kSecondOrder);
  EXPECT_TRUE(dialog.GetDlgItem(CQuentaDlg::kTemperature)->isEnabled());
  EXPECT_TRUE(prompt.shown().empty());
}

// The level data file read is held open while its routes are shown: a report's print or
// Export PDF onto it (its own source) is refused, naming it; the next file read takes its place.
TEST_F(QuentaDlgTest, TheLevelDataFileShownIsNoTargetOfAnyWriter) {
  testsupport::TempDir dir;
  const std::string data = dir.file("r90.mdt");
  std::filesystem::copy_file(kThirdFourthFile, data);
  const std::string bytes = dir.read("r90.mdt");
  const std::string other = dir.file("r91.mdt");
  std::filesystem::copy_file(kThirdFourthFile, other);
  open(data);
  ASSERT_EQ(dialog.RouteList()->topLevelItemCount(), 2);
  const platform::fs::Result refused = platform::fs::checkReplacement(data, platform::fs::userDocument(platform::fs::readsNothing()));
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error.find(data + ": it is open in this program"), std::string::npos) << refused.error;
  EXPECT_FALSE(platform::fs::atomicSave(data, "%PDF", platform::fs::userDocument(platform::fs::readsNothing())));
  EXPECT_EQ(dir.read("r90.mdt"), bytes);
  open(other);
  EXPECT_TRUE(platform::fs::checkReplacement(data, platform::fs::userDocument(platform::fs::readsNothing())));
  EXPECT_FALSE(platform::fs::checkReplacement(other, platform::fs::userDocument(platform::fs::readsNothing())));
}

// A level data file whose name is no UTF-8 (GBK bytes, one ending in 0x5C) is read and held
// by its own bytes, as the file dialog hands its name over, and the field shows its drive
// path as it reads.
TEST_F(QuentaDlgTest, ALevelDataFileNamedInGbkBytesIsReadAndHeldByItsBytes) {
  testsupport::TempDir dir;
  for (const std::string name : {"\xB2\xE2\xC1\xBF.mdt", "\x81\x5C.mdt"}) {
    SCOPED_TRACE(name);
    const std::string data = dir.file(name);
    std::filesystem::copy_file(kThirdFourthFile, data);
    prompt.clear();
    dialog.OpenDataFile(platform::text::fromFileName(data));
    EXPECT_TRUE(prompt.shown().empty()) << prompt.shown().front().text;
    ASSERT_EQ(dialog.RouteList()->topLevelItemCount(), 2);
    EXPECT_EQ(text(CQuentaDlg::kFileEdit).toStdString(), platform::fs::shownPath(data));
    EXPECT_EQ(text(CQuentaDlg::kFileEdit).toStdString().find("\xEF\xBF\xBD"), std::string::npos) << "no character lost";
    EXPECT_FALSE(platform::fs::checkReplacement(data, platform::fs::userDocument(platform::fs::readsNothing())));
  }
}

// The data file's field reads the file as the user knows it, by its drive path.
TEST_F(QuentaDlgTest, TheDataFileFieldShowsTheDrivePath) {
  testsupport::TempDir home;
  platform::fs::ScopedDrive drive{'C', home.path()};
  const std::string data = home.file("second-order.mdt");
  std::filesystem::copy_file(kSecondOrderFile, data);
  open(data);
  EXPECT_EQ(text(CQuentaDlg::kFileEdit), QStringLiteral("C:\\second-order.mdt"));
  EXPECT_EQ(dialog.RouteList()->topLevelItemCount() > 0, true) << "the file was read";
}

TEST_F(QuentaDlgTest, DeletedRowsComeBackWhenTheRouteIsPickedAgain) {
  open(kSecondOrderFile);
  pick(0);
  dialog.DataList()->topLevelItem(0)->setSelected(true);
  dialog.DataList()->topLevelItem(5)->setSelected(true);
  prompt.queue(Answer::No);
  dialog.OnDeleteRows();
  EXPECT_EQ(dialog.DataList()->topLevelItemCount(), 12);
  prompt.queue(Answer::Yes);
  dialog.OnDeleteRows();
  EXPECT_EQ(dialog.DataList()->topLevelItemCount(), 10);
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{kConfirmDelete, kConfirmDelete}));
  pick(0);
  EXPECT_EQ(dialog.DataList()->topLevelItemCount(), 12);
}

// Ctrl+A in the data list, then 删除数据行 answered 是: every row goes in one removal, however
// many there are (the list lays out once, not once per row).
TEST_F(QuentaDlgTest, CtrlAThenDeleteRowsRemovesEveryRowInOneGo) {
  dialog.show();
  for (int count : {12, 3000}) {
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < count; ++i) rows << new QTreeWidgetItem({QStringLiteral("A%1 B 1.23456 30.00 0 0").arg(i)});
    dialog.DataList()->addTopLevelItems(rows);
    dialog.DataList()->setFocus();
    QTest::keyClick(dialog.DataList(), Qt::Key_A, Qt::ControlModifier);
    int removals = 0;
    QObject listening;
    QObject::connect(dialog.DataList()->model(), &QAbstractItemModel::rowsRemoved, &listening, [&] { ++removals; });
    prompt.queue(Answer::Yes);
    QTest::mouseClick(qobject_cast<QPushButton*>(dialog.GetDlgItem(CQuentaDlg::kDeleteRows)), Qt::LeftButton);
    EXPECT_EQ(dialog.DataList()->topLevelItemCount(), 0) << count;
    EXPECT_EQ(removals, 1) << count;
  }
}

TEST_F(QuentaDlgTest, AnEditedRowKeepsItsTextUnlessTheEditIsEmpty) {
  open(kSecondOrderFile);
  pick(0);
  QTreeWidgetItem* row = dialog.DataList()->topLevelItem(0);
  row->setText(0, QStringLiteral("P9 B 1.00000 30.00 0 0"));
  EXPECT_EQ(row->text(0), QStringLiteral("P9 B 1.00000 30.00 0 0"));
  row->setText(0, QString());
  EXPECT_EQ(row->text(0), QStringLiteral("P9 B 1.00000 30.00 0 0"));
}

TEST_F(QuentaDlgTest, TheReportCommandRefusesWhatItCannotCompute) {
  dialog.OnGenerateReport();
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{kNoRoutes}));
  prompt.clear();

  open(kSecondOrderFile);
  dialog.OnGenerateReport();
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{kNoRows}));
  prompt.clear();

  pick(0);
  delete dialog.DataList()->topLevelItem(11);  // eleven rows: no whole stations
  dialog.OnGenerateReport();
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{kBadStations}));
  EXPECT_TRUE(dialog.reports.empty());
}

class QuentaDlgDatabaseTest : public QuentaDlgTest {
 protected:
  test::ScopedLevra levra;
  std::size_t rows(const char* table) { return levra.query(QStringLiteral("SELECT * FROM ") + table).size(); }
};

TEST_F(QuentaDlgDatabaseTest, NoOrderIsRefusedBeforeAnythingIsWritten) {
  ASSERT_TRUE(levra.ok());
  ASSERT_TRUE(levra.exec(QStringLiteral("INSERT INTO Info_tbl (sStationStGo) VALUES ('old')")));
  testsupport::TempDir dir;
  const std::string path =
      dir.write("无序.mdt", "@N1 - - - - - -\nA B 1 1 0 0 107\nB F 1 1 0 0 107\nC F 1 1 0 0 107\nD B 1 1 0 0 107\n");
  open(path);
  pick(0);
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{kFormatNotSupported}));
  EXPECT_EQ(dialog.Order(), kNoOrder);
  prompt.clear();
  dialog.OnGenerateReport();
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{kNoTemplate}));
  EXPECT_TRUE(dialog.reports.empty());
  const auto info = levra.query(QStringLiteral("SELECT sStationStGo FROM Info_tbl"));
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0][0], QStringLiteral("old"));
}

TEST_F(QuentaDlgDatabaseTest, EachReportLeavesOnlyItsOwnRoute) {
  ASSERT_TRUE(levra.ok());
  open(kSecondOrderFile);
  pick(0);
  edit(CQuentaDlg::kWeather)->setText(QString::fromUtf8("晴"));
  dialog.OnGenerateReport();
  EXPECT_TRUE(prompt.shown().empty());
  ASSERT_EQ(dialog.reports, (std::vector<int>{kSecondOrder}));
  EXPECT_EQ(rows("Info_tbl"), 1u);
  const auto result = levra.query(
      QStringLiteral("SELECT sStationSt, sStationEn, dDis_Go, dDis_Back, HeightAvg_Go, HeightAvg_Back, HeightAvg FROM Result_tbl"));
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0][0], QStringLiteral("P1"));
  EXPECT_EQ(result[0][1], QStringLiteral("P3"));
  EXPECT_DOUBLE_EQ(result[0][2].toDouble(), 0.1501);  // 601 + 500 + 400 tenths of a metre
  EXPECT_DOUBLE_EQ(result[0][3].toDouble(), 0.1501);
  EXPECT_EQ(result[0][4].toDouble(), 0.0);  // no computed value: written as 0.0
  EXPECT_EQ(result[0][5].toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(result[0][6].toDouble(), 0.72337);  // 12342 + 9995 + 50000 hundredths of a millimetre
  const auto stations = levra.query(QStringLiteral("SELECT sStation, sH FROM Observation_tbl ORDER BY Record_ID"));
  ASSERT_EQ(stations.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stations[i][0], QString::number(i + 1));
  EXPECT_EQ(stations[0][1], QStringLiteral("0123 42"));
  const auto info = levra.query(QStringLiteral("SELECT sStationStGo, sStationEnGo, sWeather, sYear, sMonth, sDay FROM Info_tbl"));
  EXPECT_EQ(info[0], (std::vector<QString>{QStringLiteral("P1"), QStringLiteral("P3"), QString::fromUtf8("晴"),
                                           QStringLiteral("2026"), QStringLiteral("3"), QStringLiteral("5")}));

  dialog.OnGenerateReport();
  EXPECT_EQ(rows("Info_tbl"), 1u);
  EXPECT_EQ(rows("Observation_tbl"), 3u);
  EXPECT_EQ(rows("Result_tbl"), 1u);
  // The same through unixODBC's own client.
  QString isqlError;
  EXPECT_EQ(levra.isql(QStringLiteral("SELECT COUNT(*) FROM Info_tbl"), &isqlError), QStringList{QStringLiteral("1")})
      << isqlError.toStdString();
  EXPECT_EQ(levra.isql(QStringLiteral("SELECT sStation FROM Observation_tbl ORDER BY Record_ID"), &isqlError),
            (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}))
      << isqlError.toStdString();
  EXPECT_EQ(levra.isql(QStringLiteral("SELECT COUNT(*) FROM Result_tbl"), &isqlError), QStringList{QStringLiteral("1")})
      << isqlError.toStdString();

  // Third order: the result table is emptied and not written.
  open(kThirdFourthFile);
  pick(0);
  dialog.OnGenerateReport();
  EXPECT_EQ(dialog.reports, (std::vector<int>{kSecondOrder, kSecondOrder, kThirdOrder}));
  EXPECT_EQ(rows("Info_tbl"), 1u);
  EXPECT_EQ(rows("Observation_tbl"), 2u);
  EXPECT_EQ(rows("Result_tbl"), 0u);
  EXPECT_EQ(levra.isql(QStringLiteral("SELECT COUNT(*) FROM Result_tbl"), &isqlError), QStringList{QStringLiteral("0")})
      << isqlError.toStdString();
  // The second-order fields are disabled but still written.
  const auto weather = levra.query(QStringLiteral("SELECT sWeather FROM Info_tbl"));
  EXPECT_EQ(weather.at(0).at(0), QString::fromUtf8("晴"));
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(QuentaDlgDatabaseTest, AMissingTableIsNamedOnceAndNothingChanges) {
  ASSERT_TRUE(levra.ok());
  open(kSecondOrderFile);
  pick(0);
  dialog.OnGenerateReport();
  ASSERT_EQ(dialog.reports.size(), 1u);
  ASSERT_TRUE(levra.exec(QStringLiteral("DROP TABLE Observation_tbl")));

  open(kThirdFourthFile);
  pick(0);
  dialog.OnGenerateReport();
  const auto shown = prompt.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].text.find("Observation_tbl"), std::string::npos) << shown[0].text;
  EXPECT_EQ(dialog.reports.size(), 1u);
  EXPECT_EQ(rows("Info_tbl"), 1u);
  EXPECT_EQ(rows("Result_tbl"), 1u);
  EXPECT_EQ(levra.query(QStringLiteral("SELECT sStationStGo FROM Info_tbl")).at(0).at(0), QStringLiteral("P1"));
}

// A second-order route of stations stations.
std::string longRoute(int stations) {
  std::string route = "@L1 - - - - - -\n";
  for (int s = 0; s < stations; ++s) {
    const std::string a = "P" + std::to_string(s + 1), b = "P" + std::to_string(s + 2);
    route += s % 2 == 0 ? a + " B 1.2 30 0 0 107\n" + b + " F 1.1 30 0 0 107\n" + b + " F 1.1 30 0 0 107\n" + a + " B 1.2 30 0 0 107\n"
                        : b + " F 1.3 25 0 0 107\n" + a + " B 1.4 25 0 0 107\n" + a + " B 1.4 25 0 0 107\n" + b + " F 1.3 25 0 0 107\n";
  }
  return route;
}

// Cancels the first progress of window's work, after trying to close the window and to
// press its report button: Cancel is pressed in the dialog once it shows; with whenShown
// false a dialog not shown yet is told at once (work too short to show it still stops).
// A progress shows once the work has lasted a moment on the suite's clock: with whenShown
// the test's clock moves on by that much at each tick while the work lasts.
class CancelOnProgress {
 public:
  CancelOnProgress(CQuentaDlg& window, bool whenShown, platform::process::ManualClock* clock = nullptr) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, &window, whenShown, clock] {
      for (QProgressDialog* progress : window.findChildren<QProgressDialog*>()) {
        if (clock && !progress->isVisible()) clock->advanceMs(platform::ui::PumpedProgress::kShowAfterMs);
        if (cancelled || (whenShown && !progress->isVisible())) continue;
        // Closing the window, and any other input, waits until the work has ended.
        window.close();
        QTest::mouseClick(window.GetDlgItem(CQuentaDlg::kGenerateReport), Qt::LeftButton);
        stayedOpen = window.isVisible();
        if (progress->isVisible())
          QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        else
          progress->cancel();
        cancelled = true;
      }
    });
    timer_.start();
  }
  bool cancelled = false;
  bool stayedOpen = false;

 private:
  QTimer timer_;
};

TEST_F(QuentaDlgTest, CancelWhileAFileIsReadKeepsTheFileShownBefore) {
  testsupport::TempDir dir;
  open(kSecondOrderFile);
  CancelOnProgress cancel(dialog, false);
  open(dir.write("long.mdt", longRoute(8000)));
  EXPECT_TRUE(cancel.cancelled);
  EXPECT_TRUE(cancel.stayedOpen);
  EXPECT_EQ(text(CQuentaDlg::kFileEdit).toStdString(), platform::fs::shownPath(kSecondOrderFile));
  ASSERT_EQ(dialog.RouteList()->topLevelItemCount(), 1);
  EXPECT_EQ(dialog.RouteList()->topLevelItem(0)->text(0), QStringLiteral("L01"));
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(QuentaDlgDatabaseTest, CancelWhileARouteIsStoredLeavesTheTablesAsTheyWere) {
  ASSERT_TRUE(levra.ok());
  ASSERT_TRUE(levra.exec(QStringLiteral("INSERT INTO Info_tbl (sStationStGo) VALUES ('old')")));
  testsupport::TempDir dir;
  open(dir.write("long.mdt", longRoute(4000)));
  pick(0);
  ASSERT_EQ(dialog.Order(), kSecondOrder);
  // The storing holds after its first row until the user's Cancel reached it, however fast
  // the build: Cancel is pressed in the progress dialog, which shows while the work lasts.
  dialog.watcher = [](const WorkProgress& progress) {
    if (progress.done() != 1) return;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!progress.stopRequested() && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  };
  CancelOnProgress cancel(dialog, true, &clock);
  dialog.OnGenerateReport();
  EXPECT_TRUE(cancel.cancelled);
  EXPECT_TRUE(cancel.stayedOpen);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.reports.empty());
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_EQ(levra.query(QStringLiteral("SELECT sStationStGo FROM Info_tbl")), (std::vector<std::vector<QString>>{{"old"}}));
  EXPECT_EQ(rows("Observation_tbl"), 0u);
}

// Another program writes the data source and holds its lock (the sqlite3 client in a
// transaction of its own): Cancel ends the storing within seconds, not when the driver's wait
// for the lock runs out, and the tables keep what they held.
TEST_F(QuentaDlgDatabaseTest, CancelWhileAnotherWriterHoldsTheDatabaseEndsTheStoringWithinSeconds) {
  ASSERT_TRUE(levra.ok());
  ASSERT_TRUE(levra.exec(QStringLiteral("INSERT INTO Info_tbl (sStationStGo) VALUES ('old')")));
  testsupport::TempDir dir;
  open(dir.write("long.mdt", longRoute(400)));
  pick(0);
  ASSERT_EQ(dialog.Order(), kSecondOrder);
  QProcess writer;
  writer.start(QStringLiteral("sqlite3"), {QString::fromStdString(levra.databaseFile())});
  ASSERT_TRUE(writer.waitForStarted());
  writer.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return writer.readAllStandardOutput().contains("held"); }, 20000));
  CancelOnProgress cancel(dialog, true, &clock);
  const auto begun = std::chrono::steady_clock::now();
  dialog.OnGenerateReport();
  // The driver's own wait for a lock is 100 s; the Cancel comes at once.
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(20));
  writer.write("ROLLBACK;\n.quit\n");
  writer.closeWriteChannel();
  EXPECT_TRUE(writer.waitForFinished(20000));
  EXPECT_TRUE(cancel.cancelled);
  EXPECT_TRUE(dialog.reports.empty());
  EXPECT_TRUE(prompt.shown().empty()) << (prompt.shown().empty() ? "" : prompt.shown().front().text);
  EXPECT_EQ(levra.query(QStringLiteral("SELECT sStationStGo FROM Info_tbl")), (std::vector<std::vector<QString>>{{"old"}}));
  EXPECT_EQ(rows("Observation_tbl"), 0u);
}

}  // namespace
}  // namespace quenta
