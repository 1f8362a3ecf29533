/*
 * Carries the classic tree, list and header control calls over to Qt views and their
 * QStandardItemModel, which hold the items, texts and columns. A control object keeps little
 * beyond its window handle and finds its view anew on each call, as the parent of the viewport the
 * handle names. List and tree calls then work on the model directly, while header calls travel as
 * HDM messages to handlers registered on the header's viewport. Creation runs from a Create method
 * through createView, which ties the object to the viewport, calls onAttached and then sends
 * WM_CREATE. Texts are converted between GBK and QString at this boundary.
 */
#include "platform/ui/ItemControls.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"

#include <QPainter>
#include <QStandardItemModel>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CItemControl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CItemControl)
IMPLEMENT_DYNAMIC(CListCtrl, CItemControl)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CItemControl)

using platform::text::fromGbk;
using platform::text::toGbk;
using platform::ui::ControlHeaderView;
using platform::ui::ControlTreeView;

namespace {

// List styles are kept as properties of the view, not as members of the control object, so an
// object tied to an existing view by subclassing reads the styles already set there.
const char* kStyleProperty = "terrakListStyle";
const char* kExtendedStyleProperty = "terrakListExStyle";

// A 16 x 16 picture standing for a sub-item image.
QPixmap subItemImage() {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  return picture;
}

// HDF_LEFT is 0 and cannot be tested for, so left is what remains. Centre is tested before right
// and wins if both bits are set; other bits are ignored, so 0x4001 (HDF_STRING with HDF_RIGHT)
// aligns right.
Qt::Alignment alignmentOf(int format) {
  if (format & HDF_CENTER) return Qt::AlignCenter;
  if (format & HDF_RIGHT) return Qt::AlignRight | Qt::AlignVCenter;
  return Qt::AlignLeft | Qt::AlignVCenter;
}

QVariant headerData(ControlHeaderView* view, int index, int role) {
  return view->itemModel()->headerData(index, Qt::Horizontal, role);
}

// Changes just the fields named in the mask. The title is stored twice: the GBK bytes as given,
// which getHeaderItem hands back unchanged, and the decoded text for display. A negative width
// becomes 0.
void setHeaderItem(ControlHeaderView* view, int index, const HDITEM& item) {
  QStandardItemModel* model = view->itemModel();
  if ((item.mask & HDI_TEXT) && item.pszText) {
    model->setHeaderData(index, Qt::Horizontal, QByteArray(item.pszText), platform::ui::HeaderTitleRole);
    model->setHeaderData(index, Qt::Horizontal, fromGbk(item.pszText), Qt::DisplayRole);
  }
  if (item.mask & HDI_FORMAT) {
    model->setHeaderData(index, Qt::Horizontal, item.fmt, platform::ui::HeaderFormatRole);
    model->setHeaderData(index, Qt::Horizontal, QVariant::fromValue(alignmentOf(item.fmt)), Qt::TextAlignmentRole);
  }
  if (item.mask & HDI_WIDTH) view->resizeSection(index, std::max(0, item.cxy));
}

LRESULT insertHeaderItem(ControlHeaderView* view, WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<HDITEM*>(lParam);
  if (!item) return -1;
  const int count = view->itemModel()->columnCount();
  // A position outside the header is moved to the nearest end: with 3 columns, 10 inserts at 3 and
  // -1 inserts at 0. The caller learns the real position from the result.
  const int index = std::clamp(static_cast<int>(wParam), 0, count);
  if (!view->itemModel()->insertColumn(index)) return -1;
  // Without a display text of its own, the model would show the column's number as its title.
  view->itemModel()->setHeaderData(index, Qt::Horizontal, QString(), Qt::DisplayRole);
  view->itemModel()->setHeaderData(index, Qt::Horizontal, 0, platform::ui::HeaderFormatRole);
  // Without this a column inserted with no width would take the header's default section size. It
  // precedes setHeaderItem, which applies the width when one is given.
  if (!(item->mask & HDI_WIDTH)) view->resizeSection(index, 0);
  setHeaderItem(view, index, *item);
  return index;
}

// Fills the fields the mask asks for and leaves the rest of the record alone. A null record or an
// index outside the columns gives FALSE with nothing written.
LRESULT getHeaderItem(ControlHeaderView* view, WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<HDITEM*>(lParam);
  const int index = static_cast<int>(wParam);
  if (!item || index < 0 || index >= view->itemModel()->columnCount()) return FALSE;
  if (item->mask & HDI_WIDTH) item->cxy = view->sectionSize(index);
  if (item->mask & HDI_FORMAT) item->fmt = headerData(view, index, platform::ui::HeaderFormatRole).toInt();
  if ((item->mask & HDI_TEXT) && item->pszText && item->cchTextMax > 0) {
    // The stored bytes are preferred; a column that never received a title through HeaderTitleRole
    // falls back to its display text converted to GBK.
    const QVariant stored = headerData(view, index, platform::ui::HeaderTitleRole);
    const QByteArray title = stored.isValid() ? stored.toByteArray()
                                              : QByteArray::fromStdString(toGbk(headerData(view, index, Qt::DisplayRole).toString()));
    // cchTextMax counts bytes including the terminating zero: with cchTextMax 8, a title of 10
    // bytes gives 7 bytes and the zero.
    const auto length = std::min<std::size_t>(static_cast<std::size_t>(title.size()), static_cast<std::size_t>(item->cchTextMax - 1));
    std::memcpy(item->pszText, title.constData(), length);
    item->pszText[length] = '\0';
  }
  return TRUE;
}

// The rectangle is in viewport coordinates, so it moves as the header scrolls, and its right and
// bottom edges are exclusive: a section at 40 that is 60 wide gives left 40, right 100.
LRESULT headerItemRect(ControlHeaderView* view, WPARAM wParam, LPARAM lParam) {
  auto* rect = reinterpret_cast<RECT*>(lParam);
  const int index = static_cast<int>(wParam);
  if (!rect || index < 0 || index >= view->itemModel()->columnCount()) return FALSE;
  rect->left = view->sectionViewportPosition(index);
  rect->right = rect->left + view->sectionSize(index);
  rect->top = 0;
  rect->bottom = view->viewport()->height();
  return TRUE;
}

LRESULT headerHitTest(ControlHeaderView* view, LPARAM lParam) {
  auto* info = reinterpret_cast<HD_HITTESTINFO*>(lParam);
  if (!info) return -1;
  bool onDivider = false;
  info->iItem = view->itemAt(QPoint(info->pt.x, info->pt.y), &onDivider);
  // A miss is decided first, so onDivider counts only when an item was found.
  info->flags = info->iItem == -1 ? HHT_NOWHERE : onDivider ? HHT_ONDIVIDER : HHT_ONHEADER;
  return info->iItem;
}

}  // namespace

