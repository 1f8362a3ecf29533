/*
 * Divides a view into a grid of panes through a separate splitter window, and can run one of two
 * panes as a side bar that a button in the bar shuts and reopens. Panes and initial sizes are
 * recorded first; Create then loads the stored sizes and builds the windows, after which the
 * recording calls are refused. The bar and button rectangles noted while painting drive the mouse
 * handling. Commands, update control, documents and the first update are passed on to the panes,
 * and OnDestroy writes the sizes back.
 */
#include "Nvx/Dll/views/NvxSplitterView.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/views/NvxPaneWindow.h"
#include "Nvx/Dll/views/NvxViewParents.h"
#include "maker/qv32220/Qv32Windows.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Window.h"

#include <QCursor>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <set>

IMPLEMENT_DYNCREATE(CNvxSplitterView, CNvxNestedView)

namespace {

// Marks "no row" or "no column". As the largest UINT it also fails the range test in ActivateNext,
// which therefore needs no separate check for it.
constexpr UINT kNone = 0xFFFFFFFF;
constexpr UINT kFillId = 0x1267;

// The command ids being routed through any splitter view right now (GUI thread only).
std::set<UINT>& routedCommands() {
  static std::set<UINT> ids;
  return ids;
}

std::string classNameOf(QWidget* window) {
  // An ancestor without a run-time class falls back to its Qt class name, so that it can still
  // take part in a section name.
  if (auto* object = dynamic_cast<CObject*>(window)) return object->GetRuntimeClass()->m_lpszClassName;
  return window->metaObject()->className();
}

// Cut at INT_MAX so that the negation used for relative sizes stays in range.
int toSize(UINT value) { return static_cast<int>(std::min<UINT>(value, INT_MAX)); }

}  // namespace

std::map<const CRuntimeClass*, std::string>& CNvxSplitterView::StaticMapIniFileSection() {
  // Built on the first call, so a section registered during static initialisation finds the map
  // ready.
  static std::map<const CRuntimeClass*, std::string> sections;
  return sections;
}

std::string CNvxSplitterView::StaticIniFileSection(const CRuntimeClass* pClass) {
  const auto& sections = StaticMapIniFileSection();
  const auto found = sections.find(pClass);
  return found == sections.end() ? std::string() : found->second;
}

CNvxSplitterView::CNvxSplitterView() : CNvxNestedView(nullptr) {
  Construct(FALSE, TRUE, TRUE, 60, RUNTIME_CLASS(CNvxSplitterViewWnd));
}

CNvxSplitterView::CNvxSplitterView(BOOL bSidebar, BOOL bVertical, BOOL bSidebarFirst, UINT nButtonLength,
                                   const CRuntimeClass* pSplitterWndClass)
    : CNvxNestedView(nullptr) {
  Construct(bSidebar, bVertical, bSidebarFirst, nButtonLength, pSplitterWndClass);
}

// Makes the splitter window from the run-time class, so that a derived window can be used. If that
// yields no CNvxSplitterViewWnd, the pointer stays null, which is why the methods below test it
// before use.
void CNvxSplitterView::Construct(BOOL bSidebar, BOOL bVertical, BOOL bSidebarFirst, UINT nButtonLength,
                                 const CRuntimeClass* pSplitterWndClass) {
  m_bSidebar = bSidebar;
  m_bVertical = bVertical;
  m_bSidebarFirst = bSidebarFirst;
  m_nButtonLength = nButtonLength;
  m_pSplitterWndClass = pSplitterWndClass;
  CObject* object = pSplitterWndClass ? pSplitterWndClass->CreateObject() : nullptr;
  m_pSplitterWnd = dynamic_cast<CNvxSplitterViewWnd*>(object);
  // The object exists but is of the wrong class, so no member would own it.
  if (!m_pSplitterWnd) delete object;
  if (m_pSplitterWnd) m_pSplitterWnd->SetOwnerView(this);
  SetContainerWnd(m_pSplitterWnd);
  if (!m_bSidebar) return;
  // A side bar needs two cells along its axis: one row of two columns with a vertical bar, two
  // rows of one column otherwise.
  if (m_bVertical) {
    m_nRows = 1;
    m_nCols = 2;
    m_toCreate.clear();
  } else {
    SetPanes(2, 1);
  }
}

CNvxSplitterView::~CNvxSplitterView() {
  // Must run while the splitter window still exists, because the sizes to save are read from its
  // panes.
  OnDestroy();
  m_pCollapsedPane = nullptr;
  m_pSplitterWndClass = nullptr;
  // The base class has to let go of the window before it is deleted here, or it would keep a
  // dangling pointer.
  SetContainerWnd(nullptr);
  delete m_pSplitterWnd;
  m_pSplitterWnd = nullptr;
}

