// The header's drop-down list box on a live header: made by enabling, opened by a button
// click and filled by the notify window, its size, toggling, closing by right click and by
// a release outside, and the notifications of Enter, Escape and focus loss in order.
#include "Nvx/Dll/NvxHeaderCtrl.h"
#include "Nvx/Dll/NvxHeaderCtrlLayout.h"
#include "Nvx/Dll/NvxMessages.h"

#include "platform/ui/winapi/InputState.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Several rounds are run because handling one event can post further ones.
void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// For INITIALIZE and CANCELED the lParam is the column; for ITEM_SELECTED it is the chosen entry.
struct Heard {
  UINT message;
  LPARAM lParam;
};

// Fills the list box with entries and records every notification.
class NotifyWindow : public CWnd {
 public:
  int entries = 3;
  std::vector<Heard> heard;

 protected:
  // The list must be filled before this call returns, because the header decides on showing and
  // sizing it from the entries it then holds. Only the three list box notifications are recorded,
  // so ordinary window traffic can't disturb the expected sequences.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NVX_HDR_LISTBOX_INITIALIZE) {
      // For this message wParam carries the list box to fill.
      auto* list = reinterpret_cast<CNvxHeaderCtrl::CNvxHeaderCtrlListBox*>(wParam);
      for (int n = 0; n < entries; ++n) list->AddString(n, "entry " + std::to_string(n));
    }
    if (message == WM_NVX_HDR_LISTBOX_INITIALIZE || message == WM_NVX_HDR_LISTBOX_ITEM_SELECTED ||
        message == WM_NVX_HDR_LISTBOX_CANCELED)
      heard.push_back({message, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Each test gets a shown header with three columns, 60, 120 and 100 wide, on a subclassed host,
// and a separate window that receives the notifications. Tests open the list with ClickButton and
// then look at the Qt widget, the header's open column and the recorded messages.
class HeaderListBox : public ::testing::Test {
 protected:
  HeaderListBox() {
    host.resize(400, 300);
    hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
    notifyWidget.resize(10, 10);
    notify.SubclassWindow(platform::ui::windowHandle(&notifyWidget));
    header.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 24}, &hostWnd, 11);
    const struct {
      const char* title;
      int width;
    } columns[] = {{"Punkt", 60}, {"Code", 120}, {"Hoehe", 100}};
    for (const auto& column : columns) {
      // pszText takes a writable pointer, so the literal is copied into a string that outlives the
      // InsertItem call.
      std::string title = column.title;
      HDITEM item;
      item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
      item.pszText = title.data();
      item.cxy = column.width;
      item.fmt = HDF_LEFT;
      header.InsertItem(header.GetItemCount(), &item);
    }
    // The notify window is set before enabling, and the list box made by enabling is expected to
    // carry it.
    header.SetListBoxNotify(notify.m_hWnd);
    header.ListBoxEnabled(TRUE);
    host.show();
    settle();
    // Renders the view once before a test reads button rectangles from ColumnRecords().
    header.headerView()->grab();
  }
  // This body runs before the members are destroyed, so the header is taken down and both
  // subclassings are undone while the Qt widgets still exist.
  ~HeaderListBox() override {
    header.DestroyWindow();
    notify.UnsubclassWindow();
    hostWnd.UnsubclassWindow();
  }

  // The event is delivered before the call returns. A release reports no button as still held,
  // while a press reports its own button as down.
  void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }

  // Aims at the middle of the column's drop-down button, as the header has laid it out, and lets
  // the resulting events run before returning.
  void ClickButton(UINT column) {
    const RECT b = header.ColumnRecords()[column].button;
    const QPoint at((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    Mouse(header.widget(), QEvent::MouseButtonPress, at);
    Mouse(header.widget(), QEvent::MouseButtonRelease, at);
    settle();
  }

  // Relies on the list box object that enabling made. The cast gives null while there is no
  // QListWidget behind it, which Open() counts as closed.
  QListWidget* List() { return qobject_cast<QListWidget*>(header.GetListBox()->widget()); }
  bool Open() { return List() && List()->isVisible(); }
  std::vector<UINT> Messages() const {
    std::vector<UINT> messages;
    for (const Heard& h : notify.heard) messages.push_back(h.message);
    return messages;
  }

  QWidget host;
  CWnd hostWnd;
  QWidget notifyWidget;
  NotifyWindow notify;
  CNvxHeaderCtrl header;
};

// The first list box stays in place: SetListBox with a second one changes nothing, and disabling
// leaves the pointer as it was.
TEST_F(HeaderListBox, EnablingMakesTheListBoxAndALaterOneIsRefused) {
  CNvxHeaderCtrl::CNvxHeaderCtrlListBox* made = header.GetListBox();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetHwndNotify(), notify.m_hWnd);
  CNvxHeaderCtrl::CNvxHeaderCtrlListBox other(&header, nullptr, nullptr);
  header.SetListBox(&other);
  EXPECT_EQ(header.GetListBox(), made);
  header.ListBoxEnabled(FALSE);
  EXPECT_EQ(header.GetListBox(), made) << "disabling keeps the object";
}

TEST_F(HeaderListBox, AButtonClickOpensTheFilledListUnderItsColumn) {
  ClickButton(1);
  ASSERT_TRUE(Open());
  EXPECT_EQ(header.GetOpenListBoxCol(), 1u);
  EXPECT_EQ(header.GetListBox()->GetOpenListBoxCol(), 1u);
  ASSERT_EQ(notify.heard.size(), 1u);
  EXPECT_EQ(notify.heard[0].lParam, 1);
  RECT item{};
  header.GetItemRect(1, &item);
  EXPECT_EQ(List()->geometry().left(), item.left);
  // The list overlaps the header's bottom pixel row by one, as in the placement table.
  EXPECT_EQ(List()->geometry().top(), item.bottom - 1);
}

