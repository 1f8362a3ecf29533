/*
 * Shows a single row of a list or report view turned on its side: a source column becomes a row
 * here, with its title in column 0 and its value in column 1. An event filter turns paints,
 * pointer moves, double clicks and context menus into calls on the control, and a delegate asks
 * the control for colours before it draws a cell. The list variant copies texts from the source
 * list, where row c stands for column c; the report variant keeps its own list of real columns and
 * maps rows through it. Create has to come first, because the Show methods do nothing without a
 * tree view.
 */
#include "Nvx/Dll/views/NvxListViewPropCtrl.h"

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/ItemViews.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardItemModel>

#include <algorithm>

IMPLEMENT_DYNCREATE(CNvxListViewPropCtrl, CNvxListCtrlQuickDraw)
IMPLEMENT_DYNCREATE(CNvxReportViewPropCtrl, CNvxListViewPropCtrl)

namespace {
// All bits set, so it fails any "index < count" test and can stand for no row or no column. In the
// colour calls a row of kNone asks for one pair of colours for all values.
constexpr UINT kNone = static_cast<UINT>(-1);
constexpr UINT kPropertyText = 26050;
constexpr UINT kValueText = 26051;

// Null when there is no tree view, so callers that can run before Create test the result or the
// view.
QStandardItemModel* modelOf(const CListCtrl& list) {
  platform::ui::ControlTreeView* view = list.treeView();
  return view ? view->itemModel() : nullptr;
}

// Swallows single presses (clicks never select a property row), passes double clicks and
// context menus to the control, and the pointer's moves and leaving; a paint of the rows
// starts the control's custom drawing.
class PropEvents : public QObject {
 public:
  // Keeps the addresses of the control's two flags, not their values, so a later change of a flag
  // applies from the next press. The control owns the filter, and so outlives these pointers.
  explicit PropEvents(CNvxListViewPropCtrl* ctrl, const BOOL* blockL, const BOOL* blockR)
      : ctrl_(ctrl), blockL_(blockL), blockR_(blockR) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    platform::ui::ControlTreeView* tree = ctrl_->treeView();
    // The filter sits on both the view and its viewport; this test keeps paints, moves and leaves
    // of the view itself from being handled as those of the rows.
    const bool onRows = tree && object == tree->viewport();
    switch (event->type()) {
      case QEvent::Paint:
        if (onRows) {
          // A filter sees the paint before the viewport does, so the prepaint stage empties the
          // colour cache before the delegate draws the first cell. Returning false then lets the
          // rows paint as usual.
          NvxListCustomDraw draw;
          draw.dwDrawStage = CDDS_PREPAINT;
          ctrl_->OnNtfyCustomDraw(draw);
        }
        return false;
      case QEvent::MouseMove:
        if (onRows) {
          const auto* mouse = static_cast<QMouseEvent*>(event);
          const QPoint at = mouse->position().toPoint();
          UINT flags = 0;
          if (mouse->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
          if (mouse->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
          if (mouse->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
          if (mouse->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
          ctrl_->OnMouseMove(flags, CPoint(at.x(), at.y()));
        }
        return false;
      case QEvent::Leave:
        if (onRows) {
          // A leave event carries no position here, so the pointer's current screen position is
          // mapped back. It can lie outside the viewport, which is what makes the tool tip code
          // hide the tip.
          const QPoint at = tree->viewport()->mapFromGlobal(QCursor::pos());
          ctrl_->OnMouseLeave(CPoint(at.x(), at.y()));
        }
        return false;
      case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return (mouse->button() == Qt::LeftButton && *blockL_) || (mouse->button() == Qt::RightButton && *blockR_);
      }
      case QEvent::MouseButtonDblClick: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        platform::ui::ControlTreeView* view = ctrl_->treeView();
        const QModelIndex cell = view->indexAt(at);
        // A double click beside the cells is still reported, with kNone for both row and column.
        ctrl_->OnDblClick(cell.isValid() ? static_cast<UINT>(cell.row()) : kNone,
                          cell.isValid() ? static_cast<UINT>(cell.column()) : kNone);
        return true;
      }
      case QEvent::ContextMenu: {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        // (-1, -1) marks a menu asked for by keyboard, which OnContextMenu tests for; mouse
        // positions go in screen coordinates. Returning true ends the event here, so the view does
        // not handle it as well.
        ctrl_->OnContextMenu(menu->reason() == QContextMenuEvent::Keyboard ? CPoint(-1, -1)
                                                                            : CPoint(menu->globalPos().x(), menu->globalPos().y()));
        return true;
      }
      default: return false;
    }
  }

 private:
  CNvxListViewPropCtrl* ctrl_;
  const BOOL* blockL_;
  const BOOL* blockR_;
};

// Converts the text before measuring, so the width is that of the characters drawn and not of the
// stored bytes.
int textWidth(const QFontMetrics& metrics, const CString& text) { return metrics.horizontalAdvance(platform::text::fromGbk(text)); }

COLORREF colorRefOf(const QColor& color) {
  return RGB(static_cast<unsigned>(color.red()), static_cast<unsigned>(color.green()), static_cast<unsigned>(color.blue()));
}
QColor colorOf(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

// Paints a value cell in the colours the control's custom drawing gives it.
class PropCellDelegate : public QStyledItemDelegate {
 public:
  PropCellDelegate(CNvxListViewPropCtrl* ctrl, QObject* parent) : QStyledItemDelegate(parent), ctrl_(ctrl) {}
  // Plays the two custom-draw stages for one cell: the item stage first, then the subitem stage
  // only if the control asked for it. The control may change the colours in the draw structure,
  // and they are copied back into the style option before drawing.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem cell(option);
    // Fills in text, alignment and colours from the model. The grey foreground set by SetRowCut
    // arrives here as the palette's text colour, and so becomes the starting colour offered to the
    // control.
    initStyleOption(&cell, index);
    NvxListCustomDraw draw;
    draw.item = static_cast<UINT>(index.row());
    draw.subItem = index.column();
    // QRect's right() and bottom() are the last pixels inside, while a RECT ends one past them:
    // left 10 and width 50 give right() 59 and a RECT right of 60.
    draw.rc = RECT{option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.bottom() + 1};
    draw.painter = painter;
    const COLORREF text = colorRefOf(cell.palette.color(QPalette::Text));
    const COLORREF back = colorRefOf(cell.palette.color(QPalette::Base));
    draw.clrText = text;
    draw.clrTextBk = back;
    draw.dwDrawStage = CDDS_ITEMPREPAINT;
    if (ctrl_->OnNtfyCustomDraw(draw) & CDRF_NOTIFYSUBITEMDRAW) {
      draw.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
      ctrl_->OnNtfyCustomDraw(draw);
    }
    // Only a colour the control really changed is applied, so an untouched cell keeps the
    // background and text the model and style gave it.
    if (draw.clrTextBk != back) cell.backgroundBrush = QBrush(colorOf(draw.clrTextBk));
    if (draw.clrText != text) cell.palette.setColor(QPalette::Text, colorOf(draw.clrText));
    QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
  }

 private:
  CNvxListViewPropCtrl* ctrl_;
};

// One cache for each kind of control, not for each instance. Sharing works because the prepaint
// stage marks the cache empty, so a control's paint does not start with colours left by another.
CNvxListViewPropCtrl::ColorCache g_listValueColors;
CNvxListViewPropCtrl::ColorCache g_reportValueColors;
}  // namespace

CNvxListViewPropCtrl::CNvxListViewPropCtrl() : CNvxListCtrlQuickDraw(TRUE) {
  NvxLoadString(NvxGetNvxResourceHandle(), kPropertyText, m_strColProperty);
  NvxLoadString(NvxGetNvxResourceHandle(), kValueText, m_strColValue);
}

CNvxListViewPropCtrl::~CNvxListViewPropCtrl() {
  // The filters come off while the filter object still exists; m_pEvents is released only after
  // this body, with the other members. The list view is not owned, so its pointer is merely
  // cleared.
  if (platform::ui::ControlTreeView* view = treeView()) {
    view->viewport()->removeEventFilter(m_pEvents.get());
    view->removeEventFilter(m_pEvents.get());
  }
  m_pListView = nullptr;
}

BOOL CNvxListViewPropCtrl::Create(DWORD style, const RECT& rect, QWidget* parent, UINT id) {
  if (!CListCtrl::Create(style | LVS_REPORT, rect, nullptr, id)) return FALSE;
  platform::ui::ControlTreeView* view = treeView();
  // Qt hides a widget and moves it to the parent's origin when its parent changes. The geometry is
  // therefore set afterwards, and the view is shown at the end if the style asks for it.
  if (parent) view->setParent(parent);
  view->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  view->header()->setEnabled(false);
  view->header()->setSectionsClickable(false);
  view->header()->setSectionResizeMode(QHeaderView::Fixed);
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pEvents = std::make_unique<PropEvents>(this, &m_bBlockLButton, &m_bBlockRButton);
  view->viewport()->installEventFilter(m_pEvents.get());
  view->installEventFilter(m_pEvents.get());
  // Without tracking, Qt reports moves only while a button is held, and the tool tips need plain
  // hovering.
  view->viewport()->setMouseTracking(true);
  // The view does not take ownership of a delegate by setting it, so the delegate is made a child
  // of the view and is deleted with it.
  view->setItemDelegate(new PropCellDelegate(this, view));
  if (!m_toolTip.GetSafeHwnd()) {
    m_toolTip.CreatePopUpNA(this);
    m_toolTip.HideOnLeave(TRUE);
    m_toolTip.HideOnClick(TRUE, FALSE);
  }
  if (style & WS_VISIBLE) view->show();
  return TRUE;
}

// The base class inserts the column, then the heading is aligned to match: a value of 1 in the low
// two bits of the format gives right, other values left. A failed insert returns the negative
// index and sets nothing.
int CNvxListViewPropCtrl::InsertColumn(int column, const CString& heading, int format, int width) {
  const int index = CListCtrl::InsertColumn(column, heading, format, width);
  if (index >= 0)
    if (QStandardItemModel* model = modelOf(*this))
      model->setHeaderData(index, Qt::Horizontal, QVariant::fromValue((format & 3) == 1 ? Qt::AlignRight : Qt::AlignLeft),
                           Qt::TextAlignmentRole);
  return index;
}

int CNvxListViewPropCtrl::GetColumnCount() const {
  QStandardItemModel* model = modelOf(*this);
  return model ? model->columnCount() : 0;
}

int CNvxListViewPropCtrl::GetColumnWidth(int column) const {
  platform::ui::ControlTreeView* view = treeView();
  return view && column >= 0 && column < GetColumnCount() ? view->columnWidth(column) : 0;
}

// Rows that were never marked may have no entry in the vector; they count as state 0.
UINT CNvxListViewPropCtrl::GetRowState(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < m_vecRowStates.size() ? m_vecRowStates[row] : 0;
}

// Marks a row as cut and greys its text. The state vector grows on demand: with 2 entries, marking
// row 4 resizes it to 5 and leaves rows 2 and 3 at 0. Only cells that exist are greyed, so the
// row's texts must be set before this call.
void CNvxListViewPropCtrl::SetRowCut(int row) {
  if (row < 0) return;
  if (m_vecRowStates.size() <= static_cast<std::size_t>(row)) m_vecRowStates.resize(row + 1, 0);
  m_vecRowStates[row] |= LVIS_CUT;
  if (QStandardItemModel* model = modelOf(*this))
    for (int c = 0; c < model->columnCount(); ++c)
      if (QStandardItem* cell = model->item(row, c)) cell->setForeground(treeView()->palette().brush(QPalette::Disabled, QPalette::Text));
}

// Removes columns as well as rows, because the Show methods insert both columns again and would
// otherwise add to the old ones. The row states go too, or the next item's rows would inherit
// them.
void CNvxListViewPropCtrl::CleanCtrl() {
  if (QStandardItemModel* model = modelOf(*this)) {
    model->removeRows(0, model->rowCount());
    while (model->columnCount() > 0) model->removeColumn(0);
  }
  m_vecRowStates.clear();
  m_bItemDisabled = FALSE;
}

void CNvxListViewPropCtrl::HideProperties() {
  m_nItem = kNone;
  if (treeView()) CleanCtrl();
}

void CNvxListViewPropCtrl::AutoArrangeColumns() {
  SetColumnWidth(0, -2);
  SetColumnWidth(1, -2);
}

// Widest text of the column plus padding, 0 for an empty list. The padding matches the one in
// ShowProperties: with a blank of 4 pixels, a text of 50 needs 50 + 2 + 8 = 60 in column 0 and 5
// more, 65, in the value column.
UINT CNvxListViewPropCtrl::GetColMaxWidth(UINT nCol) {
  platform::ui::ControlTreeView* view = treeView();
  if (!view || GetItemCount() == 0) return 0;
  const QFontMetrics metrics(view->font());
  const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
  int widest = 0;
  for (int row = 0; row < GetItemCount(); ++row) {
    const CString text = CListCtrl::GetItemText(row, static_cast<int>(nCol));
    if (text.empty()) continue;
    int width = textWidth(metrics, text) + 2 + 2 * blank;
    if (nCol != 0) width += 1 + blank;
    widest = std::max(widest, width);
  }
  return static_cast<UINT>(widest);
}

BOOL CNvxListViewPropCtrl::SetColumnWidth(UINT nCol, int nWidth) {
  platform::ui::ControlTreeView* view = treeView();
  if (!view || nCol >= static_cast<UINT>(GetColumnCount())) return FALSE;
  // Both -1 and -2 fit the column to the wider of its texts and its heading, the heading with 12
  // pixels of padding. A heading of 40 pixels needs 52, so texts needing 60 win; in an empty list
  // the heading decides.
  if (nWidth == -1 || nWidth == -2) {
    const QFontMetrics metrics(view->header()->font());
    const QString heading = view->model()->headerData(static_cast<int>(nCol), Qt::Horizontal).toString();
    const int header = metrics.horizontalAdvance(heading) + 12;
    nWidth = std::max(static_cast<int>(GetColMaxWidth(nCol)), header);
  }
  view->setColumnWidth(static_cast<int>(nCol), nWidth);
  return TRUE;
}

// Scrolls to the row first, then sideways to the column unless nCol is kNone. FALSE can therefore
// also mean that the row was brought into view but the column could not be.
BOOL CNvxListViewPropCtrl::EnsureItemVisible(UINT nRow, UINT nCol) {
  platform::ui::ControlTreeView* view = treeView();
  QStandardItemModel* model = modelOf(*this);
  if (!view || nRow >= static_cast<UINT>(model->rowCount())) return FALSE;
  view->scrollTo(model->index(static_cast<int>(nRow), 0), QAbstractItemView::EnsureVisible);
  return nCol == kNone ? TRUE : EnsureColVisible(nCol);
}

BOOL CNvxListViewPropCtrl::EnsureColVisible(UINT nCol) {
  platform::ui::ControlTreeView* view = treeView();
  if (!view || GetItemCount() == 0 || nCol >= static_cast<UINT>(GetColumnCount())) return FALSE;
  const int width = view->columnWidth(static_cast<int>(nCol));
  if (width < 1) return FALSE;
  const int left = view->columnViewportPosition(static_cast<int>(nCol));
  const int cl = 0, cr = view->viewport()->width();
  // How far to scroll, negative to the left. In a viewport 200 wide, a column at 150 with width
  // 100 ends at 250 and needs 50; one starting at -30 needs -30. A column wholly in view leaves it
  // at 0.
  int dx = 0;
  if (left < cl)
    dx = left - cl;
  else if (left + width > cr)
    dx = left + width - cr;
  if (dx) view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + dx);
  return TRUE;
}