BOOL CNvxSplitterView::SetPanes(UINT rows, UINT cols) {
  if (rows == 0 || cols == 0 || (rows == 1 && cols == 1) || rows > NVX_SPLITTER_MAX_CELLS ||
      cols > NVX_SPLITTER_MAX_CELLS || m_bWindowCreated)
    return FALSE;
  if (m_bSidebar && m_bVertical && !(rows == 1 || cols == 2)) return FALSE;
  if (m_bSidebar && !m_bVertical && !(rows == 2 || cols == 1)) return FALSE;
  m_nRows = rows;
  m_nCols = cols;
  // Panes recorded for the former grid are dropped, since their cells may lie outside the new one.
  // SetPanes therefore has to come before SetPane.
  m_toCreate.clear();
  return TRUE;
}

// Only records the pane; the window is made in Create. An order of -1 counts as 0, and panes of
// equal order are made in the order of these calls.
BOOL CNvxSplitterView::SetPane(UINT row, UINT col, const CRuntimeClass* pClass, long order) {
  if (row >= m_nRows || col >= m_nCols || m_bWindowCreated || !NvxIsWindowClass(pClass)) return FALSE;
  m_toCreate.push_back({row, col, pClass, nullptr, order == -1 ? 0 : order});
  return TRUE;
}

BOOL CNvxSplitterView::SetIniFileSection(const CRuntimeClass* pClass, const std::string& section) {
  // emplace keeps an entry that is already there, so the first section registered for a class
  // stands and a second call still returns TRUE.
  StaticMapIniFileSection().emplace(pClass, section);
  return TRUE;
}

BOOL CNvxSplitterView::SetInitialRowHeight(UINT row, UINT height, BOOL relative) {
  if (row >= m_nRows || m_bWindowCreated) return FALSE;
  // The sign carries the kind of size: a relative 30 is stored as -30, 30 pixels as 30.
  NvxSplitterStoreSize(m_initialRows, row, relative ? -toSize(height) : toSize(height));
  return TRUE;
}

BOOL CNvxSplitterView::SetInitialColWidth(UINT col, UINT width, BOOL relative) {
  if (col >= m_nCols || m_bWindowCreated) return FALSE;
  NvxSplitterStoreSize(m_initialCols, col, relative ? -toSize(width) : toSize(width));
  return TRUE;
}

// The order of steps matters. The section name must be known before the stored sizes are read, and
// these must be read before m_bWindowCreated is set, because SetInitialRowHeight and
// SetInitialColWidth refuse afterwards. A failure after that point returns FALSE with the flag
// still set, so Create cannot be called again before OnDestroy.
BOOL CNvxSplitterView::Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd,
                              UINT nID) {
  if (m_bWindowCreated) return FALSE;
  if (m_strIniSection.empty()) {
    // A section already set on the view wins, then one registered for its class, and last the name
    // built from the chain of parents.
    m_strIniSection = StaticIniFileSection(GetRuntimeClass());
    if (m_strIniSection.empty()) CreateIniFileSection(pParentWnd, nID);
  }
  // Stored sizes win over those set in code, because a pair with the same index is replaced.
  LoadSplitterPositions();
  if (!CNvxView::Create(lpszWindowName, dwStyle, rect, pParentWnd, nID) || !m_pSplitterWnd) return FALSE;
  m_bWindowCreated = TRUE;
  for (const auto& [row, value] : m_initialRows) m_pSplitterWnd->SetInitialRowHeight(row, value);
  for (const auto& [col, value] : m_initialCols) m_pSplitterWnd->SetInitialColWidth(col, value);
  if (!m_pSplitterWnd->CreateStatic(this, m_nRows, m_nCols, WS_CHILD | WS_VISIBLE, NVX_SPLITTER_WND_ID)) return FALSE;
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(m_pSplitterWnd), static_cast<int>(kFillId));

  std::vector<long> orders;
  for (const TOCREATE& pane : m_toCreate) orders.push_back(pane.order);
  for (std::size_t index : NvxSplitterCreationOrder(orders)) {
    TOCREATE& pane = m_toCreate[index];
    if (!m_pSplitterWnd->CreateView(pane.row, pane.col, pane.pClass, pane.pWnd) || !pane.pWnd) return FALSE;
    if (CNvxViewExtensions* ext = CastObjectSafe(pane.pWnd)) {
      // The pane sends its routing back to this view and takes over a document that is already
      // attached; OnSetViewDocument serves one that comes later.
      ext->SetViewExtRouteTo(this);
      if (GetViewDocument()) ext->SetViewDocument(GetViewDocument());
    }
  }
  SetFocusWnd(0, 0, GetPane(0, 0));
  PostCreate();
  OnPanesCreated(m_toCreate);
  return TRUE;
}

