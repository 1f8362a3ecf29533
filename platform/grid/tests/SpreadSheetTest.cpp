#include "platform/grid/CellSource.h"
#include "platform/grid/CellValidators.h"
#include "platform/grid/PrintMarkup.h"
#include "platform/grid/SheetModel.h"
#include "platform/grid/SpreadSheet.h"
#include "tools/testsupport/TestSupport.h"
#include "tools/testsupport/ShownText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QStyle>
#include <QTimer>
#include <QMessageBox>
#include <regex>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace platform::grid;

struct EditEvent {
  long col, row;
  short mode;
  bool changed;
  bool operator==(const EditEvent& o) const {
    return col == o.col && row == o.row && mode == o.mode && changed == o.changed;
  }
};

class SheetTest : public ::testing::Test {
 protected:
  QPrinter printer{QPrinter::HighResolution};
  CSpreadSheet sheet;
  std::vector<EditEvent> edits;

  void SetUp() override {
    sheet.resize(640, 300);
    sheet.SetMaxCols(4);
    sheet.SetMaxRows(5);
    QObject::connect(&sheet, &CSpreadSheet::EditMode, [this](long c, long r, short mode, bool changed) {
      edits.push_back({c, r, mode, changed});
    });
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  }

  void put(long col, long row, const QString& text) {
    sheet.SetCol(col);
    sheet.SetRow(row);
    sheet.SetText(text);
  }
  QString text(long col, long row) {
    sheet.SetCol(col);
    sheet.SetRow(row);
    return sheet.GetText();
  }
  void activate(long col, long row) {
    sheet.SetCol(col);
    sheet.SetRow(row);
    sheet.SetAction(ActionActiveCell);
  }
  // The open editor (editors closed before are gone once deferred deletions ran).
  QLineEdit* lineEditor() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return sheet.viewport()->findChild<QLineEdit*>();
  }
  // Types text as key events, one character (or surrogate pair) each.
  static void typeInto(QWidget* widget, const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
      const int length = text[i].isHighSurrogate() ? 2 : 1;
      const QString character = text.mid(i, length);
      i += length - 1;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
      QApplication::sendEvent(widget, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
      QApplication::sendEvent(widget, &release);
    }
  }
  // Starts editing (col, row), types keys, ends with Enter.
  void type(long col, long row, const QString& keys) {
    activate(col, row);
    sheet.SetEditMode(true);
    QLineEdit* editor = lineEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    typeInto(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
  }
  // The sheet prints into the artefact name as PDF; its path.
  std::string printInto(const std::string& name) {
    const std::string pdf = testsupport::artifactPath(name);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    sheet.SetPrinter(&printer);
    return pdf;
  }
  // The words of a PDF with their boxes (pdftotext's XHTML), kept as an artefact.
  static std::string pdfWords(const std::string& pdf, const std::string& name) {
    const std::string words = testsupport::artifactPath(name);
    if (std::system(("pdftotext -bbox '" + pdf + "' '" + words + "'").c_str()) != 0) return "pdftotext failed";
    std::string html;
    FILE* f = std::fopen(words.c_str(), "rb");
    if (f == nullptr) return "no words";
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) html.append(buffer, n);
    std::fclose(f);
    return html;
  }
  // The text of a page of the PDF (0: every page) as pdftotext lays it out.
  static std::string pdfPageText(const std::string& pdf, int page) {
    std::string command = "pdftotext -layout ";
    if (page > 0) command += "-f " + std::to_string(page) + " -l " + std::to_string(page) + " ";
    command += "'" + pdf + "' -";
    std::string text;
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) return "pdftotext failed";
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
    ::pclose(out);
    return text;
  }
  // A box edge ("xMin", "xMax") of the word in pdfWords' text; -1 when the word is missing.
  static double wordEdge(const std::string& html, const std::string& word, const std::string& edge) {
    const auto at = html.find(">" + word + "<");
    if (at == std::string::npos) return -1;
    const auto value = html.find(edge + "=\"", html.rfind("<word", at));
    return value == std::string::npos ? -1 : std::stod(html.substr(value + edge.size() + 2));
  }
  void screenshot(const std::string& name) { sheet.grab().save(QString::fromStdString(testsupport::artifactPath(name))); }
};

TEST_F(SheetTest, EditStartsAndEndsWithChangedAndWritesOnlyAtTheEnd) {
  put(2, 1, "old");
  int changes = 0;
  QObject::connect(&sheet, &CSpreadSheet::Change, [&](long, long) { ++changes; });
  activate(2, 1);
  sheet.SetEditMode(true);
  ASSERT_TRUE(sheet.GetEditMode());
  QLineEdit* editor = lineEditor();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "new");
  EXPECT_EQ(text(2, 1), "old");  // nothing written while typing
  EXPECT_EQ(changes, 0);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(sheet.GetEditMode());
  EXPECT_EQ(text(2, 1), "new");
  EXPECT_EQ(changes, 1);
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0], (EditEvent{2, 1, 1, false}));
  EXPECT_EQ(edits[1], (EditEvent{2, 1, 0, true}));

  // The same text again, and Escape: the end says nothing changed.
  edits.clear();
  type(2, 1, "new");
  activate(2, 1);
  sheet.SetEditMode(true);
  QTest::keyClicks(lineEditor(), "zz");
  QTest::keyClick(lineEditor(), Qt::Key_Escape);
  EXPECT_EQ(text(2, 1), "new");
  ASSERT_EQ(edits.size(), 4u);
  EXPECT_EQ(edits[1], (EditEvent{2, 1, 0, false}));
  EXPECT_EQ(edits[3], (EditEvent{2, 1, 0, false}));
  screenshot("grid-edited.png");
}

TEST_F(SheetTest, CallerPutsARefusedEditBack) {
  put(2, 2, "keep");
  QObject::connect(&sheet, &CSpreadSheet::EditMode, [this](long c, long r, short mode, bool changed) {
    if (mode == 0 && changed && text(c, r) == "bad") put(c, r, "keep");
  });
  type(2, 2, "bad");
  EXPECT_EQ(text(2, 2), "keep");
  type(2, 2, "good");
  EXPECT_EQ(text(2, 2), "good");
}

TEST_F(SheetTest, LockedCellsAndRowsAreNotEdited) {
  sheet.SetCol(1);
  sheet.SetRow(1);
  sheet.SetLock(true);
  EXPECT_TRUE(sheet.GetLock());
  sheet.SetRow(3);
  sheet.SetRowLocked(true);
  for (auto [col, row] : std::vector<std::pair<long, long>>{{1, 1}, {2, 3}, {4, 3}}) {
    activate(col, row);
    sheet.SetEditMode(true);
    EXPECT_FALSE(sheet.GetEditMode()) << col << "," << row;
  }
  activate(2, 1);
  sheet.SetEditMode(true);
  EXPECT_TRUE(sheet.GetEditMode());
  sheet.SetEditMode(false);
  // Typing into a locked cell changes nothing.
  put(1, 1, "fixed");
  activate(1, 1);
  QTest::keyClicks(&sheet, "x");
  EXPECT_EQ(text(1, 1), "fixed");
  EXPECT_TRUE(edits.size() == 2u);
}