void CNvxListViewPropCtrl::ShowProperties(CNvxListView* pView, UINT nItem) {
  platform::ui::ControlTreeView* view = treeView();
  if (!view) return;
  m_pListView = pView;
  CleanCtrl();
  if (!pView || nItem + 1 > pView->GetItemCount()) return;
  m_nItem = nItem;
  CNvxListViewListCtrl& source = pView->GetListCtrl();
  const int columns = source.GetColumnCount();
  if (columns <= 0) return;
  const QFontMetrics metrics(view->font());
  const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
  QStandardItemModel* sourceModel = source.treeView()->itemModel();
  // Titles and texts are collected and measured before anything is inserted, so the two columns
  // can be created at their final widths.
  std::vector<CString> titles, texts;
  int widestTitle = 0, widestText = 0;
  for (int c = 0; c < columns; ++c) {
    // The title is read from the header's own title role as raw bytes, which go into the CString
    // unchanged.
    titles.push_back(sourceModel->headerData(c, Qt::Horizontal, platform::ui::HeaderTitleRole).toByteArray().toStdString());
    texts.push_back(source.GetItemText(static_cast<int>(nItem), c));
    widestTitle = std::max(widestTitle, textWidth(metrics, titles.back()) + 2 * blank + 2);
    widestText = std::max(widestText, textWidth(metrics, texts.back()) + 3 * blank + 3);
  }
  const QFontMetrics headerMetrics(view->header()->font());
  InsertColumn(0, m_strColProperty, 0, std::max(widestTitle, textWidth(headerMetrics, m_strColProperty) + 12));
  InsertColumn(1, m_strColValue, m_nDataOrientation, std::max(widestText, textWidth(headerMetrics, m_strColValue) + 12));
  // A source row in the cut state has all its property rows greyed below.
  m_bItemDisabled = (source.GetItemState(static_cast<int>(nItem), LVIS_CUT) & LVIS_CUT) != 0;
  for (int c = 0; c < columns; ++c) {
    // Source column c becomes row c, and OnShowItemToolTip and OnGetValueColors rely on this when
    // they pass a row as the data column. The row is inserted before its value is set, and
    // SetRowCut comes last because it greys existing cells.
    InsertItem(c, titles[c]);
    SetItemText(c, 1, texts[c]);
    if (m_bItemDisabled) SetRowCut(c);
  }
}

