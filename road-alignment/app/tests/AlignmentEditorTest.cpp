/*
 * Drives the alignment editor as a user does, typing into its fields, clicking its buttons and
 * answering its file dialogs, then reads back the tables, the prompts and the files on disk. The
 * fixture opens the editor and keeps a pointer to it; a test that reopens the editor must take the
 * pointer from the frame again. Answers to prompts are queued before the click that raises them,
 * because the checks after a click expect its questions to be settled. What happens inside a
 * running computation, print or dialog is reached by timers and dialog scripts.
 */
#include "platform/fs/DiskFile.h"
#include "road-alignment/app/FixPtView.h"
#include "road-alignment/app/HalvoIds.h"
#include "road-alignment/app/HalvoView.h"
#include "road-alignment/app/TablePages.h"
#include "road-alignment/app/tests/HalvoTestHost.h"
#include "road-alignment/engine/HalvoTexts.h"

#include "platform/text/Codepage.h"
#include "tools/testsupport/DialogSteps.h"
#include "tools/testsupport/FileDialogSteps.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/SpecialFiles.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/ControlMap.h"
#include "platform/ui/PrintStatusDialog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QApplication>
#include <QPrintDialog>
#include <QScrollBar>
#include <QProgressDialog>
#include <QTest>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace halvo {
namespace {

using platform::prompt::Answer;
using testing::answerFileDialog;
using testing::click;


// A zigzag of count intersection points 400 m apart, every other one 100 m aside, the inner
// ones with a circle of 300 m and transition curves of 40 m; the lines in the file from the
// last point to the first, so that "=>" sorts them.
std::string zigzag(long count) {
  std::string text;
  std::vector<long> order;
  for (long i = 0; i < count; ++i) order.push_back(i);
  std::reverse(order.begin(), order.end());
  for (long i : order) {
    // The first and last points have no curve, so their deflection, radius and transition lengths
    // are all 0.
    const bool inner = i > 0 && i + 1 < count;
    char line[160];
    // The chainage step is the length of one leg, sqrt(400² + 100²) = 412.311. The radius changes
    // sign with i because the turns alternate: i = 1 gives
    // "412.311,400.000,100.000,28.0418,-300,40,40". The longest lines of the 3001 points take 52
    // characters, well inside the buffer.
    std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f,%s,%s,%s,%s\r\n", i * 412.311, i * 400.0, (i % 2) * 100.0,
                  inner ? "28.0418" : "0", inner ? (i % 2 ? "-300" : "300") : "0", inner ? "40" : "0", inner ? "40" : "0");
    text += line;
  }
  return text;
}

// Fixture with the editor already open in the frame. The helpers go through control ids and the
// list models, so the tests see what is shown; view_->rows gives the stored cells instead.
class AlignmentEditorTest : public testing::HalvoWindowTest {
 protected:
  AlignmentEditorTest() {
    frame_->ShowAlignmentEditor();
    view_ = frame_->alignmentEditor();
  }
  void type(int id, const char* text) {
    platform::ui::ControlMap::setTextOf(view_->GetDlgItem(id), QString::fromUtf8(text));
  }
  QString text(int id) const { return platform::ui::ControlMap::textOf(view_->GetDlgItem(id)); }
  // Fills all seven fields and clicks Add, without checking the outcome: the point may be taken,
  // refused or questioned. Queue an answer first when the chainage is already in the table.
  void addPoint(const char* k, const char* x, const char* y, const char* d, const char* r, const char* l1, const char* l2) {
    type(IDC_IP_CHAINAGE, k);
    type(IDC_IP_X, x);
    type(IDC_IP_Y, y);
    type(IDC_IP_DEFLECTION, d);
    type(IDC_IP_RADIUS, r);
    type(IDC_IP_L1, l1);
    type(IDC_IP_L2, l2);
    click(view_->GetDlgItem(IDC_IP_ADD));
  }
  // The cast is unchecked, so id must be that of one of the two lists.
  QTableView* table(int id) const { return static_cast<QTableView*>(view_->GetDlgItem(id)); }
  // Reads one column as displayed. Column 0 is the row number, so field n of a line is column n +
  // 1, while in view_->rows the same field is cell n.
  QStringList column(int id, int c) const {
    QStringList texts;
    for (int r = 0; r < table(id)->model()->rowCount(); ++r) texts << (table(id)->model()->index(r, c).data().toString());
    return texts;
  }