// A button cell answers clicks and keeps the caller's text: typing, F2, a double click, the
// edit mode and a paste leave it as it was.
TEST_F(SheetTest, AButtonCellIsClickedAndNeverTypedInto) {
  put(1, 2, "");
  sheet.SetCol(1);
  sheet.SetRow(2);
  sheet.SetCellType(TypeButton);
  long clicked = 0;
  QObject::connect(&sheet, &CSpreadSheet::Click, [&](long c, long r) { clicked = c * 10 + r; });
  const QRect button = sheet.visualRect(sheet.model()->index(1, 0));
  QTest::mouseClick(sheet.viewport(), Qt::LeftButton, {}, button.center());
  EXPECT_EQ(clicked, 12);
  activate(1, 2);
  QTest::keyClicks(&sheet, "zz");
  QTest::keyClick(&sheet, Qt::Key_F2);
  QTest::mouseDClick(sheet.viewport(), Qt::LeftButton, {}, button.center());
  activate(1, 2);
  sheet.SetEditMode(true);
  EXPECT_FALSE(sheet.GetEditMode());
  QApplication::clipboard()->setText("pasted");
  activate(1, 2);
  sheet.SetAction(ActionClipboardPaste);
  EXPECT_EQ(text(1, 2), "");
  EXPECT_TRUE(edits.empty());
}

TEST_F(SheetTest, ComboCellOffersItsTabList) {
  sheet.SetCol(3);
  sheet.SetRow(1);
  sheet.SetCellType(TypeComboBox);
  sheet.SetTypeComboBoxList("None\tRed\tGreen");
  sheet.SetText("Red");
  activate(3, 1);
  sheet.SetEditMode(true);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* combo = sheet.viewport()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(2), "Green");
  EXPECT_EQ(combo->currentText(), "Red");
  // Prefix search: typing "g" picks Green.
  QTest::keyClick(combo, Qt::Key_G);
  EXPECT_EQ(combo->currentText(), "Green");
  sheet.SetEditMode(false);
  EXPECT_EQ(text(3, 1), "Green");
  EXPECT_EQ(edits.back(), (EditEvent{3, 1, 0, true}));
}

TEST_F(SheetTest, EnterActionMovesAsSet) {
  const struct {
    long action;
    long col, row;
  } cases[] = {{EnterStay, 2, 2}, {EnterNextColumn, 3, 2}, {EnterNextRow, 1, 3}};
  for (const auto& c : cases) {
    sheet.SetEditEnterAction(c.action);
    type(2, 2, "x");
    EXPECT_EQ(sheet.GetActiveCol(), c.col) << c.action;
    EXPECT_EQ(sheet.GetActiveRow(), c.row) << c.action;
  }
  // Enter without an edit moves too; a handler can swallow it.
  sheet.SetEditEnterAction(EnterNextColumn);
  activate(1, 1);
  QTest::keyClick(&sheet, Qt::Key_Return);
  EXPECT_EQ(sheet.GetActiveCol(), 2);
  QObject::connect(&sheet, &CSpreadSheet::KeyDown, [](short& key, short) {
    if (key == 13) key = 0;
  });
  QTest::keyClick(&sheet, Qt::Key_Return);
  EXPECT_EQ(sheet.GetActiveCol(), 2);
}

// The warnings Qt gives while it lives: an editor closed twice is one of them.
class QtWarnings {
 public:
  QtWarnings() : previous_(qInstallMessageHandler(&QtWarnings::record)) { heard().clear(); }
  ~QtWarnings() { qInstallMessageHandler(previous_); }
  QtWarnings(const QtWarnings&) = delete;
  QtWarnings& operator=(const QtWarnings&) = delete;
  static std::vector<std::string>& heard() {
    static std::vector<std::string> messages;
    return messages;
  }

 private:
  static void record(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) heard().push_back(message.toStdString());
  }
  QtMessageHandler previous_;
};

// Keys that end a cell's edit: each ends it once, and the view closes its editor once (Tab
// goes on to edit the next cell).
TEST_F(SheetTest, EachKeyThatEndsAnEditClosesTheEditorOnce) {
  const struct {
    Qt::Key key;
    long col;
    QString text;
  } cases[] = {{Qt::Key_Return, 3, "typed"}, {Qt::Key_Tab, 3, "typed"}, {Qt::Key_Escape, 2, "old"}};
  sheet.SetEditEnterAction(EnterNextColumn);
  for (const auto& c : cases) {
    put(2, 1, "old");
    activate(2, 1);
    sheet.SetEditMode(true);
    QLineEdit* editor = lineEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus());
    editor->selectAll();
    typeInto(editor, "typed");
    edits.clear();
    QtWarnings warnings;
    QTest::keyClick(editor, c.key);
    EXPECT_EQ(QtWarnings::heard(), std::vector<std::string>{}) << QTest::toString(c.key);
    const auto ends = std::count_if(edits.begin(), edits.end(), [](const EditEvent& e) { return e.mode == 0; });
    EXPECT_EQ(ends, 1) << QTest::toString(c.key);
    EXPECT_EQ(text(2, 1), c.text) << QTest::toString(c.key);
    EXPECT_EQ(sheet.GetActiveCol(), c.col) << QTest::toString(c.key);
    EXPECT_EQ(sheet.GetActiveRow(), 1) << QTest::toString(c.key);
    EXPECT_TRUE(sheet.hasFocus() || sheet.isAncestorOf(QApplication::focusWidget())) << QTest::toString(c.key);
    sheet.SetEditMode(false);
  }
}

