#include "Nvx/Dll/views/NvxListViewPropCtrl.h"

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/ItemViews.h"

#include <QContextMenuEvent>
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
constexpr UINT kNone = static_cast<UINT>(-1);
constexpr UINT kPropertyText = 26050;
constexpr UINT kValueText = 26051;

QStandardItemModel* modelOf(const CListCtrl& list) {
  platform::ui::ControlTreeView* view = list.treeView();
  return view ? view->itemModel() : nullptr;
}

// Swallows single presses (clicks never select a property row), passes double clicks and
// context menus to the control.
class PropEvents : public QObject {
 public:
  explicit PropEvents(CNvxListViewPropCtrl* ctrl, const BOOL* blockL, const BOOL* blockR)
      : ctrl_(ctrl), blockL_(blockL), blockR_(blockR) {}
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        return (mouse->button() == Qt::LeftButton && *blockL_) || (mouse->button() == Qt::RightButton && *blockR_);
      }
      case QEvent::MouseButtonDblClick: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        platform::ui::ControlTreeView* view = ctrl_->treeView();
        const QModelIndex cell = view->indexAt(at);
        ctrl_->OnDblClick(cell.isValid() ? static_cast<UINT>(cell.row()) : kNone,
                          cell.isValid() ? static_cast<UINT>(cell.column()) : kNone);
        return true;
      }
      case QEvent::ContextMenu: {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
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

int textWidth(const QFontMetrics& metrics, const CString& text) { return metrics.horizontalAdvance(platform::text::fromGbk(text)); }
}  // namespace

CNvxListViewPropCtrl::CNvxListViewPropCtrl() : CNvxListCtrlQuickDraw(TRUE) {
  NvxLoadString(NvxGetNvxResourceHandle(), kPropertyText, m_strColProperty);
  NvxLoadString(NvxGetNvxResourceHandle(), kValueText, m_strColValue);
}

CNvxListViewPropCtrl::~CNvxListViewPropCtrl() {
  if (platform::ui::ControlTreeView* view = treeView()) {
    view->viewport()->removeEventFilter(m_pEvents.get());
    view->removeEventFilter(m_pEvents.get());
  }
  m_pListView = nullptr;
}

BOOL CNvxListViewPropCtrl::Create(DWORD style, const RECT& rect, QWidget* parent, UINT id) {
  if (!CListCtrl::Create(style | LVS_REPORT, rect, nullptr, id)) return FALSE;
  platform::ui::ControlTreeView* view = treeView();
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
  if (style & WS_VISIBLE) view->show();
  return TRUE;
}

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

UINT CNvxListViewPropCtrl::GetRowState(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < m_vecRowStates.size() ? m_vecRowStates[row] : 0;
}

void CNvxListViewPropCtrl::SetRowCut(int row) {
  if (row < 0) return;
  if (m_vecRowStates.size() <= static_cast<std::size_t>(row)) m_vecRowStates.resize(row + 1, 0);
  m_vecRowStates[row] |= LVIS_CUT;
  if (QStandardItemModel* model = modelOf(*this))
    for (int c = 0; c < model->columnCount(); ++c)
      if (QStandardItem* cell = model->item(row, c)) cell->setForeground(treeView()->palette().brush(QPalette::Disabled, QPalette::Text));
}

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
  if (nWidth == -1 || nWidth == -2) {
    const QFontMetrics metrics(view->header()->font());
    const QString heading = view->model()->headerData(static_cast<int>(nCol), Qt::Horizontal).toString();
    const int header = metrics.horizontalAdvance(heading) + 12;
    nWidth = std::max(static_cast<int>(GetColMaxWidth(nCol)), header);
  }
  view->setColumnWidth(static_cast<int>(nCol), nWidth);
  return TRUE;
}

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
  std::vector<CString> titles, texts;
  int widestTitle = 0, widestText = 0;
  for (int c = 0; c < columns; ++c) {
    titles.push_back(sourceModel->headerData(c, Qt::Horizontal, platform::ui::HeaderTitleRole).toByteArray().toStdString());
    texts.push_back(source.GetItemText(static_cast<int>(nItem), c));
    widestTitle = std::max(widestTitle, textWidth(metrics, titles.back()) + 2 * blank + 2);
    widestText = std::max(widestText, textWidth(metrics, texts.back()) + 3 * blank + 3);
  }
  const QFontMetrics headerMetrics(view->header()->font());
  InsertColumn(0, m_strColProperty, 0, std::max(widestTitle, textWidth(headerMetrics, m_strColProperty) + 12));
  InsertColumn(1, m_strColValue, m_nDataOrientation, std::max(widestText, textWidth(headerMetrics, m_strColValue) + 12));
  m_bItemDisabled = (source.GetItemState(static_cast<int>(nItem), LVIS_CUT) & LVIS_CUT) != 0;
  for (int c = 0; c < columns; ++c) {
    InsertItem(c, titles[c]);
    SetItemText(c, 1, texts[c]);
    if (m_bItemDisabled) SetRowCut(c);
  }
}

