/*
 * Follows a levelling report from computed stations to the dialog, its viewer and a PDF. The
 * fixture's store() fills the tables, CReportDlg joins them with the template of the chosen order
 * into a Report, and the render and print functions write that as PDF, which pdftotext turns back
 * into text to compare. Messages land in a ScriptedPrompt, so a test can read what the user would
 * have been told. The tables have to be stored and the template kind set before a report is
 * opened.
 */
#include "levelling-report/LevraTables.h"
#include "levelling-report/QuentaTexts.h"
#include "levelling-report/ReportDlg.h"
#include "levelling-report/ReportRenderer.h"
#include "levelling-report/ReportViewer.h"
#include "levelling-report/core/Levelling.h"
#include "levelling-report/tests/LevraFixture.h"
#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/PrintStatusDialog.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace quenta {
namespace {

const QString kSuiteFolder = QStringLiteral(TERRAK_BINARY_DIR "/suite");

// Two stations of the second and third order's pattern.
const std::vector<std::string> kRows = {
    "P1 B 1.23456 30.00 0 0", "P2 F 1.11111 30.10 0 0", "P2 F 1.11121 30.10 0 0", "P1 B 1.23460 30.00 0 0",
    "P3 F 1.30000 25.00 0 0", "P2 B 1.40000 25.00 0 0", "P2 B 1.40010 25.00 0 0", "P3 F 1.30020 25.00 0 0"};
// Two stations of the fourth order's pattern.
const std::vector<std::string> kFourthOrderRows = {
    "B1 B 1.20000 40.00 0 0", "B1 B 1.20010 40.00 0 0", "T5 F 1.10000 40.00 0 0", "T5 F 1.10010 40.00 0 0",
    "T5 B 1.30000 35.00 0 0", "T5 B 1.30010 35.00 0 0", "T6 F 1.00000 35.00 0 0", "T6 F 1.00010 35.00 0 0"};

// A failure comes back as text instead of ending the test, so a caller looking for a cell fails
// and prints the reason. The last "-" sends the text to standard output.
QString pdfText(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return QStringLiteral("pdftotext failed: ") + process.errorString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

class ReportTest : public ::testing::Test {
 protected:
  // Writes the header and the stations of rows computed for order, and the result row for
  // the second order with the given totals.
  void store(int order, double km, double height) {
    ASSERT_TRUE(levra.ok());
    // Four rows make one station, so both row sets give two. Any order but the fourth takes kRows.
    const Levelling levelling = computeLevelling(order == kFourthOrder ? kFourthOrderRows : kRows, order);
    stations = levelling.stations;
    ASSERT_EQ(stations.size(), 2u);
    CLevraTables tables;
    // Clearing and writing share one transaction: nothing of the new content counts before the
    // Commit at the end.
    ASSERT_TRUE(tables.Open() && tables.Begin() && tables.ClearTables()) << tables.Error().toStdString();
    InfoTexts info;
    // Every header text gets a value first. Of those set below, index 0 comes back as sStationStGo
    // and index 8 as sYear.
    info.fill("");
    info[0] = "P1";
    info[1] = "P3";
    info[8] = "2026";
    ASSERT_TRUE(tables.WriteInfo(info));
    if (order == kSecondOrder) {
      ResultValues result;
      // One distance serves both directions, so sDis_Go and sDis_Back must read the same.
      result.disGo = result.disBack = km;
      result.heightAvg = height;
      ASSERT_TRUE(tables.WriteResult(result));
    }
    for (const auto& station : stations) ASSERT_TRUE(tables.WriteObservation(station));
    ASSERT_TRUE(tables.Commit()) << tables.Error().toStdString();
  }

  testsupport::ScopedRegistry registry;
  testsupport::TempDir dir;
  test::ScopedLevra levra;
  platform::prompt::ScriptedPrompt prompt;
  // Kept from the last store(), so that a test can look for the same cells in the PDF.
  std::vector<StationTexts> stations;
};

TEST_F(ReportTest, TheSecondOrderReportShowsTheResultAndEveryStation) {
  store(kSecondOrder, 0.0601, 0.12342);
  CReportDlg dialog(nullptr, kSuiteFolder);
  dialog.SetTemplateKind(kSecondOrder);
  EXPECT_TRUE(dialog.TemplatePath().endsWith(QStringLiteral("/Second.rpt")));
  // OpenReport works without the dialog being created or shown. On failure it gives nothing and
  // the reason is in the prompt, which the assertion prints.
  const auto report = dialog.OpenReport(dialog.TemplatePath());
  ASSERT_TRUE(report) << (prompt.shown().empty() ? "" : prompt.shown().front().text);
  // The stored 0.0601 is shown with two decimals and its unit, while the height 0.12342 keeps its
  // five decimals.
  EXPECT_EQ(report->parameter("sDis_Go"), "0.06 km");
  EXPECT_EQ(report->parameter("sDis_Back"), "0.06 km");
  EXPECT_EQ(report->parameter("sHeight"), "0.12342");
  EXPECT_EQ(report->parameter("sStationStGo"), "P1");
  ASSERT_EQ(report->rows().size(), 2u);

  const QString pdf = QString::fromStdString(testsupport::artifactPath("quenta-second-order.pdf"));
  ASSERT_TRUE(renderReportToPdf(*report, pdf));
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("0.06 km"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("0.12342"))) << text.toStdString();
  for (const auto& station : stations)
    for (const std::string& cell : {station[5], station[7], station[14]})
      EXPECT_TRUE(text.contains(QString::fromStdString(cell))) << cell << "\n" << text.toStdString();
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(ReportTest, ThirdAndFourthOrderUseTheirTemplateWithoutTheResultTable) {
  for (const int order : {kThirdOrder, kFourthOrder}) {
    SCOPED_TRACE(order);
    const test::ScopedLevra tablesAnew;  // the result table dropped before is made again
    ASSERT_TRUE(tablesAnew.ok());
    // The totals are unused here, since store() writes a result row for the second order alone.
    store(order, 0.0, 0.0);
    // Result_tbl is not read: its absence changes nothing.
    levra.exec(QStringLiteral("DROP TABLE IF EXISTS Result_tbl"));
    CReportDlg dialog(nullptr, kSuiteFolder);
    dialog.SetTemplateKind(order);
    // Both orders share template kind 1, and with it ThirdandFour.rpt.
    EXPECT_EQ(dialog.TemplateKind(), 1);
    EXPECT_TRUE(dialog.TemplatePath().endsWith(QStringLiteral("/ThirdandFour.rpt")));
    const auto report = dialog.OpenReport(dialog.TemplatePath());
    ASSERT_TRUE(report) << (prompt.shown().empty() ? "" : prompt.shown().front().text);
    EXPECT_EQ(report->layout().parameters.size(), 13u);
    EXPECT_EQ(report->parameter("sYear"), "2026");
    const QString pdf = QString::fromStdString(testsupport::artifactPath("quenta-third-fourth-order.pdf"));
    ASSERT_TRUE(renderReportToPdf(*report, pdf));
    EXPECT_TRUE(pdfText(pdf).contains(QString::fromStdString(stations[1][14])));
  }
  EXPECT_TRUE(prompt.shown().empty());
}

// The dialog opens maximised; restored (or where a window manager keeps a dialog at its own
// size) it still takes most of the screen, the viewer most of the dialog.
TEST_F(ReportTest, TheDialogTakesTheScreenMaximisedOrNot) {
  store(kSecondOrder, 0.0601, 0.12342);
  CReportDlg dialog(nullptr, kSuiteFolder);
  dialog.SetTemplateKind(kSecondOrder);
  ASSERT_TRUE(dialog.Create(CReportDlg::kTemplate));
  QApplication::processEvents();
  EXPECT_TRUE(dialog.isMaximized());
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  // The maximised pass has to come first: the second one restores the same window.
  for (const bool maximised : {true, false}) {
    SCOPED_TRACE(maximised ? "maximised" : "restored");
    if (!maximised) dialog.showNormal();
    // Lets the resize take effect before the sizes are read.
    QApplication::processEvents();
    const QSize opened = dialog.frameGeometry().size();
    const QSize viewer = dialog.Viewer()->size();
    // Multiplied before dividing, as these are integers: a screen 1920 wide asks for at least
    // 1632, and a dialog of 1632 for a viewer of at least 1224.
    EXPECT_GE(opened.width(), screen.width() * 85 / 100) << opened.width() << " of " << screen.width();
    EXPECT_GE(opened.height(), screen.height() * 85 / 100) << opened.height() << " of " << screen.height();
    EXPECT_GE(viewer.width(), opened.width() * 3 / 4);
    EXPECT_GE(viewer.height(), opened.height() * 2 / 3);
  }
  dialog.close();
}

TEST_F(ReportTest, TheDialogShowsTheReportInItsViewer) {
  store(kSecondOrder, 0.0601, 0.12342);
  CReportDlg dialog(nullptr, kSuiteFolder);
  dialog.SetTemplateKind(kSecondOrder);
  // Create alone loads the report into the viewer, so the template kind must be set before it.
  ASSERT_TRUE(dialog.Create(CReportDlg::kTemplate));
  EXPECT_TRUE(dialog.OpenedReport());
  EXPECT_GE(dialog.Viewer()->PageCount(), 1);
  EXPECT_TRUE(prompt.shown().empty());
  dialog.close();
}

// One way to break the report: damage gets an empty template folder and the live tables, and named
// is the text the first message must contain.
struct BrokenCase {
  const char* what;
  std::function<void(const testsupport::TempDir&, test::ScopedLevra&)> damage;
  const char* named;  // what the first message names
};

TEST_F(ReportTest, AnyFailureGivesReportNotMadeAndAnEmptyViewer) {
  store(kSecondOrder, 0.0601, 0.12342);
  auto copyTemplate = [](const testsupport::TempDir& folder) {
    QFile::copy(kSuiteFolder + QStringLiteral("/Second.rpt"), QString::fromStdString(folder.file("Second.rpt")));
  };
  // The tables are not restored between cases, so those that drop one stand last. In the final
  // case Result_tbl is still gone, yet the first message has to name Info_tbl.
  const BrokenCase cases[] = {
      {"the template removed", [](const testsupport::TempDir&, test::ScopedLevra&) {}, "Second.rpt"},
      {"a damaged template",
       [](const testsupport::TempDir& folder, test::ScopedLevra&) { folder.write("Second.rpt", "QuentaReport 9\n"); },
       "Second.rpt:1"},
      {"a template without a parameter field",
       [](const testsupport::TempDir& folder, test::ScopedLevra&) {
         // Declares sStationStGo alone, so sStationEnGo is the field the message names as lacking.
         folder.write("Second.rpt", "QuentaReport 1\nparameter sStationStGo\ntable Observation_tbl\ncolumn 10 sH H\n");
       },
       "sStationEnGo"},
      {"the result table missing",
       [&](const testsupport::TempDir& folder, test::ScopedLevra& source) {
         copyTemplate(folder);
         source.exec(QStringLiteral("DROP TABLE Result_tbl"));
       },
       "Result_tbl"},
      {"the header table missing",
       [&](const testsupport::TempDir& folder, test::ScopedLevra& source) {
         copyTemplate(folder);
         source.exec(QStringLiteral("DROP TABLE Info_tbl"));
       },
       "Info_tbl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new, empty folder for every case; that is why "the template removed" has nothing to do.
    testsupport::TempDir folder;
    c.damage(folder, levra);
    // Forgets the previous case's messages, as the count below is exact: first the cause, then
    // kReportNotMade.
    prompt.clear();
    CReportDlg dialog(nullptr, QString::fromStdString(folder.path()));
    dialog.SetTemplateKind(kSecondOrder);
    ASSERT_TRUE(dialog.Create(CReportDlg::kTemplate));
    EXPECT_FALSE(dialog.OpenedReport());
    EXPECT_EQ(dialog.Viewer()->PageCount(), 0);
    const auto shown = prompt.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].text.find(c.named), std::string::npos) << shown[0].text;
    EXPECT_EQ(shown[1].stringId, kReportNotMade);
    dialog.close();
  }
}

TEST_F(ReportTest, AStoppedOrFailedPdfLeavesTheOldFileAndNoScraps) {
  // Built by hand, without the parser. The footer 完 follows the last row and so marks the last
  // page.
  ReportTemplate layout;
  layout.table = "Observation_tbl";
  layout.columns = {{20, "sStation", "测站"}};
  layout.footer = {"完"};
  Report report(layout);
  for (int i = 1; i <= 200; ++i) report.addRow({{"sStation", std::to_string(i)}});
  const ReportPages pages(report);
  // With four pages or more, pages 2 and 3 printed at the end hold neither row 1 nor the footer.
  ASSERT_GE(pages.count(), 4);

  const QString target = QString::fromStdString(dir.write("报表 旧.pdf", "old"));
  // Cancel in the printing-status dialog once it shows the second page.
  platform::ui::PrintStatusDialog status(QStringLiteral("报表"), QStringLiteral("PDF"), target);
  status.show();
  QStringList shownPages;
  QTimer user;
  // Plays the user from inside the print loop: it runs whenever events are handled, notes each new
  // page text once, and clicks Cancel at the second. A text seen already is skipped, so the click
  // comes once.
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (status.pageText().isEmpty() || (!shownPages.isEmpty() && shownPages.back() == status.pageText())) return;
    shownPages.push_back(status.pageText());
    if (shownPages.size() == 2) QTest::mouseClick(status.cancelButton(), Qt::LeftButton);
  });
  user.start(0);
  const platform::ui::PrintResult stopped = printReportToPdf(pages, target, 1, pages.count(), &status);
  user.stop();
  // Being stopped is no error: ok stays true and aborted tells the difference.
  EXPECT_TRUE(stopped.ok && stopped.aborted);
  EXPECT_EQ(stopped.pages, 2);
  EXPECT_EQ(shownPages.size(), 2);
  EXPECT_EQ(dir.read("报表 旧.pdf"), "old");
  // Hidden files are counted too, so a temporary file left beside the target would make this 2.
  EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files | QDir::Hidden).size(), 1);

  // The target's folder does not exist, so the print fails and the error has to name the path.
  const platform::ui::PrintResult missing =
      printReportToPdf(pages, QString::fromStdString(dir.file("无此文件夹/a.pdf")), 1, 2);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("无此文件夹/a.pdf"), std::string::npos) << missing.error;

  // A FIFO (no regular file) is refused and stays.
  const std::string fifo = testsupport::makeFifo(dir.file("管道.pdf"));
  const platform::ui::PrintResult special = printReportToPdf(pages, QString::fromStdString(fifo), 1, 2);
  EXPECT_FALSE(special.ok);
  EXPECT_NE(special.error.find("管道.pdf"), std::string::npos) << special.error;
  const QFileInfo stayed(QString::fromStdString(fifo));
  EXPECT_TRUE(stayed.exists() && !stayed.isFile());

  // Both ends of the page range count: 2 to 3 is two pages. This time the old file is replaced.
  const platform::ui::PrintResult two = printReportToPdf(pages, target, 2, 3);
  ASSERT_TRUE(two.ok) << two.error;
  EXPECT_EQ(two.pages, 2);
  const QString text = pdfText(target);
  // pdftotext ends each page with a form feed, so two of them mean two pages.
  EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
  // The word boundaries let 10 or 21 pass and catch a 1 standing alone, which is the first page's
  // first row.
  EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\b1\\b"))));
  EXPECT_FALSE(text.contains(QString::fromUtf8("完")));
}

TEST_F(ReportTest, AnOrderWithoutTemplateSaysSo) {
  CReportDlg dialog(nullptr, kSuiteFolder);
  // The message comes from setting the kind, before any window is created.
  dialog.SetTemplateKind(kNoOrder);
  EXPECT_EQ(prompt.shownIds(), (std::vector<unsigned>{kNoTemplate}));
  EXPECT_TRUE(dialog.TemplatePath().isEmpty());
}

}  // namespace
}  // namespace quenta