// Registers the handlers on the viewport's handle, because that is the window a CHeaderCtrl is
// tied to and the one GetHeaderWindow returns. The handlers capture the view's pointer and look at
// its model on each message, so column counts are current.
void platform::ui::answerHeaderMessages(ControlHeaderView* view) {
  HWND hwnd = platform::ui::windowHandle(view->viewport());
  platform::ui::setMessageHandler(hwnd, HDM_GETITEMCOUNT, [view](WPARAM, LPARAM) -> LRESULT {
    return view->itemModel()->columnCount();
  });
  const auto insert = [view](WPARAM w, LPARAM l) { return insertHeaderItem(view, w, l); };
  platform::ui::setMessageHandler(hwnd, HDM_INSERTITEMA, insert);
  platform::ui::setMessageHandler(hwnd, HDM_INSERTITEMW, insert);
  platform::ui::setMessageHandler(hwnd, HDM_DELETEITEM, [view](WPARAM w, LPARAM) -> LRESULT {
    const int index = static_cast<int>(w);
    // The range check comes first, so removeColumn runs only for an existing column; otherwise the
    // answer is 0.
    return index >= 0 && index < view->itemModel()->columnCount() && view->itemModel()->removeColumn(index);
  });
  platform::ui::setMessageHandler(hwnd, HDM_GETITEMA, [view](WPARAM w, LPARAM l) { return getHeaderItem(view, w, l); });
  platform::ui::setMessageHandler(hwnd, HDM_SETITEMA, [view](WPARAM w, LPARAM l) -> LRESULT {
    const int index = static_cast<int>(w);
    if (!l || index < 0 || index >= view->itemModel()->columnCount()) return FALSE;
    setHeaderItem(view, index, *reinterpret_cast<HDITEM*>(l));
    return TRUE;
  });
  platform::ui::setMessageHandler(hwnd, HDM_GETITEMRECT, [view](WPARAM w, LPARAM l) { return headerItemRect(view, w, l); });
  platform::ui::setMessageHandler(hwnd, HDM_HITTEST, [view](WPARAM, LPARAM l) { return headerHitTest(view, l); });
}