  CFixPtView* view_ = nullptr;
};

// "=>" on a long alignment computes off the window's thread: its progress shows with Cancel,
// and Cancel leaves both tables as they were; run to its end it shows the sorted points and
// the main points, each cell's text its tip too, read when shown.
TEST_F(AlignmentEditorTest, ComputingALongAlignmentShowsProgressAndCancelChangesNothing) {
  constexpr long kPoints = 3001;
  const std::string file = dir_.write("zigzag.ipt", zigzag(kPoints));
  ASSERT_TRUE(answerFileDialog(file, [&] { click(view_->GetDlgItem(IDC_IP_OPEN)); }));
  ASSERT_EQ(table(IDC_IP_LIST)->model()->rowCount(), kPoints);
  const QStringList before = column(IDC_IP_LIST, 1);
  QString label;
  bool cancelled = false;
  QTimer cancel;
  cancel.setInterval(5);
  // The click on "=>" comes back only when the work has ended, so the cancelling has to come from
  // a timer that fires while the click is still running.
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    for (QProgressDialog* progress : view_->findChildren<QProgressDialog*>()) {
      // Cancels once only; later ticks leave the label as it was read before the cancel.
      if (cancelled) continue;
      label = progress->labelText();
      progress->cancel();
      cancelled = true;
    }
  });
  cancel.start();
  click(view_->GetDlgItem(IDC_COMPUTE));
  cancel.stop();
  EXPECT_TRUE(cancelled) << "the work had a progress to cancel";
  EXPECT_EQ(label, QString::fromUtf8("正在计算主点……"));
  // The file runs from the last point to the first, so an unchanged column also shows that the
  // sort was not kept after the cancel.
  EXPECT_EQ(column(IDC_IP_LIST, 1), before) << "the points keep their order";
  EXPECT_EQ(table(IDC_MP_LIST)->model()->rowCount(), 0);
  EXPECT_FALSE(view_->HasUnsavedChanges());
  EXPECT_TRUE(prompt_.shown().empty());

  click(view_->GetDlgItem(IDC_COMPUTE));
  EXPECT_EQ(column(IDC_IP_LIST, 1).front(), "0.000") << "sorted by chainage";
  // Each inner point with its circle and two transitions gives four main points, and the two ends
  // give one each: 4 * 2999 + 2 = 11998.
  EXPECT_EQ(table(IDC_MP_LIST)->model()->rowCount(), 4 * (kPoints - 2) + 2);
  const QModelIndex last = table(IDC_MP_LIST)->model()->index(table(IDC_MP_LIST)->model()->rowCount() - 1, 1);
  EXPECT_EQ(last.data(Qt::ToolTipRole), last.data());
  EXPECT_TRUE(view_->HasUnsavedChanges());
}

// Printing a long alignment into a PDF: the status window is up and the window's events are
// served while the rows are laid out, before the first page (once per rows the layout
// measures between its asks), and Escape in the status window meanwhile ends the print
// with no PDF; run to its end, the PDF is written.
struct LongPrintCase {
  // Becomes the end of the test's name, so it must be unique and made of characters GoogleTest
  // allows there.
  const char* name;
  int escapeAtEvent;  // 0: none
};

class LongAlignmentPrintTest : public AlignmentEditorTest, public ::testing::WithParamInterface<LongPrintCase> {};

