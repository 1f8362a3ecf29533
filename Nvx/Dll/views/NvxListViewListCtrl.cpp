/*
 * Runs a list control on two Qt views over one model: a tree for the report and an icon view laid
 * over it for the other styles. Row data and states are kept in the model's cells and painted by a
 * delegate. Window messages enter at WindowProc and go to handlers that find the row through
 * SubItemHitTest and ask the owner view to select, focus, check or drag. A press records fields
 * that later moves and the release read, so these messages must come in that order. WM_CREATE
 * installs the filters that bring in Qt's keys.
 */
#include "Nvx/Dll/views/NvxListViewListCtrl.h"
#include "Nvx/Dll/views/NvxListViewRows.h"
#include "Nvx/Dll/views/NvxListViewTracker.h"

#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "maker/qv32220/Qv32Windows.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ItemViews.h"
#include "platform/ui/SelectedRows.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include "platform/ui/ComboBox.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CNvxListViewListCtrl, CNvxListCtrlQuickDraw)

namespace {

// Item data and state are stored in the cell of column 0 for the whole row; the image index is
// stored per cell.
constexpr int kDataRole = Qt::UserRole + 20;
constexpr int kStateRole = Qt::UserRole + 21;
constexpr int kImageRole = Qt::UserRole + 22;
// The keypad's plus key. virtualKeyOf gives this code for Qt's plus key, and Ctrl with it arranges
// the columns.
constexpr UINT kVkAdd = 0x6B;
// Pixels from the left edge of a first-column cell that SubItemHitTest counts as the check box.
constexpr int kCheckBoxWidth = 20;
constexpr int kIconCellWidth = 80;
constexpr int kIconCellHeight = 64;
// Pixels that one horizontal line scroll moves.
constexpr int kLineScroll = 10;
enum : int { kSbHorz = 0, kSbVert = 1 };

// Keys go to the Qt view, not to its viewport (the control's window): they are sent on, and
// so is the pointer leaving the viewport (WM_MOUSELEAVE), which the window layer does not send.
class KeyForward : public QObject {
 public:
  explicit KeyForward(CNvxListViewListCtrl* list) : list_(list) {}
  // A key with a virtual key code is consumed, so the Qt view does not move a current item of its
  // own. Other keys stay with Qt. The leave event is reported and still passed on.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Leave) {
      list_->SendMessage(WM_MOUSELEAVE);
      return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    const int key = virtualKeyOf(static_cast<QKeyEvent*>(event)->key());
    if (!key) return false;
    list_->SendMessage(event->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(key), 1);
    return true;
  }

 private:
  static int virtualKeyOf(int qtKey) {
    // Qt's code names the letter key whatever the modifiers, so Ctrl+A arrives as plain 'A' and
    // OnKeyDown asks for Ctrl itself.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    switch (qtKey) {
      case Qt::Key_Space: return VK_SPACE;
      case Qt::Key_Delete: return VK_DELETE;
      case Qt::Key_Up: return VK_UP;
      case Qt::Key_Down: return VK_DOWN;
      case Qt::Key_Left: return VK_LEFT;
      case Qt::Key_Right: return VK_RIGHT;
      case Qt::Key_PageUp: return VK_PRIOR;
      case Qt::Key_PageDown: return VK_NEXT;
      case Qt::Key_Home: return VK_HOME;
      case Qt::Key_End: return VK_END;
      case Qt::Key_Escape: return VK_ESCAPE;
      case Qt::Key_Plus: return static_cast<int>(kVkAdd);
      // Zero marks a key the control has no use for; the filter leaves it to Qt.
      default: return 0;
    }
  }
  CNvxListViewListCtrl* list_;
};

// The icon view lies over the report's item area: what the pointer does there reaches the
// control's window (the report's viewport) at the same point, so the control's own logic
// (and nothing of Qt's selection) answers it there too.
class IconForward : public QObject {
 public:
  explicit IconForward(CNvxListViewListCtrl* list) : list_(list) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    QWidget* target = list_->widget();
    auto* from = qobject_cast<QWidget*>(watched);
    if (!target || !from) return false;
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF global = from->mapToGlobal(mouse->position());
        // The position is converted through screen coordinates, because the two windows have
        // different origins. The copy may live on the stack: sendEvent returns after the event has
        // been handled.
        QMouseEvent copy(mouse->type(), target->mapFromGlobal(global), global, mouse->button(), mouse->buttons(),
                         mouse->modifiers());
        QApplication::sendEvent(target, &copy);
        return true;
      }
      case QEvent::Leave: list_->SendMessage(WM_MOUSELEAVE); return false;
      default: return false;
    }
  }

 private:
  CNvxListViewListCtrl* list_;
};

// The icon view of the icon, small-icon and list styles; its pending layout can be done at
// once, so item rectangles are current without laying every item out again.
class IconListView : public QListView {
 public:
  explicit IconListView(QWidget* parent) : QListView(parent) {}
  void layoutNow() { executeDelayedItemsLayout(); }
};

// Paints the row states the model keeps (Qt's own selection is off): selected rows in the
// highlight colours, cut (disabled) rows greyed, the focused row framed, and grid lines.
class RowStateDelegate : public QStyledItemDelegate {
 public:
  RowStateDelegate(const CNvxListViewListCtrl* list, QObject* parent) : QStyledItemDelegate(parent), list_(list) {}
  // Owner data: the cell's text and check box come from the owner view.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base class fills in the model's values first. For owner data the answers then replace
    // them; for other lists GetDispInfo returns FALSE and the model's values stay.
    QStyledItemDelegate::initStyleOption(option, index);
    if (sizing_) return;
    NvxListDispInfo info;
    info.mask = LVIF_TEXT | LVIF_STATE;
    CImageList* images = list_->GetSmallImageList();
    CNvxListView* owner = list_->GetOwnerView();
    // A picture is asked for only if there is an image list to draw it from and the owner view
    // shows images in this column.
    if (images && owner && owner->ShowItemImage(static_cast<UINT>(index.column()))) info.mask |= LVIF_IMAGE;
    info.item = index.row();
    info.subItem = index.column();
    if (!list_->GetDispInfo(info)) return;
    option->text = platform::text::fromGbk(info.text);
    option->features |= QStyleOptionViewItem::HasDisplay;
    // The cell's picture the owner view names.
    if ((info.mask & LVIF_IMAGE) && info.image >= 0) {
      const QImage picture = images->image(info.image);
      if (!picture.isNull()) {
        option->icon = QIcon(QPixmap::fromImage(picture));
        option->decorationSize = picture.size();
        option->features |= QStyleOptionViewItem::HasDecoration;
      }
    }
    if (index.column() == 0 && (info.state & LVIS_STATEIMAGEMASK)) {
      option->features |= QStyleOptionViewItem::HasCheckIndicator;
      // The state image number sits in bits 12 to 15: 1 is unchecked, 2 is checked. A state of
      // 0x2002 masks to 0x2000, so the box is ticked; 0x1002 gives 0x1000 and an empty box.
      option->checkState = (info.state & LVIS_STATEIMAGEMASK) == 0x2000 ? Qt::Checked : Qt::Unchecked;
    }
  }
  // A row's size never asks the owner view for texts (rows are of one height).
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The base class calls initStyleOption while it measures, and this flag makes that call stop
    // before it reaches the owner view. It is mutable because the method is const.
    sizing_ = true;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    sizing_ = false;
    return size;
  }
  // Paints in layers: the selection's background, the cell or the owner's own drawing, the grid
  // lines, then the focus frame. A later layer would be covered if it were drawn earlier.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem cell(option);
    // Without these two flags the style draws no highlight or focus mark of its own over the ones
    // painted here.
    cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const UINT state = list_->GetItemState(index.row(), LVIS_SELECTED | LVIS_CUT | LVIS_FOCUSED);
    // Selection wins over cut: a row in both states gets the highlight colours and is not greyed.
    if (state & LVIS_SELECTED) {
      painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
      cell.palette.setBrush(QPalette::Text, option.palette.brush(QPalette::HighlightedText));
    } else if (state & LVIS_CUT) {
      cell.palette.setBrush(QPalette::Text, option.palette.brush(QPalette::Disabled, QPalette::Text));
    }
    if (!customDraw(painter, option, index, state, cell)) QStyledItemDelegate::paint(painter, cell, index);
    // Grid lines belong to the report; the icon styles show none.
    if ((list_->GetExtendedStyle() & LVS_EX_GRIDLINES) && (list_->GetStyle() & LVS_TYPEMASK) == LVS_REPORT) {
      painter->save();
      painter->setPen(option.palette.color(QPalette::Mid));
      painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
      painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
      painter->restore();
    }
    if ((state & LVIS_FOCUSED) && index.column() == 0) {
      painter->save();
      painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
      // A one-pixel outline reaches one pixel past the rectangle's right and bottom edges, so the
      // rectangle is made smaller to stay inside the cell.
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
      painter->restore();
    }
  }

 private:
  static COLORREF colorRefOf(const QColor& color) {
    return RGB(static_cast<unsigned>(color.red()), static_cast<unsigned>(color.green()), static_cast<unsigned>(color.blue()));
  }
  static QColor colorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }
  // The owner view's custom-draw stages for this cell: the colours it asks for (a selected
  // row keeps the highlight), or the cell drawn by its hook; true when the hook drew it.
  bool customDraw(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index, UINT state,
                  QStyleOptionViewItem& cell) const {
    CNvxListView* owner = list_->GetOwnerView();
    if (!owner || (!owner->CustomItemColors(nullptr) && !owner->OwnerDrawItems())) return false;
    NvxListCustomDraw draw;
    draw.item = static_cast<UINT>(index.row());
    draw.subItem = index.column();
    draw.itemState = state;
    // QRect's right() and bottom() name the last pixel inside, while RECT names the first outside.
    // A cell at 10 that is 50 wide has right() 59 and RECT right 60.
    draw.rc = RECT{option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.bottom() + 1};
    draw.painter = painter;
    const COLORREF text = colorRefOf(cell.palette.color(QPalette::Text));
    const COLORREF back = colorRefOf(option.palette.color(QPalette::Base));
    // The record starts with the colours in force, so after the stages a difference shows that the
    // owner view asked for another colour.
    draw.clrText = text;
    draw.clrTextBk = back;
    // The hook has drawn the cell, so the caller leaves out the normal painting. The grid and the
    // focus frame still follow.
    if (NvxListCustomDrawCell(*owner, draw) & CDRF_SKIPDEFAULT) return true;
    if (state & LVIS_SELECTED) return false;
    if (draw.clrTextBk != back) painter->fillRect(option.rect, colorOf(draw.clrTextBk));
    if (draw.clrText != text) cell.palette.setColor(QPalette::Text, colorOf(draw.clrText));
    return false;
  }

  const CNvxListViewListCtrl* list_;
  mutable bool sizing_ = false;
};

