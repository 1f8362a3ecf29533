// Quenta's rows of the HandTable: the main dialog with a level file read and a route picked,
// its route list and data rows worked by clicks and keys under openbox; each outcome read from
// the rows and from the window.

#include "levelling-report/QuentaDlg.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/InactiveSelection.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/HandTable.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QTreeWidget>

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

std::vector<hand::Row> quentaRows() {
  return {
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
       "the edit ends unchanged: the row reads as before", [] {
         QuentaDesk desk;
         hand::click(desk.rows(), desk.row(1));
         const QString before = desk.rows()->topLevelItem(1)->text(0);
         hand::key(Qt::Key_F2);
         hand::type("9");
         hand::key(Qt::Key_O, Qt::AltModifier);
         hand::click(desk.rows(), desk.row(2));
         EXPECT_EQ(before, desk.rows()->topLevelItem(1)->text(0));
       }},
      {"DataRowEditEndedByAnotherWindow", "Quenta's data rows, the second row's label edited (F2), \"9\" typed",
       "another program's window to the front, Quenta back, Down",
       "the edit ended unchanged, and the keys went to the data rows: Down highlights the third row", [] {
         QuentaDesk desk;
         hand::click(desk.rows(), desk.row(1));
         const QString before = desk.rows()->topLevelItem(1)->text(0);
         hand::key(Qt::Key_F2);
         hand::type("9");
         ASSERT_TRUE(hand::awayAndBack(&desk.dialog));
         EXPECT_EQ(before, desk.rows()->topLevelItem(1)->text(0));
         EXPECT_EQ(desk.rows(), QApplication::focusWidget());
         hand::key(Qt::Key_Down);
         EXPECT_EQ(desk.row(2), desk.rows()->currentIndex());
       }},
  };
}

}  // namespace

HAND_TABLE_ROWS(Quenta, quentaRows);