// Joins one part per window from this view up to, but not including, the frame. A view CListA with
// id 5 in a parent CPaneB with id 12 gives "CListA5_CPaneB12_". Class names and control ids are
// thus part of the storage key: changing one makes the view look for its sizes under another
// section.
void CNvxSplitterView::CreateIniFileSection(QWidget* pParent, UINT nID) {
  m_strIniSection.clear();
  QWidget* at = this;
  if (pParent) {
    // Create calls this before the window is made, so this view's own part uses the id passed in
    // and the walk starts at the parent.
    m_strIniSection += NvxSplitterSectionPart(GetRuntimeClass()->m_lpszClassName, nID);
    at = pParent;
  }
  for (; at && !NvxIsFrameWindow(at); at = at->parentWidget()) {
    const int id = platform::ui::GetDlgCtrlID(platform::ui::windowHandle(at));
    // A negative control id is written as 0, which keeps it from turning into a huge unsigned
    // number.
    m_strIniSection += NvxSplitterSectionPart(classNameOf(at).c_str(), static_cast<UINT>(std::max(id, 0)));
  }
}

QWidget* CNvxSplitterView::GetPane(UINT row, UINT col) const {
  if (!m_pSplitterWnd || row >= NVX_SPLITTER_MAX_CELLS || col >= NVX_SPLITTER_MAX_CELLS) return nullptr;
  return m_pSplitterWnd->GetPane(static_cast<int>(row), static_cast<int>(col));
}

QWidget* CNvxSplitterView::GetFocusWnd(UINT* pRow, UINT* pCol) {
  if (pRow) *pRow = m_nFocusRow;
  if (pCol) *pCol = m_nFocusCol;
  return GetWndFocus();
}

void CNvxSplitterView::SetFocusWnd(UINT row, UINT col, QWidget* pWnd) {
  SetWndFocus(pWnd);
  // Giving the focus to the pane that is shut reopens the side bar, as the focus would otherwise
  // sit in a pane without extent.
  if (m_bSidebar && m_bCollapsed && pWnd && pWnd == m_pCollapsedPane) SidebarviewExpand();
  // Without a window there is no focus cell, whatever row and column were passed.
  m_nFocusRow = pWnd ? row : kNone;
  m_nFocusCol = pWnd ? col : kNone;
}

void CNvxSplitterView::SetActivePane(UINT row, UINT col, QWidget* pWnd) {
  if (!m_pSplitterWnd) return;
  if (!pWnd) {
    pWnd = GetPane(row, col);
  } else {
    // A given window overrules the row and column passed in: its cell is searched for, and a
    // window that is no pane leaves both at kNone.
    row = col = kNone;
    for (UINT r = 0; r < m_nRows; ++r)
      for (UINT c = 0; c < m_nCols; ++c)
        if (GetPane(r, c) == pWnd && row == kNone) row = r, col = c;
  }
  SetFocusWnd(row, col, pWnd);
  RefreshActiveView();
}

void CNvxSplitterView::ActivateNext(BOOL bPrevious) {
  const UINT cells = m_nRows * m_nCols;
  if (!m_pSplitterWnd || cells == 0) return;
  // Cells are numbered row by row. Without a valid focus cell the search starts from cell 0.
  const UINT focus = m_nFocusRow < m_nRows && m_nFocusCol < m_nCols ? m_nFocusRow * m_nCols + m_nFocusCol : 0;
  // Empty cells are passed over. The last step comes back to the focus cell itself, so a lone pane
  // is activated again.
  for (UINT step = 1; step <= cells; ++step) {
    // Adding cells first keeps the unsigned difference from wrapping: in a 2 by 2 grid, going back
    // from cell 0 gives (0 + 4 - 1) % 4 = 3.
    const UINT cell = bPrevious ? (focus + cells - step) % cells : (focus + step) % cells;
    if (GetPane(cell / m_nCols, cell % m_nCols)) {
      SetActivePane(cell / m_nCols, cell % m_nCols, nullptr);
      return;
    }
  }
}

// Persistence --------------------------------------------------------------------------