// The window answers an edit's end with a question: a box that takes the focus from the
// still open editor and is answered with a key where the keyboard is, or an answer key the
// editor hears itself. The edit ends once, the editor closes once, and the grid lives on with
// the text the window left in the cell.
TEST_F(SheetTest, AnEditsEndAnsweredWithAQuestionClosesTheEditorOnce) {
  const auto boxAnsweredWith = [](Qt::Key key) {
    return [key](QLineEdit*) {
      QMessageBox box(QMessageBox::Warning, "Change", "The value can't be kept.", QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      // The key goes where the keyboard is; a box it did not reach is answered with it next.
      QTimer::singleShot(0, &box, [&box, key] {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &box, key);
        if (box.isVisible()) QTest::keyClick(&box, key);
      });
      box.exec();
    };
  };
  const auto editorHears = [](Qt::Key key) { return [key](QLineEdit* editor) { QTest::keyClick(editor, key); }; };
  const struct {
    const char* name;
    std::function<void(QLineEdit*)> answer;
  } cases[] = {
      {"a box answered with Return", boxAnsweredWith(Qt::Key_Return)},
      {"a box answered with Escape", boxAnsweredWith(Qt::Key_Escape)},
      {"Return heard by the editor", editorHears(Qt::Key_Return)},
      {"Escape heard by the editor", editorHears(Qt::Key_Escape)},
      {"Tab heard by the editor", editorHears(Qt::Key_Tab)},
  };
  for (const auto& c : cases) {
    put(2, 1, "old");
    activate(2, 1);
    QApplication::setActiveWindow(&sheet);
    sheet.setFocus();
    sheet.SetEditMode(true);
    QLineEdit* editor = lineEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->hasFocus()) << c.name;
    editor->selectAll();
    typeInto(editor, "9");
    edits.clear();
    QMetaObject::Connection answer =
        QObject::connect(&sheet, &CSpreadSheet::EditMode, [&](long col, long row, short mode, bool) {
          if (mode != 0) return;
          c.answer(editor);
          put(col, row, "");
        });
    QtWarnings warnings;
    QTest::keyClick(editor, Qt::Key_Return);
    QObject::disconnect(answer);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<std::string> aboutEditors;  // not the platform's (a box's size hints offscreen)
    for (const std::string& warning : QtWarnings::heard())
      if (warning.find("ditor") != std::string::npos) aboutEditors.push_back(warning);
    EXPECT_EQ(aboutEditors, std::vector<std::string>{}) << c.name;
    const auto ends = std::count_if(edits.begin(), edits.end(), [](const EditEvent& e) { return e.mode == 0; });
    EXPECT_EQ(ends, 1) << c.name;
    EXPECT_FALSE(sheet.GetEditMode()) << c.name;
    EXPECT_EQ(text(2, 1), "") << c.name;
    EXPECT_EQ(sheet.GetActiveRow(), 1) << c.name;
    EXPECT_EQ(lineEditor(), nullptr) << c.name;
  }
}

TEST_F(SheetTest, NumberCellsTakeOnlyNumbersInTheirLimits) {
  sheet.SetCol(2);
  sheet.SetRow(1);
  sheet.SetCellType(TypeFloat);
  sheet.SetTypeFloatMin(1.25);
  sheet.SetTypeFloatMax(10);
  sheet.SetTypeFloatDecimalPlaces(3);
  type(2, 1, "2.5");
  EXPECT_EQ(text(2, 1), "2.500");
  type(2, 1, "11");  // the second 1 is refused as a keystroke, and 1 is below the minimum
  EXPECT_EQ(text(2, 1), "2.500");
  type(2, 1, "1.23456");  // decimals past 3 are refused; 1.234 is below the minimum
  EXPECT_EQ(text(2, 1), "2.500");
  type(2, 1, "9.99999");
  EXPECT_EQ(text(2, 1), "9.999");
  double value = 0;
  EXPECT_TRUE(sheet.GetFloat(2, 1, value));
  EXPECT_DOUBLE_EQ(value, 9.999);
  sheet.SetFloat(2, 1, 7.5);
  EXPECT_EQ(text(2, 1), "7.500");
  EXPECT_FALSE(sheet.GetFloat(1, 1, value));
}

TEST_F(SheetTest, TextCellStopsAtItsBytesNeverHalfACharacter) {
  sheet.SetCol(2);
  sheet.SetRow(4);
  sheet.SetTypeEditLen(30);
  type(2, 4, QString::fromUtf8("测试代码描述文字长度限制检查结果好的"));  // 18 characters
  EXPECT_EQ(text(2, 4), QString::fromUtf8("测试代码描述文字长度限制检查结"));  // 15 of them, 30 bytes
  type(2, 4, QString::fromUtf8("a测试代码描述文字长度限制检查结果"));
  EXPECT_EQ(text(2, 4), QString::fromUtf8("a测试代码描述文字长度限制检查"));  // 29 bytes
  type(2, 4, QString::fromUtf8("ok😀"));  // GBK cannot hold the last one
  EXPECT_EQ(text(2, 4), "ok");
}

TEST_F(SheetTest, BlocksAndRowRanges) {
  EXPECT_FALSE(sheet.GetIsBlockSelected());
  EXPECT_EQ(sheet.GetSelBlockCol(), -1);
  sheet.SetCol(2);
  sheet.SetRow(2);
  sheet.SetCol2(3);
  sheet.SetRow2(4);
  sheet.SetAction(ActionSelectBlock);
  EXPECT_TRUE(sheet.GetIsBlockSelected());
  EXPECT_EQ(sheet.GetSelBlockCol(), 2);
  EXPECT_EQ(sheet.GetSelBlockCol2(), 3);
  EXPECT_EQ(sheet.GetSelBlockRow(), 2);
  EXPECT_EQ(sheet.GetSelBlockRow2(), 4);
  EXPECT_EQ(sheet.GetSelectionCount(), 0);

  // Block mode: one put reaches every cell of the block.
  sheet.SetBlockMode(true);
  sheet.SetText("b");
  sheet.SetLock(true);
  sheet.SetBlockMode(false);
  EXPECT_EQ(text(3, 4), "b");
  EXPECT_EQ(text(1, 4), "");
  EXPECT_TRUE(sheet.FormatAt(2, 2)->locked);
  EXPECT_FALSE(sheet.FormatAt(4, 2)->locked);

  // Rows chosen by their numbers are row ranges, read one by one.
  sheet.clearSelection();
  sheet.selectRow(0);
  sheet.setRangeSelected(QTableWidgetSelectionRange(2, 0, 3, 3), true);
  EXPECT_EQ(sheet.GetSelectionCount(), 2);
  EXPECT_EQ(sheet.GetSelBlockCol(), -1);
  sheet.SetSelModeIndex(1);
  EXPECT_EQ(sheet.GetRow(), 3);
  EXPECT_EQ(sheet.GetRow2(), 4);
  sheet.SetSelModeIndex(0);
  EXPECT_EQ(sheet.GetRow(), 1);
  EXPECT_EQ(sheet.GetRow2(), 1);
  screenshot("grid-row-ranges.png");
}

TEST_F(SheetTest, InsertAndDeleteKeepTheRowCount) {
  for (long r = 1; r <= 5; ++r) put(1, r, QString::number(r));
  sheet.SetRow(2);
  sheet.SetRowLocked(true);
  sheet.SetRow(2);
  sheet.SetAction(ActionInsertRow);
  EXPECT_EQ(sheet.GetMaxRows(), 5);
  EXPECT_EQ(text(1, 2), "");
  EXPECT_EQ(text(1, 3), "2");
  EXPECT_EQ(text(1, 5), "4");
  sheet.SetRow(3);
  EXPECT_TRUE(sheet.GetRowLocked());  // the lock moved with its row
  sheet.SetRow(2);
  sheet.SetRow2(3);
  sheet.SetAction(ActionDeleteRow);
  EXPECT_EQ(sheet.GetMaxRows(), 5);
  EXPECT_EQ(text(1, 2), "3");
  EXPECT_EQ(text(1, 3), "4");
  EXPECT_EQ(text(1, 4), "");
  sheet.SetRow(2);
  EXPECT_FALSE(sheet.GetRowLocked());
  EXPECT_EQ(sheet.model()->headerData(3, Qt::Vertical).toString(), "4");
}

