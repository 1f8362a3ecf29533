/*
 * Runs Windows-style list boxes and check lists on a Qt list widget. The content calls of CListBox
 * pack their arguments into LB_ messages, and the handlers set up at creation carry them out on
 * the widget, where each item's text, data, check state and height are kept as item data. Owner
 * drawing goes the other way: the widget and its delegate send OCM_ messages to the control, whose
 * WindowProc passes them to its draw, measure and compare methods. Handlers that may move the
 * selection raise `quiet` meanwhile, so that LBN_SELCHANGE is sent for the user's changes alone.
 */
#include "platform/ui/ListBox.h"

#include "platform/text/Gbk.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/OwnerDrawRequest.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

namespace {

namespace ui = platform::ui;

// What is kept with each item. The text is stored as raw GBK bytes, not as a QString, so lengths
// and prefix tests count bytes. The height matters only in a list with variable heights; it is 0
// until the item has been measured.
enum Role : int { kTextRole = Qt::UserRole, kDataRole, kCheckRole, kEnabledRole, kHeightRole };

// The list widget of a list box with what a Windows list box keeps beside its items.
class ListWidget : public QListWidget {
 public:
  // Uniform sizes must be off when heights vary, as Qt would otherwise take one item's size for
  // all of them.
  ListWidget(QWidget* parent, DWORD style) : QListWidget(parent), style_(style) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(!variableHeights());
    if (multiColumn()) {
      setFlow(QListView::TopToBottom);
      setWrapping(true);
      // Lays the columns out again when the window's size changes, since the height decides how
      // many items a column holds.
      setResizeMode(QListView::Adjust);
      // The view starts a new column when an item would reach its last pixel row; a column
      // holds as many whole items as the window is high.
      setViewportMargins(0, 0, 0, -1);
    }
    // Mouse presses are delivered to the viewport and not to the list, so the check boxes can be
    // served only through a filter on it.
    viewport()->installEventFilter(this);
  }