QStandardItemModel* modelOf(const CNvxListViewListCtrl& list) {
  platform::ui::ControlTreeView* view = list.treeView();
  return view ? view->itemModel() : nullptr;
}

// Gives null for a row out of range or a control without a view, which is the bounds check of the
// methods that read or write a row's data and state.
QStandardItem* firstCell(const CNvxListViewListCtrl& list, int row) {
  QStandardItemModel* model = modelOf(list);
  if (!model || row < 0 || row >= model->rowCount()) return nullptr;
  return model->item(row, 0);
}

}  // namespace

// The setting defaults to 2 pixels. OnMouseMove compares with "greater than", so at 2 a drag
// starts at the third pixel.
int NvxDragMinDist() { return platform::profile::getInt("win.ini", "windows", "DragMinDist", 2); }

CNvxListViewListCtrl::CNvxListViewListCtrl() : CNvxListCtrlQuickDraw(TRUE), m_nDragMinDist(NvxDragMinDist()) {}

CNvxListViewListCtrl::~CNvxListViewListCtrl() {
  // The filters belong to this control, while the views they watch are Qt's, so they are taken off
  // before the members that own them go.
  if (QAbstractItemView* view = treeView()) {
    view->removeEventFilter(m_pKeyFilter.get());
    view->viewport()->removeEventFilter(m_pKeyFilter.get());
    if (m_pIconView) m_pIconView->viewport()->removeEventFilter(m_pIconForward.get());
  }
  // The control owns the tracker that OnCreateTracker returned; the owner view is merely
  // forgotten.
  delete m_pTracker;
  m_pOwnerView = nullptr;
}

void CNvxListViewListCtrl::InstallKeyFilter() {
  platform::ui::ControlTreeView* view = treeView();
  // The key filter doubles as the mark that the setup is done, so a second call changes nothing.
  if (!view || m_pKeyFilter) return;
  m_pKeyFilter = std::make_unique<KeyForward>(this);
  view->installEventFilter(m_pKeyFilter.get());
  view->viewport()->installEventFilter(m_pKeyFilter.get());
  view->setMouseTracking(true);  // moves without a button reach the control too
  // Qt must keep no selection of its own: the row states in the model are the selection, and the
  // delegate paints them.
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Per-pixel mode makes the scroll bars count pixels, the unit in which Scroll and OnScroll work.
  view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  view->setFocusPolicy(Qt::StrongFocus);
  // Setting a delegate does not hand it over to the view, so the view is made its parent and
  // deletes it.
  view->setItemDelegate(new RowStateDelegate(this, view));
  WatchScrollBars(view);
  CreateIconView();
}

// The icon view is a child of the report's tree and goes with it. Both use one model, so a row has
// the same number, data and state in either view.
void CNvxListViewListCtrl::CreateIconView() {
  platform::ui::ControlTreeView* tree = treeView();
  if (!tree || m_pIconView) return;
  auto* icons = new IconListView(tree);
  m_pIconView = icons;
  icons->setModel(tree->model());
  icons->setFrameShape(QFrame::NoFrame);
  icons->setSelectionMode(QAbstractItemView::NoSelection);
  icons->setEditTriggers(QAbstractItemView::NoEditTriggers);
  icons->setFocusPolicy(Qt::NoFocus);  // the keys stay with the report's view
  icons->setMouseTracking(true);
  icons->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  icons->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  icons->setItemDelegate(new RowStateDelegate(this, icons));
  m_pIconForward = std::make_unique<IconForward>(this);
  icons->viewport()->installEventFilter(m_pIconForward.get());
  // Hidden until ApplyViewType finds a style other than the report.
  icons->hide();
  WatchScrollBars(icons);
}

// Reports scrolling that the user does on the bars. Values set by code, as in Scroll, announce no
// action and pass unreported here; their callers tell the owner view themselves.
void CNvxListViewListCtrl::WatchScrollBars(QAbstractItemView* view) {
  const auto watch = [this](QScrollBar* bar, BOOL vert) {
    // Qt moves the bar right after announcing the action: a move that changes the value is
    // reported once the value has changed, one that does not is not reported.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar](int) {
      // At this moment the slider position is the wanted one and the value still the old one. A
      // page down at the end of the range leaves both equal, so nothing is marked.
      if (bar->sliderPosition() != bar->value()) m_pScrollBarPending = bar;
    });
    QObject::connect(bar, &QAbstractSlider::valueChanged, bar, [this, bar, vert](int) {
      if (m_pScrollBarPending != bar) return;
      // Cleared before the report, so a value changed by the owner view's reaction is not taken
      // for another action of the user.
      m_pScrollBarPending = nullptr;
      OnScrollBar(vert);
    });
  };
  watch(view->horizontalScrollBar(), FALSE);
  watch(view->verticalScrollBar(), TRUE);
}