void CNvxSplitterView::SaveSplitterPositions() {
  if (!m_pSplitterWnd || m_strIniSection.empty()) return;
  // Row 0 stands for the widths of the columns and column 0 for the heights of the rows.
  std::vector<int> widths;
  std::vector<int> heights;
  long sum = 0;
  for (UINT col = 0; col < m_nCols; ++col) {
    if (QWidget* pane = GetPane(0, col)) {
      widths.push_back(pane->frameGeometry().width());
      sum += widths.back();
    }
  }
  for (UINT row = 0; row < m_nRows; ++row) {
    if (QWidget* pane = GetPane(row, 0)) {
      heights.push_back(pane->frameGeometry().height());
      sum += heights.back();
    }
  }
  // A sum of 0 means that no pane has an extent. The lists stored earlier are then kept instead of
  // being overwritten with zeros.
  if (sum != 0) {
    CNvxProfileEntries::WriteNvxProfileString(m_strIniSection, CNvxProfileEntries::SplitterViewColSize(),
                                              NvxSplitterFormatSizes(widths));
    CNvxProfileEntries::WriteNvxProfileString(m_strIniSection, CNvxProfileEntries::SplitterViewRowSize(),
                                              NvxSplitterFormatSizes(heights));
  }
  // The size to reopen at is stored apart from the column and row lists, because a collapsed pane
  // shows up there without its former size.
  CNvxProfileEntries::WriteNvxProfileInt(m_strIniSection, CNvxProfileEntries::SplitterViewWidthOriginalCur(),
                                         static_cast<int>(m_nSavedCur));
  CNvxProfileEntries::WriteNvxProfileInt(m_strIniSection, CNvxProfileEntries::SplitterViewWidthOriginalMin(),
                                         static_cast<int>(m_nSavedMin));
  CNvxProfileEntries::WriteNvxProfileInt(m_strIniSection, CNvxProfileEntries::SplitterViewCollapsed(),
                                         m_bCollapsed ? 1 : 0);
}

void CNvxSplitterView::LoadSplitterPositions() {
  if (m_strIniSection.empty() || !m_pSplitterWnd) return;
  const std::string cols =
      CNvxProfileEntries::ReadNvxProfileString(m_strIniSection, CNvxProfileEntries::SplitterViewColSize(), "");
  // Without a stored column list the remaining entries are not read either, and the sizes set in
  // code stand.
  if (cols.empty()) return;
  const std::vector<int> widths = NvxSplitterParseSizes(cols, m_nCols);
  for (UINT col = 0; col < m_nCols; ++col) SetInitialColWidth(col, static_cast<UINT>(widths[col]), FALSE);
  const std::string rows =
      CNvxProfileEntries::ReadNvxProfileString(m_strIniSection, CNvxProfileEntries::SplitterViewRowSize(), "");
  if (rows.empty()) return;
  const std::vector<int> heights = NvxSplitterParseSizes(rows, m_nRows);
  for (UINT row = 0; row < m_nRows; ++row) SetInitialRowHeight(row, static_cast<UINT>(heights[row]), FALSE);
  // Hand-edited sizes below 0 would lay panes out with negative extents.
  m_nSavedCur = std::max(0, static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(
                                m_strIniSection, CNvxProfileEntries::SplitterViewWidthOriginalCur(), 60)));
  m_nSavedMin = std::max(0, static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(
                                m_strIniSection, CNvxProfileEntries::SplitterViewWidthOriginalMin(), 0)));
  m_bCollapsed =
      CNvxProfileEntries::ReadNvxProfileInt(m_strIniSection, CNvxProfileEntries::SplitterViewCollapsed(), 0) != 0;
}

// Side bar -----------------------------------------------------------------------------

long CNvxSplitterView::SidebarTotal() const {
  if (!m_pSplitterWnd) return 0;
  // The bar's rectangle is filled in by painting. Until then it is empty and kGap serves as the
  // bar's thickness.
  const CRect& bar = m_rectSplitBar;
  if (m_bVertical) return m_pSplitterWnd->width() - (bar.IsRectEmpty() ? CNvxSplitterViewWnd::kGap : bar.Width());
  return m_pSplitterWnd->height() - (bar.IsRectEmpty() ? CNvxSplitterViewWnd::kGap : bar.Height());
}

void CNvxSplitterView::GetSidebarviewSize(long& current, long& minimum, BOOL bSidebar) {
  // Cleared before the checks, so a caller gets 0 and 0 when there is no side bar or the splitter
  // window is not yet created.
  current = minimum = 0;
  if (!m_bSidebar || !m_pSplitterWnd || !m_pSplitterWnd->IsCreated()) return;
  int cur = 0;
  int min = 0;
  if (m_bVertical) m_pSplitterWnd->GetColumnInfo(SidebarIndex(bSidebar), cur, min);
  else m_pSplitterWnd->GetRowInfo(SidebarIndex(bSidebar), cur, min);
  current = cur;
  minimum = min;
}