  DWORD listStyle() const { return style_; }
  // Either owner-draw style counts, so a list with variable heights is owner-drawn as well.
  bool ownerDrawn() const { return (style_ & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
  bool variableHeights() const { return (style_ & LBS_OWNERDRAWVARIABLE) != 0; }
  bool multiColumn() const { return (style_ & LBS_MULTICOLUMN) != 0; }
  // Owner-drawn items without texts: lParam of LB_ADDSTRING and LB_INSERTSTRING is their data.
  bool dataOnly() const { return ownerDrawn() && !(style_ & LBS_HASSTRINGS); }
  // LB_ADDSTRING places a new item by CompareItem (items without texts) or by its text.
  bool sortedByCompare() const { return (style_ & LBS_SORT) && dataOnly(); }
  // Covers owner-drawn lists that keep texts (LBS_HASSTRINGS) as well as plain ones.
  bool sortedByText() const { return (style_ & LBS_SORT) && !dataOnly(); }
  // In pixels; both delegates use it as the item width, and only in a multi-column list.
  int columnWidth = kListBoxDefaultColumnWidth;
  bool checkList() const { return checkList_; }
  // Turns on the toggling by mouse and Space. There is no way back, so a list stays a check list
  // for its life.
  void setCheckList() { checkList_ = true; }
  // Changes made by requests, not by the user, are not reported.
  int quiet = 0;
  // One height for all rows, 0 while none is known. LB_SETITEMHEIGHT writes it, and in an
  // owner-drawn list the first measuring does too; a height set before that means the control is
  // never asked.
  int itemHeight = 0;
  std::vector<int> tabStops;

  // The height of an item in the list's font: where measuring starts, and a plain list's rows.
  int fontItemHeight() const { return std::max(1, fontMetrics().height()); }

  // The item height of an owner-drawn list box, asked of the control once.
  int ownerItemHeight() {
    // The request goes out with the font's height filled in, so a control that leaves the
    // structure alone gets that height.
    if (itemHeight == 0) {
      MEASUREITEMSTRUCT measure;
      measure.CtlType = ODT_LISTBOX;
      measure.CtlID = static_cast<UINT>(ui::GetDlgCtrlID(ui::windowHandle(this)));
      measure.itemHeight = static_cast<UINT>(fontItemHeight());
      ui::SendMessage(ui::windowHandle(this), OCM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
      // At least 1, because 0 stands for "not asked yet" and would send the question again at each
      // call.
      itemHeight = std::max(1, static_cast<int>(measure.itemHeight));
    }
    return itemHeight;
  }

  // Gives the item its height, asked of the control (which may remove it meanwhile); a
  // control that answers nothing leaves the font's height.
  void measureItem(QListWidgetItem* measured) {
    // The control may delete the item while it answers, which leaves `measured` dangling. The
    // persistent index turns invalid then, and it follows the item if rows before it come or go;
    // after the message only the index is used.
    const QPersistentModelIndex where = indexFromItem(measured);
    const int row = where.row();
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = static_cast<UINT>(ui::GetDlgCtrlID(ui::windowHandle(this)));
    measure.itemHeight = static_cast<UINT>(fontItemHeight());
    measure.itemID = static_cast<UINT>(row);
    measure.itemData = static_cast<std::uintptr_t>(measured->data(kDataRole).toLongLong());
    ui::SendMessage(ui::windowHandle(this), OCM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    // Keeps the height within 1 to 255, the range LB_SETITEMHEIGHT accepts: an answer of 0 becomes
    // 1, and 300 becomes 255.
    if (where.isValid()) model()->setData(where, std::clamp(static_cast<int>(measure.itemHeight), 1, 255), kHeightRole);
  }

  // The row a new item with this data takes in a list sorted by CompareItem: after every
  // item it does not precede (a binary search).
  int sortedRow(std::uintptr_t data) {
    HWND self = ui::windowHandle(this);
    COMPAREITEMSTRUCT compare;
    compare.CtlType = ODT_LISTBOX;
    compare.CtlID = static_cast<UINT>(ui::GetDlgCtrlID(self));
    compare.hwndItem = self;
    // The new item is not in the list yet and has no row, so its ID is -1 and the control has to
    // compare by the data.
    compare.itemID1 = static_cast<UINT>(-1);
    compare.itemData1 = data;
    int low = 0;
    int high = count();
    while (low < high) {
      const int middle = low + (high - low) / 2;
      // A hook may change the list while it is asked: the search ends inside what is left.
      const QListWidgetItem* listed = item(middle);
      if (!listed) break;
      compare.itemID2 = static_cast<UINT>(middle);
      compare.itemData2 = static_cast<std::uintptr_t>(listed->data(kDataRole).toLongLong());
      // The control gets a copy, so anything it writes into the structure does not reach the next
      // comparison.
      COMPAREITEMSTRUCT asked = compare;
      // An equal item sends the search to the right, so equals keep the order they were added in.
      // With data 10, 20, 20, 30 and a new 20 compared as numbers: row 2 is equal, low becomes 3;
      // row 3 is greater, high becomes 3; the new item goes to row 3, behind both 20s.
      if (ui::SendMessage(self, OCM_COMPAREITEM, 0, reinterpret_cast<LPARAM>(&asked)) < 0) high = middle;
      else low = middle + 1;
    }
    // The list may have shrunk during the questions, and a row past its end could not be inserted
    // at.
    return std::min(low, count());
  }

  // The row a new item with this text takes in a list sorted by its texts: after every item
  // whose text does not follow it, letters compared without case (a binary search).
  int textRow(const QString& text) const {
    int low = 0;
    int high = count();
    while (low < high) {
      const int middle = low + (high - low) / 2;
      // Read from the stored bytes and not from the item's display text, which is empty in an
      // owner-drawn list. No message is sent in this loop, so the rows cannot change under it.
      const QByteArray listed = item(middle)->data(kTextRole).toByteArray();
      const QString other = platform::text::fromGbk(std::string_view(listed.constData(), static_cast<size_t>(listed.size())));
      // With "apple", "Pear", "zoo" and a new "pear": row 1 is equal without case, low becomes 2;
      // "zoo" follows it, high becomes 2; the result is row 2.
      if (text.compare(other, Qt::CaseInsensitive) < 0) high = middle;
      else low = middle + 1;
    }
    return low;
  }

  // Reports a notification code, first to the control itself by the reflected message. The parent
  // gets WM_COMMAND only when the control answers 0; any other answer means it has dealt with the
  // code. The low word of wParam is the control's ID, the high word the code.
  void notifyParent(UINT code) {
    HWND self = ui::windowHandle(this);
    const WPARAM wParam = MAKEWPARAM(static_cast<unsigned>(ui::GetDlgCtrlID(self)), code);
    if (ui::SendMessage(self, kListBoxReflectedCommand, wParam, reinterpret_cast<LPARAM>(self)) != 0) return;
    if (HWND parent = ui::GetParent(self)) ui::SendMessage(parent, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(self));
  }

  // Flips the check for the user; a disabled list or item stays as it is. Any state but checked
  // becomes checked, so an indeterminate box goes to checked first. The new state is stored before
  // the notice, so a handler that asks GetCheck reads it.
  void toggle(int row) {
    QListWidgetItem* it = item(row);
    if (!it || !isEnabled() || !it->data(kEnabledRole).toBool()) return;
    it->setData(kCheckRole, it->data(kCheckRole).toInt() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    notifyParent(CLBN_CHKCHANGE);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (checkList_ && watched == viewport() && event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint at = mouse->position().toPoint();
      const QModelIndex index = indexAt(at);
      // The box takes a square at the left of the row, as wide as the row is high: with a height
      // of 16 and a row starting at 0, a press at x = 15 toggles and one at 16 does not. This
      // width has to agree with CheckBoxWidth, which the drawing uses. The press is then passed
      // on, so a click on a box can select the row too.
      if (mouse->button() == Qt::LeftButton && index.isValid() && at.x() < visualRect(index).left() + ownerItemHeight())
        toggle(index.row());
    }
    return QListWidget::eventFilter(watched, event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    // Space ends here even when toggle refuses a disabled item, so the view's own key handling
    // never sees it while a row is current.
    if (checkList_ && event->key() == Qt::Key_Space && currentRow() >= 0) {
      toggle(currentRow());
      return;
    }
    QListWidget::keyPressEvent(event);
  }

 private:
  // The style given at creation, not updated later; GetStyle therefore takes the disabled bit from
  // the widget.
  DWORD style_;
  bool checkList_ = false;
};

// Owner-drawn items: DrawItem of the control paints each one.
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  explicit OwnerDrawDelegate(ListWidget* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_LISTBOX;
    draw.CtlID = static_cast<UINT>(ui::GetDlgCtrlID(ui::windowHandle(list_)));
    draw.itemID = static_cast<UINT>(index.row());
    draw.itemAction = ODA_DRAWENTIRE;
    // Translates Qt's state flags to the Windows ones; the last is reversed, as Qt flags what is
    // enabled and Windows what is disabled.
    draw.itemState = (option.state & QStyle::State_Selected ? UINT{ODS_SELECTED} : 0u) |
                     (option.state & QStyle::State_HasFocus ? UINT{ODS_FOCUS} : 0u) |
                     (option.state & QStyle::State_Enabled ? 0u : UINT{ODS_DISABLED});
    draw.hwndItem = ui::windowHandle(list_);
    draw.hDC = ui::dcOfPainter(painter);
    // QRect's right() and bottom() are the last pixels inside, while a RECT ends one past them: a
    // row at 0 that is 100 wide has right() 99 and needs 100.
    draw.rcItem = RECT{option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.bottom() + 1};
    draw.itemData = static_cast<std::uintptr_t>(index.data(kDataRole).toLongLong());
    // The control draws with the view's own painter, so pen, font and clipping are put back before
    // the next item is painted.
    painter->save();
    ui::SendMessage(draw.hwndItem, OCM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int width = list_->multiColumn() ? list_->columnWidth : QStyledItemDelegate::sizeHint(option, index).width();
    // The height measureItem or LB_SETITEMHEIGHT stored for this row.
    if (list_->variableHeights()) return {width, index.data(kHeightRole).toInt()};
    return {width, list_->ownerItemHeight()};
  }

 private:
  ListWidget* list_;
};

// Rows of a plain list box: as high as LB_SETITEMHEIGHT asked, else as Qt lays them out.
class ItemHeightDelegate : public QStyledItemDelegate {
 public:
  explicit ItemHeightDelegate(ListWidget* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (list_->itemHeight > 0) size.setHeight(list_->itemHeight);
    if (list_->multiColumn()) size.setWidth(list_->columnWidth);
    return size;
  }

 private:
  ListWidget* list_;
};

// Null when the widget behind the handle is not a list made here; callers have to test for it
// unless they have just created the list.
ListWidget* listOf(HWND hwnd) { return dynamic_cast<ListWidget*>(ui::widgetFromHandle(hwnd)); }

std::string textOf(const QListWidgetItem* item) {
  const QByteArray bytes = item->data(kTextRole).toByteArray();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// LB_ADDSTRING (add) or LB_INSERTSTRING at index (-1 = the end).
LRESULT insertItem(ListWidget* list, bool add, int index, LPARAM l) {
  // An index equal to the count is valid and appends, as -1 does.
  if (index < -1 || index > list->count()) return LB_ERR;
  const bool dataOnly = list->dataOnly();
  // In a list without texts lParam is a plain number and must not be read as a pointer.
  const char* text = dataOnly ? nullptr : reinterpret_cast<const char*>(l);
  const std::string gbk = text ? text : "";
  const QString shown = platform::text::fromGbk(gbk);
  // An owner-drawn item gets no display text; its text lives in kTextRole alone, for the control
  // to fetch with LB_GETTEXT. The item belongs to nobody until insertItem hands it to the list.
  auto* item = new QListWidgetItem(list->ownerDrawn() ? QString() : shown);
  item->setData(kTextRole, QByteArray(gbk.data(), static_cast<int>(gbk.size())));
  item->setData(kDataRole, dataOnly ? static_cast<qlonglong>(l) : qlonglong{0});
  item->setData(kCheckRole, BST_UNCHECKED);
  item->setData(kEnabledRole, true);
  item->setData(kHeightRole, 0);
  int at = index == -1 ? list->count() : index;
  // Only LB_ADDSTRING sorts; LB_INSERTSTRING keeps the place asked for, even in a sorted list. The
  // binary searches rely on the order, so such an insert can make later additions land elsewhere.
  if (add && list->sortedByCompare()) at = list->sortedRow(static_cast<std::uintptr_t>(l));
  else if (add && list->sortedByText()) at = list->textRow(shown);
  ++list->quiet;
  list->insertItem(at, item);
  --list->quiet;
  // Measured after the insertion, since the request carries the item's row. The control may remove
  // the item during it, so `item` must not be used after this.
  if (list->variableHeights()) list->measureItem(item);
  return at;
}

LPARAM dataOf(const QListWidgetItem* item) { return static_cast<LPARAM>(item->data(kDataRole).toLongLong()); }

// The first item after start (-1: from the first) that matches, searching round to the
// start; LB_ERR when none does.
LRESULT findItem(const ListWidget* list, WPARAM w, const std::function<bool(const QListWidgetItem*)>& matches) {
  const int count = list->count();
  int start = static_cast<int>(static_cast<std::intptr_t>(w));
  // A start outside the list counts as -1, so that the search begins at row 0.
  if (start < -1 || start >= count) start = -1;
  for (int step = 1; step <= count; ++step) {
    // With 4 items and start 2 the rows tried are 3, 0, 1, 2, so the start item comes last; with
    // start -1 they are 0, 1, 2, 3. An empty list never enters the loop, which also keeps the
    // division from a zero count.
    const int row = (start + step) % count;
    if (matches(list->item(row))) return row;
  }
  return LB_ERR;
}

// LB_FINDSTRING: the first item whose text begins with the text given, ignoring case (ASCII
// letters); an item without text whose data is lParam.
LRESULT findPrefix(const ListWidget* list, WPARAM w, LPARAM l) {
  if (list->dataOnly()) return findItem(list, w, [l](const QListWidgetItem* item) { return dataOf(item) == l; });
  const std::string wanted = l ? reinterpret_cast<const char*>(l) : "";
  return findItem(list, w, [&wanted](const QListWidgetItem* item) {
    const std::string text = textOf(item);
    // The length test comes first, so a text shorter than the one wanted never matches. An empty
    // wanted text matches whichever item is tried first.
    return text.size() >= wanted.size() && platform::text::equalsNoCase(text.substr(0, wanted.size()), wanted);
  });
}

int currentSelection(const ListWidget* list) {
  // Asks for the selected item and not the current row, because a row can be current without being
  // selected. The list allows a single selection, so the first entry is the only one.
  const QList<QListWidgetItem*> selected = list->selectedItems();
  return selected.isEmpty() ? LB_ERR : list->row(selected.front());
}

// The widget's own answers to the LB_ requests.
void installHandlers(ListWidget* list) {
  // Answers each request on the list directly, whichever way it was sent, by a CListBox method or
  // by a plain SendMessage. Indexes arrive in wParam, where -1 is the largest unsigned value; the
  // handlers that accept -1 cast it back to a signed number.
  HWND hwnd = ui::windowHandle(list);
  ui::setMessageHandler(hwnd, LB_ADDSTRING, [list](WPARAM, LPARAM l) {
    return insertItem(list, true, -1, l);
  });
  ui::setMessageHandler(hwnd, LB_INSERTSTRING, [list](WPARAM w, LPARAM l) {
    return insertItem(list, false, static_cast<int>(static_cast<std::intptr_t>(w)), l);
  });
  ui::setMessageHandler(hwnd, LB_DELETESTRING, [list](WPARAM w, LPARAM) -> LRESULT {
    // The comparison is unsigned, so -1 arrives as a huge value and is refused by the same test as
    // an index past the end.
    if (w >= static_cast<WPARAM>(list->count())) return LB_ERR;
    ++list->quiet;
    // Has to be read before the item is taken out, because Qt then moves the current row to a
    // neighbour.
    const bool wasSelected = currentSelection(list) == static_cast<int>(w);
    // takeItem gives the item up to the caller, which has to delete it.
    delete list->takeItem(static_cast<int>(w));
    // A Windows list box selects nothing after the selected item went.
    if (wasSelected) {
      list->clearSelection();
      list->setCurrentRow(-1);
    }
    --list->quiet;
    return list->count();
  });
  ui::setMessageHandler(hwnd, LB_RESETCONTENT, [list](WPARAM, LPARAM) -> LRESULT {
    ++list->quiet;
    list->clear();
    --list->quiet;
    return 0;
  });
  ui::setMessageHandler(hwnd, LB_GETCOUNT, [list](WPARAM, LPARAM) -> LRESULT { return list->count(); });
  ui::setMessageHandler(hwnd, LB_GETCURSEL, [list](WPARAM, LPARAM) -> LRESULT { return currentSelection(list); });
  ui::setMessageHandler(hwnd, LB_SETCURSEL, [list](WPARAM w, LPARAM) -> LRESULT {
    int index = static_cast<int>(static_cast<std::intptr_t>(w));
    // An index out of range clears the selection, as -1 does.
    if (index < -1 || index >= list->count()) index = -1;
    ++list->quiet;
    list->clearSelection();
    list->setCurrentRow(index);
    if (index >= 0) list->scrollToItem(list->item(index));
    --list->quiet;
    // Clearing the selection on purpose with -1 also answers LB_ERR, so a caller cannot tell it
    // from an index out of range.
    return index == -1 ? LB_ERR : index;
  });
  ui::setMessageHandler(hwnd, LB_GETITEMDATA, [list](WPARAM w, LPARAM) -> LRESULT {
    QListWidgetItem* item = list->item(static_cast<int>(w));
    // An item whose data is -1 gives the same answer as a missing item.
    return item ? dataOf(item) : LRESULT{LB_ERR};
  });
  ui::setMessageHandler(hwnd, LB_SETITEMDATA, [list](WPARAM w, LPARAM l) -> LRESULT {
    QListWidgetItem* item = list->item(static_cast<int>(w));
    if (!item) return LB_ERR;
    // The item keeps its row: a list sorted by CompareItem is not sorted again when data changes.
    item->setData(kDataRole, static_cast<qlonglong>(l));
    return LB_OKAY;
  });
  ui::setMessageHandler(hwnd, LB_GETTEXTLEN, [list](WPARAM w, LPARAM) -> LRESULT {
    QListWidgetItem* item = list->item(static_cast<int>(w));
    // The length in bytes, so a two-byte GBK character counts as 2.
    return item ? static_cast<LRESULT>(textOf(item).size()) : LRESULT{LB_ERR};
  });
  // lParam: a std::string that receives the text.
  ui::setMessageHandler(hwnd, LB_GETTEXT, [list](WPARAM w, LPARAM l) -> LRESULT {
    QListWidgetItem* item = list->item(static_cast<int>(w));
    if (!item || !l) return LB_ERR;
    *reinterpret_cast<std::string*>(l) = textOf(item);
    return static_cast<LRESULT>(textOf(item).size());
  });
  // Items without texts are found by their data (lParam), as they were added.
  ui::setMessageHandler(hwnd, LB_FINDSTRINGEXACT, [list](WPARAM w, LPARAM l) -> LRESULT {
    if (list->dataOnly()) return findItem(list, w, [l](const QListWidgetItem* item) { return dataOf(item) == l; });
    const std::string wanted = l ? reinterpret_cast<const char*>(l) : "";
    return findItem(list, w, [&wanted](const QListWidgetItem* item) { return platform::text::equalsNoCase(textOf(item), wanted); });
  });
  ui::setMessageHandler(hwnd, LB_FINDSTRING, [list](WPARAM w, LPARAM l) { return findPrefix(list, w, l); });
  ui::setMessageHandler(hwnd, LB_SELECTSTRING, [list](WPARAM w, LPARAM l) -> LRESULT {
    const LRESULT found = findPrefix(list, w, l);
    // Without a match the selection stays as it was, unlike LB_SETCURSEL, which clears it for a
    // bad index.
    if (found == LB_ERR) return LB_ERR;
    ++list->quiet;
    list->clearSelection();
    list->setCurrentRow(static_cast<int>(found));
    list->scrollToItem(list->item(static_cast<int>(found)));
    --list->quiet;
    return found;
  });
  ui::setMessageHandler(hwnd, LB_GETTOPINDEX, [list](WPARAM, LPARAM) -> LRESULT {
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    // An empty list answers 0, not LB_ERR.
    return top.isValid() ? top.row() : 0;
  });
  ui::setMessageHandler(hwnd, LB_SETTOPINDEX, [list](WPARAM w, LPARAM) -> LRESULT {
    QListWidgetItem* item = list->item(static_cast<int>(w));
    if (!item) return LB_ERR;
    list->scrollToItem(item, QAbstractItemView::PositionAtTop);
    return LB_OKAY;
  });
  ui::setMessageHandler(hwnd, LB_GETITEMHEIGHT, [list](WPARAM w, LPARAM) -> LRESULT {
    // The index counts only where heights vary; otherwise all rows share one height and it is
    // ignored, so the question can be asked of an empty list too.
    if (list->variableHeights()) {
      QListWidgetItem* item = list->item(static_cast<int>(w));
      return item ? static_cast<LRESULT>(item->data(kHeightRole).toInt()) : LRESULT{LB_ERR};
    }
    if (list->ownerDrawn()) return list->ownerItemHeight();
    return list->itemHeight > 0 ? list->itemHeight : list->fontItemHeight();
  });
  ui::setMessageHandler(hwnd, LB_SETITEMHEIGHT, [list](WPARAM w, LPARAM l) -> LRESULT {
    if (l <= 0 || l > 255) return LB_ERR;
    if (list->variableHeights()) {
      QListWidgetItem* item = list->item(static_cast<int>(w));
      if (!item) return LB_ERR;
      item->setData(kHeightRole, static_cast<int>(l));
      return LB_OKAY;
    }
    // Sets the height of all rows, whatever index was given. It replaces a height the control was
    // asked for before, and the layout has to be run by hand, as the view does not notice a
    // changed member.
    list->itemHeight = static_cast<int>(l);
    list->doItemsLayout();
    return LB_OKAY;
  });
  // lParam: the RECT to fill.
  ui::setMessageHandler(hwnd, LB_GETITEMRECT, [list](WPARAM w, LPARAM l) -> LRESULT {
    QListWidgetItem* item = list->item(static_cast<int>(w));
    if (!item || !l) return LB_ERR;
    // In coordinates of the visible area, so a row scrolled off above has a negative top.
    const QRect r = list->visualItemRect(item);
    *reinterpret_cast<RECT*>(l) = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    return LB_OKAY;
  });
  ui::setMessageHandler(hwnd, LB_SETCOLUMNWIDTH, [list](WPARAM w, LPARAM) -> LRESULT {
    // Limited while still unsigned, so a huge value cannot turn negative in the cast: 0 becomes 1,
    // and 100000 becomes 32767.
    list->columnWidth = std::max(1, static_cast<int>(std::min<WPARAM>(w, 0x7FFF)));
    list->doItemsLayout();
    return 0;
  });
  // wParam: the number of stops; lParam: the stops in dialog units.
  ui::setMessageHandler(hwnd, LB_SETTABSTOPS, [list](WPARAM w, LPARAM l) -> LRESULT {
    const int* stops = reinterpret_cast<const int*>(l);
    if (w > 0 && !stops) return FALSE;
    // The stops are copied, so the caller's array may go after the call. A count of 0 empties the
    // list of stops, and a null pointer is accepted for it.
    list->tabStops.assign(stops, stops + w);
    return TRUE;
  });
}

}  // namespace

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return createListWidget(style, rect, parent, id);
}

BOOL CListBox::createListWidget(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Needs a parent that has a widget, and refuses a control that already has a window.
  if (!parent || !parent->widget() || m_hWnd) return FALSE;
  auto* list = new ListWidget(parent->widget(), style);
  if (list->ownerDrawn())
    list->setItemDelegate(new OwnerDrawDelegate(list));
  else
    list->setItemDelegate(new ItemHeightDelegate(list));
  if (style & WS_DISABLED) list->setEnabled(false);
  if (!(style & WS_VSCROLL)) list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (!(style & WS_HSCROLL)) list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  if (!(style & WS_BORDER)) list->setFrameShape(QFrame::NoFrame);
  // Done before attachNew, so that the list can already answer LB_ requests when it is tied to the
  // control.
  installHandlers(list);
  // After the selection moved (the current row moves before it).
  QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
    // A list without LBS_NOTIFY stays silent about its selection; the check notice of toggle does
    // not depend on that style.
    if (list->quiet == 0 && (list->listStyle() & LBS_NOTIFY)) list->notifyParent(LBN_SELCHANGE);
  });
  return attachNew(list, style, rect, id);
}

DWORD CListBox::GetStyle() const {
  const ListWidget* list = listOf(m_hWnd);
  if (!list) return 0;
  // The disabled bit stored at creation is dropped and set afresh from the widget, which in Qt
  // also counts as disabled while its parent is.
  return (list->listStyle() & ~DWORD{WS_DISABLED}) | (list->isEnabled() ? 0 : DWORD{WS_DISABLED});
}

int CListBox::AddString(const std::string& gbk) {
  // The text is passed as a C string, so it ends at its first zero byte. In a list without texts
  // the handler takes lParam as the data itself.
  return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(gbk.c_str())));
}

int CListBox::InsertString(int index, const std::string& gbk) {
  return static_cast<int>(
      SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(static_cast<std::intptr_t>(index)), reinterpret_cast<LPARAM>(gbk.c_str())));
}