// The view that the user sees. Hit tests, rectangles and scrolling go through this choice;
// treeView() stays the control's window in both cases.
QAbstractItemView* CNvxListViewListCtrl::ShownView() const {
  if (m_pIconView && (GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return m_pIconView;
  return treeView();
}

void CNvxListViewListCtrl::PlaceIconView() {
  platform::ui::ControlTreeView* tree = treeView();
  if (!tree || !m_pIconView || m_pIconView->isHidden()) return;
  // Both windows are children of the tree, so the viewport's geometry can be used without
  // conversion. It has to be copied again after each size change.
  m_pIconView->setGeometry(tree->viewport()->geometry());
}

void CNvxListViewListCtrl::ApplyViewType() {
  platform::ui::ControlTreeView* tree = treeView();
  if (!tree || !m_pIconView) return;
  const DWORD type = GetStyle() & LVS_TYPEMASK;
  if (type == LVS_REPORT) {
    // A report that is already showing is left alone, so a change of some other style bit does not
    // touch its scroll bars.
    if (!m_pIconView->isHidden()) {
      m_pIconView->hide();
      tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
  } else {
    // The report keeps its place under the icon view, without its header and bars, so its
    // viewport (the control's window) and the icon view cover the same area.
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->doItemsLayout();
    m_pIconView->setViewMode(type == LVS_ICON ? QListView::IconMode : QListView::ListMode);
    m_pIconView->setMovement(QListView::Static);
    m_pIconView->setFlow(type == LVS_LIST ? QListView::TopToBottom : QListView::LeftToRight);
    m_pIconView->setWrapping(true);
    m_pIconView->setResizeMode(QListView::Adjust);
    m_pIconView->setIconSize(type == LVS_ICON ? QSize(32, 32) : QSize(16, 16));
    // Icons stand in a fixed grid of 80 x 64 cells. An empty size turns the grid off, and small
    // icons and lists take their items' own sizes.
    m_pIconView->setGridSize(type == LVS_ICON ? QSize(kIconCellWidth, kIconCellHeight) : QSize());
    m_pIconView->setSpacing(type == LVS_ICON ? 0 : 1);
    m_pIconView->show();
    m_pIconView->raise();
    PlaceIconView();
    // Arranged after placing, because the items wrap at the width the view has just been given.
    Arrange(LVA_DEFAULT);
  }
  if (m_pOwnerView) m_pOwnerView->UpdateListCtrlScrollbars();
}

// The alignment code is not used. The report has nothing to arrange and still answers TRUE;
// without a view the answer is FALSE.
BOOL CNvxListViewListCtrl::Arrange(UINT) {
  if (!ShownView()) return FALSE;
  if (ShownView() == m_pIconView) m_pIconView->doItemsLayout();
  return TRUE;
}

CRect CNvxListViewListCtrl::GetItemAreaRect() const {
  QAbstractItemView* view = ShownView();
  if (!view) return CRect();
  return CRect(0, 0, view->viewport()->width(), view->viewport()->height());
}

// Turns a scroll message into a pixel distance for Scroll and then reports it. The report follows
// even when the distance is zero, as for a code that is not listed.
void CNvxListViewListCtrl::OnScroll(BOOL vert, int code, int position) {
  QAbstractItemView* view = ShownView();
  if (!view) return;
  QScrollBar* bar = vert ? view->verticalScrollBar() : view->horizontalScrollBar();
  // A line: a row (in the icon styles, where rows share lines, an item's height).
  int line = vert ? GetRowHeight() : kLineScroll;
  RECT first{};
  // GetRowHeight is 0 with fewer than two rows, or when the first two share a line. The first
  // item's height serves then, and the next line makes it at least 1.
  if (line <= 0 && GetSubItemRect(0, 0, LVIR_BOUNDS, first)) line = first.bottom - first.top;
  line = std::max(line, 1);
  // A vertical page keeps one line of the old page in sight: a height of 200 with lines of 20
  // scrolls by 180.
  const int page = vert ? std::max(view->viewport()->height() - line, line) : std::max(view->viewport()->width(), 1);
  int delta = 0;
  switch (code) {
    case SB_LINEUP: delta = -line; break;
    case SB_LINEDOWN: delta = line; break;
    case SB_PAGEUP: delta = -page; break;
    case SB_PAGEDOWN: delta = page; break;
    case SB_THUMBPOSITION:
    // The thumb's position is absolute, so it is turned into a distance from the present value.
    case SB_THUMBTRACK: delta = position - bar->value(); break;
    case SB_TOP: delta = bar->minimum() - bar->value(); break;
    case SB_BOTTOM: delta = bar->maximum() - bar->value(); break;
    default: break;
  }
  if (delta) Scroll(vert ? 0 : delta, vert ? delta : 0);
  OnScrollBar(vert);
}

void CNvxListViewListCtrl::OnScrollBar(BOOL vert) {
  CNvxListView* v = m_pOwnerView;
  if (!v) return;
  // This and the bar update happen even while notifications are suppressed; suppression holds back
  // just the hooks below.
  if (!vert) v->InvalidateHorzScrollPos();
  v->UpdateListCtrlScrollbars();
  if (v->GetSuppressScrollNotifications()) return;
  if (vert)
    v->OnScrolledVert();
  else
    v->OnScrolledHorz();
}

int CNvxListViewListCtrl::InsertColumn(int column, const CString& heading, int format, int width) {
  // The base class decides the final index, so the format is set at that index and not at the one
  // asked for.
  const int index = CListCtrl::InsertColumn(column, heading, format, width);
  if (index < 0) return index;
  SetColumnFormat(index, format);
  return index;
}

BOOL CNvxListViewListCtrl::DeleteColumn(int column) {
  QStandardItemModel* model = modelOf(*this);
  return model && column >= 0 && column < model->columnCount() && model->removeColumn(column);
}

BOOL CNvxListViewListCtrl::SetColumnText(int column, const CString& heading) {
  QStandardItemModel* model = modelOf(*this);
  if (!model || column < 0 || column >= model->columnCount()) return FALSE;
  model->setHeaderData(column, Qt::Horizontal, platform::text::fromGbk(heading));
  // The heading is kept twice: as Unicode text for Qt to show, and as its original GBK bytes under
  // a separate role.
  model->setHeaderData(column, Qt::Horizontal, QByteArray::fromStdString(heading), platform::ui::HeaderTitleRole);
  return TRUE;
}

BOOL CNvxListViewListCtrl::SetColumnFormat(int column, int format) {
  QStandardItemModel* model = modelOf(*this);
  if (!model || column < 0 || column >= model->columnCount()) return FALSE;
  // The whole format is stored for GetColumnFormat, while the alignment uses its two low bits: 1
  // is right, 2 is centred, the rest is left. A format of 6 gives 6 & 3 = 2, centred.
  model->setHeaderData(column, Qt::Horizontal, format, platform::ui::HeaderFormatRole);
  const Qt::Alignment align = (format & 3) == 1 ? Qt::AlignRight : (format & 3) == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  model->setHeaderData(column, Qt::Horizontal, QVariant::fromValue(align | Qt::AlignVCenter), Qt::TextAlignmentRole);
  return TRUE;
}

BOOL CNvxListViewListCtrl::SetColumnOrder(int column, int order) {
  platform::ui::ControlTreeView* view = treeView();
  if (!view || column < 0 || column >= view->header()->count() || order < 0 || order >= view->header()->count()) return FALSE;
  // The column is its fixed logical number and the order its place on the screen. With A, B, C
  // shown in order, SetColumnOrder(2, 0) moves C to the front: C, A, B.
  view->header()->moveSection(view->header()->visualIndex(column), order);
  return TRUE;
}

int CNvxListViewListCtrl::InsertItem(int row, const CString& text, std::uintptr_t data) {
  const int index = CListCtrl::InsertItem(row, text);
  // The index the base class returned is used. If the insertion failed, firstCell gives null and
  // nothing is stored.
  if (QStandardItem* cell = firstCell(*this, index)) {
    cell->setData(QVariant::fromValue<qulonglong>(data), kDataRole);
    cell->setData(0u, kStateRole);
  }
  return index;
}

BOOL CNvxListViewListCtrl::DeleteItem(int row) {
  QStandardItemModel* model = modelOf(*this);
  return model && row >= 0 && row < model->rowCount() && model->removeRow(row);
}

UINT CNvxListViewListCtrl::DeleteRows(const std::vector<UINT>& rows) {
  QStandardItemModel* model = modelOf(*this);
  if (!model) return 0;
  // Each run of neighbouring rows leaves in one removal: the view lays its rows out once per
  // run, not once per row.
  return static_cast<UINT>(platform::ui::removeRows(*model, std::vector<int>(rows.begin(), rows.end())));
}

BOOL CNvxListViewListCtrl::DeleteAllItems() {
  QStandardItemModel* model = modelOf(*this);
  if (!model) return FALSE;
  model->removeRows(0, model->rowCount());
  return TRUE;
}

std::uintptr_t CNvxListViewListCtrl::GetItemData(int row) const {
  const QStandardItem* cell = firstCell(*this, row);
  // A missing row answers 0, which cannot be told from a row whose data is 0.
  return cell ? static_cast<std::uintptr_t>(cell->data(kDataRole).toULongLong()) : 0;
}

BOOL CNvxListViewListCtrl::SetItemData(int row, std::uintptr_t data) {
  QStandardItem* cell = firstCell(*this, row);
  if (!cell) return FALSE;
  cell->setData(QVariant::fromValue<qulonglong>(data), kDataRole);
  return TRUE;
}

UINT CNvxListViewListCtrl::GetItemState(int row, UINT mask) const {
  const QStandardItem* cell = firstCell(*this, row);
  if (!cell) return 0;
  // Splits the question in two. If the mask asks for selected (2) and focused (1) and the callback
  // mask is 2, the owner view answers the 2 and the model's cell the 1. Lists without owner data
  // get both from the cell.
  const UINT asked = IsOwnerData() && m_pOwnerView ? (mask & m_nCallbackMask) : 0;
  // The last mask drops bits that the owner view returned without being asked.
  const UINT answered = asked ? m_pOwnerView->GetCallbackItemState(static_cast<UINT>(row), asked) & asked : 0;
  return (cell->data(kStateRole).toUInt() & mask & ~asked) | answered;
}

BOOL CNvxListViewListCtrl::IsOwnerData() const { return (GetStyle() & LVS_OWNERDATA) != 0; }

BOOL CNvxListViewListCtrl::GetDispInfo(NvxListDispInfo& info) const {
  if (!m_pOwnerView || !IsOwnerData()) return FALSE;
  m_pOwnerView->OnGetDispInfo(info);
  return TRUE;
}

// Makes the model hold this many rows, so that owner data lists have cells for the states the
// control keeps. Rows that remain keep their states: going from 5 to 3 removes rows 3 and 4, and
// going back adds them with state 0.
BOOL CNvxListViewListCtrl::SetItemCountEx(int count, DWORD flags) {
  QStandardItemModel* model = modelOf(*this);
  if (!model || count < 0) return FALSE;
  const int now = model->rowCount();
  if (count < now) {
    model->removeRows(count, now - count);
    // The scroll range follows at once (a shorter list cannot stay scrolled past its end).
    if (platform::ui::ControlTreeView* view = treeView()) view->doItemsLayout();
  }
  if (count > now) {
    model->insertRows(now, count - now);
    // Inserted rows have no item objects yet. Without these cells firstCell would give null and no
    // state could be set on them.
    for (int row = now; row < count; ++row) {
      auto* cell = new QStandardItem;
      cell->setData(0u, kStateRole);
      model->setItem(row, 0, cell);
    }
  }
  if (!(flags & LVSICF_NOINVALIDATEALL))
    if (QWidget* items = widget()) items->update();
  return TRUE;
}

BOOL CNvxListViewListCtrl::SetItemState(int row, UINT state, UINT mask) {
  QStandardItem* cell = firstCell(*this, row);
  if (!cell) return FALSE;
  const UINT old = cell->data(kStateRole).toUInt();
  {
    // The state is only painted (the delegate reads it): the views hear of no change of data,
    // which would make the report find the row's place among all rows above it, each time.
    const QSignalBlocker quiet(cell->model());
    // Bits outside the mask keep their value: old state 3, mask 1 and state 0 give 2, so the focus
    // goes and the selection stays.
    cell->setData((old & ~mask) | (state & mask), kStateRole);
  }
  // With the model's signals blocked no view hears of the change, so the repaint has to be asked
  // for here.
  PaintRowState(row);
  return TRUE;
}

// One mask serves all pairs. The rows are changed in one go and painted with one request, instead
// of a repaint per row; pairs whose row does not exist are skipped.
void CNvxListViewListCtrl::SetRowStates(const std::vector<std::pair<int, UINT>>& states, UINT mask) {
  QStandardItemModel* model = modelOf(*this);
  if (!model || states.empty()) return;
  {
    const QSignalBlocker quiet(model);
    for (const auto& [row, state] : states)
      if (QStandardItem* cell = firstCell(*this, row))
        cell->setData((cell->data(kStateRole).toUInt() & ~mask) | (state & mask), kStateRole);
  }
  PaintRowState(states.front().first);
}

// The row is not used: both windows are repainted whole, and Qt joins requests made before the
// next paint. That is why SetRowStates may pass just its first row.
void CNvxListViewListCtrl::PaintRowState(int) {
  if (QWidget* items = widget()) items->update();
  if (m_pIconView && !m_pIconView->isHidden()) m_pIconView->viewport()->update();
}

BOOL CNvxListViewListCtrl::GetCheck(int row) const {
  // If the owner view answers for the state image, it alone decides and the cell's own check state
  // is not read. The row range is checked here, since firstCell is not involved.
  if (IsOwnerData() && m_pOwnerView && (m_nCallbackMask & LVIS_STATEIMAGEMASK))
    return row >= 0 && row < GetItemCount() &&
           (m_pOwnerView->GetCallbackItemState(static_cast<UINT>(row), LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) == 0x2000;
  const QStandardItem* cell = firstCell(*this, row);
  return cell && cell->checkState() == Qt::Checked;
}

BOOL CNvxListViewListCtrl::SetCheck(int row, BOOL check) {
  QStandardItem* cell = firstCell(*this, row);
  // Without the check box style the call fails and leaves the cell as it was.
  if (!cell || !(GetExtendedStyle() & LVS_EX_CHECKBOXES)) return FALSE;
  {
    // Painted only, as the row states are (SetItemState).
    const QSignalBlocker quiet(cell->model());
    cell->setCheckState(check ? Qt::Checked : Qt::Unchecked);
  }
  PaintRowState(row);
  return TRUE;
}

int CNvxListViewListCtrl::GetItemImage(int row, int column) const {
  QStandardItemModel* model = modelOf(*this);
  if (!model || row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount()) return -1;
  // A cell without an item, or one that was given no image, answers -1.
  const QVariant image = model->item(row, column) ? model->item(row, column)->data(kImageRole) : QVariant();
  return image.isValid() ? image.toInt() : -1;
}

BOOL CNvxListViewListCtrl::SetItemImage(int row, int column, int image) {
  QStandardItemModel* model = modelOf(*this);
  if (!model || row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount()) return FALSE;
  if (!model->item(row, column)) model->setItem(row, column, new QStandardItem);
  QStandardItem* cell = model->item(row, column);
  // The index is stored even if no list or picture exists yet. The decoration stays empty then,
  // and SetSmallImageList fills it in later.
  cell->setData(image, kImageRole);
  const QImage picture = m_pSmallImages ? m_pSmallImages->image(image) : QImage();
  cell->setData(picture.isNull() ? QVariant() : QVariant(QPixmap::fromImage(picture)), Qt::DecorationRole);
  return TRUE;
}

// The list is kept as a pointer and read again while painting, so it must live as long as it is
// set here.
void CNvxListViewListCtrl::SetSmallImageList(CImageList* images) {
  m_pSmallImages = images;
  QStandardItemModel* model = modelOf(*this);
  if (!model) return;
  for (int row = 0; row < model->rowCount(); ++row)
    for (int column = 0; column < model->columnCount(); ++column) {
      const int image = GetItemImage(row, column);
      // Setting the same index again replaces the old list's picture with the new one's.
      if (image >= 0) SetItemImage(row, column, image);
    }
}

namespace {

// Lays the view's items out where a layout is pending (the report lays out all rows).
void layOut(QAbstractItemView* view) {
  if (auto* icons = dynamic_cast<IconListView*>(view))
    icons->layoutNow();
  else if (view)
    view->doItemsLayout();
}

QRect itemRect(const QAbstractItemView* view, int row) { return view->visualRect(view->model()->index(row, 0)); }

// How far a rectangle lies from another in a direction: (distance along it, offset across
// it); false when it does not lie that way or shares no line (or column) with it.
bool lies(const QRect& from, const QRect& r, UINT direction, std::pair<long long, long long>& distance) {
  // The two rectangles must overlap in the direction across the movement, and the other must lie
  // wholly beyond the edge. From a cell at x 0 to 79, y 0 to 63, one at x 0 to 79, y 64 to 127
  // lies below with distance (1, 0).
  const bool acrossX = r.left() <= from.right() && r.right() >= from.left();
  const bool acrossY = r.top() <= from.bottom() && r.bottom() >= from.top();
  switch (direction) {
    case LVNI_ABOVE:
      if (r.bottom() >= from.top() || !acrossX) return false;
      distance = {from.top() - r.bottom(), std::llabs(r.left() - from.left())};
      return true;
    case LVNI_BELOW:
      if (r.top() <= from.bottom() || !acrossX) return false;
      distance = {r.top() - from.bottom(), std::llabs(r.left() - from.left())};
      return true;
    case LVNI_TOLEFT:
      if (r.right() >= from.left() || !acrossY) return false;
      distance = {from.left() - r.right(), std::llabs(r.top() - from.top())};
      return true;
    case LVNI_TORIGHT:
      if (r.left() <= from.right() || !acrossY) return false;
      distance = {r.left() - from.right(), std::llabs(r.top() - from.top())};
      return true;
    default: return false;
  }
}

}  // namespace

// Has two uses. With a direction it finds the neighbour on the screen and ignores the state flags.
// Without one it finds the next row after the given one that has all the wanted states; -1 as the
// start includes row 0.
int CNvxListViewListCtrl::GetNextItem(int row, UINT flags) const {
  const int count = GetItemCount();
  if (flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)) {
    if (row < 0 || row >= count) return -1;
    QAbstractItemView* shown = ShownView();
    if (shown && shown == m_pIconView) {
      // The nearest row that way of the shown items, sharing a line or column with row.
      layOut(shown);
      const UINT direction = flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT);
      const QRect from = itemRect(shown, row);
      int best = -1;
      std::pair<long long, long long> bestDistance;
      for (int other = 0; other < count; ++other) {
        std::pair<long long, long long> distance;
        if (other == row || !lies(from, itemRect(shown, other), direction, distance)) continue;
        // Pairs compare by their first number, so the distance along the direction decides and the
        // sideways offset breaks ties. On a full tie the lower row stays.
        if (best < 0 || distance < bestDistance) best = other, bestDistance = distance;
      }
      return best;
    }
    // The report: one column of rows, above and below are the neighbours, nothing beside.
    if (flags & LVNI_ABOVE) return row > 0 ? row - 1 : -1;
    if (flags & LVNI_BELOW) return row + 1 < count ? row + 1 : -1;
    return -1;
  }
  const UINT wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED);
  // With no state flag the wanted mask is 0 and the very next row fits.
  for (int next = std::max(row + 1, 0); next < count; ++next)
    if ((GetItemState(next, wanted) & wanted) == wanted) return next;
  return -1;
}

int CNvxListViewListCtrl::FindNearestItem(int start, POINT point, UINT direction) const {
  QAbstractItemView* shown = ShownView();
  const int count = GetItemCount();
  if (!shown || count <= 0) return -1;
  // Done once before the loop, so that the rectangles read below are current.
  layOut(shown);
  int best = -1;
  long long bestDistance = 0;
  for (int row = 0; row < count; ++row) {
    if (row == start) continue;
    const QRect r = itemRect(shown, row);
    if (!r.isValid()) continue;
    bool that = false;
    switch (direction) {
      // Left and right need a row whose height includes the point's y; up and down accept any
      // column. Without a listed key, an item must begin at or beyond the point in both
      // directions.
      case VK_RIGHT: that = r.left() >= point.x && r.top() <= point.y && r.bottom() >= point.y; break;
      case VK_LEFT: that = r.right() < point.x && r.top() <= point.y && r.bottom() >= point.y; break;
      case VK_DOWN: that = r.top() > point.y; break;
      case VK_UP: that = r.bottom() < point.y; break;
      default: that = r.left() >= point.x && r.top() >= point.y; break;
    }
    if (!that) continue;
    const long long dx = r.left() - point.x, dy = r.top() - point.y;
    // The squared distance to the item's top left corner is enough for comparing. From (10, 10) to
    // (13, 14) it is 9 + 16 = 25.
    const long long distance = dx * dx + dy * dy;
    if (best < 0 || distance < bestDistance) best = row, bestDistance = distance;
  }
  return best;
}

UINT CNvxListViewListCtrl::GetSelectedCount() const {
  UINT count = 0;
  // Walks through the rows at each call, and with owner data may ask the owner view about each
  // one, so keep it out of inner loops.
  for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) ++count;
  return count;
}

