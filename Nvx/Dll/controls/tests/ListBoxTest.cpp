/*
 * Tests list box controls that keep a numeric key with each text, running them on real Qt widgets
 * inside a shown window. The fixture wraps that window as the parent, and each test creates a list
 * in it, fills it, then acts through the control's own calls, simulated mouse clicks or window
 * messages. Results are read back as keys, rows and texts, as notifications recorded by
 * subclasses, or as pixels of lines painted into an image. The list has to be created before it is
 * filled, clicked or drawn.
 */
#include "Nvx/Dll/controls/NvxCheckListBox.h"
#include "Nvx/Dll/controls/NvxListBox.h"
#include "Nvx/Dll/controls/NvxListBoxOwnerDraw.h"
#include "platform/ui/Gdi.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

namespace ui = platform::ui;

// Counts the selection changes the user makes, and the right-button questions.
template <class TBase>
class Counting : public TBase {
 public:
  using TBase::TBase;
  void OnSelChanged(UINT id) override { changes.push_back(id); }
  BOOL OnRightButtonDown(UINT, CPoint) override {
    ++rightButtonAsked;
    return FALSE;
  }
  std::vector<UINT> changes;
  int rightButtonAsked = 0;
};

// The parent window; records the notifications it receives.
class Parent : public CWnd {
 public:
  std::vector<WPARAM> commands;

 protected:
  // Records the message before passing it on, so the usual handling and its result stay unchanged.
  // For WM_COMMAND, wParam carries the control id in its low word and the notification code in its
  // high word.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ListBoxTest : public testing::Test {
 protected:
  // The parent must be attached to the window's handle before a list is created, because create()
  // passes it as the parent.
  void SetUp() override {
    window.resize(300, 300);
    parent.SubclassWindow(ui::windowHandle(&window));
    window.show();
  }

  template <class TList>
  void create(TList& list, DWORD style = 0) {
    // A failed ASSERT leaves only this helper, and the calling test runs on. LBS_NOTIFY is what
    // makes a list box report selection changes to its parent; 101 is the id those reports carry.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | style, RECT{0, 0, 200, 200}, &parent, 101));
  }

  // Rows follow from the order of adding, so key 10 is row 0, key 20 row 1 and key 30 row 2. The
  // tests rely on this when they click by row and read by key.
  template <class TList>
  void addTens(TList& list) {
    ASSERT_EQ(list.AddString(10, "ten"), 0);
    ASSERT_EQ(list.AddString(20, "twenty"), 1);
    ASSERT_EQ(list.AddString(30, "thirty"), 2);
  }

  QListWidget* viewOf(CWnd& list) { return dynamic_cast<QListWidget*>(list.widget()); }

  // A negative x clicks the middle of the row; otherwise x counts pixels from the row's left edge,
  // so 3 hits the check mark of a check list. The list must be created and the row must exist,
  // since neither pointer is tested.
  void clickItem(CWnd& list, int row, int x = -1) {
    QListWidget* view = viewOf(list);
    const QRect rect = view->visualItemRect(view->item(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      QPoint(x < 0 ? rect.center().x() : rect.left() + x, rect.center().y()));
  }

  // Declared before the parent so that it is destroyed after it; lists local to a test are gone
  // before both.
  QWidget window;
  Parent parent;
};

TEST_F(ListBoxTest, ValueIsTheKeyOfTheSelectedItem) {
  CNvxListBox list;
  create(list);
  addTens(list);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_TRUE(list.SetLong(20));
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(list.GetLong(), 20);
  EXPECT_EQ(list.GetString(), "twenty");
  EXPECT_FALSE(list.IsEmpty());
  // A key that is merely absent clears the selection, unlike the refused keys -1 and -2, which
  // leave it alone.
  EXPECT_FALSE(list.SetLong(40));
  EXPECT_EQ(list.GetCurSel(), -1);
  EXPECT_EQ(list.GetLong(), -1);
  EXPECT_EQ(list.GetString(), "");
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.OnValidate(nullptr), CNvxInputControl::eStateEmpty);
  list.SetEmptyAllowed(TRUE);
  EXPECT_EQ(list.OnValidate(nullptr), CNvxInputControl::eStateValid);
}