// An index of -1 turns into the largest UINT, which the handler refuses as past the end.
int CListBox::DeleteString(UINT index) { return static_cast<int>(SendMessage(LB_DELETESTRING, index)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }

int CListBox::SetCurSel(int index) {
  return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(index))));
}

std::intptr_t CListBox::GetItemData(int index) const {
  return SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(static_cast<std::intptr_t>(index)));
}

int CListBox::SetItemData(int index, std::intptr_t data) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(static_cast<std::intptr_t>(index)), data));
}

int CListBox::GetText(int index, std::string& gbk) const {
  // The address of the string travels in lParam and the handler assigns to it; for a bad index the
  // string is left as it was and the result is LB_ERR.
  return static_cast<int>(
      SendMessage(LB_GETTEXT, static_cast<WPARAM>(static_cast<std::intptr_t>(index)), reinterpret_cast<LPARAM>(&gbk)));
}

int CListBox::GetTextLen(int index) const {
  return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(static_cast<std::intptr_t>(index))));
}

// The item at startAfter is itself tried last, after the search has gone round; -1 starts at the
// first item.
int CListBox::FindStringExact(int startAfter, const std::string& gbk) const {
  return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(static_cast<std::intptr_t>(startAfter)),
                                      reinterpret_cast<LPARAM>(gbk.c_str())));
}

int CListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }

int CListBox::SetTopIndex(int index) {
  return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(static_cast<std::intptr_t>(index))));
}

int CListBox::GetItemHeight(int index) const {
  return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(static_cast<std::intptr_t>(index))));
}

int CListBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<std::intptr_t>(index)), height));
}

int CListBox::GetItemRect(int index, RECT* rect) const {
  return static_cast<int>(
      SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(static_cast<std::intptr_t>(index)), reinterpret_cast<LPARAM>(rect)));
}

BOOL CListBox::SetTabStops(int count, const int* stops) {
  // A negative count would become a huge one as WPARAM, and the handler would read far past the
  // array.
  if (count < 0) return FALSE;
  return static_cast<BOOL>(SendMessage(LB_SETTABSTOPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(stops)));
}

// A negative width is sent as 0, which the handler raises to 1; unchanged, it would arrive as a
// huge number and end up as the largest width.
void CListBox::SetColumnWidth(int width) { SendMessage(LB_SETCOLUMNWIDTH, static_cast<WPARAM>(std::max(width, 0))); }

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
// Leaves the structure alone, so the font's height filled in by the list stands.
void CListBox::MeasureItem(MEASUREITEMSTRUCT*) {}
// Calls all items equal, which makes sortedRow go right at every step and put each new item at the
// end.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }

LRESULT CListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (platform::ui::answerOwnerDrawRequest(*this, message, lParam)) return TRUE;
  // The number is returned as it is, since sortedRow reads its sign: negative means that the new
  // item goes before the listed one.
  if (message == OCM_COMPAREITEM && lParam) return CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CCheckListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The check list draws its rows itself at one height and keeps their texts, which DrawItem
  // fetches with GetText.
  if (!createListWidget(style | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, rect, parent, id)) return FALSE;
  listOf(m_hWnd)->setCheckList();
  return TRUE;
}

namespace {
QListWidgetItem* itemAt(HWND hwnd, int index) {
  ListWidget* list = listOf(hwnd);
  return list ? list->item(index) : nullptr;
}
}  // namespace

// Stores the state without a notice; CLBN_CHKCHANGE comes only from the user's toggling.
void CCheckListBox::SetCheck(int index, int check) {
  if (QListWidgetItem* item = itemAt(m_hWnd, index)) item->setData(kCheckRole, check);
}

int CCheckListBox::GetCheck(int index) const {
  QListWidgetItem* item = itemAt(m_hWnd, index);
  return item ? item->data(kCheckRole).toInt() : BST_UNCHECKED;
}

// A disabled item keeps its check state, but the user can no longer toggle it and it is drawn
// grey.
void CCheckListBox::Enable(int index, BOOL enable) {
  if (QListWidgetItem* item = itemAt(m_hWnd, index)) item->setData(kEnabledRole, enable != FALSE);
}