// The expected heights follow the application font. With a font height of 16 they would be 140, 15
// and 42. The width is checked as a lower bound because the column or a long entry can make the
// list wider.
TEST_F(HeaderListBox, RowsAreCappedAtTenAndOneEntryGetsAPixel) {
  const int row = QFontMetrics(QApplication::font()).height();
  const struct {
    int entries;
    int height;
  } cases[] = {{25, 10 * (row - 2)}, {1, row - 2 + 1}, {3, 3 * (row - 2)}};
  for (const auto& c : cases) {
    notify.entries = c.entries;
    ClickButton(2);
    ASSERT_TRUE(Open()) << c.entries;
    EXPECT_EQ(List()->height(), c.height) << c.entries;
    EXPECT_GE(List()->width(), 5 * row);
    // Closes the list before the next round; clicking the same column's button while it is open
    // would toggle it shut instead of opening it with the new entries.
    header.SendMessage(WM_RBUTTONDOWN, 0, 0);
    EXPECT_FALSE(Open());
  }
}

TEST_F(HeaderListBox, AnEmptyListIsNeverShown) {
  notify.entries = 0;
  ClickButton(1);
  EXPECT_FALSE(Open());
  // A refused opening must leave no open column behind; -1 as UINT is the value for none.
  EXPECT_EQ(header.GetOpenListBoxCol(), static_cast<UINT>(-1));
}

TEST_F(HeaderListBox, TheOpenColumnsButtonTogglesItClosedAnotherOpensItsOwn) {
  ClickButton(1);
  ASSERT_TRUE(Open());
  ClickButton(1);
  EXPECT_FALSE(Open());
  EXPECT_EQ(header.GetOpenListBoxCol(), static_cast<UINT>(-1));
  ClickButton(1);
  ASSERT_TRUE(Open());
  // With column 1 open, a single click on column 2's button is enough to move the list there.
  ClickButton(2);
  EXPECT_TRUE(Open());
  EXPECT_EQ(header.GetOpenListBoxCol(), 2u);
}

TEST_F(HeaderListBox, ARightClickClosesWithoutNotice) {
  ClickButton(0);
  ASSERT_TRUE(Open());
  // Drops the INITIALIZE from the opening, so an empty record later proves that closing sent
  // nothing.
  notify.heard.clear();
  header.SendMessage(WM_RBUTTONDOWN, 0, 0);
  EXPECT_FALSE(Open());
  EXPECT_EQ(header.GetOpenListBoxCol(), static_cast<UINT>(-1));
  EXPECT_TRUE(notify.heard.empty());
  // NotifyWindow only adds entries, so a list that kept its old ones could show them twice at the
  // next opening.
  EXPECT_EQ(header.GetListBox()->GetCount(), 0) << "emptied";
}

// Moving without a pressed button already selects the row under the pointer, and the release then
// reports it. Column and entry are both 1 here; the Enter case below uses different numbers to
// tell them apart.
TEST_F(HeaderListBox, TheSelectionFollowsTheMouseAndAReleaseChoosesIt) {
  ClickButton(1);
  ASSERT_TRUE(Open());
  const QRect second = List()->visualItemRect(List()->item(1));
  Mouse(List()->viewport(), QEvent::MouseMove, second.center(), Qt::NoButton);
  EXPECT_EQ(header.GetListBox()->GetCurSel(), 1);
  Mouse(List()->viewport(), QEvent::MouseButtonRelease, second.center());
  EXPECT_FALSE(Open());
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NVX_HDR_LISTBOX_INITIALIZE, WM_NVX_HDR_LISTBOX_ITEM_SELECTED}));
  EXPECT_EQ(notify.heard.back().lParam, 1);
}

TEST_F(HeaderListBox, AReleaseOutsideClosesWithoutChoosing) {
  ClickButton(1);
  ASSERT_TRUE(Open());
  // An entry is selected beforehand, so it is the position outside the list that prevents a
  // choice, not a missing selection. No CANCELED is sent either.
  header.GetListBox()->SetCurSel(0);
  Mouse(List()->viewport(), QEvent::MouseButtonRelease, QPoint(-20, -20));
  EXPECT_FALSE(Open());
  EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NVX_HDR_LISTBOX_INITIALIZE}));
}

// Entry 2 is selected in column 1, so the lParam shows which is reported: Enter gives the entry,
// 2, while Escape and focus loss give the column, 1. The exact message list also rules out a
// second notice from a focus loss caused by the closing itself.
TEST_F(HeaderListBox, EnterEscapeAndFocusLossNotifyOnceEach) {
  const struct {
    UINT message;
    WPARAM key;
    UINT heard;
    LPARAM lParam;
  } cases[] = {{WM_KEYDOWN, VK_RETURN, WM_NVX_HDR_LISTBOX_ITEM_SELECTED, 2},
               {WM_KEYDOWN, VK_ESCAPE, WM_NVX_HDR_LISTBOX_CANCELED, 1},
               {WM_KILLFOCUS, 0, WM_NVX_HDR_LISTBOX_CANCELED, 1}};
  for (const auto& c : cases) {
    notify.heard.clear();
    ClickButton(1);
    ASSERT_TRUE(Open());
    header.GetListBox()->SetCurSel(2);
    header.GetListBox()->SendMessage(c.message, c.key, 0);
    EXPECT_FALSE(Open());
    EXPECT_EQ(header.GetOpenListBoxCol(), static_cast<UINT>(-1));
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_NVX_HDR_LISTBOX_INITIALIZE, c.heard})) << c.message << " " << c.key;
    EXPECT_EQ(notify.heard.back().lParam, c.lParam);
  }
}

}  // namespace