// Sends a menu request to the header, item or background handler. The header is tested first, in
// its own coordinates, and its handlers receive those; the row handlers receive viewport
// coordinates.
void CNvxListViewPropCtrl::OnContextMenu(CPoint point) {
  platform::ui::ControlTreeView* view = treeView();
  if (!view) return;
  QHeaderView* header = view->header();
  // Only both values at -1 mean the keyboard, which gets the background menu at (0, 0). A point
  // with a single -1 is a real screen position.
  if (point.x != -1 || point.y != -1) {
    const QPoint inHeader = header->mapFromGlobal(QPoint(point.x, point.y));
    if (header->isVisible() && header->rect().contains(inHeader)) {
      const int column = header->logicalIndexAt(inHeader);
      if (column < 0)
        OnHeaderBkContextMenu(CPoint(inHeader.x(), inHeader.y()));
      else
        OnHeaderContextMenu(static_cast<UINT>(column), CPoint(inHeader.x(), inHeader.y()));
      return;
    }
  } else {
    OnItemBkContextMenu(CPoint(0, 0));
    return;
  }
  const QPoint local = view->viewport()->mapFromGlobal(QPoint(point.x, point.y));
  const QModelIndex cell = view->indexAt(local);
  if (!cell.isValid())
    OnItemBkContextMenu(CPoint(local.x(), local.y()));
  else
    OnItemContextMenu(static_cast<UINT>(cell.row()), static_cast<UINT>(cell.column()), LVHT_ONITEMLABEL, CPoint(local.x(), local.y()));
}