BOOL CCheckListBox::IsEnabled(int index) const {
  QListWidgetItem* item = itemAt(m_hWnd, index);
  return item && item->data(kEnabledRole).toBool() ? TRUE : FALSE;
}

// The box is a square as high as a row. Row 0 stands for all rows, as a check list has one height,
// and the result is at least 1 even without a window.
int CCheckListBox::CheckBoxWidth() const { return std::max(GetItemHeight(0), 1); }

void CCheckListBox::InvalidateCheck(int index) { InvalidateItem(index); }

void CCheckListBox::InvalidateItem(int index) {
  ListWidget* list = listOf(m_hWnd);
  if (QListWidgetItem* item = list ? list->item(index) : nullptr) list->viewport()->update(list->visualItemRect(item));
}

void CCheckListBox::ComputeTextHeight() {
  // DrawItem fills this in only while it is 0, so after a change of font it has to be called again
  // for the texts to be centred rightly.
  if (ListWidget* list = listOf(m_hWnd)) m_cyText = list->fontMetrics().height();
}

void CCheckListBox::PreDrawItem(LPDRAWITEMSTRUCT drawItem) {
  QPainter* painter = ui::painterOfDc(drawItem->hDC);
  ListWidget* list = listOf(m_hWnd);
  if (!painter || !list) return;
  // Never wider than the row is high, so the box stays square even if the rectangle given is lower
  // than a normal row.
  const int box = std::min(CheckBoxWidth(), drawItem->rcItem.bottom - drawItem->rcItem.top);
  QStyleOptionButton option;
  // Two pixels are left free on each side: in a row 18 high the box area is 18 by 18 and the
  // indicator 14 by 14.
  option.rect = QRect(drawItem->rcItem.left, drawItem->rcItem.top, box, box).adjusted(2, 2, -2, -2);
  const int check = GetCheck(static_cast<int>(drawItem->itemID));
  option.state = (check == BST_CHECKED ? QStyle::State_On : check == BST_INDETERMINATE ? QStyle::State_NoChange
                                                                                        : QStyle::State_Off);
  if (list->isEnabled() && IsEnabled(static_cast<int>(drawItem->itemID))) option.state |= QStyle::State_Enabled;
  // Clears the whole height of the box column, as DrawItem paints only what lies to the right of
  // it.
  painter->fillRect(QRect(drawItem->rcItem.left, drawItem->rcItem.top, box, drawItem->rcItem.bottom - drawItem->rcItem.top),
                    ui::colorOf(ui::GetSysColor(COLOR_WINDOW)));
  list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter, list);
  // A copy, so the caller's rectangle stays whole while DrawItem gets the part right of the box.
  DRAWITEMSTRUCT rest = *drawItem;
  rest.rcItem.left += box;
  DrawItem(&rest);
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  if (!dc) return;
  if (m_cyText == 0) ComputeTextHeight();
  // The item counts as enabled only if the whole list is too; a disabled one is drawn grey and
  // without the highlight, even when it is selected.
  const bool enabled = GetStyle() & WS_DISABLED ? false : IsEnabled(static_cast<int>(drawItem->itemID)) != FALSE;
  const bool selected = enabled && (drawItem->itemState & ODS_SELECTED);
  const COLORREF text = selected ? ui::GetSysColor(COLOR_HIGHLIGHTTEXT)
                        : enabled ? ui::GetSysColor(COLOR_WINDOWTEXT)
                                  : RGB(128, 128, 128);
  const COLORREF back = selected ? ui::GetSysColor(COLOR_HIGHLIGHT) : ui::GetSysColor(COLOR_WINDOW);
  const COLORREF oldText = dc->SetTextColor(text);
  const COLORREF oldBack = dc->SetBkColor(back);
  std::string gbk;
  // If the item is gone the text stays empty, and only the background is painted.
  GetText(static_cast<int>(drawItem->itemID), gbk);
  const RECT& r = drawItem->rcItem;
  // Centres the text: in a row 18 high a text of 14 starts 2 below the top. A text higher than the
  // row starts at the top instead of above it.
  const int y = r.top + std::max(0, (r.bottom - r.top - m_cyText) / 2);
  dc->FillSolidRect(r, back);
  dc->ExtTextOut(r.left, y, 0, &r, gbk);
  // The DC is used on after this call, so the colours it came with are put back.
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

LRESULT CCheckListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Taken before the base class can answer it, so that the box is painted first; PreDrawItem then
  // calls DrawItem for the rest.
  if (message == OCM_DRAWITEM && lParam) {
    PreDrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
  }
  if (message == OCM_MEASUREITEM && lParam) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    // A height MeasureItem leaves is the check list's own: the text's with a margin.
    measure->itemHeight = 0;
    MeasureItem(measure);
    // Setting 0 beforehand shows whether MeasureItem gave a height, which the font's height filled
    // in by the list would hide. A font 14 high then gives rows of 16, and boxes as wide.
    if (measure->itemHeight == 0)
      if (ListWidget* list = listOf(m_hWnd)) measure->itemHeight = static_cast<UINT>(list->fontMetrics().height() + 2);
    return TRUE;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}