int CNvxListViewListCtrl::FindItemByData(int start, std::uintptr_t data) const {
  // The search begins after the start row; -1 searches the whole list.
  for (int row = std::max(start + 1, 0); row < GetItemCount(); ++row)
    if (GetItemData(row) == data) return row;
  return -1;
}

// Each entry names the old row that moves to that place: rows A, B, C with order 2, 0, 1 become C,
// A, B. The order must name each old row exactly once; the length is the one thing tested.
BOOL CNvxListViewListCtrl::ReorderRows(const std::vector<UINT>& order) {
  QStandardItemModel* model = modelOf(*this);
  if (!model || order.size() != static_cast<std::size_t>(model->rowCount())) return FALSE;
  std::vector<QList<QStandardItem*>> rows;
  // Rows are taken from the end, so the numbers of those still in the model do not shift. Taking a
  // row passes its cells to this list, and appending gives them back with their data and states.
  for (int row = model->rowCount(); row-- > 0;) rows.insert(rows.begin(), model->takeRow(row));
  for (UINT old : order) model->appendRow(rows[old]);
  return TRUE;
}

int CNvxListViewListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
  QAbstractItemView* view = ShownView();
  if (!info) return -1;
  // The answer is set to a miss first, so the early returns below leave no old values in it.
  info->iItem = -1;
  info->iSubItem = -1;
  info->flags = LVHT_NOWHERE;
  if (!view) return -1;
  // A pending layout would make indexAt answer from old positions.
  layOut(view);
  const QModelIndex cell = view->indexAt(QPoint(info->pt.x, info->pt.y));
  if (!cell.isValid()) return -1;
  info->iItem = cell.row();
  info->iSubItem = cell.column();
  const QRect rect = view->visualRect(cell);
  // With a first cell starting at x = 0, x from 0 to 19 hits the check box and 20 the label. Other
  // columns, or lists without the check box style, answer with the label.
  const bool onCheck = cell.column() == 0 && (GetExtendedStyle() & LVS_EX_CHECKBOXES) && info->pt.x < rect.left() + kCheckBoxWidth;
  info->flags = onCheck ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
  return info->iItem;
}