namespace {

// The handle names a viewport, so the view is its parent widget. The result is null when the
// handle has no widget or the view is of another kind, and callers test for that instead of
// checking the handle.
template <class View>
View* viewOf(HWND hwnd) {
  QWidget* viewport = platform::ui::widgetFromHandle(hwnd);
  return viewport ? dynamic_cast<View*>(viewport->parentWidget()) : nullptr;
}

// Folds a null view and a row or column out of range into one invalid index, so callers need a
// single isValid test.
QModelIndex cellOf(const ControlTreeView* view, int item, int subItem) {
  return view ? view->itemModel()->index(item, subItem) : QModelIndex();
}

}  // namespace

namespace platform::ui {

namespace {
// The id names both the view (found among the parent's children) and its viewport (the
// control's window).
void setControlId(QAbstractItemView* view, int id) {
  SetDlgCtrlID(windowHandle(view), id);
  SetDlgCtrlID(windowHandle(view->viewport()), id);
}
}  // namespace

ControlTreeView* createTreeControlWindow(QWidget* parent, int id) {
  auto* view = new ControlTreeView(parent, false);
  setControlId(view, id);
  return view;
}

ControlTreeView* createListControlWindow(QWidget* parent, int id) {
  auto* view = new ControlTreeView(parent, true);
  answerHeaderMessages(static_cast<ControlHeaderView*>(view->header()));
  // Gives the view the report type from the start, so a CListCtrl subclassed onto it later gets
  // LVS_REPORT from GetStyle.
  view->setProperty(kStyleProperty, static_cast<uint>(LVS_REPORT));
  setControlId(view, id);
  return view;
}

ControlHeaderView* createHeaderControlWindow(QWidget* parent, int id) {
  auto* view = new ControlHeaderView(parent);
  answerHeaderMessages(view);
  setControlId(view, id);
  return view;
}

}  // namespace platform::ui

// Destroys only a view that createView made; a view reached by subclassing belongs to its parent
// and stays. During destruction the call resolves to this class's DestroyWindow, not to an
// override in a derived class.
CItemControl::~CItemControl() {
  if (ownsView_ && m_hWnd) DestroyWindow();
}

QAbstractItemView* CItemControl::DetachView() {
  // Looked up before UnsubclassWindow, since the lookup goes through the window the object is tied
  // to. With ownsView_ cleared, the destructor leaves the view to the caller.
  QAbstractItemView* view = itemView();
  ownsView_ = false;
  UnsubclassWindow();
  return view;
}

// Accepts the handle of the view or of its viewport: a handle that names an item view is exchanged
// for its viewport's, and one that names anything else is passed on as it is. onAttached runs only
// after the tie has succeeded, and ownership is not taken.
BOOL CItemControl::SubclassWindow(HWND hwnd) {
  auto* view = qobject_cast<QAbstractItemView*>(platform::ui::widgetFromHandle(hwnd));
  if (view) hwnd = platform::ui::windowHandle(view->viewport());
  if (!CWnd::SubclassWindow(hwnd)) return FALSE;
  onAttached();
  return TRUE;
}

BOOL CItemControl::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(platform::ui::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

BOOL CItemControl::DestroyWindow() {
  QAbstractItemView* view = itemView();
  if (!view) return FALSE;
  // Ownership is given up before the delete, so the view is not destroyed a second time from the
  // destructor.
  ownsView_ = false;
  delete view;
  return TRUE;
}

QAbstractItemView* CItemControl::itemView() const {
  QWidget* viewport = widget();
  return viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
}

// Takes charge of the view passed in: on either failure it is deleted and the result is FALSE, so
// callers must not use the pointer afterwards. The parent was already set when the view was
// constructed; here it only matters for showing the view.
BOOL CItemControl::createView(QAbstractItemView* view, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  view->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(view), static_cast<int>(id));
  HWND hwnd = platform::ui::windowHandle(view->viewport());
  platform::ui::SetDlgCtrlID(hwnd, static_cast<int>(id));
  // Calls the base version directly so that onAttached runs once, below, after ownsView_ has been
  // set.
  if (!CWnd::SubclassWindow(hwnd)) {
    delete view;
    return FALSE;
  }
  ownsView_ = true;
  onAttached();
  // Sent after the tie, so a derived class receives WM_CREATE in its own WindowProc with a working
  // view behind it.
  if (SendMessage(WM_CREATE) == -1) {
    DestroyWindow();
    return FALSE;
  }
  // A view without a parent widget would open as a top-level window, so it stays hidden even with
  // WS_VISIBLE.
  if ((style & WS_VISIBLE) && parent && parent->widget()) view->show();
  return TRUE;
}