TEST_F(ListBoxTest, ErrorCodesAreNoKeys) {
  CNvxListBox list;
  create(list);
  addTens(list);
  // These are the values of LB_ERR and LB_ERRSPACE, which a caller could not tell from a key.
  const long refused[] = {-1, -2};
  for (long key : refused) {
    EXPECT_EQ(list.AddString(key, "bad"), -1) << key;
    EXPECT_EQ(list.InsertString(key, 0, "bad"), -1) << key;
    EXPECT_FALSE(list.DeleteStringAt(key)) << key;
    EXPECT_FALSE(list.SetLong(key)) << key;
  }
  EXPECT_EQ(list.GetCount(), 3);
  ASSERT_TRUE(list.SetLong(10));
  EXPECT_FALSE(list.SetShort(-1)) << "-1 as a short is the key -1";
  EXPECT_EQ(list.GetLong(), 10) << "a refused key leaves the selection";
  ASSERT_EQ(list.AddString(65535, "max"), 3);
  EXPECT_TRUE(list.SetUshort(0xFFFF));
  EXPECT_EQ(list.GetCurSel(), 3);
  EXPECT_EQ(list.GetUshort(), 0xFFFF);
  // The key 65535 has the same 16 bits as the short -1, so this result does not mean that nothing
  // is selected.
  EXPECT_EQ(list.GetShort(), -1);
}

TEST_F(ListBoxTest, CaseSensitiveFindSkipsTheOtherCase) {
  CNvxListBox list;
  create(list);
  ASSERT_EQ(list.AddString(1, "abc"), 0);
  ASSERT_EQ(list.AddString(2, "ABC"), 1);
  // Starting at -1 searches from the top, so "abc" in row 0 is met before the exact match in row
  // 1.
  EXPECT_EQ(list.FindStringExact(-1, "ABC"), 0) << "the list box's own search ignores case";
  EXPECT_EQ(list.FindStringCaseSensitive(-1, "ABC"), 1);
  EXPECT_EQ(list.FindStringCaseSensitive(-1, "abc"), 0);
  EXPECT_EQ(list.FindStringCaseSensitive(-1, "Abc"), -1) << "the search stops where it began";
  EXPECT_EQ(list.SelectStringCaseSensitive(-1, "ABC"), 1);
  EXPECT_EQ(list.GetLong(), 2);
}

TEST_F(ListBoxTest, OneSelectionChangeReportPerClickThatChanges) {
  Counting<CNvxListBox> list;
  create(list);
  addTens(list);
  clickItem(list, 1);
  EXPECT_EQ(list.changes, std::vector<UINT>{101});
  EXPECT_EQ(list.GetLong(), 20);
  clickItem(list, 1);
  EXPECT_EQ(list.changes.size(), 1u) << "the selected item clicked again";
  clickItem(list, 2);
  EXPECT_EQ(list.changes.size(), 2u);
  EXPECT_EQ(list.GetString(), "thirty");
  EXPECT_EQ(parent.commands.size(), 2u) << "the parent is told as well";
  list.SetCurSel(0);
  EXPECT_EQ(list.changes.size(), 2u) << "a selection by program is no user change";
  EXPECT_EQ(list.GetLong(), 10) << "but the value follows it";
}

TEST_F(ListBoxTest, ReadOnlyIsDisabled) {
  CNvxListBox list;
  create(list);
  EXPECT_TRUE(list.SetReadOnlyMode(TRUE));
  EXPECT_FALSE(list.widget()->isEnabled());
  // Enabling the widget behind the control's back shows that the reported mode follows the
  // widget's state.
  list.widget()->setEnabled(true);
  EXPECT_EQ(list.GetReadOnlyMode(), 0);
  CNvxListBox disabled;
  create(disabled, WS_DISABLED);
  EXPECT_EQ(disabled.GetReadOnlyMode(), 1) << "a disabled window starts read-only";
}