BOOL CNvxListViewListCtrl::GetSubItemRect(int row, int column, int code, RECT& rect) const {
  platform::ui::ControlTreeView* view = treeView();
  QStandardItemModel* model = modelOf(*this);
  if (!view || row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount()) return FALSE;
  if (ShownView() == m_pIconView && m_pIconView) {
    // Only the first column is shown; the icon lies left (list styles) or on top (icons).
    if (column != 0) return FALSE;
    layOut(m_pIconView);
    QRect cell = itemRect(m_pIconView, row);
    if (code == LVIR_ICON) {
      const bool icon = (GetStyle() & LVS_TYPEMASK) == LVS_ICON;
      const int size = icon ? 32 : (GetItemImage(row, 0) >= 0 || (GetExtendedStyle() & LVS_EX_CHECKBOXES) ? 16 : 0);
      // A large icon is centred in its cell: left 80 and width 80 give 80 + (80 - 32) / 2 = 104.
      // The other styles put it at the left edge, with width 0 if there is neither image nor check
      // box.
      cell = QRect(icon ? cell.left() + (cell.width() - size) / 2 : cell.left(), cell.top(), size, std::min(size, cell.height()));
    }
    rect = RECT{cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height()};
    return TRUE;
  }
  view->doItemsLayout();
  QRect cell = view->visualRect(model->index(row, column));
  if (column == 0 && code == LVIR_BOUNDS) {
    // The bounds of column 0 stand for the whole row, so the visible columns are joined to it. The
    // bounds of another column are that cell alone.
    for (int c = 1; c < model->columnCount(); ++c)
      if (!view->isColumnHidden(c)) cell = cell.united(view->visualRect(model->index(row, c)));
  } else if (code == LVIR_ICON) {
    // The rectangle keeps its left edge and becomes 16 wide, or 0 wide when the cell has no image
    // and no check box.
    cell.setWidth(GetItemImage(row, column) >= 0 || (column == 0 && (GetExtendedStyle() & LVS_EX_CHECKBOXES)) ? 16 : 0);
  }
  rect = RECT{cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height()};
  return TRUE;
}

int CNvxListViewListCtrl::GetColumnCount() const {
  QStandardItemModel* model = modelOf(*this);
  return model ? model->columnCount() : 0;
}

int CNvxListViewListCtrl::GetColumnWidth(int column) const {
  platform::ui::ControlTreeView* view = treeView();
  return view && column >= 0 && column < GetColumnCount() ? view->columnWidth(column) : 0;
}

BOOL CNvxListViewListCtrl::SetColumnWidth(int column, int width) {
  platform::ui::ControlTreeView* view = treeView();
  if (!view || column < 0 || column >= GetColumnCount()) return FALSE;
  view->setColumnWidth(column, std::max(width, 0));
  return TRUE;
}

int CNvxListViewListCtrl::GetColumnFormat(int column) const {
  QStandardItemModel* model = modelOf(*this);
  if (!model || column < 0 || column >= model->columnCount()) return -1;
  return model->headerData(column, Qt::Horizontal, platform::ui::HeaderFormatRole).toInt();
}

int CNvxListViewListCtrl::GetColumnOrder(int column) const {
  platform::ui::ControlTreeView* view = treeView();
  return view && column >= 0 && column < GetColumnCount() ? view->header()->visualIndex(column) : -1;
}

// Moves by pixels and stops at the ends of each bar. It tells the owner view nothing, so a caller
// that scrolls for the user has to report it.
BOOL CNvxListViewListCtrl::Scroll(int dx, int dy) {
  QAbstractItemView* view = ShownView();
  if (!view) return FALSE;
  layOut(view);
  const auto by = [](QScrollBar* bar, int delta) {
    // Added in 64 bits, so a very large distance cannot overflow before it is limited to the bar's
    // range.
    const long long target = static_cast<long long>(bar->value()) + delta;
    bar->setValue(static_cast<int>(std::clamp<long long>(target, bar->minimum(), bar->maximum())));
  };
  by(view->horizontalScrollBar(), dx);
  by(view->verticalScrollBar(), dy);
  return TRUE;
}