// The report view's property control.

CNvxReportView* CNvxReportViewPropCtrl::NvxReportView() const { return static_cast<CNvxReportView*>(m_pListView); }

// Finds the row showing a real column, the inverse of ScreenItemToRealDataSourceCol. With
// m_vecRealCols = {4, 0, 7}, real column 7 is on row 2 and real column 3 gives kNone; the other
// way, row 1 gives real column 0.
UINT CNvxReportViewPropCtrl::RealDataSourceColToScreenItem(UINT nRealCol) const {
  const auto at = std::find(m_vecRealCols.begin(), m_vecRealCols.end(), nRealCol);
  return at == m_vecRealCols.end() ? kNone : static_cast<UINT>(at - m_vecRealCols.begin());
}

UINT CNvxReportViewPropCtrl::ScreenItemToRealDataSourceCol(UINT nRow) const {
  return nRow < m_vecRealCols.size() ? m_vecRealCols[nRow] : kNone;
}

// Builds the rows for a chosen list of real columns, then lets RefreshItem fill in the values. A
// null view or list leaves the present display as it is.
void CNvxReportViewPropCtrl::ShowRealItemProperties(CNvxReportView* pView, UINT nRealItem, const std::vector<UINT>* pRealCols) {
  if (!pView || !pRealCols || !treeView()) return;
  m_pListView = pView;
  m_vecRealCols.clear();
  // Unknown and deleted columns are dropped here, so a row number is a position in m_vecRealCols,
  // not in the caller's list. The insert loop below uses GetRealCol without a test for that
  // reason.
  for (UINT r : *pRealCols)
    if (const CNvxReportViewCol* col = pView->GetRealCol(r); col && !col->IsDeleted()) m_vecRealCols.push_back(r);
  // Remembers whether updating was already stopped. Only the call that stopped it resumes it, so
  // nested use does not start painting too early.
  const BOOL stopped = StopWindowUpdate();
  CleanCtrl();
  m_nRealItem = nRealItem;
  m_nItem = pView->RealItemToScreen(nRealItem);
  // The width of 90 is provisional; AutoArrangeColumns fits both columns once the texts are in.
  InsertColumn(0, m_strColProperty, 0, 90);
  InsertColumn(1, m_strColValue, 0, 90);
  for (UINT row = 0; row < m_vecRealCols.size(); ++row) InsertItem(static_cast<int>(row), pView->GetRealCol(m_vecRealCols[row])->GetLabel());
  RefreshItem();
  AutoArrangeColumns();
  if (!stopped) ContinueWindowUpdate(TRUE);
}

