// CNvxReportView: the column widths, hidden columns, column order and sort order kept in
// the library INI file, and the header's ends of tracks and drags that store them.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "platform/ui/ItemViews.h"
#include "platform/ui/Window.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace {
// Answer of RealColToScreen for a column that has no place on the screen.
constexpr UINT kNone = static_cast<UINT>(-1);

// Tells the view when a divider drag ends (the button comes up after a resize).
class HeaderReleaseFilter : public QObject {
 public:
  HeaderReleaseFilter(CNvxReportView* view, BOOL* resized) : view_(view), resized_(resized) {}
  bool eventFilter(QObject*, QEvent* event) override {
    // A release counts as the end of a drag only if sectionResized has set the flag since the last
    // one; a plain click on the header stores nothing. The flag is cleared before the call, so one
    // drag gives one store, and the answer false below lets the header handle the release itself.
    if (event->type() == QEvent::MouseButtonRelease && *resized_) {
      *resized_ = FALSE;
      view_->OnHeaderEndTrack();
    }
    return false;
  }

 private:
  CNvxReportView* view_;
  BOOL* resized_;
};
}  // namespace

void CNvxReportView::ReadReportViewIntVector(const CString& section, const CString& key, std::vector<int>& values) {
  CNvxProfileEntries::ReadNvxProfileIntVector(section, key, values);
}

void CNvxReportView::WriteReportViewIntVector(const CString& section, const CString& key, const std::vector<int>& values) {
  CNvxProfileEntries::WriteNvxProfileIntVector(section, key, values);
}

BOOL CNvxReportView::LoadColWidthAndHidden(std::vector<int>& widths) {
  widths.clear();
  if (m_vecRealCols.empty()) return FALSE;
  ReadReportViewIntVector(InifileSection(), CNvxProfileEntries::ReportViewColWidth(), widths);
  // No stored widths means FALSE, so the caller can tell this from a short list. A short list is
  // filled up with 80: 120,-1 read for four columns becomes 120,-1,80,80.
  if (widths.empty()) return FALSE;
  while (widths.size() < m_vecRealCols.size()) widths.push_back(80);
  return TRUE;
}

BOOL CNvxReportView::LoadColOrder(std::vector<int>& order) {
  order.clear();
  if (m_vecRealCols.empty()) return FALSE;
  ReadReportViewIntVector(InifileSection(), CNvxProfileEntries::ReportViewColOrder(), order);
  while (order.size() < m_vecRealCols.size()) order.push_back(static_cast<int>(order.size()));
  // Columns without a stored place get their own index: 1,0 read for four columns becomes 1,0,2,3,
  // and an empty entry gives the plain order 0,1,2,3.
  return TRUE;
}

BOOL CNvxReportView::LoadSortState(std::vector<SORT_STATE_REALCOL>& state) {
  state.clear();
  if (m_vecRealCols.empty()) return FALSE;
  std::vector<int> values;
  ReadReportViewIntVector(InifileSection(), CNvxProfileEntries::ReportViewSortState(), values);
  // The values are pairs of real column and direction, most important key first: 2,1,0,0 sorts by
  // column 2 ascending, then by column 0 descending. An odd count is refused, while an empty entry
  // is valid and gives TRUE with no keys.
  if (values.size() % 2 != 0) return FALSE;
  for (std::size_t i = 0; i < values.size(); i += 2) {
    // One column out of range drops the whole state, since the keys after it would otherwise move
    // up a level.
    if (values[i] < 0 || static_cast<std::size_t>(values[i]) >= m_vecRealCols.size()) {
      state.clear();
      return FALSE;
    }
    state.push_back(SORT_STATE_REALCOL{static_cast<UINT>(values[i]), values[i + 1] != 0});
  }
  return TRUE;
}

void CNvxReportView::StoreColWidthAndHidden() {
  std::vector<int> widths;
  // One value for each real column, so the position in the list is the real index. Deleted is -2,
  // hidden is -1, and the control is asked for a width only when the column is shown: 120,-1,-2 is
  // a column 120 wide, a hidden one and a deleted one.
  for (UINT r = 0; r < m_vecRealCols.size(); ++r) {
    const CNvxReportViewCol* col = m_vecRealCols[r];
    if (col->IsDeleted())
      widths.push_back(-2);
    else if (col->IsHidden())
      widths.push_back(-1);
    else
      widths.push_back(m_pListCtrl->GetColumnWidth(static_cast<int>(RealColToScreen(r))));
  }
  WriteReportViewIntVector(InifileSection(), CNvxProfileEntries::ReportViewColWidth(), widths);
}

void CNvxReportView::StoreColOrder() {
  std::vector<int> order;
  for (UINT r = 0; r < m_vecRealCols.size(); ++r) {
    CNvxReportViewCol* col = m_vecRealCols[r];
    // The real index is the fallback for a column that is not visible; a visible one takes its
    // position from the control. The column object keeps the result too, not just the INI file.
    col->m_nOrder = static_cast<int>(r);
    if (col->IsVisible()) col->m_nOrder = m_pListCtrl->GetColumnOrder(static_cast<int>(RealColToScreen(r)));
    order.push_back(col->m_nOrder);
  }
  WriteReportViewIntVector(InifileSection(), CNvxProfileEntries::ReportViewColOrder(), order);
}