int CNvxListViewListCtrl::GetScrollPos(int bar) const {
  QAbstractItemView* view = ShownView();
  if (!view) return 0;
  return bar == kSbVert ? view->verticalScrollBar()->value() : view->horizontalScrollBar()->value();
}

// Measured from the top of row 0 to the top of row 1. It is 0 with fewer than two rows, and also
// when an icon style puts both on one line; callers must expect that.
int CNvxListViewListCtrl::GetRowHeight() const {
  RECT first{}, second{};
  if (!GetSubItemRect(0, 0, LVIR_BOUNDS, first) || !GetSubItemRect(1, 0, LVIR_BOUNDS, second)) return 0;
  return second.top - first.top;
}

// Counts whole items. In the report, 100 pixels with rows of 18 hold 5. In an icon style, items of
// 80 x 64 in an area of 400 x 200 make 3 lines of 5, so 15. Without rows the answer is 0.
int CNvxListViewListCtrl::GetCountPerPage() const {
  QAbstractItemView* view = ShownView();
  RECT first{};
  if (!view || !GetSubItemRect(0, 0, LVIR_BOUNDS, first) || first.bottom <= first.top) return 0;
  const int lines = view->viewport()->height() / (first.bottom - first.top);
  if (view != m_pIconView || first.right <= first.left) return lines;
  // The icon styles: every item the client area holds whole.
  return lines * std::max(view->viewport()->width() / static_cast<int>(first.right - first.left), 1);
}

BOOL CNvxListViewListCtrl::EnsureVisible(int row, BOOL) {
  QAbstractItemView* view = ShownView();
  if (!view || row < 0 || row >= GetItemCount()) return FALSE;
  // Kept from before the scroll, so that the owner view hears just of the direction that really
  // moved.
  const int horz = GetScrollPos(kSbHorz), vert = GetScrollPos(kSbVert);
  layOut(view);
  view->scrollTo(modelOf(*this)->index(row, 0), QAbstractItemView::EnsureVisible);
  if (!m_pOwnerView) return TRUE;
  // Done even while notifications are suppressed, as in OnScrollBar.
  if (horz != GetScrollPos(kSbHorz)) m_pOwnerView->InvalidateHorzScrollPos();
  if (!m_pOwnerView->GetSuppressScrollNotifications()) {
    if (horz != GetScrollPos(kSbHorz)) m_pOwnerView->OnScrolledHorz();
    if (vert != GetScrollPos(kSbVert)) m_pOwnerView->OnScrolledVert();
  }
  return TRUE;
}

// -1 means there is no anchor; the next Shift with a moving key then starts from the focused row.
void CNvxListViewListCtrl::ClearShiftSelStart() { m_nShiftSelStart = -1; }

// Goes the way of the user's Escape: OnKeyDown ends a running band as cancelled, and without one
// the key does nothing.
void CNvxListViewListCtrl::CancelTracker() { SendMessage(WM_KEYDOWN, VK_ESCAPE, 1); }

CNvxListViewTracker* CNvxListViewListCtrl::OnCreateTracker() { return new CNvxListViewTracker; }

LVHITTESTINFO CNvxListViewListCtrl::HitTestAt(CPoint point) const {
  LVHITTESTINFO hit;
  hit.pt = POINT{point.x, point.y};
  SubItemHitTest(&hit);
  if (hit.iItem < 0) hit.iItem = -1;
  return hit;
}

// The hit must name the state icon alone. A hit whose flags also name the icon or the label does
// not count as the check box.
BOOL CNvxListViewListCtrl::OnCheckBox(const LVHITTESTINFO& hit) const {
  return hit.iItem >= 0 && m_pOwnerView && m_pOwnerView->ShowCheckboxes() && (hit.flags & LVHT_ONITEMSTATEICON) &&
         !(hit.flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL));
}

// Decides what a press does, in this order: the owner view's hook, the background, the check box,
// Shift, Ctrl, a row that is already selected, a plain selection. The fields set first are what
// OnMouseMove and OnLButtonUp work from.
void CNvxListViewListCtrl::OnLButtonDown(UINT flags, CPoint point) {
  if (QWidget* view = treeView(); view && !view->hasFocus()) view->setFocus(Qt::MouseFocusReason);
  const LVHITTESTINFO hit = HitTestAt(point);
  m_ptButtonDown = POINT{point.x, point.y};
  m_bButtonDown = TRUE;
  m_bDragStarted = FALSE;
  m_bTracking = FALSE;
  // TRUE means the release has no selection left to make; just the press on a selected row below
  // changes that.
  m_bSelectionDone = TRUE;
  m_nButtonDownRow = hit.iItem;
  CNvxListView* v = m_pOwnerView;
  if (!v) return;
  if (v->OnItemLButtonDown(flags, point, hit)) {
    // The owner view has taken the press, so later moves must not start a drag from it.
    m_bButtonDown = FALSE;
    return;
  }
  const BOOL shift = (flags & MK_SHIFT) != 0;
  // Shift wins when both keys are held.
  const BOOL ctrl = (flags & MK_CONTROL) && !shift;
  const int row = hit.iItem;
  if (row < 0) {
    if (v->MultilineSelection()) {
      if (!m_pTracker) m_pTracker = OnCreateTracker();
      if (m_pTracker) {
        // The band runs until the button comes up (OnLButtonUp decides what it did).
        m_pTracker->Initialize(v, shift, ctrl);
        m_pTracker->Begin(POINT{point.x, point.y});
        m_bTracking = TRUE;
        // The timer lets the band scroll the list while the pointer stands still and no moves
        // arrive: OnTimer calls CheckScrolling every 25 milliseconds.
        NvxSetClockTimer(m_hWnd, kTrackerTimer, 25);
        return;
      }
    }
    v->SelectAllItems(FALSE, TRUE, FALSE);
    return;
  }
  if (OnCheckBox(hit)) {
    const BOOL checked = v->GetItemChecked(static_cast<UINT>(row));
    // On a selected row the click gives the whole selection the opposite of this row's check mark,
    // so mixed marks become equal. On an unselected row it changes that row alone, unless it is
    // disabled. The selection stays as it was.
    if (v->GetItemSelected(static_cast<UINT>(row)))
      v->CheckSelectedItems(!checked, TRUE);
    else if (!v->GetItemDisabled(static_cast<UINT>(row)))
      v->CheckItem(static_cast<UINT>(row), !checked, TRUE);
    return;
  }
  if (v->MultilineSelection()) {
    if (shift) {
      // The range runs from the focused row to the clicked one, and the old focus becomes the
      // anchor for later Shift keys. Without a focused row the press is treated as a plain one.
      const UINT anchor = v->GetFocusedItem();
      if (anchor != static_cast<UINT>(-1)) {
        v->SetItemSelection(anchor, static_cast<UINT>(row), TRUE);
        v->FocusItem(static_cast<UINT>(row), TRUE);
        m_nShiftSelStart = static_cast<int>(anchor);
        return;
      }
    } else if (ctrl) {
      v->SelectItem(static_cast<UINT>(row), !v->GetItemSelected(static_cast<UINT>(row)), TRUE, FALSE);
      v->FocusItem(static_cast<UINT>(row), TRUE);
      return;
    }
  }
  if (v->GetItemSelected(static_cast<UINT>(row))) {
    // Selecting this row alone now would lose the others before a drag could take them along. The
    // choice waits for OnLButtonUp, which makes it if no drag has begun.
    m_bSelectionDone = FALSE;
    return;
  }
  v->SetItemSelection(static_cast<UINT>(row), TRUE);
  v->FocusItem(static_cast<UINT>(row), TRUE);
  m_nShiftSelStart = row;
}

// Follows the left press without modifiers, check boxes or a band. A selected row keeps the whole
// selection, so that the context menu on release applies to it.
void CNvxListViewListCtrl::OnRButtonDown(UINT flags, CPoint point) {
  if (QWidget* view = treeView(); view && !view->hasFocus()) view->setFocus(Qt::MouseFocusReason);
  const LVHITTESTINFO hit = HitTestAt(point);
  m_bButtonDown = TRUE;
  m_bSelectionDone = TRUE;
  m_ptButtonDown = POINT{point.x, point.y};
  m_bDragStarted = FALSE;
  m_bTracking = FALSE;
  m_nButtonDownRow = hit.iItem;
  CNvxListView* v = m_pOwnerView;
  if (!v) return;
  if (v->OnItemRButtonDown(flags, point, hit)) {
    m_bButtonDown = FALSE;
    return;
  }
  if (hit.iItem < 0) {
    // The owner view can choose to keep its selection when the background is clicked.
    if (v->DeselectOnRButtonBk()) v->SelectAllItems(FALSE, TRUE, FALSE);
  } else if (!v->GetItemSelected(static_cast<UINT>(hit.iItem))) {
    v->SetItemSelection(static_cast<UINT>(hit.iItem), TRUE);
    v->FocusItem(static_cast<UINT>(hit.iItem), TRUE);
    m_nShiftSelStart = hit.iItem;
  } else {
    m_bSelectionDone = FALSE;
  }
}

