// Quenta's rows of the HandTable: the main dialog with a level file read and a route picked,
// its route list and data rows worked by clicks and keys under openbox; each outcome read from
// the rows and from the window.

#include "levelling-report/QuentaDlg.h"
#include "levelling-report/tests/LevraFixture.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/InactiveSelection.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QTreeWidget>

#include <functional>

namespace {

using quenta::CQuentaDlg;

const std::string kSecondOrderFile = TERRAK_TESTDATA_DIR "/levelling/second-order.mdt";

// The dialog as the program shows it, the second-order file read and its first route picked
// by a click.
class QuentaDesk {
 public:
  QuentaDesk() {
    // What the program's start-up installs for every window.
    platform::ui::DrawInactiveSelectionsGrey();
    dialog.Create(CQuentaDlg::kTemplate);
    hand::activate(&dialog);
    dialog.OpenDataFile(QString::fromStdString(kSecondOrderFile));
    hand::click(routes(), routes()->model()->index(0, 0));
  }
  ~QuentaDesk() { dialog.close(); }
  QTreeWidget* routes() { return dialog.RouteList(); }
  QTreeWidget* rows() { return dialog.DataList(); }
  QModelIndex row(int r) { return rows()->model()->index(r, 0); }

  testsupport::ScopedRegistry registry;
  platform::prompt::ScriptedPrompt prompt;
  CQuentaDlg dialog;
};

// The report window stands aside: what the report stored is read from the data source.
class ReportStoringDlg : public CQuentaDlg {
 protected:
  void ShowReport(int) override {}
};

// The first data row of the second-order file's first route changed to a back reading of
// 1.99999 (F2, the new row typed), its edit ended by end(dialog); then the report stored:
// the stations' heights as Observation_tbl holds them.
std::vector<std::vector<QString>> storedHeightsAfterTheFirstRowChanged(const std::function<void(CQuentaDlg&)>& end) {
  testsupport::ScopedRegistry registry;
  platform::prompt::ScriptedPrompt prompt;
  quenta::test::ScopedLevra levra;
  EXPECT_TRUE(levra.ok());
  platform::ui::DrawInactiveSelectionsGrey();
  ReportStoringDlg dialog;
  dialog.Create(CQuentaDlg::kTemplate);
  hand::activate(&dialog);
  dialog.OpenDataFile(QString::fromStdString(kSecondOrderFile));
  hand::click(dialog.RouteList(), dialog.RouteList()->model()->index(0, 0));
  QTreeWidget* rows = dialog.DataList();
  hand::click(rows, rows->model()->index(0, 0));
  EXPECT_TRUE(rows->topLevelItem(0)->text(0).contains(QStringLiteral("1.23456")));
  hand::key(Qt::Key_F2);
  hand::type(QStringLiteral("P1 B 1.99999 30.00 0 0 107"));
  end(dialog);
  EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("P1 B 1.99999 30.00 0 0 107"));
  for (const auto& message : prompt.shown()) ADD_FAILURE() << "a box: " << message.text;
  const auto heights = levra.query(QStringLiteral("SELECT sStation, sH FROM Observation_tbl ORDER BY Record_ID"));
  dialog.close();
  return heights;
}

void pressTheReportCommand(CQuentaDlg& dialog) {
  QTest::mouseClick(dialog.GetDlgItem(CQuentaDlg::kGenerateReport), Qt::LeftButton);
}

std::vector<hand::Row> quentaRows() {
  return {
      {"DataRowLeftForTheReportCommand", "Quenta's data rows, the first row's back reading changed to 1.99999 (F2)",
       "生成报表 pressed while the row is edited",
       "the report stores the changed reading, as when the edit was ended by Return first", [] {
         const auto byReturn = storedHeightsAfterTheFirstRowChanged([](CQuentaDlg& dialog) {
           hand::key(Qt::Key_Return);
           pressTheReportCommand(dialog);
         });
         ASSERT_FALSE(byReturn.empty());
         EXPECT_NE(byReturn[0][1], QStringLiteral("0123 42")) << "the changed reading changes the first height";
         EXPECT_EQ(storedHeightsAfterTheFirstRowChanged(pressTheReportCommand), byReturn);
       }},
      {"RouteListAndDataRowsShowTheListWithTheFocus", "Quenta's route list and data rows, a row of each selected",
       "a click on a data row, then on the route", "the list with the focus draws its selection unlike the other's", [] {
         QuentaDesk desk;
         ASSERT_GT(desk.rows()->topLevelItemCount(), 2);
         hand::click(desk.rows(), desk.row(1));
         const QModelIndex route = desk.routes()->model()->index(0, 0);
         const QColor focusedRow = hand::drawnSelection(desk.rows(), desk.row(1));
         EXPECT_TRUE(hand::unlike(focusedRow, hand::drawnSelection(desk.routes(), route)));
         desk.routes()->setFocus(Qt::MouseFocusReason);
         EXPECT_TRUE(hand::unlike(hand::drawnSelection(desk.rows(), desk.row(1)), focusedRow))
             << "the data rows' selection is drawn grey once the focus left them";
       }},
      {"DataRowTypingThenAltLetter", "Quenta's data rows, the second row's label edited (F2)", "\"9\" typed, then Alt+O",
       "the edit ends with the value typed: the row reads 9", [] {
         QuentaDesk desk;
         hand::click(desk.rows(), desk.row(1));
         hand::key(Qt::Key_F2);
         hand::type("9");
         hand::key(Qt::Key_O, Qt::AltModifier);
         hand::click(desk.rows(), desk.row(2));
         EXPECT_EQ(QStringLiteral("9"), desk.rows()->topLevelItem(1)->text(0));
       }},
      {"DataRowEditEndedByAnotherWindow", "Quenta's data rows, the second row's label edited (F2), \"9\" typed",
       "another program's window to the front, Quenta back, Down",
       "the edit ended with the value typed, and the keys went to the data rows: Down highlights the third row", [] {
         QuentaDesk desk;
         hand::click(desk.rows(), desk.row(1));
         hand::key(Qt::Key_F2);
         hand::type("9");
         ASSERT_TRUE(hand::awayAndBack(&desk.dialog));
         EXPECT_EQ(QStringLiteral("9"), desk.rows()->topLevelItem(1)->text(0));
         EXPECT_EQ(desk.rows(), QApplication::focusWidget());
         hand::key(Qt::Key_Down);
         EXPECT_EQ(desk.row(2), desk.rows()->currentIndex());
       }},
  };
}

}  // namespace

HAND_TABLE_ROWS(Quenta, quentaRows);