// Reads labels and values again into the existing rows, without inserting any, so the rows must
// already match m_vecRealCols.
void CNvxReportViewPropCtrl::RefreshItem() {
  CNvxReportView* view = NvxReportView();
  CNvxReportViewItem* item = view ? view->GetRealItem(m_nRealItem) : nullptr;
  m_bRealItemDisabled = item && item->IsDisabled();
  for (UINT row = 0; row < m_vecRealCols.size(); ++row) {
    const UINT c = m_vecRealCols[row];
    if (const CNvxReportViewCol* col = view ? view->GetRealCol(c) : nullptr) SetItemText(static_cast<int>(row), 0, col->GetLabel());
    CString text;
    // An item that supplies no text for a column shows "-", while a missing item leaves the value
    // empty.
    if (item && !item->OnGetItemText(m_nRealItem, c, text)) text = "-";
    SetItemText(static_cast<int>(row), 1, text);
    if (m_bRealItemDisabled) SetRowCut(static_cast<int>(row));
  }
}

// Moves to another item with the same columns: the rows stay and only their contents and the
// widths are renewed. It needs the view set by an earlier ShowRealItemProperties and does nothing
// without one.
void CNvxReportViewPropCtrl::SwitchRealItem(UINT nRealItem) {
  CNvxReportView* view = NvxReportView();
  if (!view) return;
  const BOOL stopped = StopWindowUpdate();
  m_nRealItem = nRealItem;
  m_nItem = view->RealItemToScreen(nRealItem);
  RefreshItem();
  AutoArrangeColumns();
  if (!stopped) ContinueWindowUpdate(TRUE);
}