TEST_P(LongAlignmentPrintTest, TheStatusWindowServesEventsWhileTheRowsAreLaidOut) {
  constexpr long kPoints = 1501;
  const std::string file = dir_.write("zigzag.ipt", zigzag(kPoints));
  ASSERT_TRUE(answerFileDialog(file, [&] { click(view_->GetDlgItem(IDC_IP_OPEN)); }));
  const QString pdf = QString::fromStdString(dir_.file("长线路.pdf"));
  int beforeFirstPage = 0;
  QTimer watch;
  // An interval of 0 fires each time the event loop is served, so the ticks count how often the
  // layout lets events through.
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* status = dynamic_cast<platform::ui::PrintStatusDialog*>(window);
      // Ticks count only while the status window is visible and names no page yet, which is the
      // time before the first page is drawn.
      if (status == nullptr || !status->isVisible() || !status->pageText().isEmpty()) continue;
      // The test for equality presses Escape a single time. The count is raised before it is
      // compared, so it is at least 1 and a case with 0 never presses it.
      if (++beforeFirstPage == GetParam().escapeAtEvent) QTest::keyClick(status, Qt::Key_Escape);
    }
  });
  {
    testsupport::ModalScripts dialogs;
    // The scripts meet the dialogs in the order they open: first the print dialog, switched to
    // print into a file, then the one asking for the file's name. A failed ASSERT in here leaves
    // only the lambda, so the count of shown dialogs is checked again below.
    dialogs.add([](QWidget& window) {
      ASSERT_NE(dynamic_cast<QPrintDialog*>(&window), nullptr) << window.metaObject()->className();
      testsupport::printToAFile(window);
    });
    dialogs.add([&](QWidget& window) { testsupport::typeFileName(window, pdf); });
    watch.start();
    // True is expected in both cases, so the result does not tell a finished print from a stopped
    // one; the PDF on disk does.
    ASSERT_TRUE(view_->RunCommand(platform::ui::ID_FILE_PRINT));
    watch.stop();
    ASSERT_EQ(dialogs.shown(), 2) << ::testing::PrintToString(dialogs.classes());
  }
  const int escapeAt = GetParam().escapeAtEvent;
  // Run to its end, the layout must let events through at least 1501 / 256 = 5 times. Escape comes
  // at the third, so rows are still left to lay out when it is pressed.
  EXPECT_GE(beforeFirstPage, escapeAt != 0 ? escapeAt : kPoints / TablePages::kRowsPerAsk);
  EXPECT_EQ(std::filesystem::exists(pdf.toStdString()), escapeAt == 0);
  // The text after << is evaluated only when the check fails, and then shown() has a front to
  // read.
  EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown().front().text;
}

INSTANTIATE_TEST_SUITE_P(Prints, LongAlignmentPrintTest,
                         ::testing::Values(LongPrintCase{"RunToItsEnd", 0}, LongPrintCase{"EscapeWhileLaidOut", 3}),
                         [](const ::testing::TestParamInfo<LongPrintCase>& info) { return std::string(info.param.name); });

// Follows the table through adding, refusing, replacing and deleting. The steps build on each
// other: the row numbers and counts checked later depend on the points taken earlier.
TEST_F(AlignmentEditorTest, AddModifyAndDeleteIntersectionPoints) {
  ASSERT_NE(view_, nullptr);
  addPoint("0", "4000", "5000", "0", "0", "0", "0");
  addPoint("1000", "5000", "5000", "35.2418", "-500", "60", "60");
  EXPECT_EQ(text(IDC_IP_CHAINAGE), "");
  // A widget has the focus only in an active window, so the check is dropped where the test's
  // window is not active.
  EXPECT_TRUE(view_->GetDlgItem(IDC_IP_CHAINAGE)->hasFocus() || !view_->isActiveWindow());

  addPoint("1500", "5500", "5200", "-1", "300", "0", "0");  // negative deflection
  addPoint("1500", "5500", "5200", "10", "300", "-1", "0");  // negative L1
  EXPECT_EQ(prompt_.shownIds(), (std::vector<unsigned>{kTextIncomplete, kTextIncomplete}));
  // Both refused points raised a prompt and neither added a row, so the two good ones remain.
  EXPECT_EQ(view_->rows(TableKind::IntersectionPoints).size(), 2u);

  prompt_.clear();
  prompt_.queue(Answer::No);
  // The chainage text "1000" is already in the second row, so Add asks whether to replace it.
  addPoint("1000", "5001", "5001", "10", "300", "0", "0");
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextChainageExists});
  EXPECT_EQ(text(IDC_IP_X), "5001") << "No keeps the entered values";
  EXPECT_EQ(view_->rows(TableKind::IntersectionPoints)[1][1], "5000");

  prompt_.queue(Answer::Yes);
  // No typing is needed: the fields still hold the values that No left in them. Yes then
  // overwrites the second row in place rather than adding one.
  click(view_->GetDlgItem(IDC_IP_ADD));
  EXPECT_EQ(view_->rows(TableKind::IntersectionPoints)[1][1], "5001");
  addPoint("1000.0", "5100", "5100", "10", "300", "0", "0");  // same number, other text: a new row
  addPoint("2000", "6000", "6000", "0", "0", "0", "0");
  addPoint("3000", "7000", "6000", "0", "0", "0", "0");
  // The rows are now 0, 1000, 1000.0, 2000 and 3000. Chainages are matched as text here, so
  // "1000.0" did not raise the question "1000" did.
  ASSERT_EQ(view_->rows(TableKind::IntersectionPoints).size(), 5u);

  // Selecting a row copies it into the fields and enables Delete. Row 2, counted from 0, is the
  // one with chainage "1000.0".
  table(IDC_IP_LIST)->selectRow(2);
  EXPECT_EQ(text(IDC_IP_CHAINAGE), "1000.0");
  EXPECT_TRUE(view_->GetDlgItem(IDC_IP_DELETE)->isEnabled());
  prompt_.queue(Answer::Yes);
  click(view_->GetDlgItem(IDC_IP_DELETE));
  // The numbers close up to 1 to 4 because they come from the row's place and are not stored with
  // the point.
  EXPECT_EQ(column(IDC_IP_LIST, 0), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(column(IDC_IP_LIST, 1), (QStringList{"0", "1000", "2000", "3000"}));
  // No row is selected after the deletion, so there is nothing for Delete to act on.
  EXPECT_FALSE(view_->GetDlgItem(IDC_IP_DELETE)->isEnabled());
}