void CNvxListViewListCtrl::EndTracking(BOOL cancelled) {
  // Called from both the release and Escape; without a running band there is nothing to end.
  if (!m_bTracking) return;
  m_bTracking = FALSE;
  NvxKillClockTimer(m_hWnd, kTrackerTimer);
  // Asked before Finish, while the answer still belongs to the band that is ending.
  const BOOL dragged = m_pTracker && m_pTracker->Started();
  if (m_pTracker) m_pTracker->Finish();
  // A press on the background without a band clears the selection.
  if (!dragged && !cancelled && m_pOwnerView) m_pOwnerView->SelectAllItems(FALSE, TRUE, FALSE);
}

void CNvxListViewListCtrl::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bTracking) {
    // A release that ends a band is no click: the owner view's hook is not called and the last
    // clicked cell stays as it was.
    EndTracking(FALSE);
    m_bButtonDown = FALSE;
    m_bSelectionDone = TRUE;
    return;
  }
  const LVHITTESTINFO hit = HitTestAt(point);
  CNvxListView* v = m_pOwnerView;
  if (v && v->OnItemLButtonUp(flags, point, hit)) {
    m_bButtonDown = FALSE;
    return;
  }
  if (v && m_bButtonDown && !m_bDragStarted && !m_bTracking && !m_bSelectionDone) {
    // A second release on the same row, and on the same column unless whole rows are selected,
    // counts as a slow double click if the owner view allows it and one is pending.
    if (v->DblClickSlowAllowed() && v->DblClickSlowPending() && m_nLastUpRow != -1 && m_nLastUpRow == hit.iItem &&
        (v->FullRowSelect() || m_nLastUpColumn == hit.iSubItem)) {
      m_bSlowDblClkTimer = TRUE;
      m_slowClick = SlowClick{flags, point.x, point.y};
      // Waits for the system's double-click time. If a real double click comes first,
      // OnLButtonDblClk stops the timer; otherwise OnTimer sends the click stored here.
      NvxSetClockTimer(m_hWnd, kSlowDblClkTimer, static_cast<UINT>(QApplication::doubleClickInterval()));
      return;
    }
    // The row of the press is taken, not the one under the pointer now, which may have moved a
    // little.
    v->SetItemSelection(static_cast<UINT>(m_nButtonDownRow), TRUE);
    v->FocusItem(static_cast<UINT>(m_nButtonDownRow), TRUE);
    m_nShiftSelStart = m_nButtonDownRow;
  }
  if (v) v->SetDblClickSlowPending(TRUE);
  // Remembered so that the next release can be compared with this one.
  m_nLastUpRow = hit.iItem;
  m_nLastUpColumn = hit.iSubItem;
  m_bButtonDown = FALSE;
  m_bDragStarted = FALSE;
  m_bTracking = FALSE;
  m_bSelectionDone = TRUE;
}

void CNvxListViewListCtrl::OnRButtonUp(UINT flags, CPoint point) {
  m_bButtonDown = FALSE;
  m_bDragStarted = FALSE;
  m_bTracking = FALSE;
  m_bSelectionDone = TRUE;
  const LVHITTESTINFO hit = HitTestAt(point);
  if (!m_pOwnerView || m_pOwnerView->OnItemRButtonUp(flags, point, hit)) return;
  // Not taken by the view: the release asks for the context menu, at its screen point.
  QWidget* items = widget();
  const QPoint at = items ? items->mapToGlobal(QPoint(point.x, point.y)) : QPoint(point.x, point.y);
  m_pOwnerView->OnContextMenu(items, CPoint(at.x(), at.y()));
}

void CNvxListViewListCtrl::OnMouseMove(UINT flags, CPoint point) {
  CNvxListView* v = m_pOwnerView;
  if (!v) return;
  // While a band runs it takes the moves, so neither hovering nor a row drag is seen.
  if (m_bTracking && m_pTracker) {
    m_pTracker->Track(POINT{point.x, point.y});
    return;
  }
  // The first move since the last leave counts as entering; WM_MOUSELEAVE resets the flag.
  if (!m_bMouseTracked) {
    m_bMouseTracked = TRUE;
    v->OnListCtrlMouseEnter(flags, point);
  } else {
    v->OnListCtrlMouseMove(flags, point);
  }
  // A drag needs a press on a row and more than the minimum distance along one axis. With 2, a
  // move of (3, 0) starts it and (2, 2) does not.
  if (m_bButtonDown && !m_bDragStarted && !m_bTracking && m_nButtonDownRow >= 0 &&
      (std::abs(point.x - m_ptButtonDown.x) > m_nDragMinDist || std::abs(point.y - m_ptButtonDown.y) > m_nDragMinDist)) {
    // Set before the call, so moves that arrive while the drag runs do not start a second one.
    m_bDragStarted = TRUE;
    v->DoCutCopy(FALSE, TRUE);
  }
}

void CNvxListViewListCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  if (m_bSlowDblClkTimer) {
    // The pending slow click is dropped, so the user's double click is not also reported as a slow
    // one.
    NvxKillClockTimer(m_hWnd, kSlowDblClkTimer);
    m_bSlowDblClkTimer = FALSE;
  }
  if (m_pOwnerView) m_pOwnerView->OnItemLButtonDblClk(flags, point, HitTestAt(point));
}

void CNvxListViewListCtrl::OnRButtonDblClk(UINT flags, CPoint point) {
  // Nothing of Qt's own handling is wanted: a check box is never toggled from here.
  if (m_pOwnerView) m_pOwnerView->OnItemRButtonDblClk(flags, point, HitTestAt(point));
}

LRESULT CNvxListViewListCtrl::OnLButtonDblClkSlow(WPARAM wParam, LPARAM lParam) {
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  const LVHITTESTINFO hit = HitTestAt(point);
  CNvxListView* v = m_pOwnerView;
  // The click ends here if the owner view's hook takes it or it lies on a check box. Otherwise the
  // owner view's window gets the same message with the same parameters.
  if (!v || v->OnItemLButtonDblClkSlow(static_cast<UINT>(wParam), point, hit) || OnCheckBox(hit)) return 0;
  return platform::ui::SendMessage(platform::ui::windowHandle(v), WM_NVX_DBLCLK_SLOW, wParam, lParam);
}

void CNvxListViewListCtrl::OnTimer(WPARAM id) {
  if (id == kSlowDblClkTimer) {
    // Stopped at its first tick, which makes it a single delay.
    NvxKillClockTimer(m_hWnd, kSlowDblClkTimer);
    m_bSlowDblClkTimer = FALSE;
    // The message carries each coordinate in 16 bits, and the receiver reads them back with their
    // sign.
    SendMessage(WM_NVX_DBLCLK_SLOW, m_slowClick.flags,
                MAKELPARAM(static_cast<unsigned>(m_slowClick.x), static_cast<unsigned>(m_slowClick.y)));
  } else if (id == kTrackerTimer) {
    if (m_bTracking && m_pTracker) m_pTracker->CheckScrolling();
  } else if (id == kIdleTimer) {
    NvxKillClockTimer(m_hWnd, kIdleTimer);
  }
}