TEST_F(SheetTest, ClipboardRoundTripOfTwoRows) {
  put(1, 1, QString::fromUtf8("点1"));
  put(2, 1, "1.5");
  put(1, 2, "P2");
  put(4, 2, "x");
  sheet.clearSelection();
  sheet.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 3), true);
  EXPECT_EQ(sheet.GetSelectionCount(), 1);
  sheet.SetAction(ActionClipboardCopy);
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("点1\t1.5\t\t\r\nP2\t\t\tx\r\n"));
  sheet.SetAction(ActionClipboardCut);
  EXPECT_EQ(text(1, 1), "");
  EXPECT_EQ(text(4, 2), "");
  sheet.clearSelection();
  activate(1, 4);
  sheet.SetAction(ActionClipboardPaste);
  EXPECT_EQ(text(1, 4), QString::fromUtf8("点1"));
  EXPECT_EQ(text(2, 4), "1.5");
  EXPECT_EQ(text(1, 5), "P2");
  EXPECT_EQ(text(4, 5), "x");
  // Nothing beyond the last row.
  EXPECT_EQ(sheet.GetMaxRows(), 5);
}

TEST_F(SheetTest, FormatCopiedFromCellToCell) {
  sheet.SetCol(2);
  sheet.SetRow(1);
  sheet.SetCellType(TypeInteger);
  sheet.SetTypeIntegerMax(50);
  sheet.SetLock(true);
  const long id = sheet.GetCellFormatId();
  const short align = sheet.GetCellHAlign();
  sheet.SetRow(2);
  sheet.SetCellVAlign(0);
  sheet.SetCellHAlign(align);
  sheet.SetCellFormatId(id);
  sheet.SetAction(ActionApplyFormat);
  const CellFormat* copied = sheet.FormatAt(2, 2);
  EXPECT_EQ(copied->type, TypeInteger);
  EXPECT_EQ(copied->intMax, 50);
  EXPECT_TRUE(copied->locked);
  EXPECT_EQ(copied->vAlign, 0);
}

TEST_F(SheetTest, HeadingsRowNumbersWidthsAndRightClicks) {
  put(2, 0, "Code");
  put(0, 3, "*");
  EXPECT_EQ(sheet.model()->headerData(1, Qt::Horizontal).toString(), "Code");
  EXPECT_EQ(sheet.model()->headerData(2, Qt::Vertical).toString(), "*");
  EXPECT_EQ(sheet.model()->headerData(1, Qt::Vertical).toString(), "2");
  sheet.SetColWidth(3, 0.5);
  EXPECT_DOUBLE_EQ(sheet.GetColWidth(3), 0.5);
  sheet.SetRowHeight(0, 20);
  EXPECT_DOUBLE_EQ(sheet.GetRowHeight(0), 20);
  sheet.SetCol(4);
  sheet.SetColHidden(true);
  EXPECT_TRUE(sheet.isColumnHidden(3));
  long clickedCol = 0, clickedRow = 0, x = -1;
  QObject::connect(&sheet, &CSpreadSheet::RightClick, [&](short, long c, long r, long mx, long) {
    clickedCol = c;
    clickedRow = r;
    x = mx;
  });
  const QRect cell = sheet.visualRect(sheet.model()->index(1, 0));
  QTest::mouseClick(sheet.viewport(), Qt::RightButton, {}, cell.center());
  EXPECT_EQ(clickedCol, 1);
  EXPECT_EQ(clickedRow, 2);
  EXPECT_EQ(x, cell.center().x() * 1440L / sheet.logicalDpiX());
}

// A window that counts the context menus asked of it.
class MenuWindow : public QWidget {
 public:
  int asked = 0;

 protected:
  void contextMenuEvent(QContextMenuEvent*) override { ++asked; }
};