// Of the four lines, the second has three fields and the fourth eight, so two are reported, in one
// message. The third only lacks its chainage, which is accepted. A bad line still takes a row,
// left empty, so the rows stay in step with the file's lines.
TEST_F(AlignmentEditorTest, OpenReportsEachBadLineAndSaveWritesEveryField) {
  const std::string ipt = dir_.write("线路/交点.ipt", "0,4000,5000,0,0,0,0\r\n1,2,3\r\n,4100,5100,0,0,0,0\r\n1,2,3,4,5,6,7,8\r\n");
  EXPECT_TRUE(answerFileDialog(ipt, [&] { click(view_->GetDlgItem(IDC_IP_OPEN)); }));
  ASSERT_EQ(prompt_.shownIds(), (std::vector<unsigned>{kTextBadIntersectionLines}));
  EXPECT_NE(prompt_.shown()[0].text.find("交点.ipt：2 行"), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_EQ(text(IDC_IP_FILE), QString::fromUtf8("交点.ipt"));
  EXPECT_EQ(column(IDC_IP_LIST, 0), (QStringList{"1", "2", "3", "4"}));
  EXPECT_EQ(column(IDC_IP_LIST, 2), (QStringList{"4000", "", "4100", ""}));

  const std::string saved = dir_.file("线路/副本.ipt");
  EXPECT_TRUE(answerFileDialog(saved, [&] { click(view_->GetDlgItem(IDC_IP_SAVE)); }));
  // The empty rows are written as empty lines and the missing chainage as an empty first field, so
  // the saved file has four lines as the opened one had.
  EXPECT_EQ(dir_.read("线路/副本.ipt"), "0,4000,5000,0,0,0,0\r\n\r\n,4100,5100,0,0,0,0\r\n\r\n");
  EXPECT_FALSE(view_->HasUnsavedChanges());

  const std::string hln = dir_.write("a.hln", "1200,4,300,3100,5150\r\n");
  EXPECT_TRUE(answerFileDialog(hln, [&] { click(view_->GetDlgItem(IDC_MP_OPEN)); }));
  // The second field of a main point is its type; a 4 there still gives a row, shown as an error
  // in the type column.
  EXPECT_EQ(column(IDC_MP_LIST, 2), QStringList{QString::fromUtf8("错误")});
}

// Walks through the two refusals of "=>" and then a run that succeeds on the corrected points.
TEST_F(AlignmentEditorTest, ComputeNeedsTwoPointsAndRefusesARadiusWithoutDeflection) {
  addPoint("0", "4000", "5000", "0", "0", "0", "0");
  click(view_->GetDlgItem(IDC_COMPUTE));
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextTooFewPoints});

  prompt_.clear();
  addPoint("2000", "6000", "5000", "0", "0", "0", "0");
  // This point is entered last but lies between the other two, so the computation has to sort
  // before it can use the neighbours.
  addPoint("1000", "5000", "5000", "0", "400", "20", "20");
  click(view_->GetDlgItem(IDC_COMPUTE));
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextZeroDeflection});
  // The 2 is the point's place by chainage (0, 1000, 2000), though it was typed third.
  EXPECT_NE(prompt_.shown()[0].text.find("2"), std::string::npos);
  EXPECT_TRUE(view_->rows(TableKind::MainPoints).empty());

  // Chainage 1000 is in the table already, so adding it with a deflection asks first, and Yes
  // replaces the faulty row.
  prompt_.queue(Answer::Yes);
  addPoint("1000", "5000", "5000", "30", "400", "20", "20");
  click(view_->GetDlgItem(IDC_COMPUTE));
  EXPECT_EQ(column(IDC_IP_LIST, 1), (QStringList{"0", "1000", "2000"})) << "sorted by chainage";
  const QStringList types = column(IDC_MP_LIST, 2);
  EXPECT_EQ(types.front(), QString::fromUtf8("直线"));
  EXPECT_EQ(types.back(), QString::fromUtf8("终点"));
  // One curve with two transitions gives four main points, and the start and the end make six.
  EXPECT_EQ(types.size(), 6);
  EXPECT_TRUE(view_->HasUnsavedChanges());
}