void CNvxSplitterView::SetSidebarviewSize(long current, long minimum, long total, BOOL bSidebar) {
  if (!m_bSidebar || !m_pSplitterWnd || !m_pSplitterWnd->IsCreated()) return;
  if (total == -1) total = SidebarTotal();
  // Below 3 pixels counts as shut, the same limit that OnMsgPostSplitterLButtonUp applies after a
  // drag.
  if (bSidebar) m_bCollapsed = current < 3;
  // With a total of 293 and a side bar of 100 the other pane gets 293 - 100 - 2 = 191.
  const long other = NvxSidebarOtherSize(total, current);
  const int addressed = SidebarIndex(bSidebar);
  // A side bar splitter has two panes, 0 and 1, so subtracting from 1 gives the other one.
  const int otherIndex = 1 - addressed;
  int cur = 0;
  int otherMin = 0;
  if (m_bVertical) {
    // Read for the other pane's minimum, which is written back unchanged below; cur is not used.
    m_pSplitterWnd->GetColumnInfo(otherIndex, cur, otherMin);
    m_pSplitterWnd->SetColumnInfo(addressed, static_cast<int>(current), static_cast<int>(minimum));
    m_pSplitterWnd->SetColumnInfo(otherIndex, static_cast<int>(other), otherMin);
  } else {
    m_pSplitterWnd->GetRowInfo(otherIndex, cur, otherMin);
    m_pSplitterWnd->SetRowInfo(addressed, static_cast<int>(current), static_cast<int>(minimum));
    m_pSplitterWnd->SetRowInfo(otherIndex, static_cast<int>(other), otherMin);
  }
}

void CNvxSplitterView::SidebarviewCollapse() {
  if (!m_bSidebar || m_bCollapsed || !m_pSplitterWnd) return;
  long minimum = 0;
  // Has to come before the size is set to 0, or SidebarviewExpand would have nothing to go back
  // to.
  GetSidebarviewSize(m_nSavedCur, minimum, TRUE);
  m_nSavedMin = minimum;
  SetSidebarviewSize(0, 0, -1, TRUE);
  // SetSidebarviewSize returns early while the splitter window is not created, so the flag is set
  // here as well.
  m_bCollapsed = TRUE;
  m_pCollapsedPane = m_bVertical ? GetPane(0, SidebarIndex(TRUE)) : GetPane(SidebarIndex(TRUE), 0);
  m_pSplitterWnd->RecalcLayout();
}

void CNvxSplitterView::SidebarviewExpand() {
  if (!m_bSidebar || !m_pSplitterWnd || !m_bCollapsed) return;
  // The window may have shrunk while the side bar was shut. A saved 250 in a total of 200 reopens
  // at 190, and the other pane gets 200 - 190 - 2 = 8.
  m_nSavedCur = NvxSidebarReopenSize(SidebarTotal(), m_nSavedCur);
  SetSidebarviewSize(m_nSavedCur, m_nSavedMin, -1, TRUE);
  m_pCollapsedPane = nullptr;
  // Needed for a saved size below 3, for which SetSidebarviewSize has just marked the side bar as
  // collapsed.
  m_bCollapsed = FALSE;
  m_pSplitterWnd->RecalcLayout();
}

// Works from the size in the message instead of SidebarTotal, because it runs before the base
// class handles WM_SIZE. A new width of 400 with a bar of 7 passes on a total of 391, and the
// other pane gets 389.
void CNvxSplitterView::KeepCollapsed(int newWidth, int newHeight) {
  const long bar = m_bVertical ? (m_rectSplitBar.IsRectEmpty() ? CNvxSplitterViewWnd::kGap : m_rectSplitBar.Width())
                               : (m_rectSplitBar.IsRectEmpty() ? CNvxSplitterViewWnd::kGap : m_rectSplitBar.Height());
  SetSidebarviewSize(0, 0, (m_bVertical ? newWidth : newHeight) - bar - 2, TRUE);
}

// Painting and the mouse ---------------------------------------------------------------

void CNvxSplitterView::InvalidateButton() {
  if (m_pSplitterWnd)
    m_pSplitterWnd->update(m_rectButton.left, m_rectButton.top, m_rectButton.Width(), m_rectButton.Height());
}