// A right click on a cell, as the window system delivers it (the press, the request for a
// context menu that comes with it, the release): a grid whose caller handles RightClick has
// answered it, so the window holding the grid is asked for no second menu; a grid without
// such a handler leaves the request to the window. The keyboard's request always goes on.
TEST(SheetRightClick, TheWindowIsAskedForAMenuOnlyWhereTheGridReportedNoRightClick) {
  for (const bool handled : {true, false}) {
    MenuWindow window;
    auto* sheet = new CSpreadSheet(&window);
    sheet->SetMaxCols(3);
    sheet->SetMaxRows(3);
    window.resize(400, 200);
    sheet->resize(400, 200);
    int rightClicks = 0;
    if (handled) QObject::connect(sheet, &CSpreadSheet::RightClick, [&] { ++rightClicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint at = sheet->visualRect(sheet->model()->index(1, 1)).center();
    QTest::mousePress(sheet->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, at, sheet->viewport()->mapToGlobal(at));
    QApplication::sendEvent(sheet->viewport(), &mouse);
    QTest::mouseRelease(sheet->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(handled ? 1 : 0, rightClicks);
    EXPECT_EQ(handled ? 0 : 1, window.asked) << (handled ? "with" : "without") << " a RightClick handler";
    QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, at, sheet->viewport()->mapToGlobal(at));
    QApplication::sendEvent(sheet->viewport(), &keyboard);
    EXPECT_EQ(handled ? 1 : 2, window.asked) << "the keyboard's request";
  }
}

// A number column is never narrower than the widest number its cells can show: digits are
// wider than the average character that the stored widths count.
TEST_F(SheetTest, NumberColumnsShowTheirWidestNumberWhole) {
  constexpr double limit = 999999999.99999;
  sheet.resize(1400, 300);
  sheet.SetMaxCols(3);
  for (int decimals = 0; decimals <= 6; ++decimals) {
    sheet.SetBlockMode(true);
    sheet.SetCol(1);
    sheet.SetCol2(2);
    sheet.SetRow(1);
    sheet.SetRow2(sheet.GetMaxRows());
    sheet.SetCellType(TypeFloat);
    sheet.SetTypeFloatMin(-limit);
    sheet.SetTypeFloatMax(limit);
    sheet.SetTypeFloatDecimalPlaces(static_cast<short>(decimals));
    sheet.SetBlockMode(false);
    sheet.SetColWidth(1, 15);
    sheet.SetColWidth(2, 9);
    sheet.SetColWidth(3, 15);
    const QString widest[] = {numberText(-limit, decimals), numberText(limit, decimals),
                              numberText(100000000, decimals), numberText(-888888888.888888, decimals)};
    for (int i = 0; i < 4; ++i) {
      put(1, i + 1, widest[i]);
      put(2, i + 1, widest[i]);
    }
    put(3, 1, "Text");
    QApplication::processEvents();
    const QStringList shown = testsupport::shownTexts(sheet);
    for (const QString& text : widest)
      EXPECT_EQ(shown.count(text), 2) << decimals << " decimals: " << text.toStdString() << " shown whole in "
                                      << shown.join('|').toStdString();
    EXPECT_DOUBLE_EQ(sheet.GetColWidth(1), 15) << "the stored width stays as stored";
    EXPECT_DOUBLE_EQ(sheet.GetColWidth(2), 9);
    EXPECT_EQ(sheet.columnWidth(2), qRound(15.0 * sheet.fontMetrics().averageCharWidth())) << "a text column";
  }
  screenshot("grid-widest-numbers.png");

  // Narrower numbers give the column back its stored width; a wider stored width stands.
  sheet.SetBlockMode(true);
  sheet.SetCol(1);
  sheet.SetCol2(2);
  sheet.SetRow(1);
  sheet.SetRow2(sheet.GetMaxRows());
  sheet.SetTypeFloatMin(0);
  sheet.SetTypeFloatMax(99);
  sheet.SetTypeFloatDecimalPlaces(1);
  sheet.SetBlockMode(false);
  sheet.SetColWidth(2, 40);
  QApplication::processEvents();
  EXPECT_EQ(sheet.columnWidth(0), qRound(15.0 * sheet.fontMetrics().averageCharWidth()));
  EXPECT_EQ(sheet.columnWidth(1), qRound(40.0 * sheet.fontMetrics().averageCharWidth()));
  // Deleting the row of a column's only number cell narrows the column too.
  sheet.SetColWidth(3, 5);
  sheet.SetCol(3);
  sheet.SetRow(2);
  sheet.SetCellType(TypeInteger);
  QApplication::processEvents();
  EXPECT_GT(sheet.columnWidth(2), qRound(5.0 * sheet.fontMetrics().averageCharWidth())) << "-99999999 is wider";
  sheet.SetRow(2);
  sheet.SetRow2(2);
  sheet.SetAction(ActionDeleteRow);
  QApplication::processEvents();
  EXPECT_EQ(sheet.columnWidth(2), qRound(5.0 * sheet.fontMetrics().averageCharWidth()));
  // A hidden number column stays hidden when its numbers widen it.
  sheet.SetCol(1);
  sheet.SetColHidden(true);
  sheet.SetRow(1);
  sheet.SetTypeFloatMax(1e12);
  QApplication::processEvents();
  EXPECT_TRUE(sheet.isColumnHidden(0));
  sheet.SetColHidden(false);
  EXPECT_GT(sheet.columnWidth(0), qRound(15.0 * sheet.fontMetrics().averageCharWidth())) << "shown, it is wide";
}

// On paper too, a number column holds its widest number: it does not run into the next cell.
TEST_F(SheetTest, PrintedNumberColumnsHoldTheirWidestNumber) {
  sheet.SetCol(1);
  sheet.SetRow(1);
  sheet.SetCellType(TypeFloat);
  sheet.SetTypeFloatMin(-999999999.99999);
  sheet.SetTypeFloatMax(999999999.99999);
  sheet.SetTypeFloatDecimalPlaces(6);
  sheet.SetColWidth(1, 9);
  // An empty narrow column keeps the next text a word of its own.
  sheet.SetColWidth(2, 1);
  put(1, 1, "-999999999.999990");
  put(3, 1, "NEXT");
  const std::string pdf = printInto("grid-print-numbers.pdf");
  sheet.SetPrintGrid(false);
  sheet.SetPrintRowHeaders(false);
  sheet.SetAction(ActionPrint);
  const std::string html = pdfWords(pdf, "grid-print-numbers.html");
  const double numberEnd = wordEdge(html, "-999999999.999990", "xMax");
  const double next = wordEdge(html, "NEXT", "xMin");
  ASSERT_GT(numberEnd, 0) << html;
  ASSERT_GT(next, 0) << html;
  EXPECT_LT(numberEnd, next) << "the number ends before the next column's text";
  EXPECT_DOUBLE_EQ(sheet.GetColWidth(1), 9);
}

// A sheet wider than the paper loses no column: a little too wide, it is fitted to the
// width; much wider, the columns beyond go on pages across, each with the row numbers and
// the headings, a block of rows across first. Empty columns at the right give no pages.
TEST_F(SheetTest, EveryColumnIsPrinted) {
  const struct {
    const char* name;
    long columns;
    bool across;
  } cases[] = {{"a little too wide", 5, false}, {"twice too wide and more", 12, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sheet.SetMaxCols(c.columns + 3);  // three empty columns at the right
    sheet.SetMaxRows(3);
    for (long col = 1; col <= c.columns + 3; ++col) {
      sheet.SetColWidth(col, 30);
      for (long r = 0; r <= 3; ++r) put(col, r, QString());
    }
    for (long col = 1; col <= c.columns; ++col) {
      put(col, 0, QStringLiteral("Head%1").arg(col, 2, 10, QLatin1Char('0')));
      for (long r = 1; r <= 3; ++r) put(col, r, QStringLiteral("C%1R%2").arg(col, 2, 10, QLatin1Char('0')).arg(r));
    }
    const std::string pdf = printInto("grid-print-wide.pdf");
    sheet.SetPrintRowHeaders(true);
    sheet.SetPrintColHeaders(true);
    sheet.SetPrintFooter("/cPage /p");
    sheet.SetAction(ActionPrint);
    const int pages = sheet.GetPrintedPages();
    EXPECT_EQ(pages > 1, c.across) << pages << " pages";
    for (int page = 1; page <= pages; ++page) {
      const std::string text = pdfPageText(pdf, page);
      EXPECT_NE(text.find("Page " + std::to_string(page)), std::string::npos) << text;
      EXPECT_NE(text.find("Head"), std::string::npos) << "page " << page << " has its headings";
      for (int r = 1; r <= 3; ++r)
        EXPECT_TRUE(std::regex_search(text, std::regex("(^|\\n) *" + std::to_string(r) + " +C[0-9]+R" + std::to_string(r))))
            << "page " << page << " numbers row " << r << "\n" << text;
    }
    for (long col = 1; col <= c.columns; ++col) {
      const std::string head = QStringLiteral("Head%1").arg(col, 2, 10, QLatin1Char('0')).toStdString();
      int seen = 0;
      for (int page = 1; page <= pages; ++page) {
        const std::string text = pdfPageText(pdf, page);
        if (text.find(head) == std::string::npos) continue;
        ++seen;
        for (long r = 1; r <= 3; ++r)
          EXPECT_NE(text.find(QStringLiteral("C%1R%2").arg(col, 2, 10, QLatin1Char('0')).arg(r).toStdString()),
                    std::string::npos)
              << head << " row " << r;
      }
      EXPECT_EQ(seen, 1) << head << " is printed on one page";
    }
  }
}

// What a sheet tells its view: each notice makes the view lay out or repaint its rows, so
// an operation on a sheet costs as many of them as it sends.
struct Notices {
  explicit Notices(CSpreadSheet& sheet) {
    QAbstractItemModel* model = sheet.model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [this] { ++rowsInserted; });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, [this] { ++rowsRemoved; });
    QObject::connect(model, &QAbstractItemModel::modelReset, [this] { ++resets; });
    QObject::connect(model, &QAbstractItemModel::layoutChanged, [this] { ++layouts; });
    QObject::connect(model, &QAbstractItemModel::dataChanged, [this] { ++cellChanges; });
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, [this](Qt::Orientation orientation) {
      if (orientation == Qt::Vertical) ++rowRelabels;
    });
  }
  int total() const { return rowsInserted + rowsRemoved + resets + layouts + cellChanges + rowRelabels; }
  std::string text() const {
    return std::to_string(rowsInserted) + " inserted, " + std::to_string(rowsRemoved) + " removed, " +
           std::to_string(resets) + " resets, " + std::to_string(layouts) + " layouts, " + std::to_string(cellChanges) +
           " cell changes, " + std::to_string(rowRelabels) + " row relabels";
  }
  int rowsInserted = 0, rowsRemoved = 0, resets = 0, layouts = 0, cellChanges = 0, rowRelabels = 0;
};

