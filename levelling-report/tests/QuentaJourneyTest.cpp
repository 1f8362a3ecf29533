// Quenta as a surveyor uses it: the program object runs the main dialog, the level file is
// picked in the open dialog, the route clicked, the report made with the dialog's own button,
// and the report dialog's viewer prints, exports, pages and zooms through its own controls.

#include "levelling-report/QuentaApp.h"
#include "levelling-report/QuentaDlg.h"
#include "levelling-report/QuentaTexts.h"
#include "levelling-report/ReportDlg.h"
#include "levelling-report/ReportViewer.h"
#include "levelling-report/tests/LevraFixture.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace quenta {
namespace {

using testsupport::whileModal;

// As whileModal, for a window that opens only after long work (with its own event loop):
// script runs once a modal Window is active, at most eight minutes after start() began (a
// busy machine slows the work many times over). Past that the test has failed, and every
// modal window that opens over the one active at the start is closed, so the work ends
// (its progress window's Cancel) instead of waiting for an answer nobody gives.
template <typename Window>
bool onceModal(const std::function<void(Window&)>& script, const std::function<void()>& start) {
  constexpr qint64 kBoundMs = 8 * 60 * 1000;
  QWidget* const owner = QApplication::activeModalWidget();
  bool ran = false;
  bool late = false;
  QTimer poll;
  QElapsedTimer waited;
  waited.start();
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* active = QApplication::activeModalWidget();
    if (late) {
      if (active != nullptr && active != owner) active->close();
      return;
    }
    auto* window = qobject_cast<Window*>(active);
    if (!window && waited.elapsed() < kBoundMs) return;
    if (!window) {
      ADD_FAILURE() << "no modal window of the expected kind opened within " << kBoundMs / 1000 << " s";
      late = true;
      return;
    }
    poll.stop();
    ran = true;
    script(*window);
    if (window->isVisible()) {
      ADD_FAILURE() << "the script left the window open";
      window->close();
    }
  });
  poll.start();
  start();
  return ran;
}

const QString kSuiteFolder = QStringLiteral(TERRAK_BINARY_DIR "/suite");

// A second-order route of stations stations, P1 to P<stations + 1>, as the level writes it.
std::string secondOrderRoute(const std::string& name, int stations) {
  std::string text = "PtID Mark Reading Dist H1 H2 Code\n@" + name + " - - - - - -\n";
  for (int s = 0; s < stations; ++s) {
    const std::string back = "P" + std::to_string(s + 1);
    const std::string fore = "P" + std::to_string(s + 2);
    const std::string reading = std::to_string(1 + s % 9);
    if (s % 2 == 0)
      text += back + " B " + reading + ".23456 30.00 0 0 107\n" + fore + " F 1.11111 30.10 0 0 107\n" + fore +
              " F 1.11121 30.10 0 0 107\n" + back + " B " + reading + ".23460 30.00 0 0 107\n";
    else
      text += fore + " F 1.30000 25.00 0 0 107\n" + back + " B " + reading + ".40000 25.00 0 0 107\n" + back + " B " +
              reading + ".40010 25.00 0 0 107\n" + fore + " F 1.30020 25.00 0 0 107\n";
  }
  return text;
}

QString pdfText(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!process.waitForFinished(120000) || process.exitCode() != 0)
    return QStringLiteral("pdftotext failed: ") + process.errorString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString& pdf) { return int(pdfText(pdf).count(QLatin1Char('\f'))); }

void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

// Clicks the tool bar button of a viewer command.
void clickCommand(CReportViewer& viewer, CReportViewer::Command command) {
  QWidget* button = viewer.ToolBar()->widgetForAction(viewer.Action(command));
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isEnabled()) << command;
  click(button);
}

// Answers the open or save file dialog that start() opens with path, typed (pasted) into its
// name box, Return pressed.
bool answerFileDialog(const QString& path, const std::function<void()>& start) {
  return whileModal<platform::ui::FileDialog>(
      [&](platform::ui::FileDialog& dialog) { testsupport::fileDialogStep(path)(dialog); }, start);
}