TEST_F(ListBoxTest, DeletingOrRewritingReadsTheValueAgain) {
  CNvxListBox list;
  create(list);
  addTens(list);
  ASSERT_TRUE(list.SetLong(20));
  EXPECT_TRUE(list.SetStringAt(20, "XX"));
  EXPECT_EQ(list.GetLong(), 20);
  EXPECT_EQ(list.GetString(), "XX");
  CString text;
  EXPECT_TRUE(list.GetStringAt(20, text));
  EXPECT_EQ(text, "XX");
  EXPECT_TRUE(list.DeleteStringAt(20));
  EXPECT_TRUE(list.IsEmpty()) << "the deleted key is no value";
  EXPECT_EQ(list.GetString(), "");
  EXPECT_FALSE(list.GetStringAt(20, text));
}

TEST_F(ListBoxTest, OwnerDrawnItemsFollowTheParentFont) {
  // The font has to be set before the list is created, as the item height is not measured again
  // later.
  QFont font = window.font();
  font.setPixelSize(16);
  window.setFont(font);
  CNvxListBoxOwnerDraw list;
  create(list);
  addTens(list);
  EXPECT_EQ(list.GetItemHeight(0), 22);
  font.setPixelSize(30);
  window.setFont(font);
  EXPECT_EQ(list.GetItemHeight(0), 22) << "measured once";
}

TEST_F(ListBoxTest, OwnerDrawnSetLongTakesMinusTwoAndAsksTheRightButtonTwice) {
  Counting<CNvxListBoxOwnerDraw> list;
  create(list);
  addTens(list);
  // Writes the key straight into the item data of row 2, replacing 30. The plain list box refuses
  // -2 in SetLong, while this one finds it; -1 fails here too, but clears the selection.
  ASSERT_EQ(list.SetItemData(2, -2), LB_OKAY);
  EXPECT_TRUE(list.SetLong(-2));
  EXPECT_EQ(list.GetCurSel(), 2);
  EXPECT_FALSE(list.SetLong(-1));
  EXPECT_EQ(list.GetCurSel(), -1);
  list.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(list.rightButtonAsked, 2);
  Counting<CNvxListBox> plain;
  create(plain);
  plain.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(plain.rightButtonAsked, 1);
}

// The columns of dark pixels of a rendered line: first and last.
struct Ink {
  // Both stay -1 when no pixel is dark enough.
  int left = -1;
  int right = -1;
};

// Scans column by column from the left and leaves a column at its first dark pixel. The first such
// column sets left once, and each later one moves right along.
Ink inkOf(const QImage& image) {
  Ink ink;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 100) {
        if (ink.left < 0) ink.left = x;
        ink.right = x;
        break;
      }
  return ink;
}