// Fills rows as the code-list panes and the coordinate editor fill theirs: a row at a time,
// each formatted and written.
void fillRowByRow(CSpreadSheet& sheet, long rows) {
  for (long r = 1; r <= rows; ++r) {
    sheet.SetMaxRows(r);
    sheet.SetCol(2);
    sheet.SetRow(r);
    sheet.SetCellType(TypeFloat);
    sheet.SetTypeFloatDecimalPlaces(3);
    sheet.SetText(QString::number(r));
    sheet.SetCol(1);
    sheet.SetText(QStringLiteral("P%1").arg(r));
  }
}

// Each operation on 10, 100 and 1,000 rows: the view hears of it as often, and sees its rows.
TEST(SheetCost, OperationsTellTheViewAsOftenWhateverTheNumberOfRows) {
  const struct {
    const char* name;
    std::function<void(CSpreadSheet&, long)> operation;
    long rowsAfter;  // -1: as many as the operation's count
  } operations[] = {
      {"filling row by row in a bulk update",
       [](CSpreadSheet& sheet, long n) {
         CSpreadSheet::BulkUpdate bulk(sheet);
         fillRowByRow(sheet, n);
       },
       -1},
      {"inserting n rows at the top",
       [](CSpreadSheet& sheet, long n) { sheet.InsertRows(1, n); }, -2},
      {"removing every row but one",
       [](CSpreadSheet& sheet, long n) { sheet.RemoveRows(1, n - 1); }, 1},
      {"setting the row count",
       [](CSpreadSheet& sheet, long n) { sheet.SetMaxRows(3 * n); }, -3},
      {"formatting and writing every cell as one block",
       [](CSpreadSheet& sheet, long n) {
         sheet.SetBlockMode(true);
         sheet.SetCol(1);
         sheet.SetCol2(3);
         sheet.SetRow(1);
         sheet.SetRow2(n);
         sheet.SetCellType(TypeInteger);
         sheet.SetText(QStringLiteral("7"));
         sheet.SetBlockMode(false);
       },
       -1},
      {"removing every other row inside a bulk update",
       [](CSpreadSheet& sheet, long n) {
         CSpreadSheet::BulkUpdate bulk(sheet);
         for (long r = n - 1; r >= 1; r -= 2) sheet.RemoveRows(r, 1);
       },
       -4},
  };
  for (const auto& o : operations) {
    std::vector<int> costs;
    for (long n : {10L, 100L, 1000L}) {
      CSpreadSheet sheet;
      sheet.SetMaxCols(3);
      sheet.SetMaxRows(n);
      Notices notices(sheet);
      o.operation(sheet, n);
      costs.push_back(notices.total());
      EXPECT_EQ(notices.resets, 0) << o.name << ": no reset drops the view's editor and selection";
      const long expected = o.rowsAfter == -1 ? n : o.rowsAfter == -2 ? 2 * n : o.rowsAfter == -3 ? 3 * n
                                                : o.rowsAfter == -4 ? n - n / 2 : o.rowsAfter;
      EXPECT_EQ(sheet.model()->rowCount(), expected) << o.name << " on " << n << " rows: " << notices.text();
      EXPECT_EQ(sheet.model()->headerData(static_cast<int>(expected - 1), Qt::Vertical).toString(),
                QString::number(expected))
          << o.name << ": the last row's number";
      SCOPED_TRACE(notices.text());
    }
    EXPECT_EQ(costs[0], costs[1]) << o.name;
    EXPECT_EQ(costs[1], costs[2]) << o.name;
    EXPECT_LE(costs[2], 4) << o.name;
  }
}

TEST_F(SheetTest, ABulkUpdateKeepsTheEditTheCurrentCellAndTheSelection) {
  put(1, 2, "a");
  activate(2, 3);
  sheet.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 3), true);
  {
    // Only texts and formats change: the selection stays.
    CSpreadSheet::BulkUpdate bulk(sheet);
    put(1, 2, "b");
    sheet.SetCol(3);
    sheet.SetCellType(TypeInteger);
    sheet.SetMaxRows(7);
  }
  EXPECT_EQ(text(1, 2), "b");
  EXPECT_EQ(sheet.currentRow(), 2);
  EXPECT_EQ(sheet.currentColumn(), 1);
  EXPECT_EQ(sheet.GetSelectionCount(), 1) << "rows added at the end move nothing under the selection";
  EXPECT_EQ(sheet.model()->rowCount(), 7);

  activate(2, 1);
  sheet.SetEditMode(true);
  ASSERT_TRUE(sheet.GetEditMode());
  QLineEdit* editor = lineEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "typed");
  {
    // Rows inserted above the edited cell: the edit stays open, the selection goes.
    CSpreadSheet::BulkUpdate bulk(sheet);
    sheet.InsertRows(1, 2);
    sheet.RemoveRows(8, 2);
  }
  EXPECT_TRUE(sheet.GetEditMode());
  EXPECT_EQ(lineEditor(), editor);
  EXPECT_EQ(sheet.GetSelectionCount(), 0);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(sheet.GetEditMode());
  EXPECT_EQ(edits.back(), (EditEvent{2, 1, 0, true}));
  EXPECT_EQ(text(2, 1), "typed");
}