namespace {

void strokeArrow(CDC* pDC, NvxArrow direction, const CPoint& point) {
  if (!pDC || !pDC->painter()) return;
  QPainter& painter = *pDC->painter();
  for (const NvxStroke& stroke : NvxSidebarArrowStrokes(direction, point))
    painter.drawLine(stroke.from.x, stroke.from.y, stroke.to.x, stroke.to.y);
}

void draw3dRect(QPainter& painter, const CRect& r, COLORREF topLeft, COLORREF bottomRight) {
  painter.setPen(platform::ui::colorOf(topLeft));
  // The right and bottom edges of the rectangle are exclusive, so its last pixels lie at right - 1
  // and bottom - 1. The first two lines stop one pixel short of them and leave those corners to
  // the second colour.
  painter.drawLine(r.left, r.top, r.right - 2, r.top);
  painter.drawLine(r.left, r.top, r.left, r.bottom - 2);
  painter.setPen(platform::ui::colorOf(bottomRight));
  painter.drawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
  painter.drawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
}

}  // namespace

void CNvxSplitterView::DrawLeftArrow(CDC* pDC, const CPoint& point) { strokeArrow(pDC, NvxArrow::Left, point); }
void CNvxSplitterView::DrawRightArrow(CDC* pDC, const CPoint& point) { strokeArrow(pDC, NvxArrow::Right, point); }
void CNvxSplitterView::DrawUpArrow(CDC* pDC, const CPoint& point) { strokeArrow(pDC, NvxArrow::Up, point); }
void CNvxSplitterView::DrawDownArrow(CDC* pDC, const CPoint& point) { strokeArrow(pDC, NvxArrow::Down, point); }

void CNvxSplitterView::OnDrawSplitter(CDC* pDC, long type, const CRect& rect) {
  if (!m_bSidebar || !pDC || !pDC->painter() || type != CNvxSplitterViewWnd::splitBar) return;
  QPainter& painter = *pDC->painter();
  painter.save();
  // SidebarTotal and the mouse handlers work from the rectangles noted here, so they follow the
  // bar as it was last painted.
  m_rectSplitBar = rect;
  BOOL fullSize = FALSE;
  m_rectButton = NvxSidebarButtonRect(rect, m_bVertical, m_nButtonLength, fullSize);
  const CRect frame(m_rectButton.left + 1, m_rectButton.top + 1, m_rectButton.right - 1, m_rectButton.bottom - 1);
  const COLORREF shadow = platform::ui::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = platform::ui::GetSysColor(COLOR_BTNHIGHLIGHT);
  // Hot and pressed together draw a sunken frame. Just one of the two draws a raised one, which
  // covers a press dragged off the button. A blocked or idle button gets no frame.
  if (!m_bButtonBlocked && m_bButtonHot && m_bButtonPressed) draw3dRect(painter, frame, shadow, highlight);
  else if (!m_bButtonBlocked && (m_bButtonHot != m_bButtonPressed)) draw3dRect(painter, frame, highlight, shadow);
  QPen pen(platform::ui::colorOf(platform::ui::GetSysColor(COLOR_BTNTEXT)));
  // Width 0 makes a cosmetic pen in Qt: one pixel wide whatever the painter's scale.
  pen.setWidth(0);
  painter.setPen(pen);
  const NvxArrow direction = NvxSidebarArrowDirection(m_bVertical, m_bSidebarFirst, m_bCollapsed);
  for (const CPoint& point : NvxSidebarArrowPoints(rect, m_rectButton, m_bVertical, fullSize))
    strokeArrow(pDC, direction, point);
  // Pairs with the save above, so the pens set here do not stay on the caller's painter.
  painter.restore();
}

BOOL CNvxSplitterView::SizingPossibleAtPosition(const CPoint& point) {
  auto inside = [&point](const CRect& r) {
    return point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom;
  };
  if (inside(m_rectButton)) return FALSE;
  // A collapsed side bar is not dragged open; it reopens through its button or through the focus.
  if (m_bCollapsed && inside(m_rectSplitBar)) return FALSE;
  return TRUE;
}

BOOL CNvxSplitterView::OnMouseEnter(UINT nFlags, CPoint point) {
  if (!m_bSidebar) return FALSE;
  const CRect& b = m_rectButton;
  if (point.x >= b.left && point.x < b.right && point.y >= b.top && point.y < b.bottom)
    return OnButtonMouseMove(nFlags, point);
  // The pointer has left the button but is still over the bar, so the hot state has to be cleared
  // from here.
  if (m_bButtonHot) return OnMouseLeave();
  return m_bButtonPressed || !SizingPossibleAtPosition(point);
}