LRESULT CItemControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // WPARAM carrying a DC means the items go into that DC's image, not onto the screen; a plain
  // WM_PAINT takes the normal path. A DC without a target image counts as handled, with nothing
  // drawn.
  if (message == WM_PAINT && wParam) {
    CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
    QImage* target = dc ? dc->targetImage() : nullptr;
    if (!target) return 0;
    QPainter painter(target);
    CRect clip(0, 0, target->width(), target->height());
    // Painting is limited to the bounding box of the clip region, or to the whole image when no
    // region is set. The same area serves as the painter's clip and as the region of items to
    // paint.
    if (dc->HasClipRgn()) dc->GetClipBox(&clip);
    const QRect area(clip.left, clip.top, clip.Width(), clip.Height());
    painter.setClipRect(area);
    paintItemsInto(painter, QRegion(area));
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (m_hWnd) return FALSE;
  return createView(new ControlTreeView(parent ? parent->widget() : nullptr, false), style, rect, parent, id);
}

ControlTreeView* CTreeCtrl::treeView() const { return viewOf<ControlTreeView>(m_hWnd); }

// The handle is the QStandardItem's own address and the model owns the item, so a handle is valid
// only while the item remains in the tree. The parent is not checked: it must be null or a handle
// from an earlier insertion that still exists.
HTREEITEM CTreeCtrl::InsertItem(const std::string& text, HTREEITEM parent) {
  ControlTreeView* view = treeView();
  if (!view) return nullptr;
  auto* item = new QStandardItem(fromGbk(text));
  if (parent) reinterpret_cast<QStandardItem*>(parent)->appendRow(item);
  else view->itemModel()->appendRow(item);
  return reinterpret_cast<HTREEITEM>(item);
}

UINT CTreeCtrl::GetCount() const {
  ControlTreeView* view = treeView();
  if (!view) return 0;
  UINT count = 0;
  // Counts items at all depths, whether expanded or not: two top-level items, one of them with
  // three children, give 5.
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int row = 0; row < view->itemModel()->rowCount(parent); ++row) {
      ++count;
      walk(view->itemModel()->index(row, 0, parent));
    }
  };
  walk(QModelIndex());
  return count;
}

BOOL CTreeCtrl::DeleteAllItems() {
  ControlTreeView* view = treeView();
  if (!view) return FALSE;
  // Removing the rows deletes their items and all below them, so handles from InsertItem must not
  // be used after this. Unlike clearing the model, it keeps the columns.
  view->itemModel()->removeRows(0, view->itemModel()->rowCount());
  return TRUE;
}

void CTreeCtrl::paintItemsInto(QPainter& painter, const QRegion& region) {
  if (ControlTreeView* view = treeView()) view->paintItems(painter, region);
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (m_hWnd) return FALSE;
  auto* view = new ControlTreeView(parent ? parent->widget() : nullptr, true);
  platform::ui::answerHeaderMessages(static_cast<ControlHeaderView*>(view->header()));
  // Style and header visibility are settled before createView, so a WM_CREATE handler already sees
  // them. Only the report type shows the header.
  view->setProperty(kStyleProperty, static_cast<uint>(style));
  view->header()->setVisible((style & LVS_TYPEMASK) == LVS_REPORT);
  return createView(view, style, rect, parent, id);
}

ControlTreeView* CListCtrl::treeView() const { return viewOf<ControlTreeView>(m_hWnd); }

int CListCtrl::InsertColumn(int column, const std::string& heading, int, int width) {
  ControlTreeView* view = treeView();
  if (!view || column < 0) return -1;
  QStandardItemModel* model = view->itemModel();
  // A position past the end appends: column 5 in a list of 2 columns becomes index 2, which is
  // returned. The heading is stored both decoded and as GBK bytes, as setHeaderItem does, and a
  // negative width keeps the default.
  const int index = std::min(column, model->columnCount());
  model->insertColumn(index);
  model->setHeaderData(index, Qt::Horizontal, fromGbk(heading));
  model->setHeaderData(index, Qt::Horizontal, QByteArray::fromStdString(heading), platform::ui::HeaderTitleRole);
  if (width >= 0) view->setColumnWidth(index, width);
  return index;
}