// The row operations a program runs on its grid, once one by one and once inside a bulk
// update: the current cell ends on the same cell either way, so the next typed key edits
// the row it would have edited before.
TEST(SheetBulkCurrentCell, FollowsRowOperationsAsPlainOnesMoveIt) {
  struct Operation {
    bool insert;
    long row, count;
  };
  const struct {
    const char* name;
    long currentRow;  // from 1, in a sheet of 20 rows
    std::vector<Operation> operations;
  } cases[] = {
      {"a block above the end removed with the current cell on its last row", 14, {{false, 12, 3}}},
      {"a block removed with the current cell on its first row", 3, {{false, 3, 3}}},
      {"a block removed row by row from its last row", 14, {{false, 14, 1}, {false, 13, 1}, {false, 12, 1}}},
      {"the first rows removed with the current cell among them", 2, {{false, 1, 3}}},
      {"the last rows removed with the current cell among them", 19, {{false, 17, 4}}},
      {"rows removed above the current cell", 15, {{false, 2, 4}}},
      {"rows removed below the current cell", 5, {{false, 8, 4}}},
      {"rows inserted above the current cell", 6, {{true, 2, 3}}},
      {"rows inserted before the current cell's row", 6, {{true, 6, 2}}},
      {"rows inserted below the current cell", 6, {{true, 9, 2}}},
      {"rows inserted above, then a block removed over the current cell", 10, {{true, 1, 2}, {false, 11, 3}}},
      {"every row removed", 7, {{false, 1, 20}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<int, int>> ends;
    for (const bool bulk : {false, true}) {
      CSpreadSheet sheet;
      sheet.SetMaxCols(4);
      sheet.SetMaxRows(20);
      sheet.setCurrentIndex(sheet.model()->index(static_cast<int>(c.currentRow - 1), 2));
      {
        std::optional<CSpreadSheet::BulkUpdate> scope;
        if (bulk) scope.emplace(sheet);
        for (const Operation& o : c.operations) {
          if (o.insert)
            sheet.InsertRows(o.row, o.count);
          else
            sheet.RemoveRows(o.row, o.count);
        }
      }
      ends.emplace_back(sheet.currentIndex().row(), sheet.currentIndex().column());
    }
    EXPECT_EQ(ends[1], ends[0]) << c.name << " (row, column from 0: inside a bulk update, then one by one)";
  }
  // The reference itself: a removed block puts the current cell onto the row above it.
  CSpreadSheet sheet;
  sheet.SetMaxCols(4);
  sheet.SetMaxRows(20);
  sheet.setCurrentIndex(sheet.model()->index(13, 1));
  {
    CSpreadSheet::BulkUpdate bulk(sheet);
    sheet.RemoveRows(12, 3);
  }
  EXPECT_EQ(sheet.GetActiveRow(), 11);
  EXPECT_EQ(sheet.GetActiveCol(), 2);
}

// The row numbers' column keeps its width through a bulk update: the width the caller set,
// or, with none set, the width its numbers need (the header's own).
TEST(SheetBulkRowNumbers, TheRowNumberColumnKeepsItsWidthThroughABulkUpdate) {
  for (const bool set : {false, true}) {
    CSpreadSheet sheet;
    sheet.SetMaxCols(3);
    sheet.SetMaxRows(200);
    if (set) sheet.SetColWidth(0, 3);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const int before = sheet.verticalHeader()->width();
    {
      CSpreadSheet::BulkUpdate bulk(sheet);
      sheet.SetMaxRows(190);
      sheet.InsertRows(1, 10);
    }
    QApplication::processEvents();
    EXPECT_EQ(sheet.verticalHeader()->width(), before) << (set ? "a width set" : "no width set");
    if (!set)
      EXPECT_LT(sheet.verticalHeader()->width(), 9 * sheet.fontMetrics().averageCharWidth())
          << "three digits need less than a column's default width";
  }
}

// Every row gone but one, then a paste's worth of rows in one update: the row numbers' column
// shows the last number whole, whatever width was set for it before.
TEST(SheetBulkRowNumbers, TheRowNumberColumnWidensForTheRowsABulkUpdateBrings) {
  for (const bool set : {false, true}) {
    CSpreadSheet sheet;
    sheet.SetMaxCols(3);
    sheet.SetMaxRows(200);
    if (set) sheet.SetColWidth(0, 4.5);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    {
      CSpreadSheet::BulkUpdate bulk(sheet);
      sheet.RemoveRows(1, 199);
      sheet.SetMaxRows(1);
    }
    QApplication::processEvents();
    {
      CSpreadSheet::BulkUpdate bulk(sheet);
      sheet.InsertRows(1, 100000);
      if (set) sheet.SetColWidth(0, 7.5);
    }
    QApplication::processEvents();
    ASSERT_EQ(sheet.GetMaxRows(), 100001);
    const int last = sheet.verticalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("100001"));
    const int margins = 2 * sheet.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, sheet.verticalHeader());
    EXPECT_GE(sheet.verticalHeader()->width(), last + margins) << (set ? "a width set" : "no width set");
  }
}