void CNvxReportViewPropCtrl::OnItemContextMenu(UINT nRow, UINT nSubItem, UINT nFlags, CPoint point) {
  OnRealItemContextMenu(nRow, nSubItem, m_nRealItem, ScreenItemToRealDataSourceCol(nRow), nFlags, point);
}

void CNvxReportViewPropCtrl::OnRealItemContextMenu(UINT, UINT nSubItem, UINT nRealItem, UINT nRealCol, UINT nFlags, CPoint point) {
  CNvxReportView* view = NvxReportView();
  if (!view) return;
  // Only the value column opens the item's menu; a click on a title counts as a click on the
  // background.
  if (nSubItem == 1)
    view->OnPropCtrlRealItemContextMenu(nRealItem, nRealCol, nFlags, point);
  else
    view->OnPropCtrlItemBkContextMenu(point);
}

void CNvxReportViewPropCtrl::OnItemBkContextMenu(CPoint point) {
  if (CNvxReportView* view = NvxReportView()) view->OnPropCtrlItemBkContextMenu(point);
}

// Pointer, tool tips and colours ------------------------------------------------------------

void CNvxListViewPropCtrl::OnMouseMove(UINT nFlags, CPoint point) {
  // The first move after a leave counts as entering. The flag stays set until OnMouseLeave clears
  // it, so later moves take the other path.
  if (!m_bMouseTracking) {
    m_bMouseTracking = TRUE;
    OnPropCtrlMouseEnter(nFlags, point);
    return;
  }
  OnPropCtrlMouseMove(nFlags, point);
}