// Makes window the active one, as the user's click on it does before typing.
void activate(QWidget& window) {
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Clicks a route's item in the route list.
void clickRoute(CQuentaDlg& dialog, int route) {
  QTreeWidget* list = dialog.RouteList();
  const QRect item = list->visualItemRect(list->topLevelItem(route));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
}

// Counts the ticks of a timer on the window's thread and the longest pause between two.
struct TickWatch {
  TickWatch() {
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      const qint64 now = clock.elapsed();
      longestPauseMs = std::max(longestPauseMs, now - last);
      last = now;
      ++ticks;
      for (QWidget* window : QApplication::topLevelWidgets())
        for (QProgressDialog* progress : window->findChildren<QProgressDialog*>())
          if (progress->isVisible()) progressSeen = true;
    });
    clock.start();
    timer.start();
  }
  // Forgets the pauses so far (a modal dialog opened by the test itself).
  void restart() {
    last = clock.elapsed();
    longestPauseMs = 0;
  }
  QTimer timer;
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longestPauseMs = 0;
  int ticks = 0;
  bool progressSeen = false;
};

class QuentaJourney : public ::testing::Test {
 protected:
  // The window sockets of this process only: a Quenta of another test is not this one.
  testsupport::TempDir runtime;
  testsupport::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
  testsupport::ScopedRegistry registry;
  testsupport::TempDir dir;
  test::ScopedLevra levra;
  platform::prompt::ScriptedPrompt prompt;
};