// Rows inserted or removed one at a time inside a bulk update, each at the place the loop
// has come to: the rows move about once in all, not once per change, and every row keeps its
// text.
TEST(SheetCost, SingleRowChangesInABulkUpdateMoveEachRowAboutOnce) {
  constexpr long kRows = 20000;
  constexpr long kChanges = 2000;
  const struct {
    const char* name;
    std::function<void(CSpreadSheet&)> changes;
    long rowsAfter;
    std::vector<std::pair<long, const char*>> texts;  // row, its text after
  } cases[] = {
      {"a row inserted after every other row from the middle down",
       [](CSpreadSheet& sheet) {
         for (long i = 0; i < kChanges; ++i) sheet.InsertRows(kRows / 2 + 2 * i + 1, 1);
       },
       kRows + kChanges, {{kRows / 2, "P10000"}, {kRows / 2 + 1, ""}, {kRows / 2 + 2, "P10001"}, {kRows + kChanges, "P20000"}}},
      {"a row inserted at the top, over and over",
       [](CSpreadSheet& sheet) {
         for (long i = 0; i < kChanges; ++i) sheet.InsertRows(1, 1);
       },
       kRows + kChanges, {{kChanges, ""}, {kChanges + 1, "P1"}}},
      {"every other row removed from the bottom up",
       [](CSpreadSheet& sheet) {
         for (long r = kRows - 1; r > kRows - 2 * kChanges; r -= 2) sheet.RemoveRows(r, 1);
       },
       kRows - kChanges, {{kRows - 2 * kChanges, "P16000"}, {kRows - 2 * kChanges + 1, "P16002"}, {kRows - kChanges, "P20000"}}},
      {"the first row removed, over and over",
       [](CSpreadSheet& sheet) {
         for (long i = 0; i < kChanges; ++i) sheet.RemoveRows(1, 1);
       },
       kRows - kChanges, {{1, "P2001"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSpreadSheet sheet;
    sheet.SetMaxCols(1);
    sheet.SetMaxRows(kRows);
    {
      CSpreadSheet::BulkUpdate bulk(sheet);
      sheet.SetCol(1);
      for (long r = 1; r <= kRows; ++r) {
        sheet.SetRow(r);
        sheet.SetText(QStringLiteral("P%1").arg(r));
      }
    }
    auto* model = qobject_cast<platform::grid::SheetModel*>(sheet.model());
    ASSERT_NE(model, nullptr);
    const std::size_t movedBefore = model->rowMoves();
    {
      CSpreadSheet::BulkUpdate bulk(sheet);
      c.changes(sheet);
    }
    EXPECT_LE(model->rowMoves() - movedBefore, static_cast<std::size_t>(2 * kRows));
    EXPECT_EQ(sheet.model()->rowCount(), c.rowsAfter);
    for (const auto& [row, text] : c.texts) EXPECT_EQ(model->text(1, row), QString::fromLatin1(text)) << "row " << row;
  }
}

TEST_F(SheetTest, RowsOfOneFormatShareItAndRowNumbersAreComputed) {
  sheet.SetMaxRows(1000);
  sheet.SetBlockMode(true);
  sheet.SetCol(1);
  sheet.SetCol2(4);
  sheet.SetRow(1);
  sheet.SetRow2(1000);
  sheet.SetCellType(TypeFloat);
  sheet.SetTypeFloatMax(50);
  sheet.SetBlockMode(false);
  EXPECT_EQ(sheet.FormatAt(2, 1), sheet.FormatAt(2, 1000)) << "one format kept for all";
  sheet.SetCol(2);
  sheet.SetRow(500);
  sheet.SetTypeFloatMax(60);
  EXPECT_EQ(sheet.FormatAt(2, 500)->floatMax, 60);
  EXPECT_EQ(sheet.FormatAt(2, 499)->floatMax, 50) << "a change of one cell stays in its cell";
  // Row 3 was labelled; inserting and removing rows above it moves the label with its row and
  // numbers the others by their place.
  put(0, 3, "*");
  sheet.InsertRows(2, 4);
  EXPECT_EQ(sheet.model()->headerData(6, Qt::Vertical).toString(), "*");
  EXPECT_EQ(sheet.model()->headerData(2, Qt::Vertical).toString(), "3");
  EXPECT_EQ(sheet.FormatAt(2, 504)->floatMax, 60) << "formats move with their rows";
  sheet.RemoveRows(1, 5);
  EXPECT_EQ(sheet.model()->headerData(1, Qt::Vertical).toString(), "*");
  EXPECT_EQ(sheet.model()->headerData(999 - 1, Qt::Vertical).toString(), "999");
  EXPECT_EQ(sheet.GetMaxRows(), 999);
}

// The owner's records: the sheet shows, copies and pastes their texts, and inserting or
// deleting sheet rows leaves them to their owner.
class Records : public CellSource {
 public:
  std::vector<std::vector<QString>> rows;
  QString text(long col, long row) const override {
    return row <= static_cast<long>(rows.size()) ? rows[row - 1][col - 1] : QString();
  }
  bool setText(long col, long row, const QString& text) override {
    if (row > static_cast<long>(rows.size()) || col == 3) return false;
    rows[row - 1][col - 1] = text;
    return true;
  }
};

TEST_F(SheetTest, CellsReadAndWrittenThroughTheOwnersRecords) {
  Records records;
  records.rows = {{"A", "1", "x", ""}, {"B", "2", "y", ""}};
  sheet.SetCellSource(&records);
  EXPECT_EQ(text(1, 2), "B");
  EXPECT_EQ(text(1, 3), "") << "a row past the records";
  type(2, 1, "10");
  EXPECT_EQ(records.rows[0][1], "10");
  sheet.setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 3), true);
  sheet.SetAction(ActionClipboardCopy);
  EXPECT_EQ(QApplication::clipboard()->text(), "A\t10\tx\t\r\nB\t2\ty\t\r\n");
  int changes = 0;
  QObject::connect(&sheet, &CSpreadSheet::Change, [&](long, long) { ++changes; });
  sheet.SetAction(ActionClipboardCut);
  EXPECT_EQ(records.rows[0][0], "");
  EXPECT_EQ(records.rows[1][2], "y") << "a cell its record refuses keeps its text";
  EXPECT_EQ(changes, 4) << "only the cells that took the cut are changed";
  records.rows[0][0] = "Z";
  sheet.RecordsChanged(1, 1);
  EXPECT_EQ(text(1, 1), "Z");
  sheet.SetRow(1);
  sheet.SetAction(ActionInsertRow);
  EXPECT_EQ(text(1, 1), "Z") << "the records are their owner's to move";
  sheet.SetCellSource(nullptr);
}

TEST(PrintMarkup, CodesBecomeFontsLinesAndPageNumbers) {
  const QFont base("Sans", 9);
  const auto lines = parseMarkup(
      "/fn\"Arial\" /fz\"10\" /fb1 /fi0 /fu0 /fk0 /fs1/l/f1Roads/n/fn\"Arial\" /fz\"8\" /fb0 /fs2/r/f2Page /p", 3, base);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(partText(lines[0], 0), "Roads");
  EXPECT_TRUE(lines[0].parts[0][0].font.bold());
  EXPECT_EQ(lines[0].parts[0][0].font.family(), "Arial");
  EXPECT_EQ(lines[0].parts[0][0].font.pointSizeF(), 10);
  EXPECT_EQ(partText(lines[1], 2), "Page 3");
  EXPECT_FALSE(lines[1].parts[2][0].font.bold());
  EXPECT_EQ(lines[1].parts[2][0].font.pointSizeF(), 8);
  EXPECT_EQ(partText(parseMarkup("a/xb", 1, base)[0], 0), "a/xb");
}

TEST_F(SheetTest, PrintsHeaderFooterAndCellsToPdf) {
  put(1, 1, "AlphaCell");
  put(1, 0, "Heading");
  const std::string pdf = printInto("grid-print.pdf");
  sheet.SetPrintMarginLeft(1440);
  sheet.SetPrintMarginTop(1440);
  sheet.SetPrintHeader("/fn\"Arial\" /fz\"10\" /fb1/lTopLine/n");
  sheet.SetPrintFooter("/r/f2Page /p");
  sheet.SetPrintJobName("JobX");
  sheet.SetAction(ActionPrint);
  EXPECT_EQ(sheet.GetPrintedPages(), 1);
  EXPECT_EQ(printer.docName(), "JobX");
  const std::string html = pdfWords(pdf, "grid-print.html");
  EXPECT_NE(html.find(">TopLine<"), std::string::npos);
  EXPECT_NE(html.find(">AlphaCell<"), std::string::npos);
  EXPECT_NE(html.find(">Page<"), std::string::npos);
  // The header starts one inch (72 points) in from the paper's left edge.
  const auto at = html.find(">TopLine<");
  const auto tag = html.rfind("<word", at);
  const auto xMin = html.find("xMin=\"", tag);
  ASSERT_NE(xMin, std::string::npos);
  EXPECT_NEAR(std::stod(html.substr(xMin + 6)), 72.0, 1.5);
}

}  // namespace