int CListCtrl::InsertItem(int item, const std::string& text) {
  ControlTreeView* view = treeView();
  if (!view || item < 0) return -1;
  QStandardItemModel* model = view->itemModel();
  // A list without columns gets one first; otherwise the row would have no cell to hold the text
  // and cells[0] would not exist.
  if (model->columnCount() == 0) model->setColumnCount(1);
  const int row = std::min(item, model->rowCount());
  QList<QStandardItem*> cells;
  for (int column = 0; column < model->columnCount(); ++column) cells.append(new QStandardItem);
  cells[0]->setText(fromGbk(text));
  // New rows take on the extended styles in force now; SetExtendedStyle brings the existing rows
  // into line when the styles change.
  const DWORD extended = GetExtendedStyle();
  if (extended & LVS_EX_CHECKBOXES) {
    cells[0]->setCheckable(true);
    cells[0]->setCheckState(Qt::Unchecked);
  }
  if (extended & LVS_EX_SUBITEMIMAGES)
    for (QStandardItem* cell : cells) cell->setIcon(subItemImage());
  model->insertRow(row, cells);
  return row;
}

BOOL CListCtrl::SetItemText(int item, int subItem, const std::string& text) {
  ControlTreeView* view = treeView();
  const QModelIndex cell = cellOf(view, item, subItem);
  return cell.isValid() && view->itemModel()->setData(cell, fromGbk(text));
}

std::string CListCtrl::GetItemText(int item, int subItem) const {
  const QModelIndex cell = cellOf(treeView(), item, subItem);
  return cell.isValid() ? toGbk(cell.data().toString()) : std::string();
}

// Length counts bytes including the terminating zero: a text of 8 bytes with length 5 copies 4 and
// returns 4. A cell that does not exist leaves an empty string in the buffer and returns 0.
int CListCtrl::GetItemText(int item, int subItem, char* buffer, int length) const {
  if (!buffer || length <= 0) return 0;
  const std::string text = GetItemText(item, subItem);
  const auto copied = std::min<std::size_t>(text.size(), static_cast<std::size_t>(length - 1));
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return static_cast<int>(copied);
}

int CListCtrl::GetItemCount() const {
  ControlTreeView* view = treeView();
  return view ? view->itemModel()->rowCount() : 0;
}

BOOL CListCtrl::GetItemRect(int item, RECT* rect, UINT) const {
  ControlTreeView* view = treeView();
  if (!view || !rect || item < 0 || item >= view->itemModel()->rowCount()) return FALSE;
  // Lays the rows out now, so that the rectangle is right even for rows inserted since the last
  // layout.
  view->doItemsLayout();
  const QRect row = view->visualRect(view->itemModel()->index(item, 0));
  rect->left = row.left();
  rect->top = row.top();
  // QRect's right and bottom are the last pixels inside, while RECT's lie one past: left 0 and
  // width 100 give 99 in Qt and 100 here.
  rect->right = row.right() + 1;
  rect->bottom = row.bottom() + 1;
  return TRUE;
}

DWORD CListCtrl::GetExtendedStyle() const {
  ControlTreeView* view = treeView();
  return view ? view->property(kExtendedStyleProperty).toUInt() : 0;
}

// Replaces the whole set of extended styles and returns the former one; to add a bit, pass it
// together with the bits from GetExtendedStyle. While LVS_EX_CHECKBOXES is in the new set, each
// call sets the boxes of all rows to unchecked.
DWORD CListCtrl::SetExtendedStyle(DWORD styles) {
  ControlTreeView* view = treeView();
  if (!view) return 0;
  const DWORD old = GetExtendedStyle();
  view->setProperty(kExtendedStyleProperty, static_cast<uint>(styles));
  QStandardItemModel* model = view->itemModel();
  for (int row = 0; row < model->rowCount(); ++row) {
    QStandardItem* first = model->item(row, 0);
    first->setCheckable(styles & LVS_EX_CHECKBOXES);
    // An empty value is needed to remove the box, since Qt draws one wherever the check-state role
    // holds data, even on an item that is not checkable.
    first->setData((styles & LVS_EX_CHECKBOXES) ? QVariant(Qt::Unchecked) : QVariant(), Qt::CheckStateRole);
    // A column inserted after the rows has no item in them until something is stored there, hence
    // the test of each cell.
    for (int column = 0; column < model->columnCount(); ++column)
      if (QStandardItem* cell = model->item(row, column))
        cell->setIcon((styles & LVS_EX_SUBITEMIMAGES) ? QIcon(subItemImage()) : QIcon());
  }
  return old;
}