BOOL CNvxSplitterView::OnButtonMouseMove(UINT, const CPoint&) {
  if (!m_bButtonHot) {
    // The window layer reports the primary button as the left one whatever the
    // system's button swap.
    if (!m_bButtonPressed) m_bButtonBlocked = Qv32IsKeyDown(VK_LBUTTON) != 0;
    if (m_bButtonBlocked) return FALSE;
    m_bButtonHot = TRUE;
    InvalidateButton();
  }
  return !m_bButtonBlocked;
}

BOOL CNvxSplitterView::OnMouseLeave() {
  if (!m_bSidebar) return FALSE;
  if (m_bButtonHot) {
    m_bButtonHot = FALSE;
    InvalidateButton();
  }
  // m_bButtonPressed is left as it is: a press dragged off the button and back on still counts
  // when it is released.
  m_bButtonBlocked = FALSE;
  return FALSE;
}

BOOL CNvxSplitterView::OnLButtonDown(UINT, CPoint point) {
  if (!m_bSidebar) return FALSE;
  const CRect& b = m_rectButton;
  if (point.x >= b.left && point.x < b.right && point.y >= b.top && point.y < b.bottom) {
    if (m_bButtonHot && !m_bButtonBlocked) {
      m_bButtonPressed = TRUE;
      InvalidateButton();
    }
    return TRUE;
  }
  // A click on the bar of a collapsed side bar ends here, so no drag size is noted for it.
  if (!SizingPossibleAtPosition(point)) return TRUE;
  // Noted before a drag can change the size; a side bar dragged shut reopens at this size.
  GetSidebarviewSize(m_nDragStartCur, m_nDragStartMin, TRUE);
  return FALSE;
}

BOOL CNvxSplitterView::OnLButtonUp(UINT, CPoint point) {
  if (!m_bSidebar) return FALSE;
  const BOOL wasPressed = m_bButtonPressed;
  m_bButtonPressed = FALSE;
  const CRect& b = m_rectButton;
  const bool onButton = point.x >= b.left && point.x < b.right && point.y >= b.top && point.y < b.bottom;
  // The side bar changes state on release, and only if both press and release were on the button.
  if (onButton && wasPressed && !m_bButtonBlocked) {
    if (m_bButtonHot) {
      if (m_bCollapsed) SidebarviewExpand();
      else SidebarviewCollapse();
      m_bButtonHot = FALSE;
    }
    return TRUE;
  }
  if (onButton && m_bButtonBlocked) m_bButtonBlocked = FALSE;
  // The press ended off the button: it is redrawn without its pressed state and the side bar stays
  // as it is.
  if (wasPressed) {
    InvalidateButton();
    return FALSE;
  }
  // Posted instead of called, so that the size is looked at after this mouse-up has been dealt
  // with.
  platform::ui::PostMessage(platform::ui::windowHandle(this), WM_NVX_SPLITTERVIEW_POST_SPLITTERLBUTTONUP, 0, 0);
  return FALSE;
}

LRESULT CNvxSplitterView::OnMsgPostSplitterLButtonUp(WPARAM, LPARAM) {
  long current = 0;
  long minimum = 0;
  GetSidebarviewSize(current, minimum, TRUE);
  // The order of the next steps counts. SidebarviewCollapse saves the size the drag ended at, and
  // the size noted at the start of the drag then replaces it: dragged from 120 to 2, the side bar
  // reopens at 120 and not at 2.
  if (!m_bCollapsed && current < 3) {
    SidebarviewCollapse();
    m_nSavedCur = m_nDragStartCur;
    m_nSavedMin = m_nDragStartMin;
  }
  return 0;
}

int CNvxSplitterView::OnMouseActivate(HWND hDesktopWnd, UINT nHitTest, UINT message) {
  // The parameters hold no point, so the cursor's screen position is mapped into each pane in
  // turn. The pane under it becomes the focus pane before the base class sees the message.
  const QPoint cursor = QCursor::pos();
  bool found = false;
  for (UINT row = 0; row < m_nRows && !found; ++row) {
    for (UINT col = 0; col < m_nCols && !found; ++col) {
      QWidget* pane = GetPane(row, col);
      if (!pane || !pane->rect().contains(pane->mapFromGlobal(cursor))) continue;
      SetFocusWnd(row, col, pane);
      found = true;
    }
  }
  return CNvxNestedView::OnMouseActivate(hDesktopWnd, nHitTest, message);
}

// Commands, update control, documents --------------------------------------------------