TEST_F(QuentaJourney, OpenComputeReportPrintPageAndZoom) {
  ASSERT_TRUE(levra.ok());
  const std::string file = dir.write("外业/二等 线路.mdt", secondOrderRoute("L01", 90));
  const QString exported = QString::fromStdString(dir.file("报表/二等 报表.pdf"));
  const QString printed = QString::fromStdString(dir.file("报表/打印.pdf"));
  QDir().mkpath(QString::fromStdString(dir.file("报表")));

  CQuentaApp quenta(kSuiteFolder);
  const bool ran = whileModal<CQuentaDlg>(
      [&](CQuentaDlg& main) {
        EXPECT_TRUE(answerFileDialog(QString::fromStdString(file), [&] { click(main.GetDlgItem(CQuentaDlg::kOpenData)); }));
        ASSERT_EQ(main.RouteList()->topLevelItemCount(), 1);
        clickRoute(main, 0);
        ASSERT_EQ(main.DataList()->topLevelItemCount(), 360);
        EXPECT_EQ(main.Order(), kSecondOrder);

        const bool reported = onceModal<CReportDlg>(
            [&](CReportDlg& report) {
              CReportViewer& viewer = *report.Viewer();
              ASSERT_TRUE(report.OpenedReport());
              const int pages = viewer.PageCount();
              ASSERT_GE(pages, 3);
              EXPECT_EQ(viewer.CurrentPage(), 1);
              report.resize(1280, 800);
              EXPECT_TRUE(report.grab().save(QString::fromStdString(testsupport::artifactPath("quenta-report-viewer.png"))));

              // Export through the tool bar: every page, the stations and the closing.
              EXPECT_TRUE(answerFileDialog(exported, [&] { clickCommand(viewer, CReportViewer::kExportPdf); }));
              const QString text = pdfText(exported);
              EXPECT_EQ(text.count(QLatin1Char('\f')), pages);
              for (const char* wanted : {"二等水准测量记录", "往测自 P1 至 P91", "测站", "平均高差"})
                EXPECT_TRUE(text.contains(QString::fromUtf8(wanted))) << wanted << "\n" << text.toStdString();
              for (const int station : {1, 45, 90})
                EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s*%1\\s+(300\\s+301|250\\s+250)\\s").arg(station))))
                    << station;
              EXPECT_TRUE(text.contains(QString::fromUtf8("往测距离 4.95 km   返测距离 4.95 km   高差 370.05165 m")))
                  << text.toStdString();

              // Print with Ctrl+P to a PDF file, pages 2 to 3 only: the print dialog's file
              // printer, then the file in the program's own dialog.
              activate(report);
              {
                testsupport::ModalScripts scripts;
                scripts.add([&](QWidget& window) {
                  auto* print = qobject_cast<QPrintDialog*>(&window);
                  ASSERT_NE(print, nullptr) << window.metaObject()->className();
                  auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
                  ASSERT_NE(printers, nullptr);
                  printers->setCurrentIndex(printers->count() - 1);  // print to a file
                  auto* range = print->findChild<QRadioButton*>(QStringLiteral("printRange"));
                  auto* from = print->findChild<QSpinBox*>(QStringLiteral("from"));
                  auto* to = print->findChild<QSpinBox*>(QStringLiteral("to"));
                  ASSERT_TRUE(range && from && to);
                  range->setChecked(true);
                  from->setValue(2);
                  to->setValue(3);
                  print->accept();
                });
                scripts.add([&](QWidget& window) {
                  testsupport::fileDialogStep(printed)(window);
                });
                QTest::keyClick(&report, Qt::Key_P, Qt::ControlModifier);
                EXPECT_EQ(scripts.pending(), 0u);
                EXPECT_EQ(scripts.unexpected(), 0) << scripts.classes().back();
              }
              EXPECT_EQ(pdfPages(printed), 2);

              // Pages forward and back: tool bar, keys and the context menu.
              clickCommand(viewer, CReportViewer::kNextPage);
              EXPECT_EQ(viewer.CurrentPage(), 2);
              activate(report);
              QTest::keyClick(&report, Qt::Key_PageDown);
              EXPECT_EQ(viewer.CurrentPage(), 3);
              clickCommand(viewer, CReportViewer::kLastPage);
              EXPECT_EQ(viewer.CurrentPage(), pages);
              EXPECT_FALSE(viewer.Action(CReportViewer::kNextPage)->isEnabled());
              activate(report);
              QTest::keyClick(&report, Qt::Key_PageUp);
              EXPECT_EQ(viewer.CurrentPage(), pages - 1);
              clickCommand(viewer, CReportViewer::kPreviousPage);
              EXPECT_EQ(viewer.CurrentPage(), pages - 2);
              bool menuShown = false;
              QTimer::singleShot(0, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) return;
                menuShown = true;
                const auto actions = menu->actions();
                EXPECT_TRUE(actions.contains(viewer.Action(CReportViewer::kPrint)));
                EXPECT_TRUE(actions.contains(viewer.Action(CReportViewer::kZoomIn)));
                menu->setActiveAction(viewer.Action(CReportViewer::kFirstPage));
                QTest::keyClick(menu, Qt::Key_Return);
              });
              QWidget* sheet = viewer.PageWidget();
              QContextMenuEvent rightClick(QContextMenuEvent::Mouse, sheet->rect().center(), sheet->mapToGlobal(sheet->rect().center()));
              QApplication::sendEvent(sheet, &rightClick);
              EXPECT_TRUE(menuShown);
              EXPECT_EQ(viewer.CurrentPage(), 1);

              // Zoom: Ctrl+wheel on the page and the tool bar; the page is drawn to scale.
              const int width = sheet->sizeHint().width();
              EXPECT_EQ(viewer.ZoomPercent(), 100);
              const QPointF at = sheet->rect().center();
              QWheelEvent wheelUp(at, sheet->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                                  Qt::NoScrollPhase, false);
              QApplication::sendEvent(sheet, &wheelUp);
              EXPECT_EQ(viewer.ZoomPercent(), 125);
              EXPECT_NEAR(sheet->sizeHint().width(), width * 1.25, 2);
              QWheelEvent plainWheel(at, sheet->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                                     Qt::NoScrollPhase, false);
              QApplication::sendEvent(sheet, &plainWheel);
              EXPECT_EQ(viewer.ZoomPercent(), 125) << "a wheel without Ctrl scrolls";
              clickCommand(viewer, CReportViewer::kZoomOut);
              clickCommand(viewer, CReportViewer::kZoomOut);
              EXPECT_EQ(viewer.ZoomPercent(), 75);
              EXPECT_NEAR(sheet->sizeHint().width(), width * 0.75, 2);

              click(report.OkButton());
            },
            [&] { click(main.GetDlgItem(CQuentaDlg::kGenerateReport)); });
        EXPECT_TRUE(reported);
        main.close();
      },
      [&] { quenta.InitInstance(); });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(prompt.shown().empty()) << prompt.shown().front().text;
}

