/*
 * Gives a QComboBox Win32 measuring, owner drawing and sorted insertion by putting message
 * handlers on its window and, for owner drawing, replacing its list view, delegate and style. Qt's
 * requests to paint or size an entry leave the delegate as messages to the combo's window, whose
 * handlers pass them on to the control; the watcher does the same for the selection field and the
 * opening list. The delegate, the watcher and the handlers share their state through dynamic
 * properties of the combo, and itemHeight is the one place that turns that state into an entry's
 * height.
 */
#include "platform/ui/ComboBoxOwnerDraw.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>

namespace platform::ui::combo {

namespace {

// An unset property reads as 0 through toInt, which the readers below take as "no height or extent
// given".
const char* kItemHeight = "terrakComboItemHeight";
const char* kFieldHeight = "terrakComboFieldHeight";
const char* kExtent = "terrakComboExtent";
// Has three states: absent for a combo that is not owner-drawn, false for fixed heights, true for
// variable ones. Test isValid before toBool, since toBool alone cannot tell the first two apart.
const char* kVariable = "terrakComboVariable";
constexpr int kListBorder = 1;

HWND handleOf(QWidget* widget) { return windowHandle(widget); }
UINT idOf(QComboBox* combo) { return static_cast<UINT>(GetDlgCtrlID(handleOf(combo))); }

// A negative row means no selection and gives datum 0, so callers can pass currentIndex()
// unchecked.
std::uintptr_t dataOf(QComboBox* combo, int row) {
  return row < 0 ? 0 : static_cast<std::uintptr_t>(combo->itemData(row).toLongLong());
}

// The index is compared as signed: a caller's -1 arrives as a huge WPARAM and becomes -1 again
// here, so it is refused.
bool validIndex(QComboBox* combo, WPARAM index) {
  return static_cast<std::intptr_t>(index) >= 0 && static_cast<std::intptr_t>(index) < combo->count();
}

// Height of the entries: asked of the control (owner-drawn, fixed: once), else the font's.
int itemHeight(QComboBox* combo, int row) {
  const bool ownerDrawn = combo->property(kVariable).isValid();
  if (!ownerDrawn) {
    const int set = combo->property(kItemHeight).toInt();
    // Without a height set by CB_SETITEMHEIGHT, a font 15 pixels high gives entries of 17.
    return set > 0 ? set : combo->fontMetrics().height() + 2;
  }
  const bool variable = combo->property(kVariable).toBool();
  // A height set by CB_SETITEMHEIGHT lands in the same property as a measured one, so a fixed
  // combo that already has one is not asked at all.
  if (!variable && combo->property(kItemHeight).toInt() > 0) return combo->property(kItemHeight).toInt();
  MEASUREITEMSTRUCT measure;
  measure.CtlType = ODT_COMBOBOX;
  measure.CtlID = idOf(combo);
  measure.itemID = variable ? static_cast<UINT>(row) : 0u;
  measure.itemData = variable ? dataOf(combo, row) : 0;
  SendMessage(handleOf(combo), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
  // A control that leaves itemHeight at 0 still gets rows one pixel high. For fixed heights this
  // also makes the stored value positive, which is what stops the next call from asking again.
  const int height = std::max(1, static_cast<int>(measure.itemHeight));
  if (!variable) combo->setProperty(kItemHeight, height);
  return height;
}

// Every entry of the drop-down list drawn by the control.
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  explicit OwnerDrawDelegate(QComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = idOf(combo_);
    draw.itemID = static_cast<UINT>(index.row());
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = (option.state & QStyle::State_Selected ? UINT{ODS_SELECTED} : 0u) |
                     (option.state & QStyle::State_HasFocus ? UINT{ODS_FOCUS} : 0u) |
                     (combo_->isEnabled() ? 0u : UINT{ODS_DISABLED});
    draw.hwndItem = handleOf(combo_);
    draw.hDC = dcOfPainter(painter);
    // QRect's right() and bottom() are the last pixels inside, RECT's are one past them: an entry
    // at left 0 and 100 wide has right() 99 and is passed as 100.
    draw.rcItem = RECT{option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.bottom() + 1};
    draw.itemData = dataOf(combo_, index.row());
    // The control draws through hDC on this same painter, so its pen, font or clip changes are
    // undone before the view paints the next entry.
    painter->save();
    SendMessage(draw.hwndItem, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int extent = combo_->property(kExtent).toInt();
    // A set extent replaces the text's own width, so every row reports the same width however long
    // its text is.
    const int width = extent > 0 ? extent : QStyledItemDelegate::sizeHint(option, index).width();
    return {width, itemHeight(combo_, index.row())};
  }

 private:
  QComboBox* combo_;
};

// Paints the selection field of an owner-drawn drop-down list, and runs the list's
// opening messages when its popup shows.
class OwnerDrawWatcher : public QObject {
 public:
  OwnerDrawWatcher(QComboBox* combo, QWidget* popup) : QObject(combo), combo_(combo), popup_(popup) {
    combo->installEventFilter(this);
    popup->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning true keeps QComboBox from painting its own text over what the control drew. An
    // editable combo's paint goes on to Qt.
    if (watched == combo_ && event->type() == QEvent::Paint && !combo_->isEditable()) {
      paintField();
      return true;
    }
    if (watched == popup_ && event->type() == QEvent::Show) opened();
    return QObject::eventFilter(watched, event);
  }

 private:
  void paintField() {
    QStylePainter painter(combo_);
    QStyleOptionComboBox option;
    option.initFrom(combo_);
    option.editable = false;
    option.frame = true;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The style draws the frame and arrow first; the control is then given only the edit field's
    // part, which leaves out the arrow.
    const QRect field = combo_->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo_);
    const int current = combo_->currentIndex();
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = idOf(combo_);
    // With nothing selected, currentIndex() is -1 and itemID becomes 0xFFFFFFFF with datum 0, so
    // the control's drawing code must check itemID before using it as an index.
    draw.itemID = static_cast<UINT>(current);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = UINT{ODS_COMBOBOXEDIT} | (combo_->hasFocus() ? UINT{ODS_FOCUS | ODS_SELECTED} : 0u) |
                     (combo_->isEnabled() ? 0u : UINT{ODS_DISABLED});
    draw.hwndItem = handleOf(combo_);
    draw.hDC = dcOfPainter(&painter);
    draw.rcItem = RECT{field.left(), field.top(), field.right() + 1, field.bottom() + 1};
    draw.itemData = dataOf(combo_, current);
    painter.save();
    SendMessage(draw.hwndItem, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    painter.restore();
  }

  // The control sets the list up, then the list's hooks may change its height.
  void opened() {
    QAbstractItemView* view = combo_->view();
    // The popup's layout has placed the list before its height is read.
    if (QLayout* layout = popup_->layout()) layout->activate();
    HWND list = handleOf(view);
    SendMessage(handleOf(combo_), WM_CTLCOLORLISTBOX, 0, reinterpret_cast<LPARAM>(list));
    WINDOWPOS pos;
    pos.hwnd = list;
    pos.x = view->x();
    pos.y = view->y();
    pos.cx = view->width();
    pos.cy = view->height();
    const int wanted = pos.cy;
    SendMessage(list, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // Only the height is taken back from the hooks; a changed x, y or cx has no effect, nor has a
    // height of 0 or less. The popup keeps whatever it has around the list: a popup of 202 with a
    // list of 200 cut to 150 becomes 152.
    if (pos.cy != wanted && pos.cy > 0) popup_->resize(popup_->width(), popup_->height() - wanted + pos.cy);
  }

  QComboBox* combo_;
  QWidget* popup_;
};

// The drop-down list of an owner-drawn combo: one column as wide as the horizontal extent
// (the list's width when there is none), so wider rows scroll.
// Showing an entry scrolls the list up or down only, as a list box does.
class ComboListView : public QTreeView {
 public:
  using QTreeView::QTreeView;
  // QTreeView's own scrollTo may also move sideways to bring the column into view, so the
  // horizontal position is put back afterwards.
  void scrollTo(const QModelIndex& index, ScrollHint hint) override {
    const int across = horizontalScrollBar()->value();
    QTreeView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(across);
  }
};

// The list drops below the combo as a plain list (no scroll arrows, not laid over the
// combo): its height is the control's to decide.
class DroppedListStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == QStyle::SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

void dropListBelow(QComboBox* combo) {
  // Both a direct call and makeListView come here, so a combo that already has the style keeps it
  // and proxies do not pile up.
  if (dynamic_cast<DroppedListStyle*>(combo->style())) return;
  auto* style = new DroppedListStyle;
  // setStyle does not take ownership; as a child of the combo the style is deleted with it.
  style->setParent(combo);
  combo->setStyle(style);
}

namespace {

QTreeView* makeListView(QComboBox* combo) {
  dropListBelow(combo);
  auto* tree = new ComboListView(combo);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(false);
  tree->setItemsExpandable(false);
  tree->setUniformRowHeights(true);
  tree->setFrameShape(QFrame::NoFrame);
  tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // setView moves the tree into the combo's popup. applyExtent, which looks the tree up by
  // combo->view(), and the watcher, which takes the tree's parent as the popup, both depend on
  // this having happened.
  combo->setView(tree);
  return tree;
}

void applyExtent(QComboBox* combo, int extent) {
  auto* tree = qobject_cast<QTreeView*>(combo->view());
  // A combo still on Qt's default list view has no header to size. Its extent stays in the
  // property, and installOwnerDraw applies it once the tree is there.
  if (!tree) return;
  // Stretching has to be off before the resize, or the only column would keep following the list's
  // width instead of the extent.
  tree->header()->setStretchLastSection(extent <= 0);
  if (extent > 0) tree->header()->resizeSection(0, extent);
  tree->setHorizontalScrollBarPolicy(extent > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

int scrollCode(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SB_LINELEFT;
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINERIGHT;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGELEFT;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGERIGHT;
    case QAbstractSlider::SliderToMinimum: return SB_LEFT;
    case QAbstractSlider::SliderToMaximum: return SB_RIGHT;
    default: return SB_THUMBTRACK;
  }
}

// Call this before the row is removed: the datum is read from the combo here, and the control may
// need it to free what belongs to the entry.
void announceDeletion(QComboBox* combo, int row) {
  DELETEITEMSTRUCT deletion;
  deletion.CtlType = ODT_LISTBOX;
  deletion.CtlID = idOf(combo);
  deletion.itemID = static_cast<UINT>(row);
  deletion.hwndItem = handleOf(combo);
  deletion.itemData = dataOf(combo, row);
  SendMessage(handleOf(combo), WM_DELETEITEM, 0, reinterpret_cast<LPARAM>(&deletion));
}

}  // namespace

void installMeasures(QComboBox* combo) {
  HWND hwnd = handleOf(combo);
  setMessageHandler(hwnd, CB_GETITEMHEIGHT, [combo](WPARAM index, LPARAM) -> LRESULT {
    if (static_cast<std::intptr_t>(index) == -1) {
      const int field = combo->property(kFieldHeight).toInt();
      // Until a field height is set, it is derived from the widget: a combo 26 pixels high answers
      // 20.
      return field > 0 ? field : std::max(1, combo->height() - 6);
    }
    if (static_cast<std::intptr_t>(index) < -1) return CB_ERR;
    return itemHeight(combo, static_cast<int>(index));
  });
  setMessageHandler(hwnd, CB_SETITEMHEIGHT, [combo](WPARAM index, LPARAM height) -> LRESULT {
    // Accepts heights of 1 to 255, and -1 (the field) as the lowest index.
    if (height <= 0 || height > 255 || static_cast<std::intptr_t>(index) < -1) return CB_ERR;
    // The field's height may be set while the entries are measured: no layout then.
    if (static_cast<std::intptr_t>(index) == -1) {
      combo->setProperty(kFieldHeight, static_cast<int>(height));
      return 0;
    }
    // One height is stored for all entries, whichever index was given; the new layout makes the
    // view ask sizeHint again.
    combo->setProperty(kItemHeight, static_cast<int>(height));
    combo->view()->doItemsLayout();
    return 0;
  });
  setMessageHandler(hwnd, CB_GETHORIZONTALEXTENT,
                    [combo](WPARAM, LPARAM) -> LRESULT { return combo->property(kExtent).toInt(); });
  setMessageHandler(hwnd, CB_SETHORIZONTALEXTENT, [combo](WPARAM extent, LPARAM) -> LRESULT {
    // The clamp runs on the unsigned WPARAM before the narrowing, so a huge value becomes 0x7FFF
    // and not a negative extent.
    combo->setProperty(kExtent, static_cast<int>(std::min<WPARAM>(extent, 0x7FFF)));
    applyExtent(combo, combo->property(kExtent).toInt());
    return 0;
  });
  // lParam: the RECT that receives the combo's screen rectangle with room for its rows.
  setMessageHandler(hwnd, CB_GETDROPPEDCONTROLRECT, [combo](WPARAM, LPARAM out) -> LRESULT {
    if (!out) return CB_ERR;
    const QPoint topLeft = combo->mapToGlobal(QPoint(0, 0));
    // Room is for maxVisibleItems rows at the first entry's height, however many entries exist: 10
    // rows of 17 plus two borders add 172 below the combo.
    const int rows = combo->maxVisibleItems() * itemHeight(combo, 0) + 2 * kListBorder;
    *reinterpret_cast<RECT*>(out) =
        RECT{topLeft.x(), topLeft.y(), topLeft.x() + combo->width(), topLeft.y() + combo->height() + rows};
    return TRUE;
  });
}

void installOwnerDraw(QComboBox* combo, DWORD style) {
  // The property doubles as the mark that owner drawing is installed; a second call would
  // otherwise add another view, watcher and scroll connection.
  if (combo->property(kVariable).isValid()) return;
  // Set before the delegate exists, because itemHeight would otherwise treat the combo as not
  // owner-drawn and answer the font's height.
  combo->setProperty(kVariable, (style & CBS_OWNERDRAWVARIABLE) != 0);
  HWND hwnd = handleOf(combo);
  QAbstractItemView* view = makeListView(combo);
  applyExtent(combo, combo->property(kExtent).toInt());
  view->setItemDelegate(new OwnerDrawDelegate(combo));
  new OwnerDrawWatcher(combo, view->parentWidget() ? view->parentWidget() : view);
  // The combo's own handling of its list's requests: reflected to the control.
  setMessageHandler(hwnd, WM_DRAWITEM, [hwnd](WPARAM, LPARAM request) -> LRESULT {
    return request ? SendMessage(hwnd, OCM_DRAWITEM, 0, request) : FALSE;
  });
  setMessageHandler(hwnd, WM_MEASUREITEM, [hwnd](WPARAM, LPARAM request) -> LRESULT {
    return request ? SendMessage(hwnd, OCM_MEASUREITEM, 0, request) : FALSE;
  });
  // Answered here without being reflected: a control that frees item data must handle
  // WM_DELETEITEM itself.
  setMessageHandler(hwnd, WM_DELETEITEM, [](WPARAM, LPARAM) -> LRESULT { return TRUE; });
  setMessageHandler(hwnd, WM_CTLCOLORLISTBOX, [](WPARAM, LPARAM) -> LRESULT { return 0; });
  setMessageHandler(hwnd, CB_DELETESTRING, [combo](WPARAM index, LPARAM) -> LRESULT {
    // A bad index is refused before anything is announced, so the control never frees data for an
    // entry that stays.
    if (!validIndex(combo, index)) return CB_ERR;
    announceDeletion(combo, static_cast<int>(index));
    combo->removeItem(static_cast<int>(index));
    return combo->count();
  });
  setMessageHandler(hwnd, CB_RESETCONTENT, [combo](WPARAM, LPARAM) -> LRESULT {
    // All entries are announced while they still exist, then cleared together.
    for (int row = 0; row < combo->count(); ++row) announceDeletion(combo, row);
    combo->clear();
    if (combo->isEditable()) combo->setEditText(QString());
    return 0;
  });
  HWND list = handleOf(view);
  QScrollBar* bar = view->horizontalScrollBar();
  // actionTriggered comes when sliderPosition is already the new position but value is still the
  // old one. A page to the right ending at 120 sends code 3 and position 120, wParam 0x00780003.
  // With the combo as context, the connection ends when the combo goes.
  QObject::connect(bar, &QAbstractSlider::actionTriggered, combo, [list, bar](int action) {
    const WPARAM wParam = MAKEWPARAM(static_cast<unsigned>(scrollCode(action)),
                                     static_cast<unsigned>(static_cast<std::uint16_t>(bar->sliderPosition())));
    SendMessage(list, WM_HSCROLL, wParam, 0);
  });
}

void installSorting(QComboBox* combo) {
  setMessageHandler(handleOf(combo), CB_ADDSTRING, [combo](WPARAM, LPARAM text) -> LRESULT {
    const QString entry = text ? platform::text::fromGbk(reinterpret_cast<const char*>(text)) : QString();
    // Stops at the first entry that sorts after the new one, so equal texts keep the order they
    // were added in: "b" added to "A", "B", "c" lands at 2. This relies on the entries already
    // being in order.
    int at = 0;
    while (at < combo->count() && combo->itemText(at).compare(entry, Qt::CaseInsensitive) <= 0) ++at;
    // The datum starts as a 64-bit 0, the type dataOf reads back.
    combo->insertItem(at, entry, QVariant::fromValue<qlonglong>(0));
    return at;
  });
}

}  // namespace platform::ui::combo