void CNvxReportView::StoreSortState() {
  std::vector<int> values;
  for (const SORT_STATE_REALCOL& key : m_vecRealSortState) {
    values.push_back(static_cast<int>(key.nRealCol));
    values.push_back(key.bAscending ? 1 : 0);
  }
  WriteReportViewIntVector(InifileSection(), CNvxProfileEntries::ReportViewSortState(), values);
}

void CNvxReportView::AutoArrangeColumns(BOOL includeHeader) {
  const BOOL store = m_bSerializeColWidthAndHidden;
  // With storing off, an end of track during the arranging writes nothing. The flag is put back
  // before the test below, so the finished widths are written once, and only if the view stores
  // widths at all.
  m_bSerializeColWidthAndHidden = FALSE;
  CNvxListView::AutoArrangeColumns(includeHeader);
  HoldAllColInfos();
  m_bSerializeColWidthAndHidden = store;
  if (store && !m_vecScreenCols.empty()) StoreColWidthAndHidden();
}

void CNvxReportView::AutoArrangeColumns(const std::vector<UINT>& realCols, BOOL includeHeader) {
  std::vector<UINT> screen;
  for (UINT r : realCols)
    if (const UINT s = RealColToScreen(r); s != kNone) screen.push_back(s);
  // If none of the wanted columns is on the screen, all columns are arranged instead.
  if (screen.empty()) {
    AutoArrangeColumns(includeHeader);
    return;
  }
  const BOOL store = m_bSerializeColWidthAndHidden;
  m_bSerializeColWidthAndHidden = FALSE;
  CNvxListView::AutoArrangeColumns(screen, includeHeader);
  HoldAllColInfos();
  m_bSerializeColWidthAndHidden = store;
  if (store && !m_vecScreenCols.empty()) StoreColWidthAndHidden();
}

void CNvxReportView::OnHeaderEndTrack() {
  HoldAllColInfos();
  // With no column shown the stored widths are left alone, instead of being replaced by hidden and
  // deleted marks or by an empty list.
  if (m_bSerializeColWidthAndHidden && !m_vecScreenCols.empty()) StoreColWidthAndHidden();
}

LRESULT CNvxReportView::OnMsgPostHdrEndDrag() {
  HoldAllColInfos();
  if (m_bSerializeColOrder && !m_vecScreenCols.empty()) StoreColOrder();
  return 0;
}

void CNvxReportView::ConnectHeader() {
  platform::ui::ControlTreeView* tree = m_pListCtrl->treeView();
  // The filter doubles as the mark that the header is connected; a second call would otherwise
  // connect each signal twice.
  if (!tree || m_pHeaderFilter) return;
  QHeaderView* header = tree->header();
  // The filter is also the context object of the connections below, so they end when it is
  // destroyed.
  m_pHeaderFilter = std::make_unique<HeaderReleaseFilter>(this, &m_bHeaderResized);
  header->viewport()->installEventFilter(m_pHeaderFilter.get());
  QObject::connect(header, &QHeaderView::sectionResized, m_pHeaderFilter.get(), [this] { m_bHeaderResized = TRUE; });
  QObject::connect(header, &QHeaderView::sectionHandleDoubleClicked, m_pHeaderFilter.get(), [this] { OnHeaderEndTrack(); });
  // The new order exists only once the drag is over: the end is posted.
  QObject::connect(header, &QHeaderView::sectionMoved, m_pHeaderFilter.get(), [this] {
    // Moves made by the view itself or while arranging are not drags of the user and must not
    // store an order.
    if (!m_bAutoArranging && !m_bOwnColumnMove) platform::ui::PostMessage(platform::ui::windowHandle(this), WM_NVX_REPORTVIEW_POST_HDN_ENDDRAG, 0, 0);
  });
}

LRESULT CNvxReportView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Message 0 is kept out of the comparison, so it could not match even an id that is itself 0.
  if (message != 0 && message == WM_NVX_REPORTVIEW_POST_HDN_ENDDRAG) return OnMsgPostHdrEndDrag();
  // The find family as messages (sent from anywhere): as the commands; they answer 0.
  if (message != 0 && (message == WM_NVX_REPORTVIEW_FIND || message == WM_NVX_REPORTVIEW_FIND_NEXT ||
                       message == WM_NVX_REPORTVIEW_FIND_PREV)) {
    if (message == WM_NVX_REPORTVIEW_FIND)
      OnCmdFind();
    else if (message == WM_NVX_REPORTVIEW_FIND_NEXT)
      OnCmdFindNext();
    else
      OnCmdFindPrev();
    return 0;
  }
  // A menu's choice (no control sends it): the command family and the column commands.
  if (message == WM_COMMAND && lParam == 0 && OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr)) return 0;
  return CNvxListView::WindowProc(message, wParam, lParam);
}