// No keeps the same view with its points and the switch reports false; Yes lets the table go.
// Coming back gives an empty editor, so the last part reads it from the frame and not through
// view_.
TEST_F(AlignmentEditorTest, ASwitchAsksBeforeDroppingAChangedTable) {
  addPoint("0", "4000", "5000", "0", "0", "0", "0");
  prompt_.queue(Answer::No);
  EXPECT_FALSE(frame_->ShowTerminal());
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextDiscardChanges});
  EXPECT_EQ(frame_->alignmentEditor(), view_);

  prompt_.queue(Answer::Yes);
  EXPECT_TRUE(frame_->ShowTerminal());
  EXPECT_NE(frame_->terminalView(), nullptr);
  // Forgets the question asked on leaving, so that the last check covers only the way back.
  prompt_.clear();
  EXPECT_TRUE(frame_->ShowAlignmentEditor());
  EXPECT_TRUE(frame_->alignmentEditor()->rows(TableKind::IntersectionPoints).empty());
  EXPECT_TRUE(prompt_.shownIds().empty()) << "nothing to lose, nothing asked";
}

// A save that fails midway must leave no partial file, name the file in its message and keep the
// table marked as changed, so that the user can still save it elsewhere.
TEST_F(AlignmentEditorTest, ASaveOnAFullDiskNamesTheFileAndLeavesNothing) {
  addPoint("0", "4000", "5000", "0", "0", "0", "0");
  addPoint("1000", "5000", "5000", "30", "400", "20", "20");
  const std::string path = dir_.file("满盘.ipt");
  {
    // The first line alone, "0,4000,5000,0,0,0,0" with its line end, is 21 bytes, so a limit of 16
    // stops the save within it. The block confines the limit to the save.
    testsupport::FileSizeLimit fullDisk(16);
    ASSERT_TRUE(fullDisk.ok());
    // True here means that the dialog took the name; the failure comes afterwards, as a prompt.
    EXPECT_TRUE(answerFileDialog(path, [&] { click(view_->GetDlgItem(IDC_IP_SAVE)); }));
  }
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextSaveFailed});
  EXPECT_NE(prompt_.shown()[0].text.find("满盘.ipt"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(view_->HasUnsavedChanges());
}

// A name refused in the save dialog must change nothing: neither the file field, nor the unsaved
// state, nor the file opened before.
TEST_F(AlignmentEditorTest, ARefusedSaveLeavesTheFileFieldWithTheNameItHad) {
  const std::string ipt = dir_.write("线路.ipt", "0,4000,5000,0,0,0,0\r\n");
  EXPECT_TRUE(answerFileDialog(ipt, [&] { click(view_->GetDlgItem(IDC_IP_OPEN)); }));
  ASSERT_EQ(text(IDC_IP_FILE), QString::fromUtf8("线路.ipt"));
  // Makes the table differ from the file, so that a wrongly cleared unsaved state or an
  // overwritten file would show below.
  addPoint("1000", "5000", "5000", "30", "400", "20", "20");
  const std::string fifo = testsupport::makeFifo(dir_.file("管道.ipt"));
  // The dialog refuses the FIFO with the reason before any question to replace it, and stays.
  testsupport::ModalScripts dialogs;
  dialogs.add([&](QWidget& window) {
    testsupport::fileDialogStep(QString::fromStdString(fifo))(window);
    EXPECT_TRUE(window.isVisible()) << "the dialog keeps the user";
    // The dialog stays open after the refusal, so the script has to close it, or the click on Save
    // would not return.
    QTest::keyClick(&window, Qt::Key_Escape);
  });
  click(view_->GetDlgItem(IDC_IP_SAVE));
  // A question about replacing the file would have counted as a second dialog.
  EXPECT_EQ(dialogs.shown(), 1) << ::testing::PrintToString(dialogs.classes());
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_NE(prompt_.shown()[0].text.find("管道.ipt"), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_NE(prompt_.shown()[0].text.find("FIFO"), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_EQ(text(IDC_IP_FILE), QString::fromUtf8("线路.ipt"));
  EXPECT_TRUE(view_->HasUnsavedChanges());
  EXPECT_EQ(dir_.read("线路.ipt"), "0,4000,5000,0,0,0,0\r\n");
}

// With two rows of the same chainage, Add asks about each in turn. Yes replaces the first and No
// keeps the second, so the table ends up changed while the fields still hold the entry; the saved
// file must match what the table then shows.
TEST_F(AlignmentEditorTest, YesThenNoShowsWhatASaveWrites) {
  const std::string ipt = dir_.write("两行同里程.ipt", "1000,5000,5000,10,300,0,0\r\n1000,5100,5100,20,400,0,0\r\n");
  EXPECT_TRUE(answerFileDialog(ipt, [&] { click(view_->GetDlgItem(IDC_IP_OPEN)); }));
  // Opening a file with a repeated chainage is accepted as it is and does not count as a change.
  ASSERT_FALSE(view_->HasUnsavedChanges());
  prompt_.queue(Answer::Yes);
  prompt_.queue(Answer::No);
  addPoint("1000", "6000", "6000", "30", "500", "40", "40");
  EXPECT_EQ(prompt_.shownIds(), (std::vector<unsigned>{kTextChainageExists, kTextChainageExists}));
  EXPECT_EQ(text(IDC_IP_X), "6000") << "No keeps the entered values";
  EXPECT_TRUE(view_->HasUnsavedChanges());

  const std::string saved = dir_.file("副本.ipt");
  EXPECT_TRUE(answerFileDialog(saved, [&] { click(view_->GetDlgItem(IDC_IP_SAVE)); }));
  QString screen;
  for (int r = 0; r < table(IDC_IP_LIST)->model()->rowCount(); ++r) {
    QStringList cells;
    // Columns 1 to 7 are the seven fields of a line; column 0, the row number, is not part of the
    // file.
    for (int c = 1; c <= 7; ++c) cells << table(IDC_IP_LIST)->model()->index(r, c).data().toString();
    screen += cells.join(',') + "\r\n";
  }
  EXPECT_EQ(screen.toStdString(), dir_.read("副本.ipt"));
  EXPECT_EQ(dir_.read("副本.ipt"), "1000,6000,6000,30,500,40,40\r\n1000,5100,5100,20,400,0,0\r\n");
}

// However many lines are bad, there is one message with their count, for either kind of file.
TEST_F(AlignmentEditorTest, ABinaryFileGivesOneMessageNamingTheFileAndTheCount) {
  // 75 lines of bytes with neither a comma nor a line feed: none is a point.
  std::string bytes;
  unsigned seed = 92;
  for (int line = 0; line < 75; ++line) {
    for (int i = 0; i < 270; ++i) {
      // A fixed seed gives the same bytes on each run. The unsigned arithmetic wraps around by
      // definition, and the byte is taken from above the low 16 bits.
      seed = seed * 1103515245u + 12345u;
      char c = static_cast<char>(seed >> 16);
      // A line feed would add a line and break the count of 75; a comma would split a line into
      // fields.
      if (c == '\n' || c == ',') c = 'x';
      bytes += c;
    }
    bytes += '\n';
  }
  const std::string ipt = dir_.write("图片.ipt", bytes);
  EXPECT_TRUE(answerFileDialog(ipt, [&] { click(view_->GetDlgItem(IDC_IP_OPEN)); }));
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextBadIntersectionLines});
  EXPECT_NE(prompt_.shown()[0].text.find(platform::fs::shownPath(ipt) + "：75 行"), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_EQ(table(IDC_IP_LIST)->model()->rowCount(), 75);

  prompt_.clear();
  // The same bytes opened as main points go through the other reader, which has its own message.
  const std::string hln = dir_.write("图片.hln", bytes);
  EXPECT_TRUE(answerFileDialog(hln, [&] { click(view_->GetDlgItem(IDC_MP_OPEN)); }));
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextBadMainPointLines});
  EXPECT_NE(prompt_.shown()[0].text.find(platform::fs::shownPath(hln) + "：75 行"), std::string::npos) << prompt_.shown()[0].text;
}