void CNvxListViewListCtrl::OnKeyDown(UINT key) {
  CNvxListView* v = m_pOwnerView;
  if (!v) return;
  // Escape is taken here only while a band runs, and the current selection is then not cleared by
  // EndTracking.
  if (key == VK_ESCAPE && m_bTracking) return EndTracking(TRUE);
  const bool ctrl = Qv32IsKeyDown(VK_CONTROL) != 0;
  const bool shift = Qv32IsKeyDown(VK_SHIFT) != 0;
  if (ctrl && key == 'A') {
    if (v->MultilineSelection()) {
      // No single row is the anchor after selecting everything, so it is cleared.
      m_nShiftSelStart = -1;
      v->SelectAllItems(TRUE, TRUE, FALSE);
    }
    // The key is spent even if the list allows one selected row at most.
    return;
  }
  if (ctrl && key == kVkAdd) return v->AutoArrangeColumns(FALSE);
  if (ctrl && key == 'X') return v->OnCmdEditCut();
  if (ctrl && key == 'C') return v->OnCmdEditCopy();
  if (ctrl && key == 'V') return v->OnCmdEditPaste();
  if (ctrl && key == 'P') return v->OnCmdFilePrint();
  if (key == VK_SPACE) {
    // With no focused row, Space focuses the first one without selecting it. With one, Ctrl
    // toggles it, Shift selects from the anchor to it, and Space alone selects it and makes it the
    // anchor.
    const UINT focused = v->GetFocusedItem();
    if (focused == static_cast<UINT>(-1)) {
      if (GetItemCount() > 0) {
        SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
        EnsureVisible(0, FALSE);
      }
    } else if (ctrl) {
      v->SelectItem(focused, !v->GetItemSelected(focused), TRUE, FALSE);
    } else if (shift && m_nShiftSelStart != -1 && m_nShiftSelStart < GetItemCount()) {
      v->SetItemSelection(focused, static_cast<UINT>(m_nShiftSelStart), TRUE);
    } else {
      v->SetItemSelection(focused, TRUE);
      m_nShiftSelStart = static_cast<int>(focused);
    }
    return;
  }
  if (key == VK_DELETE) {
    if (v->GetDeleteAllowed()) v->HandleDelete();
    return;
  }
  switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
      // The owner view chooses whether these keys move the focus and selection or just scroll the
      // contents.
      if (v->ScrollWithoutSelchange())
        HandleScrollWithoutSelchange(key);
      else
        HandleNavigation(key);
      v->UpdateListCtrlScrollbars();
      return;
    default: return;
  }
}

// Finds the target row, moves the focus there and brings it into view, then lets Shift and Ctrl
// decide about the selection. A key with no row in its direction changes nothing.
void CNvxListViewListCtrl::HandleNavigation(UINT key) {
  CNvxListView* v = m_pOwnerView;
  const int count = GetItemCount();
  if (!v || count == 0) return;
  const UINT focused = v->GetFocusedItem();
  // With nothing focused the key goes no further than focusing row 0.
  if (focused == static_cast<UINT>(-1)) {
    v->FocusItem(0, TRUE);
    EnsureVisible(0, FALSE);
    return;
  }
  const int r = static_cast<int>(focused);
  RECT icon{};
  if (!GetSubItemRect(r, 0, LVIR_ICON, icon)) return;
  int target = -1;
  switch (key) {
    case VK_UP: target = GetNextItem(r, LVNI_ABOVE); break;
    case VK_DOWN: target = GetNextItem(r, LVNI_BELOW); break;
    case VK_LEFT: target = GetNextItem(r, LVNI_TOLEFT); break;
    case VK_RIGHT: target = GetNextItem(r, LVNI_TORIGHT); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_PRIOR:
    case VK_NEXT: {
      // One row fewer than fits, so a row of the old page stays in sight: with 10 rows per page
      // the focus moves 9. A page of one row cannot move.
      const int steps = GetCountPerPage() - 1;
      if (steps < 1) return;
      target = r;
      for (int i = 0; i < steps; ++i) {
        const int next = GetNextItem(target, key == VK_PRIOR ? LVNI_ABOVE : LVNI_BELOW);
        RECT nextIcon{};
        // A different left edge means another column of icons, so paging stops there. At the end
        // of the list it keeps the last row reached.
        if (next < 0 || !GetSubItemRect(next, 0, LVIR_ICON, nextIcon) || nextIcon.left != icon.left) break;
        target = next;
      }
      if (target == r) target = -1;
      break;
    }
    default: return;
  }
  if (target < 0) return;
  v->FocusItem(static_cast<UINT>(target), TRUE);
  EnsureVisible(target, FALSE);
  if (key == VK_LEFT || key == VK_RIGHT) v->InvalidateHorzScrollPos();
  const bool ctrl = Qv32IsKeyDown(VK_CONTROL) != 0;
  const bool shift = Qv32IsKeyDown(VK_SHIFT) != 0;
  if (shift) {
    // The first Shift move anchors at the row that had the focus. From row 4, Shift+Down selects 4
    // to 5, and once more 4 to 6, as the anchor stays.
    if (m_nShiftSelStart == -1 || m_nShiftSelStart >= count) m_nShiftSelStart = r;
    v->SetItemSelection(static_cast<UINT>(m_nShiftSelStart), static_cast<UINT>(target), TRUE);
  } else if (!ctrl) {
    // With Ctrl alone this step is left out: the focus moves and the selection stays.
    v->SetItemSelection(static_cast<UINT>(target), TRUE);
    m_nShiftSelStart = target;
  }
}

void CNvxListViewListCtrl::HandleScrollWithoutSelchange(UINT key) {
  CNvxListView* v = m_pOwnerView;
  if (!v || GetItemCount() == 0) return;
  if (key == VK_LEFT || key == VK_RIGHT) {
    Scroll(key == VK_LEFT ? -10 : 10, 0);
    v->InvalidateHorzScrollPos();
    // Scroll reports nothing, so the owner view is told here.
    if (!v->GetSuppressScrollNotifications()) v->OnScrolledHorz();
    return;
  }
  const int h = GetRowHeight();
  // Fewer than two rows, or two on one line, give no row height, and the vertical keys then do
  // nothing.
  if (h <= 0) return;
  const int dy = NvxScrollKeyDistance(key, h, widget() ? widget()->height() : 0);
  if (dy == 0) return;
  Scroll(0, dy);
  v->InvalidateHorzScrollPos();
  if (!v->GetSuppressScrollNotifications()) v->OnScrolledVert();
}

// TRUE means that the column shows no images; without an owner view the answer is FALSE.
LRESULT CNvxListViewListCtrl::OnNoSubitemImages(WPARAM column) {
  CNvxListView* v = m_pOwnerView;
  return v && !v->ShowItemImage(static_cast<UINT>(column)) ? TRUE : FALSE;
}

LRESULT CNvxListViewListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Read as signed 16-bit halves, because a pointer left of or above the window has negative
  // coordinates: 0xFFFF is -1, not 65535. Messages without a point do not use it.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  const UINT flags = static_cast<UINT>(wParam);
  if (message == WM_NVX_DBLCLK_SLOW) return OnLButtonDblClkSlow(wParam, lParam);
  // Message 0 is kept out, so an id of 0 would not catch it.
  if (message == WM_NVX_LISTVIEW_NO_SUBITEM_IMAGES && message != 0) return OnNoSubitemImages(wParam);
  switch (message) {
    case WM_CREATE: {
      const LRESULT answer = CNvxListCtrlQuickDraw::WindowProc(message, wParam, lParam);
      // The filters need the Qt view, so the base class handles the creation first; if it fails,
      // nothing is installed.
      if (answer == 0) {
        InstallKeyFilter();
        ApplyViewType();
      }
      return answer;
    }
    // The mouse messages end here with 0 and do not reach the base class, so its own selection
    // logic does not act on them.
    case WM_LBUTTONDOWN: OnLButtonDown(flags, point); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, point); return 0;
    case WM_LBUTTONUP: OnLButtonUp(flags, point); return 0;
    case WM_RBUTTONUP: OnRButtonUp(flags, point); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, point); return 0;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(flags, point); return 0;
    case WM_MOUSEMOVE: OnMouseMove(flags, point); return 0;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); return 0;
    case WM_MOUSELEAVE: {
      // Reported only after a move has been seen inside (the leave was asked for then).
      if (!m_bMouseTracked) return 0;
      m_bMouseTracked = FALSE;
      // The message has no point, so the pointer's present place is used.
      const QPoint at = widget() ? widget()->mapFromGlobal(QCursor::pos()) : QPoint();
      if (m_pOwnerView) m_pOwnerView->OnListCtrlMouseLeave(CPoint(at.x(), at.y()));
      return 0;
    }
    case WM_KEYUP: return 0;
    case WM_TIMER:
      if (wParam == kSlowDblClkTimer || wParam == kIdleTimer || wParam == kTrackerTimer) {
        OnTimer(wParam);
        return 0;
      }
      // Other timers belong to the base class.
      break;
    case WM_STYLECHANGED: {
      const LRESULT answer = CNvxListCtrlQuickDraw::WindowProc(message, wParam, lParam);
      // After the base class, so that the new style is in force when the view is chosen.
      ApplyViewType();
      return answer;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The position is read as a signed 16-bit value, and OnScroll uses it for the thumb codes.
      OnScroll(message == WM_VSCROLL, static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_SIZE: {
      // The icon view gets the new area before the base class handles the size. A size with no
      // width or height leaves the owner view's bars alone.
      PlaceIconView();
      const LRESULT answer = CNvxListCtrlQuickDraw::WindowProc(message, wParam, lParam);
      if (LOWORD(lParam) > 0 && HIWORD(lParam) > 0 && m_pOwnerView) m_pOwnerView->UpdateListCtrlScrollbars();
      return answer;
    }
    default: break;
  }
  return CNvxListCtrlQuickDraw::WindowProc(message, wParam, lParam);
}