DWORD CListCtrl::GetStyle() const {
  ControlTreeView* view = treeView();
  return view ? view->property(kStyleProperty).toUInt() : 0;
}

BOOL CListCtrl::ModifyStyle(DWORD remove, DWORD add) {
  ControlTreeView* view = treeView();
  if (!view) return FALSE;
  // Bits are removed before others are added, so a bit in both arguments ends up set. Style 0x9
  // with remove 3 and add 3 becomes 0xB: the type is now LVS_LIST and the header is hidden.
  const DWORD style = (GetStyle() & ~remove) | add;
  view->setProperty(kStyleProperty, static_cast<uint>(style));
  view->header()->setVisible((style & LVS_TYPEMASK) == LVS_REPORT);
  // Sent last, so a handler that calls GetStyle gets the new style.
  SendMessage(WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0);
  return TRUE;
}

// This is the window on which answerHeaderMessages registered the handlers, so a CHeaderCtrl can
// be tied to it to work on the list's columns.
HWND CListCtrl::GetHeaderWindow() const {
  ControlTreeView* view = treeView();
  return view ? platform::ui::windowHandle(view->header()->viewport()) : nullptr;
}

void CListCtrl::paintItemsInto(QPainter& painter, const QRegion& region) {
  if (ControlTreeView* view = treeView()) view->paintItems(painter, region);
}

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (m_hWnd) return FALSE;
  auto* view = new ControlHeaderView(parent ? parent->widget() : nullptr);
  platform::ui::answerHeaderMessages(view);
  return createView(view, style, rect, parent, id);
}

// Runs after creation and after subclassing alike, so a header taken from a list also draws
// through this object. The view calls the function while painting, and the virtual DrawItem sends
// the work on to the derived class.
void CHeaderCtrl::onAttached() {
  ControlHeaderView* view = headerView();
  if (!view) return;
  view->setDrawFunction([this](QPainter& painter, const QRect& rect, int index, bool pressed) {
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_HEADER;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID());
    item.itemID = static_cast<UINT>(index);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = pressed ? static_cast<UINT>(ODS_SELECTED) : 0u;
    item.hwndItem = m_hWnd;
    // Wraps the view's current painter as a DC, so DrawItem draws into the same target as the
    // view, be it the screen or the image of a WM_PAINT with a DC.
    item.hDC = platform::ui::dcOfPainter(&painter);
    item.rcItem = RECT{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
    DrawItem(&item);
  });
}

ControlHeaderView* CHeaderCtrl::headerView() const { return viewOf<ControlHeaderView>(m_hWnd); }

// This and the item calls below go through SendMessage instead of touching the model, so a derived
// class can see or change them in its WindowProc. Without a window the count and InsertItem give
// -1, the others FALSE.
int CHeaderCtrl::GetItemCount() const { return m_hWnd ? static_cast<int>(SendMessage(HDM_GETITEMCOUNT)) : -1; }

int CHeaderCtrl::InsertItem(int index, HDITEM* item) {
  return m_hWnd ? static_cast<int>(SendMessage(HDM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))) : -1;
}

BOOL CHeaderCtrl::DeleteItem(int index) {
  return m_hWnd ? static_cast<BOOL>(SendMessage(HDM_DELETEITEM, static_cast<WPARAM>(index))) : FALSE;
}

BOOL CHeaderCtrl::GetItem(int index, HDITEM* item) const {
  return m_hWnd ? static_cast<BOOL>(SendMessage(HDM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))) : FALSE;
}

BOOL CHeaderCtrl::SetItem(int index, HDITEM* item) {
  return m_hWnd ? static_cast<BOOL>(SendMessage(HDM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item))) : FALSE;
}

BOOL CHeaderCtrl::GetItemRect(int index, RECT* rect) const {
  return m_hWnd ? static_cast<BOOL>(SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect))) : FALSE;
}

// Draws nothing by default; a derived header overrides it to paint its owner-drawn items.
void CHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

void CHeaderCtrl::paintItemsInto(QPainter& painter, const QRegion& region) {
  if (ControlHeaderView* view = headerView()) view->paintItems(painter, region);
}