// Rows 2 and 3 share their coordinates but not their chainage, so Add takes both without a
// question and only the computation refuses them, before any main point is made.
TEST_F(AlignmentEditorTest, DuplicateIntersectionPointsAreRefusedNamingBothRows) {
  addPoint("0", "4000", "5000", "0", "0", "0", "0");
  addPoint("1000", "5000", "5000", "30", "400", "20", "20");
  addPoint("1200", "5000", "5000", "30", "400", "20", "20");
  addPoint("2000", "6000", "6000", "0", "0", "0", "0");
  click(view_->GetDlgItem(IDC_COMPUTE));
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{kTextDuplicatePoints});
  EXPECT_NE(prompt_.shown()[0].text.find("第 2 行与第 3 行"), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_TRUE(view_->rows(TableKind::MainPoints).empty());
}

// At the frame's first size (850 x 650) every heading and every cell's text is whole: round
// numbers fit side by side without scrolling; grid coordinates of seven and eight digits (and
// the main points computed from them) keep every digit, the tables scrolling sideways where
// they need more than their share.
TEST_F(AlignmentEditorTest, TheColumnsFitTheFrameAtItsFirstSize) {
  frame_->show();
  ASSERT_EQ(frame_->size(), QSize(850, 650));
  // Both cases have three points with one curve, so the tables have the same number of rows and
  // differ only in how wide their texts are.
  const struct {
    const char* what;
    std::vector<std::vector<const char*>> points;
    bool fitsSideBySide;
  } cases[] = {
      {"round numbers", {{"0", "4000", "5000", "0", "0", "0", "0"}, {"1000", "5000", "5000", "35.2418", "-500", "60", "60"},
                         {"2000", "6000", "6000", "0", "0", "0", "0"}}, true},
      {"grid coordinates with zone and millimetres",
       {{"10000.000", "3456789.123", "38512345.678", "0", "0", "0", "0"},
        {"11000.000", "3457789.123", "38512345.678", "35.2418", "-500.000", "60.000", "60.000"},
        {"12000.000", "3458789.123", "38513345.678", "0", "0", "0", "0"}}, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // The question comes only when there are changes to lose, so an answer is queued only then;
    // otherwise it would be left over for a later prompt.
    if (view_->HasUnsavedChanges()) prompt_.queue(Answer::Yes);  // the previous case's tables go
    ASSERT_TRUE(frame_->ShowAlignmentEditor());
    prompt_.clear();
    // Showing the editor again may replace the view, so the pointer is taken anew before the
    // helpers use it.
    view_ = frame_->alignmentEditor();
    for (const auto& p : test.points) addPoint(p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
    click(view_->GetDlgItem(IDC_COMPUTE));
    ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{}) << prompt_.shown().front().text;
    // Lets the pending layout run, so that the widths measured below are the final ones.
    QCoreApplication::processEvents();
    for (int id : {IDC_IP_LIST, IDC_MP_LIST}) {
      QTableView* list = table(id);
      ASSERT_GT(list->model()->rowCount(), 1);
      testing::expectEveryCellWhole(*list);
      int sum = 0;
      for (int c = 0; c < list->model()->columnCount(); ++c) {
        SCOPED_TRACE(list->model()->headerData(c, Qt::Horizontal).toString().toStdString());
        sum += list->columnWidth(c);
        EXPECT_GE(list->columnWidth(c), list->horizontalHeader()->sectionSizeHint(c));
        for (int r = 0; r < list->model()->rowCount(); ++r) {
          const QModelIndex cell = list->model()->index(r, c);
          // Column 0 has no tip: the model gives tips only for the cells after the row number.
          if (c > 0) EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), cell.data().toString());
        }
      }
      if (test.fitsSideBySide) {
        EXPECT_LE(sum, list->viewport()->width()) << "the table scrolls sideways";
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
      } else {
        // The scroll range must equal the part that does not fit: columns of 500 pixels in a
        // viewport of 400 leave 100, and columns that fit leave 0.
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), std::max(0, sum - list->viewport()->width()));
      }
    }
  }
  // Read from the last case: the first main point begins a straight, and this long text in its
  // radius column was among the cells checked for being whole.
  EXPECT_EQ(column(IDC_MP_LIST, 3).front(), "99999999.999");
  EXPECT_TRUE(frame_->grab().save(QString::fromStdString(testsupport::artifactPath("halvo-alignment-editor.png"))));
}