// A data file named in GBK bytes (乗.mdt, whose second byte is 0x5C) in a folder named in GBK
// bytes (数据): found by the names the open dialog shows and opened, its report exported as a
// PDF beside it (the save dialog starting in the folder last used), and opened again from the
// dialog, which starts in the data file's folder.
TEST_F(QuentaJourney, AGbkNamedDataFileInAGbkFolderIsOpenedItsReportSavedBesideItAndReopened) {
  ASSERT_TRUE(levra.ok());
  const std::string gbkFolder = "\xCA\xFD\xBE\xDD";
  const std::string file = dir.write(gbkFolder + "/\x81\x5C.mdt", secondOrderRoute("L01", 10));
  const std::filesystem::path folder = std::filesystem::path(dir.path()) / gbkFolder;
  testsupport::ScopedHome home;
  std::filesystem::create_directories(home.file("Documents"));
  CQuentaApp quenta(kSuiteFolder);
  std::filesystem::path reopenedIn;
  const bool ran = whileModal<CQuentaDlg>(
      [&](CQuentaDlg& main) {
        EXPECT_TRUE(whileModal<platform::ui::FileDialog>(
            testsupport::fileDialogWalk({QString::fromStdString(dir.path()), QStringLiteral("数据"),
                                         QStringLiteral("乗.mdt")}),
            [&] { click(main.GetDlgItem(CQuentaDlg::kOpenData)); }));
        ASSERT_EQ(main.RouteList()->topLevelItemCount(), 1);
        clickRoute(main, 0);
        const bool reported = onceModal<CReportDlg>(
            [&](CReportDlg& report) {
              CReportViewer& viewer = *report.Viewer();
              ASSERT_TRUE(report.OpenedReport());
              EXPECT_TRUE(whileModal<platform::ui::FileDialog>(
                  testsupport::fileDialogWalk({QString::fromStdString(folder.parent_path().string()),
                                               QStringLiteral("数据"), QStringLiteral("乗报表")}),
                  [&] { clickCommand(viewer, CReportViewer::kExportPdf); }));
              click(report.OkButton());
            },
            [&] { click(main.GetDlgItem(CQuentaDlg::kGenerateReport)); });
        EXPECT_TRUE(reported);
        EXPECT_TRUE(whileModal<platform::ui::FileDialog>(
            testsupport::fileDialogWalk({QStringLiteral("乗.mdt")}, &reopenedIn),
            [&] { click(main.GetDlgItem(CQuentaDlg::kOpenData)); }));
        EXPECT_EQ(main.RouteList()->topLevelItemCount(), 1);
        main.close();
      },
      [&] { quenta.InitInstance(); });
  EXPECT_TRUE(ran);
  EXPECT_EQ(reopenedIn, folder) << "the open dialog starts in the data file's folder";
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "乗报表.pdf"));
  EXPECT_TRUE(prompt.shown().empty()) << prompt.shown().front().text;
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

// The data file dialog starts beside the data file shown, else where the last data file was
// chosen (by an earlier window of the program too), else in the documents folder.
TEST_F(QuentaJourney, TheDataFileDialogStartsBesideTheFileShownElseWhereTheLastWasChosen) {
  ASSERT_TRUE(levra.ok());
  const std::string file = dir.write("外业/二等 线路.mdt", secondOrderRoute("L01", 10));
  const std::filesystem::path beside = std::filesystem::path(file).parent_path();
  testsupport::ScopedHome home;
  std::vector<std::filesystem::path> startedIn;
  for (int run = 0; run < 2; ++run) {
    CQuentaApp quenta(kSuiteFolder);
    const bool ran = whileModal<CQuentaDlg>(
        [&](CQuentaDlg& main) {
          for (const bool choose : {run == 0, false}) {
            EXPECT_TRUE(whileModal<platform::ui::FileDialog>(
                [&](platform::ui::FileDialog& dialog) {
                  ASSERT_NE(testsupport::listedFileDialog(dialog), nullptr);
                  startedIn.push_back(dialog.folder());
                  testsupport::fileDialogStep(choose ? QString::fromStdString(file) : QString())(dialog);
                },
                [&] { click(main.GetDlgItem(CQuentaDlg::kOpenData)); }));
          }
          main.close();
        },
        [&] { quenta.InitInstance(); });
    EXPECT_TRUE(ran);
  }
  const std::filesystem::path documents = std::filesystem::path(home.file("Documents"));
  EXPECT_EQ(startedIn, (std::vector<std::filesystem::path>{documents, beside, beside, beside}));
}