BOOL CNvxSplitterView::HandleCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo, CView* pFrom) {
  if (OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Panes route back to this view, so a command could circle without end. The set is shared by the
  // splitter views, nested ones included, and an id already on its way is refused here.
  if (!m_pSplitterWnd || routedCommands().count(nID)) return FALSE;
  routedCommands().insert(nID);
  UINT focusRow = kNone;
  UINT focusCol = kNone;
  QWidget* focus = GetFocusWnd(&focusRow, &focusCol);
  BOOL handled = FALSE;
  for (UINT row = 0; row < m_nRows && !handled; ++row) {
    for (UINT col = 0; col < m_nCols && !handled; ++col) {
      QWidget* pane = GetPane(row, col);
      // Neither the focus pane nor the sender is asked in this loop. The others are tried row by
      // row until one handles the command.
      if ((row == focusRow && col == focusCol) || !pane || pane == focus || pane == pFrom) continue;
      if (CNvxViewExtensions* ext = CastObjectSafe(pane)) handled = ext->HandleCmdMsg(nID, nCode, pExtra, pHandlerInfo, pFrom);
      else if (auto* view = dynamic_cast<CNvxView*>(pane)) handled = view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
  }
  // No return may be placed between the insert and this line, or the id would stay refused in all
  // splitter views.
  routedCommands().erase(nID);
  return handled;
}

BOOL CNvxSplitterView::StopWindowUpdate() {
  if (!m_pSplitterWnd) return IsWindowUpdateStopped();
  // The result is this view's own earlier state; what the panes return is dropped.
  const BOOL previous = CNvxNestedView::StopWindowUpdate();
  for (UINT row = 0; row < m_nRows; ++row)
    for (UINT col = 0; col < m_nCols; ++col)
      if (CNvxViewExtensions* ext = CastObjectSafe(GetPane(row, col))) ext->StopWindowUpdate();
  return previous;
}

void CNvxSplitterView::ContinueWindowUpdate(BOOL bErase) {
  CNvxNestedView::ContinueWindowUpdate(bErase);
  for (UINT row = 0; row < m_nRows; ++row)
    for (UINT col = 0; col < m_nCols; ++col)
      if (CNvxViewExtensions* ext = CastObjectSafe(GetPane(row, col))) ext->ContinueWindowUpdate(bErase);
}

void CNvxSplitterView::OnSetViewDocument() {
  for (UINT row = 0; row < m_nRows; ++row)
    for (UINT col = 0; col < m_nCols; ++col)
      if (QWidget* pane = GetPane(row, col)) SetWndViewDocument(pane, GetViewDocument());
}

void CNvxSplitterView::OnUnsetViewDocument() {
  for (UINT row = 0; row < m_nRows; ++row)
    for (UINT col = 0; col < m_nCols; ++col)
      if (QWidget* pane = GetPane(row, col)) UnsetWndViewDocument(pane);
}

void CNvxSplitterView::OnDestroy() {
  if (!m_bWindowCreated) return;
  // WM_DESTROY and the destructor both lead here. Clearing the flag first makes the second call
  // return at once, so the sizes are saved once.
  m_bWindowCreated = FALSE;
  SaveSplitterPositions();
  // The entry goes with the view, so a later view of this class finds no registered section unless
  // it is set again.
  StaticMapIniFileSection().erase(GetRuntimeClass());
}

LRESULT CNvxSplitterView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // TRUE reports the background as already erased, so none is painted behind the panes.
  if (message == WM_ERASEBKGND) return TRUE;
  // Runs before the base class handles the message, while the panes can still be measured.
  if (message == WM_DESTROY) OnDestroy();
  if (message == WM_NVX_SPLITTERVIEW_POST_SPLITTERLBUTTONUP) return OnMsgPostSplitterLButtonUp(wParam, lParam);
  // The platform's WM_WINDOWPOSCHANGING step: a collapsed side bar stays shut at any size.
  if (message == WM_SIZE && m_bCollapsed && IsInitialUpdateDone())
    KeepCollapsed(static_cast<int>(LOWORD(lParam)), static_cast<int>(HIWORD(lParam)));
  return CNvxNestedView::WindowProc(message, wParam, lParam);
}

void CNvxSplitterView::OnInitialUpdate() {
  CNvxNestedView::OnInitialUpdate();
  for (UINT row = 0; row < m_nRows; ++row) {
    for (UINT col = 0; col < m_nCols; ++col) {
      QWidget* pane = GetPane(row, col);
      if (!pane) continue;
      const CNvxViewExtensions* extensions = CNvxViewExtensions::CastObjectSafe(pane);
      // A pane that has already had its first update is passed over, so it does not get a second
      // one. A pane without the view extensions cannot tell and is sent the update.
      if (extensions && extensions->IsInitialUpdateDone()) continue;
      NvxSendInitialUpdate(pane);
    }
  }
}