void CNvxListViewPropCtrl::OnMouseLeave(CPoint point) {
  m_bMouseTracking = FALSE;
  OnPropCtrlMouseLeave(point);
}

void CNvxListViewPropCtrl::OnPropCtrlMouseEnter(UINT, CPoint point) {
  if (m_pListView && m_pListView->ItemTooltips(nullptr)) OnShowItemToolTip(point);
}

// A move is handled like an entry, so the tip is worked out again as the pointer passes from cell
// to cell.
void CNvxListViewPropCtrl::OnPropCtrlMouseMove(UINT nFlags, CPoint point) { OnPropCtrlMouseEnter(nFlags, point); }

void CNvxListViewPropCtrl::OnPropCtrlMouseLeave(CPoint point) {
  // Goes through the same hit test as a move: a point outside the rows finds no cell, and the tip
  // is hidden.
  if (m_pListView && m_pListView->ItemTooltips(nullptr)) OnShowItemToolTip(point);
}

void CNvxListViewPropCtrl::OnShowItemToolTip(CPoint point) {
  platform::ui::ControlTreeView* view = treeView();
  // The rows' area: the client area less a pixel left, right and below, and one below its
  // top (the header lies outside the client area here).
  const QRect area = view ? view->viewport()->rect().adjusted(1, 1, -1, -1) : QRect();
  // Without a view the area is an empty rectangle that contains no point, so the code falls
  // through to hiding the tip.
  if (area.contains(point.x, point.y)) {
    const QModelIndex cell = view->indexAt(QPoint(point.x, point.y));
    // Titles in column 0 have no tips. For a value, the row is passed a second time as the data
    // column, since row c shows source column c.
    if (cell.isValid() && cell.column() != 0) {
      OnShowItemToolTip(static_cast<UINT>(cell.row()), static_cast<UINT>(cell.column()), m_nItem, static_cast<UINT>(cell.row()));
      return;
    }
  }
  if (m_toolTip.GetSafeHwnd()) m_toolTip.Hide();
}

void CNvxListViewPropCtrl::OnShowItemToolTip(UINT nRow, UINT nSubItem, UINT nDataItem, UINT nDataCol) {
  if (!m_pListView) return;
  CString text;
  const BOOL has = m_pListView->OnGetItemToolTip(nDataItem, nDataCol, text);
  ShowCellToolTip(nRow, nSubItem, has, text);
}