// A number of hundreds of digits (one the reader takes) in either table leaves the other its
// width: it keeps its headings whole without scrolling.
TEST_F(AlignmentEditorTest, AVeryLongNumberSqueezesNeitherTable) {
  frame_->show();
  // A 1 and 300 zeros, 301 digits in all: far wider than the frame, yet still within the range of
  // a double.
  const std::string huge = "1" + std::string(300, '0');
  const struct {
    const char* what;
    // opened is the button that loads the long number; other is the table across from it, whose
    // width must not suffer.
    int opened, other;
    std::string line;
    std::vector<int> otherFields;
  } cases[] = {
      {"in the intersection points", IDC_IP_OPEN, IDC_MP_LIST, "0," + huge + ",5000,0,0,0,0\r\n",
       {IDC_MP_CHAINAGE, IDC_MP_X, IDC_MP_Y, IDC_MP_TYPE, IDC_MP_RADIUS, IDC_MP_FILE, IDC_MP_OPEN, IDC_MP_SAVE,
        IDC_MP_ADD, IDC_MP_DELETE}},
      {"in the main points", IDC_MP_OPEN, IDC_IP_LIST, "0,0," + huge + ",3100,5150\r\n",
       {IDC_IP_CHAINAGE, IDC_IP_X, IDC_IP_Y, IDC_IP_DEFLECTION, IDC_IP_RADIUS, IDC_IP_L1, IDC_IP_L2, IDC_IP_FILE,
        IDC_IP_OPEN, IDC_IP_SAVE, IDC_IP_ADD, IDC_IP_DELETE}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    if (view_->HasUnsavedChanges()) prompt_.queue(Answer::Yes);
    ASSERT_TRUE(frame_->ShowAlignmentEditor());
    view_ = frame_->alignmentEditor();
    prompt_.clear();
    const std::string file = dir_.write(test.opened == IDC_IP_OPEN ? "长.ipt" : "长.hln", test.line);
    EXPECT_TRUE(answerFileDialog(file, [&] { click(view_->GetDlgItem(test.opened)); }));
    // No prompt means the line was accepted, so the long number really is in the table when the
    // widths are measured.
    ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{}) << prompt_.shown().front().text;
    QCoreApplication::processEvents();
    QTableView* other = table(test.other);
    int headings = 0;
    for (int c = 0; c < other->model()->columnCount(); ++c) headings += other->horizontalHeader()->sectionSizeHint(c);
    // The width the headings need together is the least the other table must be left with; the
    // scroll bar's 0 confirms that nothing is cut off.
    EXPECT_GE(other->viewport()->width(), headings);
    EXPECT_EQ(other->horizontalScrollBar()->maximum(), 0);
    // The other box's fields and buttons keep the width they need too.
    for (int id : test.otherFields) {
      QWidget* field = view_->GetDlgItem(id);
      EXPECT_GE(field->width(), field->minimumSizeHint().width()) << id;
    }
  }
}