// The report's PDF starts beside its data file, the first time and again after one went to
// another folder; the name it offers stays while the user walks to that folder by typing it.
TEST_F(QuentaJourney, TheReportsPdfStartsBesideItsDataFileAndKeepsTheNameItOffers) {
  ASSERT_TRUE(levra.ok());
  const std::string file = dir.write("外业/二等 线路.mdt", secondOrderRoute("L01", 10));
  const std::filesystem::path beside = std::filesystem::path(file).parent_path();
  const std::string other = dir.file("报表");
  QDir().mkpath(QString::fromStdString(other));
  testsupport::ScopedHome home;
  CQuentaApp quenta(kSuiteFolder);
  std::vector<std::filesystem::path> startedIn;
  QString offered, offeredThere;
  const bool ran = whileModal<CQuentaDlg>(
      [&](CQuentaDlg& main) {
        EXPECT_TRUE(answerFileDialog(QString::fromStdString(file), [&] { click(main.GetDlgItem(CQuentaDlg::kOpenData)); }));
        clickRoute(main, 0);
        const bool reported = onceModal<CReportDlg>(
            [&](CReportDlg& report) {
              CReportViewer& viewer = *report.Viewer();
              ASSERT_TRUE(report.OpenedReport());
              for (int time = 0; time < 2; ++time) {
                EXPECT_TRUE(whileModal<platform::ui::FileDialog>(
                    [&](platform::ui::FileDialog& dialog) {
                      ASSERT_NE(testsupport::listedFileDialog(dialog), nullptr);
                      startedIn.push_back(dialog.folder());
                      offered = dialog.nameEdit()->text();
                      testsupport::enterName(dialog, QString::fromStdString(other));
                      testsupport::pressReturn(dialog, false);
                      ASSERT_NE(testsupport::listedFileDialog(dialog), nullptr);
                      offeredThere = dialog.nameEdit()->text();
                      testsupport::acceptOfferedName()(dialog);
                    },
                    [&] { clickCommand(viewer, CReportViewer::kExportPdf); }));
                EXPECT_EQ(offeredThere, offered) << "the name offered survives the change of folder";
                EXPECT_TRUE(std::filesystem::exists(other + "/" + offered.toStdString()));
                prompt.queue(platform::prompt::Answer::Yes);  // the second time replaces the first
              }
              click(report.OkButton());
            },
            [&] { click(main.GetDlgItem(CQuentaDlg::kGenerateReport)); });
        EXPECT_TRUE(reported);
        main.close();
      },
      [&] { quenta.InitInstance(); });
  EXPECT_TRUE(ran);
  EXPECT_EQ(startedIn, (std::vector<std::filesystem::path>{beside, beside}));
  EXPECT_EQ(offered, quentaText(kPdfDefaultName));
}

TEST_F(QuentaJourney, AFiftyThousandStationRouteKeepsTheWindowAlive) {
  ASSERT_TRUE(levra.ok());
  constexpr int kStations = 50000;
  const std::string file = dir.write("长线路.mdt", secondOrderRoute("L50K", kStations));
  CQuentaApp quenta(kSuiteFolder);
  std::optional<TickWatch> watch;
  const bool ran = whileModal<CQuentaDlg>(
      [&](CQuentaDlg& main) {
        // The file dialog is the test's own pause; the reading after it is watched.
        EXPECT_TRUE(answerFileDialog(QString::fromStdString(file), [&] {
          QTimer::singleShot(0, [&] { watch.emplace(); });
          click(main.GetDlgItem(CQuentaDlg::kOpenData));
        }));
        ASSERT_TRUE(watch);
        clickRoute(main, 0);
        ASSERT_EQ(main.DataList()->topLevelItemCount(), 4 * kStations);
        const int ticksBeforeReport = watch->ticks;
        const bool reported = onceModal<CReportDlg>(
            [&](CReportDlg& report) {
              EXPECT_GT(watch->ticks, ticksBeforeReport + 10);
              ASSERT_TRUE(report.OpenedReport());
              EXPECT_EQ(report.OpenedReport()->rows().size(), std::size_t(kStations));
              EXPECT_GT(report.Viewer()->PageCount(), 1000);
              clickCommand(*report.Viewer(), CReportViewer::kLastPage);
              EXPECT_EQ(report.Viewer()->CurrentPage(), report.Viewer()->PageCount());
              // Freeing the window's rows is no work of the journey.
              watch->timer.stop();
              click(report.OkButton());
            },
            [&] { click(main.GetDlgItem(CQuentaDlg::kGenerateReport)); });
        EXPECT_TRUE(reported);
        main.close();
      },
      [&] { quenta.InitInstance(); });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(prompt.shown().empty()) << prompt.shown().front().text;
  ASSERT_TRUE(watch);
  EXPECT_TRUE(watch->progressSeen);
  // Far below the half minute the window stood still while a route this long was worked.
  // Alone the longest pause is about a quarter second; beside a full test run the thread
  // was once held for two seconds, so the bound leaves room for a busy machine.
  EXPECT_LT(watch->longestPauseMs, 5000) << watch->ticks << " ticks";
  EXPECT_EQ(levra.query(QStringLiteral("SELECT COUNT(*) FROM Observation_tbl")).at(0).at(0), QString::number(kStations));
}

}  // namespace
}  // namespace quenta