// Shows the tip beside the cell, or hides it when there is no text or the cell does not exist. The
// anchor is the cell's left edge at half its height, in screen coordinates: a cell at top 40 with
// height 20 gives 50 before mapping.
void CNvxListViewPropCtrl::ShowCellToolTip(UINT nRow, UINT nSubItem, BOOL bHas, const CString& text) {
  platform::ui::ControlTreeView* view = treeView();
  QStandardItemModel* model = modelOf(*this);
  if (!bHas || text.empty() || !view || !model || nRow >= static_cast<UINT>(model->rowCount()) ||
      nSubItem >= static_cast<UINT>(model->columnCount())) {
    if (m_toolTip.GetSafeHwnd()) m_toolTip.Hide();
    return;
  }
  const QRect cell = view->visualRect(model->index(static_cast<int>(nRow), static_cast<int>(nSubItem)));
  const QPoint at = view->viewport()->mapToGlobal(QPoint(cell.left(), cell.top() + cell.height() / 2));
  m_toolTip.ShowLeftCentered(text, at.x(), at.y());
}

CNvxListViewPropCtrl::ColorCache& CNvxListViewPropCtrl::ValueColorCache() const { return g_listValueColors; }

// Without a view the colours stay as passed in. The row doubles as the source column, and kNone
// asks for the whole value column.
void CNvxListViewPropCtrl::OnGetValueColors(UINT nRow, COLORREF& text, COLORREF& back) {
  if (m_pListView) m_pListView->OnGetItemColor(m_nItem, nRow, text, back);
}

// Answers the draw stages in the order the filter and delegate send them: prepaint, item, subitem.
// If the view has no custom colours the default answer comes back at once, and the delegate then
// skips the subitem stage.
LRESULT CNvxListViewPropCtrl::OnNtfyCustomDraw(NvxListCustomDraw& draw) {
  int perCell = FALSE;
  if (!m_pListView || !m_pListView->CustomItemColors(&perCell)) return CDRF_DODEFAULT;
  ColorCache& cache = ValueColorCache();
  switch (draw.dwDrawStage) {
    case CDDS_PREPAINT:
      cache.full = FALSE;
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      if (draw.subItem == 0) return CDRF_DODEFAULT;
      if (perCell) {
        OnGetValueColors(draw.item, draw.clrText, draw.clrTextBk);
        return CDRF_DODEFAULT;
      }
      // When colours are not set per cell, the first value cell after a prepaint asks the view
      // once, starting from its own colours, and the cells drawn after it in that paint reuse the
      // answer.
      if (!cache.full) {
        cache.text = draw.clrText;
        cache.back = draw.clrTextBk;
        OnGetValueColors(kNone, cache.text, cache.back);
        cache.full = TRUE;
      }
      draw.clrText = cache.text;
      draw.clrTextBk = cache.back;
      return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
  }
}

CNvxListViewPropCtrl::ColorCache& CNvxReportViewPropCtrl::ValueColorCache() const { return g_reportValueColors; }

void CNvxReportViewPropCtrl::OnGetValueColors(UINT nRow, COLORREF& text, COLORREF& back) {
  CNvxReportView* view = NvxReportView();
  if (!view) return;
  // A real row is translated to its real column, while kNone passes through as the request for one
  // colour pair for all values.
  view->OnPropCtrlRealItemColor(m_nRealItem, nRow == kNone ? kNone : ScreenItemToRealDataSourceCol(nRow), text, back);
}

// Ignores the data item and column worked out by the base class, because a row here is a position
// in m_vecRealCols and has to be mapped to its real column.
void CNvxReportViewPropCtrl::OnShowItemToolTip(UINT nRow, UINT nSubItem, UINT, UINT) {
  OnShowRealItemToolTip(nRow, nSubItem, m_nRealItem, ScreenItemToRealDataSourceCol(nRow));
}

void CNvxReportViewPropCtrl::OnShowRealItemToolTip(UINT nRow, UINT nSubItem, UINT nRealItem, UINT nRealCol) {
  CNvxReportView* view = NvxReportView();
  if (!view) return;
  CString text;
  const BOOL has = view->OnPropCtrlRealItemToolTip(nRealItem, nRealCol, text);
  ShowCellToolTip(nRow, nSubItem, has, text);
  // repaint() draws at once instead of queuing, so the rows pass through the custom-draw stages
  // again and the view can be asked afresh for its value colours.
  if (QWidget* rows = treeView() ? treeView()->viewport() : nullptr) rows->repaint();
}