// The image is larger than the rectangle, 210 by 22 for 200 by 20, so ink running slightly past
// the edge is still seen. Black on white lets inkOf tell text by its grey value, and the painter
// is ended before the image is read.
Ink drawLine(CNvxListBoxOwnerDrawString& list, DWORD style, const CRect& rect) {
  list.Style(style);
  QImage image(rect.right + 10, rect.bottom + 2, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  CDC dc(&painter);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkColor(RGB(255, 255, 255));
  list.DrawLine(&dc, rect, 1, 0, FALSE, FALSE);
  painter.end();
  return inkOf(image);
}

TEST_F(ListBoxTest, StringListBoxAlignsByStyle) {
  CNvxListBoxOwnerDrawString list;
  create(list);
  ASSERT_EQ(list.AddString(1, "MMM"), 0);
  const CRect rect(0, 0, 200, 20);
  const Ink left = drawLine(list, 0, rect);
  ASSERT_GE(left.left, 0) << "the text is drawn";
  // Shifts are measured against the left-aligned line, so the blank space before the first glyph
  // cancels out. With an advance of 40, the expected shifts would be 80, 158 and 79.
  const int advance = QFontMetrics(list.widget()->parentWidget()->font()).horizontalAdvance("MMM");
  struct Case {
    DWORD style;
    int shift;
  };
  const Case cases[] = {
      {1, (200 - advance) / 2},      // centred
      {2, 200 - 2 - advance},        // right, 2 pixels free
      {3, (200 - 2 - advance) / 2},  // centred in a rectangle 2 pixels narrower
  };
  for (const Case& c : cases) {
    const Ink ink = drawLine(list, c.style, rect);
    EXPECT_NEAR(ink.left - left.left, c.shift, 1) << "style " << c.style;
  }
  EXPECT_EQ(drawLine(list, 3, rect).left, drawLine(list, 1, rect).left - 1);
}

TEST_F(ListBoxTest, StringListBoxKeepsTextsWithTheirItems) {
  CNvxListBoxOwnerDrawString list;
  create(list);
  addTens(list);
  ASSERT_TRUE(list.SetLong(30));
  // Removing row 0 moves key 30 from row 2 to row 1, and the later insertion at row 0 moves key 20
  // back to row 1. Texts must still be found by key after both moves.
  EXPECT_TRUE(list.DeleteStringAt(10));
  CString text;
  EXPECT_TRUE(list.GetStringAt(30, text));
  EXPECT_EQ(text, "thirty");
  EXPECT_EQ(list.GetString(), "thirty");
  EXPECT_EQ(list.InsertString(15, 0, "fifteen"), 0);
  EXPECT_TRUE(list.GetStringAt(20, text));
  EXPECT_EQ(text, "twenty");
}

// Adds a check list holding keys 5, 7 and 9 in rows 0, 1 and 2. Keys and rows never coincide, so a
// mix-up of the two shows in the results.
class CheckListBoxTest : public ListBoxTest {
 protected:
  void SetUp() override {
    ListBoxTest::SetUp();
    create(list, LBS_USETABSTOPS);
    for (long key : {5L, 7L, 9L}) ASSERT_GE(list.AddString(key, "item\tcolumn"), 0);
  }
  CNvxCheckListBox list;
};

TEST_F(CheckListBoxTest, ChecksAndEnablingByKey) {
  list.SetCheck(7, 1);
  EXPECT_EQ(list.GetCheck(7), 1);
  EXPECT_EQ(list.GetCheck(9), 0);
  EXPECT_EQ(list.GetCheck(4), 0) << "no such key";
  list.SetCheck(4, 1);
  EXPECT_EQ(list.GetCheck(5) + list.GetCheck(9), 0) << "a missing key checks nothing";
  list.Enable(5, FALSE);
  EXPECT_FALSE(list.IsEnabled(5));
  EXPECT_TRUE(list.IsEnabled(9));
  EXPECT_FALSE(list.IsEnabled(4));
}

TEST_F(CheckListBoxTest, OnlyEnabledItemsToggle) {
  list.Enable(5, FALSE);
  clickItem(list, 0, 3);
  EXPECT_EQ(list.GetCheck(5), 0) << "a disabled item keeps its check";
  clickItem(list, 1, 3);
  EXPECT_EQ(list.GetCheck(7), 1);
  clickItem(list, 1, 3);
  EXPECT_EQ(list.GetCheck(7), 0);
  list.SetReadOnlyMode(TRUE);
  clickItem(list, 2, 3);
  EXPECT_EQ(list.GetCheck(9), 0) << "a read-only control does not toggle";
}

// Paints one item through a hand-filled draw request and counts the pixels of exactly (128, 128,
// 128). Blended edge pixels of other shades are not counted, so the result shows whether grey was
// used, not how much text there is.
int greyPixels(CNvxCheckListBox& list, int item) {
  QImage image(200, 24, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DRAWITEMSTRUCT draw;
  draw.CtlType = ODT_LISTBOX;
  draw.itemID = static_cast<UINT>(item);
  draw.itemAction = ODA_DRAWENTIRE;
  draw.hDC = ui::dcOfPainter(&painter);
  draw.rcItem = RECT{0, 0, 200, 24};
  list.DrawItem(&draw);
  painter.end();
  int grey = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(128, 128, 128)) ++grey;
  return grey;
}

TEST_F(CheckListBoxTest, DisabledItemsAreGrey) {
  list.SendMessage(LB_SETTABSTOPS, 0, 0);
  // The zero count taken first proves that the grey found later comes from disabling key 5, which
  // is row 0.
  EXPECT_EQ(greyPixels(list, 0), 0);
  list.Enable(5, FALSE);
  EXPECT_GT(greyPixels(list, 0), 0);
  EXPECT_EQ(greyPixels(list, 1), 0);
}

TEST_F(CheckListBoxTest, TabStopsAreKept) {
  const int stops[] = {40, 80};
  EXPECT_TRUE(list.SetTabStops(2, stops));
  EXPECT_EQ(list.GetTabStops(), (std::vector<int>{40, 80}));
}

}  // namespace