void CNvxListViewPropCtrl::OnContextMenu(CPoint point) {
  platform::ui::ControlTreeView* view = treeView();
  if (!view) return;
  QHeaderView* header = view->header();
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

UINT CNvxReportViewPropCtrl::RealDataSourceColToScreenItem(UINT nRealCol) const {
  const auto at = std::find(m_vecRealCols.begin(), m_vecRealCols.end(), nRealCol);
  return at == m_vecRealCols.end() ? kNone : static_cast<UINT>(at - m_vecRealCols.begin());
}

UINT CNvxReportViewPropCtrl::ScreenItemToRealDataSourceCol(UINT nRow) const {
  return nRow < m_vecRealCols.size() ? m_vecRealCols[nRow] : kNone;
}

void CNvxReportViewPropCtrl::ShowRealItemProperties(CNvxReportView* pView, UINT nRealItem, const std::vector<UINT>* pRealCols) {
  if (!pView || !pRealCols || !treeView()) return;
  m_pListView = pView;
  m_vecRealCols.clear();
  for (UINT r : *pRealCols)
    if (const CNvxReportViewCol* col = pView->GetRealCol(r); col && !col->IsDeleted()) m_vecRealCols.push_back(r);
  const BOOL stopped = StopWindowUpdate();
  CleanCtrl();
  m_nRealItem = nRealItem;
  m_nItem = pView->RealItemToScreen(nRealItem);
  InsertColumn(0, m_strColProperty, 0, 90);
  InsertColumn(1, m_strColValue, 0, 90);
  for (UINT row = 0; row < m_vecRealCols.size(); ++row) InsertItem(static_cast<int>(row), pView->GetRealCol(m_vecRealCols[row])->GetLabel());
  RefreshItem();
  AutoArrangeColumns();
  if (!stopped) ContinueWindowUpdate(TRUE);
}

void CNvxReportViewPropCtrl::RefreshItem() {
  CNvxReportView* view = NvxReportView();
  CNvxReportViewItem* item = view ? view->GetRealItem(m_nRealItem) : nullptr;
  m_bRealItemDisabled = item && item->IsDisabled();
  for (UINT row = 0; row < m_vecRealCols.size(); ++row) {
    const UINT c = m_vecRealCols[row];
    if (const CNvxReportViewCol* col = view ? view->GetRealCol(c) : nullptr) SetItemText(static_cast<int>(row), 0, col->GetLabel());
    CString text;
    if (item && !item->OnGetItemText(m_nRealItem, c, text)) text = "-";
    SetItemText(static_cast<int>(row), 1, text);
    if (m_bRealItemDisabled) SetRowCut(static_cast<int>(row));
  }
}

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
  if (nSubItem == 1)
    view->OnPropCtrlRealItemContextMenu(nRealItem, nRealCol, nFlags, point);
  else
    view->OnPropCtrlItemBkContextMenu(point);
}

void CNvxReportViewPropCtrl::OnItemBkContextMenu(CPoint point) {
  if (CNvxReportView* view = NvxReportView()) view->OnPropCtrlItemBkContextMenu(point);
}