// The "=>" between the tables stays where it is while they fill: adding points and computing
// the main points (a click on it) move it neither way.
TEST_F(AlignmentEditorTest, TheComputeButtonStaysWhereItIsWhileTheTablesFill) {
  frame_->show();
  QCoreApplication::processEvents();
  QWidget* compute = view_->GetDlgItem(IDC_COMPUTE);
  // Measured in the view's coordinates, because the button's own x is relative to whichever widget
  // holds it and would miss a move of that widget.
  const int x = compute->mapTo(view_, QPoint(0, 0)).x();
  addPoint("10000.000", "3456789.123", "38512345.678", "0", "0", "0", "0");
  addPoint("11000.000", "3457789.123", "38512345.678", "35.2418", "-500.000", "60.000", "60.000");
  addPoint("12000.000", "3458789.123", "38513345.678", "0", "0", "0", "0");
  // A shift would appear only once the layout has run, so the events are served before each
  // comparison.
  QCoreApplication::processEvents();
  EXPECT_EQ(compute->mapTo(view_, QPoint(0, 0)).x(), x) << "after adding points";
  click(compute);
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{});
  // Makes sure the second table did fill; otherwise an unmoved button would prove nothing.
  ASSERT_GT(table(IDC_MP_LIST)->model()->rowCount(), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(compute->mapTo(view_, QPoint(0, 0)).x(), x) << "after computing";
}

}  // namespace
}  // namespace halvo
