/*
 * Implements a view around a list control and its header: settings, images, selection, checks,
 * deletion, column widths and sorting. The two control objects live as long as the view, while
 * their windows come with Create and OnInitialUpdate, so settings are kept in members and pushed
 * to the control once it has a window. Changes to rows run through a Begin hook, a hook for the
 * row and an End hook, which the notify argument and the suppress flags can silence. Sorting
 * stores its keys in m_vecSortState, marks the header and hands the control a finished row order.
 */
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewPropCtrl.h"

#include "Nvx/Dll/NvxImageList.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/views/NvxListCtrlTexts.h"
#include "Nvx/Dll/views/NvxListViewImages.h"
#include "Nvx/Dll/views/NvxListViewRows.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ItemViews.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>

IMPLEMENT_DYNCREATE(CNvxListView, CNvxView)

namespace {

// The constructor copies these defaults into the view's members, so a later change leaves views
// that already exist as they were.
BOOL g_scrollWithoutSelchange = TRUE;
BOOL g_deselectOnRButtonBk = TRUE;
BOOL g_quickDraw = TRUE;
BOOL g_columnTooltips = TRUE;
BOOL g_columnTooltipsRouteClicks = FALSE;
// Stands for "not given" in image, data and column arguments. The check and delete methods also
// return it when their feature is switched off, which keeps that apart from 0 changed rows.
constexpr UINT kNone = static_cast<UINT>(-1);

// Makes the control object from a runtime class and falls back to a plain T when no class is
// given, creation fails or the object is of another type. The result is therefore not null, and
// the caller owns it.
template <class T>
T* createFrom(const CRuntimeClass* runtimeClass) {
  CObject* object = runtimeClass ? runtimeClass->CreateObject() : nullptr;
  T* typed = dynamic_cast<T*>(object);
  if (!typed) {
    // The object is either of the wrong type or null here, and deleting null does nothing.
    delete object;
    typed = new T;
  }
  return typed;
}

}  // namespace

BOOL CNvxListView::ScrollWithoutSelchangeDefault() { return g_scrollWithoutSelchange; }
void CNvxListView::ScrollWithoutSelchangeDefault(BOOL value) { g_scrollWithoutSelchange = value; }
BOOL& CNvxListView::StaticScrollWithoutSelchange() { return g_scrollWithoutSelchange; }
BOOL CNvxListView::DeselectOnRButtonBkDefault() { return g_deselectOnRButtonBk; }
void CNvxListView::DeselectOnRButtonBkDefault(BOOL value) { g_deselectOnRButtonBk = value; }
BOOL& CNvxListView::StaticDeselectOnRButtonBk() { return g_deselectOnRButtonBk; }
BOOL CNvxListView::QuickDrawDefault() { return g_quickDraw; }
void CNvxListView::QuickDrawDefault(BOOL value) { g_quickDraw = value; }
BOOL& CNvxListView::StaticQuickDraw() { return g_quickDraw; }
// The show flag is the return value and the click routing goes out through the pointer, which may
// be null.
BOOL CNvxListView::ColumnTooltipsDefault(int* routeClicks) {
  if (routeClicks) *routeClicks = g_columnTooltipsRouteClicks;
  return g_columnTooltips;
}
void CNvxListView::ColumnTooltipsDefault(BOOL show, BOOL routeClicks) {
  g_columnTooltips = show;
  g_columnTooltipsRouteClicks = routeClicks;
}
BOOL& CNvxListView::StaticColumnTooltips() { return g_columnTooltips; }
BOOL& CNvxListView::StaticColumnTooltipsRouteClicks() { return g_columnTooltipsRouteClicks; }

CNvxListView::CNvxListView() : CNvxListView(RUNTIME_CLASS(CNvxListViewListCtrl), RUNTIME_CLASS(CNvxHeaderCtrlSort)) {}

CNvxListView::CNvxListView(const CRuntimeClass* pListCtrlClass, const CRuntimeClass* pHeaderCtrlClass)
    : m_pListCtrlClass(pListCtrlClass),
      m_pHeaderCtrlClass(pHeaderCtrlClass),
      m_bScrollWithoutSelchange(g_scrollWithoutSelchange),
      m_bDeselectOnRButtonBk(g_deselectOnRButtonBk),
      m_bQuickDraw(g_quickDraw),
      m_bColumnTooltips(g_columnTooltips),
      m_bColumnTooltipsRouteClicks(g_columnTooltipsRouteClicks) {
  // From here on both objects exist without a window. Other methods therefore test m_hWnd before
  // they talk to a window, not the pointers.
  m_pListCtrl = createFrom<CNvxListViewListCtrl>(m_pListCtrlClass);
  m_pHeaderCtrl = createFrom<CNvxHeaderCtrlSort>(m_pHeaderCtrlClass);
  m_pListCtrl->SetOwnerView(this);
  m_pHeaderCtrl->SetListBoxOwner(m_pListCtrl);
  // The controls hold their own copy of this flag, so it must be handed over here and again in
  // QuickDraw when it changes.
  m_pListCtrl->SetQuickDraw(m_bQuickDraw);
  m_pHeaderCtrl->SetQuickDraw(m_bQuickDraw);
}

CNvxListView::~CNvxListView() {
  // The controls' windows go with their objects: nothing of theirs reaches the view then.
  m_pInteraction.reset();
  // The property control's window goes with its hooks before the object.
  if (m_pPropCtrl) m_pPropCtrl->DestroyWindow();
  delete m_pPropCtrl;
  m_pPropCtrl = nullptr;
  m_pPropCtrlClass = nullptr;
  m_pFindClass = nullptr;
  m_pPrintingClass = nullptr;
  delete m_pFind;
  delete m_pPrinting;
  m_pListCtrlClass = nullptr;
  m_pHeaderCtrlClass = nullptr;
  // The view deletes the image list only when it made the default one itself; a list passed in by
  // a caller stays the caller's.
  if (m_bOwnItemImages) delete m_pItemImages;
  // The header was given a pointer to the list in the constructor, so it is deleted while the list
  // still exists.
  delete m_pHeaderCtrl;
  delete m_pListCtrl;
}

// The order matters: the extended styles need the list's window, and the static header must exist
// before OnPostCreate lays out the controls, or the first layout would leave no room for it.
BOOL CNvxListView::Create(const char* lpszWindowName, DWORD dwStyle, const RECT& rect, QWidget* pParentWnd, UINT nID) {
  if (!CNvxView::Create(lpszWindowName, dwStyle, rect, pParentWnd, nID)) return FALSE;
  if (!CreateList()) return FALSE;
  if (m_bStaticHeader && !m_pStaticHeader) CreateStaticHeader();
  ApplyStyles();
  InstallInteraction();
  OnPostCreate();
  return TRUE;
}

BOOL CNvxListView::CreateList() {
  const RECT client{0, 0, width(), height()};
  if (!m_pListCtrl->Create(m_dwListCtrlStyle, client, nullptr, kListCtrlId)) return FALSE;
  QAbstractItemView* items = m_pListCtrl->itemView();
  // The control was created without a parent, so its item view is put into this view here and
  // sized to fill it.
  items->setParent(this);
  items->setGeometry(0, 0, client.right, client.bottom);
  // Qt hides a widget when its parent changes, so a list that is meant to be visible has to be
  // shown again.
  if (m_dwListCtrlStyle & WS_VISIBLE) items->show();
  // The header's click: sorting when it is allowed.
  QObject::connect(static_cast<QHeaderView*>(m_pListCtrl->treeView()->header()), &QHeaderView::sectionClicked, this,
                   [this](int column) {
                     // The flag is read at the time of the click, so SortAllowed takes effect
                     // without a new connection. The test for a negative column keeps -1 from
                     // becoming a huge UINT.
                     if (m_bSortAllowed && column >= 0) OnHeaderClick(static_cast<UINT>(column));
                   });
  // A column of the view's own header changed its width: list and header repaint at once.
  QObject::connect(static_cast<QHeaderView*>(m_pListCtrl->treeView()->header()), &QHeaderView::sectionResized, this,
                   [this](int, int, int) { OnHdrItemChanged(); });
  return TRUE;
}

// Pushes settings that were made before the window existed. The setters could only store them
// until now, because setExtended does nothing without a window.
void CNvxListView::ApplyStyles() {
  UpdateStyleCheckboxes();
  UpdateStyleGridlines();
  UpdateStyleMultilineSelection();
  UpdateStyleFullRowSelect();
  UpdateStyleDragDropColumns();
  UpdateStyleSubItemImages(m_pItemImages != nullptr);
}

BOOL CNvxListView::CreateStaticHeader() {
  if (m_pStaticHeader) return TRUE;
  // A height of -1 means not set yet. It is then taken from the font, so a font 15 pixels high
  // gives 19, and the result is kept for later layouts.
  if (m_nStaticHeaderHeight == -1) m_nStaticHeaderHeight = QFontMetrics(font()).height() + 4;
  m_pStaticHeader = new QLabel(this);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(m_pStaticHeader), static_cast<int>(kStaticHeaderId));
  m_pStaticHeader->setGeometry(0, 0, width(), m_nStaticHeaderHeight);
  m_pStaticHeader->show();
  // Applies the text and alignment that were stored while there was no label to show them.
  StaticHeaderText(m_strStaticHeaderText, m_dwStaticHeaderStyle);
  return TRUE;
}

void CNvxListView::OnPostCreate() {
  CRect client(0, 0, width(), height());
  OnArrangeControls(client);
  m_pHeaderCtrl->SetListBoxNotify(platform::ui::windowHandle(this));
}

void CNvxListView::OnInitialUpdate() {
  CNvxView::OnInitialUpdate();
  // The section name falls back to the runtime class name, so a name set earlier is kept.
  if (m_strInifileSection.empty()) m_strInifileSection = GetRuntimeClass()->m_lpszClassName;
  // The header object takes over the list's real header window here. The test of its m_hWnd keeps
  // a repeated call from subclassing the same window twice.
  if (m_pListCtrl->m_hWnd && !m_pHeaderCtrl->m_hWnd) m_pHeaderCtrl->SubclassWindow(m_pListCtrl->GetHeaderWindow());
  InstallInteraction();
  // The tooltip setting goes to the header again now that the header has its window.
  if (m_pHeaderCtrl->m_hWnd) m_pHeaderCtrl->ColumnTooltips(m_bColumnTooltips, m_bColumnTooltipsRouteClicks);
  if (m_pListCtrl->m_hWnd) m_pListCtrl->GetClientRect(&m_rcListCtrlClient);
  m_bHorzScrollPosValid = FALSE;
}

// Lays out the static header on top, the list below it and then the property control. The
// rectangle is changed on the way: with a client of 300 by 200 and a header of 19, the list gets
// top 19 and height 181.
void CNvxListView::OnArrangeControls(CRect& rect) {
  m_bHorzScrollPosValid = FALSE;
  // An empty rectangle moves nothing, so the controls keep their last geometry.
  if (rect.IsRectEmpty()) return;
  if (m_bStaticHeader && m_pStaticHeader) {
    m_pStaticHeader->setGeometry(0, 0, rect.Width(), m_nStaticHeaderHeight);
    rect.top += m_nStaticHeaderHeight;
  }
  if (QAbstractItemView* items = m_pListCtrl->itemView()) {
    const bool wasEmpty = items->viewport()->width() == 0 && items->viewport()->height() == 0;
    // Outside the normal display the list is kept but shrunk to nothing, so its rows and states
    // stay available to the rest of the view.
    if (m_eDisplayStyle == eDisplayNormal)
      items->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    else
      items->setGeometry(rect.left, rect.top, 0, 0);
    // A list that had no area and now gets one starts at its top left corner; the large negative
    // distances reach it from any usual position.
    if (wasEmpty && m_eDisplayStyle == eDisplayNormal) m_pListCtrl->Scroll(-10000, -10000);
    m_pListCtrl->GetClientRect(&m_rcListCtrlClient);
  }
  ArrangePropCtrl(rect);
}

// Handles resizing, background erasing and the messages of the header's column list box here, and
// passes the rest to the base class.
LRESULT CNvxListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    // The positions are read before the base class and the layout run, since a new size can move
    // the scroll bars. The argument 1 is the vertical bar and 0 the horizontal one.
    const int vert = m_pListCtrl->GetScrollPos(1), horz = m_pListCtrl->GetScrollPos(0);
    const LRESULT answer = CNvxView::WindowProc(message, wParam, lParam);
    const int cx = LOWORD(lParam), cy = HIWORD(lParam);
    // A size with a zero side, as a minimised window reports, leaves the layout alone.
    if (cx > 0 && cy > 0) {
      CRect rect(0, 0, cx, cy);
      OnArrangeControls(rect);
    }
    if (!m_bSuppressScrollNotifications) {
      if (vert != m_pListCtrl->GetScrollPos(1)) OnScrolledVert();
      if (horz != m_pListCtrl->GetScrollPos(0)) OnScrolledHorz();
    }
    return answer;
  }
  // Answering TRUE tells the sender that the background is done, so it is not erased under the
  // controls.
  if (message == WM_ERASEBKGND) return TRUE;
  // The header's column list box: filled, cancelled, an entry chosen.
  using ListBox = CNvxHeaderCtrl::CNvxHeaderCtrlListBox;
  // The test against 0 keeps an ordinary message 0 from matching in case the message identifier
  // itself is 0.
  if (message != 0 && message == WM_NVX_HDR_LISTBOX_INITIALIZE) {
    OnHdrListBoxInitialize(reinterpret_cast<ListBox*>(wParam), static_cast<UINT>(lParam));
    return 0;
  }
  if (message != 0 && message == WM_NVX_HDR_LISTBOX_CANCELED) {
    OnHdrListBoxCanceled(reinterpret_cast<ListBox*>(wParam), static_cast<UINT>(lParam));
    return 0;
  }
  if (message != 0 && message == WM_NVX_HDR_LISTBOX_ITEM_SELECTED) {
    auto* box = reinterpret_cast<ListBox*>(wParam);
    // A null box is reported with column -1, since there is nothing to ask for the open column.
    OnHdrListBoxItemSelected(box, box ? box->GetOpenListBoxCol() : static_cast<UINT>(-1), static_cast<UINT>(lParam));
    return 0;
  }
  return CNvxView::WindowProc(message, wParam, lParam);
}

void CNvxListView::OnPostInitialUpdate() { UpdateListCtrlScrollbars(); }

void CNvxListView::OnPostSetFocus() {
  // Focus given to the view is passed on to the item view, so the keys reach the rows. The test
  // avoids setting a focus that is already there.
  if (QWidget* items = m_pListCtrl->itemView(); items && !items->hasFocus()) items->setFocus();
}

void CNvxListView::OnPostActivateView(BOOL activate, CView*) {
  if (activate) {
    RestoreFindDialog(TRUE);
  } else {
    HideFindDialog();
    SetDblClickSlowPending(FALSE);
  }
}

// Stops the view and both controls but returns only the view's own earlier state. A caller can use
// it to leave updates off if they were off before.
BOOL CNvxListView::StopWindowUpdate() {
  const BOOL old = CNvxViewExtensions::StopWindowUpdate();
  if (m_pListCtrl->m_hWnd) m_pListCtrl->StopWindowUpdate();
  if (m_pHeaderCtrl->m_hWnd) m_pHeaderCtrl->StopWindowUpdate();
  return old;
}

void CNvxListView::ContinueWindowUpdate(BOOL erase) {
  CNvxViewExtensions::ContinueWindowUpdate(erase);
  if (m_pListCtrl->m_hWnd) m_pListCtrl->ContinueWindowUpdate(erase);
  if (m_pHeaderCtrl->m_hWnd) m_pHeaderCtrl->ContinueWindowUpdate(erase);
}

void CNvxListView::UpdateListCtrlScrollbars() {
  // The bars of the view that shows the rows; without either flag the list shows a bar
  // while its rows need it. Never wins over always.
  QAbstractItemView* items = m_pListCtrl->ShownView();
  if (!items) return;
  const auto policy = [](BOOL never, BOOL always) {
    return never ? Qt::ScrollBarAlwaysOff : always ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
  };
  const Qt::ScrollBarPolicy horz = policy(m_bShowScrollbarNeverHorz, m_bShowScrollbarAlwaysHorz);
  const Qt::ScrollBarPolicy vert = policy(m_bShowScrollbarNeverVert, m_bShowScrollbarAlwaysVert);
  // A policy is set only when it differs, which spares the scroll area a needless new layout.
  if (items->horizontalScrollBarPolicy() != horz) items->setHorizontalScrollBarPolicy(horz);
  if (items->verticalScrollBarPolicy() != vert) items->setVerticalScrollBarPolicy(vert);
}

void CNvxListView::OnHdrItemChanged() {
  if (QWidget* items = m_pListCtrl->widget()) items->repaint();
  if (auto* tree = m_pListCtrl->treeView()) tree->header()->viewport()->repaint();
}

// Caches the left edge of the first cell as the scroll position, so a list scrolled 40 pixels to
// the right from 0 gives -40. Without a first row the position counts as 0. The layout and
// EnsureColVisible clear the valid flag when the value may have gone stale.
void CNvxListView::UpdateListCtrlScrollPosHorz() {
  RECT bounds{};
  m_bHorzScrollPosValid = TRUE;
  m_nHorzScrollPos = m_pListCtrl->GetSubItemRect(0, 0, LVIR_BOUNDS, bounds) ? bounds.left : 0;
}

// Settings.

namespace {
// Changes one extended style bit and writes the others back as they were. Without a window it does
// nothing; the setting then waits in its member until ApplyStyles.
void setExtended(CNvxListViewListCtrl& list, DWORD bit, BOOL on) {
  if (!list.m_hWnd) return;
  const DWORD styles = list.GetExtendedStyle();
  list.SetExtendedStyle(on ? (styles | bit) : (styles & ~bit));
}
}  // namespace

void CNvxListView::UpdateStyleCheckboxes() {
  if (!m_pListCtrl->m_hWnd) return;
  // Check states survive switching the style off and on only as far as the control keeps them.
  std::vector<UINT> checked;
  // The new flag is already stored at this point, so when the boxes are being switched off this
  // yields an empty list and no check is set again afterwards.
  GetCheckedItems(checked);
  setExtended(*m_pListCtrl, LVS_EX_CHECKBOXES, m_bShowCheckboxes);
  if (m_bShowCheckboxes)
    for (UINT row : checked) m_pListCtrl->SetCheck(static_cast<int>(row), TRUE);
}
void CNvxListView::UpdateStyleGridlines() {
  setExtended(*m_pListCtrl, LVS_EX_GRIDLINES, m_bShowGridlines);
  if (QWidget* items = m_pListCtrl->widget()) items->update();
}
void CNvxListView::UpdateStyleMultilineSelection() {
  // The style bit has the opposite sense of the flag. Allowing several rows removes LVS_SINGLESEL,
  // and forbidding them adds it.
  if (m_pListCtrl->m_hWnd)
    m_pListCtrl->ModifyStyle(m_bMultilineSelection ? LVS_SINGLESEL : 0, m_bMultilineSelection ? 0 : LVS_SINGLESEL);
}
void CNvxListView::UpdateStyleFullRowSelect() { setExtended(*m_pListCtrl, LVS_EX_FULLROWSELECT, m_bFullRowSelect); }
void CNvxListView::UpdateStyleSortAllowed() { m_pHeaderCtrl->SortAllowed(m_bSortAllowed); }
void CNvxListView::UpdateStyleColSizingAllowed() { m_pHeaderCtrl->ColSizingAllowed(m_bColSizingAllowed); }
void CNvxListView::UpdateStyleDragDropColumns() {
  setExtended(*m_pListCtrl, LVS_EX_HEADERDRAGDROP, m_bDragDropColumns);
  // The style bit alone does not move Qt's header, so the header view must be told as well.
  if (auto* view = m_pListCtrl->treeView()) view->header()->setSectionsMovable(m_bDragDropColumns);
}
void CNvxListView::UpdateStyleSubItemImages(BOOL on) { setExtended(*m_pListCtrl, LVS_EX_SUBITEMIMAGES, on); }

// The flag is stored before the update because UpdateStyleCheckboxes reads it. An unchanged value
// returns early and leaves the control untouched, as in the next three setters.
void CNvxListView::ShowCheckboxes(BOOL show) {
  if (m_bShowCheckboxes == show) return;
  m_bShowCheckboxes = show;
  UpdateStyleCheckboxes();
}
void CNvxListView::ShowGridlines(BOOL show) {
  if (m_bShowGridlines == show) return;
  m_bShowGridlines = show;
  UpdateStyleGridlines();
}
void CNvxListView::MultilineSelection(BOOL multiple) {
  if (m_bMultilineSelection == multiple) return;
  m_bMultilineSelection = multiple;
  UpdateStyleMultilineSelection();
}
void CNvxListView::FullRowSelect(BOOL fullRow) {
  if (m_bFullRowSelect == fullRow) return;
  m_bFullRowSelect = fullRow;
  UpdateStyleFullRowSelect();
}
// Stores the flags without touching the scroll bars. UpdateListCtrlScrollbars turns them into Qt
// policies, so a later change shows after its next call. The same holds for ShowScrollbarAlways.
void CNvxListView::ShowScrollbarNever(BOOL horz, BOOL vert) {
  m_bShowScrollbarNeverHorz = horz;
  m_bShowScrollbarNeverVert = vert;
}
void CNvxListView::ShowScrollbarAlways(BOOL horz, BOOL vert) {
  m_bShowScrollbarAlwaysHorz = horz;
  m_bShowScrollbarAlwaysVert = vert;
}
// Returns the horizontal flag and hands out the vertical one through the reference.
BOOL CNvxListView::ShowScrollbarNever(int& vert) const {
  vert = m_bShowScrollbarNeverVert;
  return m_bShowScrollbarNeverHorz;
}
BOOL CNvxListView::ShowScrollbarAlways(int& vert) const {
  vert = m_bShowScrollbarAlwaysVert;
  return m_bShowScrollbarAlwaysHorz;
}
void CNvxListView::SortAllowed(BOOL allowed) {
  m_bSortAllowed = allowed;
  UpdateStyleSortAllowed();
}
void CNvxListView::ColSizingAllowed(BOOL allowed) {
  m_bColSizingAllowed = allowed;
  UpdateStyleColSizingAllowed();
}
void CNvxListView::DragDropColumns(BOOL allowed) {
  m_bDragDropColumns = allowed;
  UpdateStyleDragDropColumns();
}
void CNvxListView::StaticHeader(BOOL on, const CString& text, DWORD style) {
  m_bStaticHeader = on;
  m_strStaticHeaderText = text;
  // A style of -1 means keep the stored one.
  if (style != static_cast<DWORD>(-1)) m_dwStaticHeaderStyle = style;
  if (!on) {
    delete m_pStaticHeader;
    m_pStaticHeader = nullptr;
    return;
  }
  // A label is made here only once the list has a window; before that, Create makes it from the
  // stored flag. A new label takes room from the list, so the controls are laid out again, while
  // an existing label just gets its new text.
  if (m_pListCtrl->m_hWnd && !m_pStaticHeader) {
    CreateStaticHeader();
    CRect client(0, 0, width(), height());
    OnArrangeControls(client);
  } else if (m_pStaticHeader) {
    StaticHeaderText(text, style);
  }
}
void CNvxListView::StaticHeaderText(const CString& text, DWORD style) {
  // While the static header is off the call is ignored, and the text is not stored either.
  if (!m_bStaticHeader) return;
  m_strStaticHeaderText = text;
  if (style != static_cast<DWORD>(-1)) m_dwStaticHeaderStyle = style;
  if (!m_pStaticHeader) return;
  // The low four bits choose the alignment: 1 centres, 2 aligns right, and other values align
  // left. A style of 0x1002 gives 2 and so aligns right.
  const DWORD align = m_dwStaticHeaderStyle & 0xF;
  m_pStaticHeader->setAlignment((align == 1 ? Qt::AlignHCenter : align == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  // The stored text is GBK and has to be converted for the Qt label.
  m_pStaticHeader->setText(platform::text::fromGbk(std::string(text)));
  m_pStaticHeader->update();
}
void CNvxListView::QuickDraw(BOOL quickDraw) {
  if (m_bQuickDraw == quickDraw) return;
  m_bQuickDraw = quickDraw;
  m_pListCtrl->SetQuickDraw(quickDraw);
  m_pHeaderCtrl->SetQuickDraw(quickDraw);
}
void CNvxListView::CustomItemColors(BOOL rows, BOOL cells) {
  m_bCustomItemColors = rows;
  m_bCustomSubItemColors = cells;
}
BOOL CNvxListView::CustomItemColors(int* sub) const {
  if (sub) *sub = m_bCustomSubItemColors;
  return m_bCustomItemColors;
}
void CNvxListView::OwnerDrawItems(BOOL ownerDraw) {
  if (m_bOwnerDrawItems == ownerDraw) return;
  m_bOwnerDrawItems = ownerDraw;
  if (m_pListCtrl->m_hWnd && IsInitialUpdateDone()) update();
}
void CNvxListView::ItemTooltips(BOOL show, BOOL routeClicks) {
  m_bItemTooltips = show;
  m_bItemTooltipsRouteClicks = routeClicks;
  // Switching the tooltips off also takes away one that is on screen at the moment.
  if (!show) {
    HideTooltip();
    if (m_wndItemToolTip.GetSafeHwnd()) m_wndItemToolTip.Hide();
  }
}
BOOL CNvxListView::ItemTooltips(int* route) const {
  if (route) *route = m_bItemTooltipsRouteClicks;
  return m_bItemTooltips;
}
void CNvxListView::ColumnTooltips(BOOL show, BOOL routeClicks) {
  m_bColumnTooltips = show;
  m_bColumnTooltipsRouteClicks = routeClicks;
  m_pHeaderCtrl->ColumnTooltips(show, routeClicks);
}
BOOL CNvxListView::ColumnTooltips(int* route) const {
  if (route) *route = m_bColumnTooltipsRouteClicks;
  return m_bColumnTooltips;
}

DWORD CNvxListView::GetViewType() const { return m_pListCtrl->GetStyle() & LVS_TYPEMASK; }

BOOL CNvxListView::SetViewType(DWORD type) {
  // LVS_LIST is the highest of the four view types, so larger values are refused before they could
  // touch other style bits.
  if (type > LVS_LIST) return FALSE;
  // The list control shows the style's own view (the report, or the icon view in its mode).
  if (!m_pListCtrl->ModifyStyle(LVS_TYPEMASK, type)) return FALSE;
  // Arranging places icons, which a report with its fixed rows does not need.
  if (type != LVS_REPORT) m_pListCtrl->Arrange(LVA_DEFAULT);
  return TRUE;
}

// Images.

void CNvxListView::SetItemImages(CImageList* images, UINT defaultImage) {
  // A null list asks for the built-in images.
  if (images)
    SmallIconsSetImageList(images);
  else
    SmallIconsUseDefault();
  // This must come after the list is set, because DefaultItemImage checks the index against the
  // count of the new list. An index out of range, such as kNone, keeps the earlier default.
  DefaultItemImage(defaultImage);
  UpdateStyleSubItemImages(m_pItemImages != nullptr);
}
BOOL CNvxListView::SmallIconsUseDefault() {
  // The built-in list is in use already, so a second one is not made.
  if (m_bOwnItemImages) return TRUE;
  auto* images = new CNvxImageList;
  images->Create(16, 16, ILC_MASK | ILC_COLOR24, 22, 1);
  images->Add(static_cast<UINT>(std::size(kNvxListViewDefaultImages)), NvxListViewDefaultImageModule(),
              kNvxListViewDefaultImages, RGB(255, 0, 0));
  SmallIconsSetImageList(images);
  // Set after the call above, not before it. SmallIconsSetImageList deletes the current list when
  // this flag is set, which would destroy a list that belongs to a caller.
  m_bOwnItemImages = TRUE;
  return TRUE;
}

BOOL CNvxListView::SmallIconsSetImageList(CImageList* images) {
  // A list made by the view is taken off the control before it is deleted, so the control does not
  // hold a dangling pointer.
  if (m_bOwnItemImages) {
    m_pListCtrl->SetSmallImageList(nullptr);
    delete m_pItemImages;
    m_bOwnItemImages = FALSE;
  }
  // The pointer is kept without taking ownership, so a caller's list must stay alive while it is
  // set here.
  m_pItemImages = images;
  m_pListCtrl->SetSmallImageList(images);
  // Later index checks use this count. With no list it is 0, so SetItemImage and DefaultItemImage
  // refuse every index.
  m_nItemImageCount = images ? static_cast<UINT>(std::max(images->GetImageCount(), 0)) : 0;
  return TRUE;
}
// Column 0 shows its image whenever there is an image list. Other columns show theirs only after
// they were switched on, since a column missing from the map counts as off.
BOOL CNvxListView::ShowItemImage(UINT column) const {
  if (!m_pItemImages) return FALSE;
  if (column == 0) return TRUE;
  const auto found = m_mapShowItemImage.find(column);
  return found != m_mapShowItemImage.end() && found->second;
}
void CNvxListView::ShowItemImage(UINT column, BOOL show) {
  // Column 0 cannot be switched off, and without an image list the call is ignored, so the images
  // have to be set first.
  if (m_pItemImages && column != 0) m_mapShowItemImage[column] = show;
}
void CNvxListView::DefaultItemImage(UINT image) {
  // An index out of range is ignored: with 5 images, 4 is accepted and 5 leaves the default as it
  // was.
  if (image < m_nItemImageCount) m_nDefaultItemImage = image;
}

// Items.

BOOL CNvxListView::InsertItem(UINT row, const CString& text, UINT image, UINT data) {
  // A row without data of its own gets the next running number.
  if (data == kNone) data = m_nNextItemData++;
  const int index = m_pListCtrl->InsertItem(static_cast<int>(row), text, data);
  if (index >= 0 && m_pItemImages)
    m_pListCtrl->SetItemImage(index, 0, static_cast<int>(image == kNone ? m_nDefaultItemImage : image));
  // The answer tells whether the row landed at the index asked for. FALSE can therefore also mean
  // that it was inserted somewhere else.
  return index == static_cast<int>(row);
}

BOOL CNvxListView::SetItem(UINT row, UINT column, const CString& text, UINT image) {
  const BOOL done = m_pListCtrl->SetItemText(static_cast<int>(row), static_cast<int>(column), text);
  // The image is set only in a column that shows images. The result speaks of the text alone, so a
  // missing image does not turn it into FALSE.
  if (done && m_pItemImages && ShowItemImage(column))
    m_pListCtrl->SetItemImage(static_cast<int>(row), static_cast<int>(column),
                              static_cast<int>(image == kNone ? m_nDefaultItemImage : image));
  return done;
}

UINT CNvxListView::GetItemImage(UINT row, UINT column) {
  if (!m_pItemImages || !ShowItemImage(column)) return kNone;
  return static_cast<UINT>(m_pListCtrl->GetItemImage(static_cast<int>(row), static_cast<int>(column)));
}

BOOL CNvxListView::SetItemImage(UINT row, UINT column, UINT image) {
  // Unlike in InsertItem and SetItem, kNone does not stand for the default image here; it fails
  // the range check.
  if (!m_pItemImages || !ShowItemImage(column) || image >= m_nItemImageCount) return FALSE;
  return m_pListCtrl->SetItemImage(static_cast<int>(row), static_cast<int>(column), static_cast<int>(image));
}

// Queries.

UINT CNvxListView::GetItemCount() const { return static_cast<UINT>(std::max(m_pListCtrl->GetItemCount(), 0)); }

BOOL CNvxListView::GetSelectedItems(std::vector<UINT>& rows) const {
  rows.clear();
  // Starting at -1 includes row 0, and each search goes on behind the last hit, so the rows come
  // out in ascending order.
  for (int row = m_pListCtrl->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_pListCtrl->GetNextItem(row, LVNI_SELECTED))
    rows.push_back(static_cast<UINT>(row));
  return !rows.empty();
}

// Rows come out in ascending order. FALSE means that the boxes are off or that no row is checked,
// and the vector is empty in both cases.
BOOL CNvxListView::GetCheckedItems(std::vector<UINT>& rows) const {
  rows.clear();
  if (!m_bShowCheckboxes) return FALSE;
  for (UINT row = 0; row < GetItemCount(); ++row)
    if (m_pListCtrl->GetCheck(static_cast<int>(row))) rows.push_back(row);
  return !rows.empty();
}

// The -1 for no focused row becomes kNone through the cast, and FocusItem relies on that.
UINT CNvxListView::GetFocusedItem() const { return static_cast<UINT>(m_pListCtrl->GetNextItem(-1, LVNI_FOCUSED)); }
BOOL CNvxListView::GetItemSelected(UINT row) const {
  return m_pListCtrl->GetItemState(static_cast<int>(row), LVIS_SELECTED) != 0;
}
// The disabled state is kept in the control's cut state, so code that sets LVIS_CUT for another
// purpose would also disable the row for selection.
BOOL CNvxListView::GetItemDisabled(UINT row) const { return m_pListCtrl->GetItemState(static_cast<int>(row), LVIS_CUT) != 0; }
BOOL CNvxListView::GetItemChecked(UINT row) const { return m_bShowCheckboxes && m_pListCtrl->GetCheck(static_cast<int>(row)); }
BOOL CNvxListView::GetItemFocused(UINT row) const { return GetFocusedItem() == row; }
BOOL CNvxListView::GetItemsSelected() const { return GetSelectedCount() > 0; }
BOOL CNvxListView::GetItemsChecked() const {
  if (!m_bShowCheckboxes) return FALSE;
  for (UINT row = 0; row < GetItemCount(); ++row)
    if (m_pListCtrl->GetCheck(static_cast<int>(row))) return TRUE;
  return FALSE;
}
UINT CNvxListView::GetSelectedCount() const { return m_pListCtrl->GetSelectedCount(); }

BOOL CNvxListView::SetItemDisabled(UINT row, BOOL disabled) {
  return m_pListCtrl->SetItemState(static_cast<int>(row), disabled ? LVIS_CUT : 0, LVIS_CUT);
}

// Suppress flags.

BOOL CNvxListView::GetSuppressAllNotifications() const {
  // TRUE needs all four flags; a single open kind of notification makes it FALSE.
  return m_bSuppressDeletionNotifications && m_bSuppressSelectionNotifications && m_bSuppressCheckNotifications &&
         m_bSuppressScrollNotifications;
}
void CNvxListView::SetSuppressAllNotifications(BOOL suppress) {
  m_bSuppressDeletionNotifications = m_bSuppressSelectionNotifications = suppress;
  m_bSuppressCheckNotifications = m_bSuppressScrollNotifications = suppress;
}
// There is room for one saved set, so a second save before the restore overwrites the first, and
// nested use does not work.
void CNvxListView::SaveAllSuppressNotifications() {
  m_bSavedSuppressDeletion = m_bSuppressDeletionNotifications;
  m_bSavedSuppressSelection = m_bSuppressSelectionNotifications;
  m_bSavedSuppressCheck = m_bSuppressCheckNotifications;
  m_bSavedSuppressScroll = m_bSuppressScrollNotifications;
  m_bSuppressSaved = TRUE;
}
BOOL CNvxListView::RestoreAllSuppressNotifications() {
  if (!m_bSuppressSaved) return FALSE;
  // A saved set can be restored once. Another restore without a new save returns FALSE and leaves
  // the flags alone.
  m_bSuppressSaved = FALSE;
  m_bSuppressDeletionNotifications = m_bSavedSuppressDeletion;
  m_bSuppressSelectionNotifications = m_bSavedSuppressSelection;
  m_bSuppressCheckNotifications = m_bSavedSuppressCheck;
  m_bSuppressScrollNotifications = m_bSavedSuppressScroll;
  return TRUE;
}

// Selection family.

void CNvxListView::OnSelectItemInternal(UINT row, BOOL select, BOOL notify) {
  m_pListCtrl->SetItemState(static_cast<int>(row), select ? LVIS_SELECTED : 0, LVIS_SELECTED);
  // The suppress flag is read again for each row, so a hook that sets it midway silences the rows
  // that follow.
  if (notify && !m_bSuppressSelectionNotifications) OnSelectItem(row, select);
}

// Returns TRUE only when the state really changed. A row out of range, a disabled row without
// includeDisabled and a row already in the wanted state all give FALSE, without any hook being
// called.
BOOL CNvxListView::SelectItem(UINT row, BOOL select, BOOL notify, BOOL includeDisabled) {
  if (m_bSuppressSelectionNotifications) notify = FALSE;
  if (row >= GetItemCount()) return FALSE;
  if (select && GetItemDisabled(row) && !includeDisabled) return FALSE;
  if (!select && GetItemDisabled(row) && !includeDisabled) return FALSE;
  // Comparing with FALSE turns any non-zero argument into 1, the value GetItemSelected gives for a
  // selected row.
  if (GetItemSelected(row) == (select != FALSE)) return FALSE;
  if (notify) OnSelectItemsBegin(select ? 1 : 0, select ? 0 : 1);
  OnSelectItemInternal(row, select, notify);
  if (notify) OnSelectItemsEnd(select ? 1 : 0, select ? 0 : 1);
  return TRUE;
}

UINT CNvxListView::SelectItems(const std::vector<UINT>& rows, BOOL select, BOOL notify, BOOL includeDisabled) {
  if (m_bSuppressSelectionNotifications) notify = FALSE;
  CNvxWaitCursor wait;
  const UINT size = static_cast<UINT>(rows.size());
  // Begin hears how many rows were asked for and End how many changed. With 5 rows of which 2 are
  // selected already, selecting gives 5 at the start and 3 at the end.
  if (notify) OnSelectItemsBegin(select ? size : 0, select ? 0 : size);
  UINT done = 0;
  for (UINT row : rows) {
    // The count is read anew for each entry, so rows past the end are skipped even if a hook
    // shortened the list. A duplicate entry finds its row already changed and is not counted
    // twice.
    if (row >= GetItemCount() || (GetItemDisabled(row) && !includeDisabled)) continue;
    if (GetItemSelected(row) == (select != FALSE)) continue;
    OnSelectItemInternal(row, select, notify);
    ++done;
  }
  if (notify) OnSelectItemsEnd(select ? done : 0, select ? 0 : done);
  return done;
}

UINT CNvxListView::SelectAllItems(BOOL select, BOOL notify, BOOL includeDisabled) {
  if (m_bSuppressSelectionNotifications) notify = FALSE;
  CNvxWaitCursor wait;
  // One look at each row, then the changes set together: a second pass, or a repaint asked
  // row by row, held the window for a quarter second at 100,000 rows.
  std::vector<std::pair<UINT, BOOL>> changes;
  if (select) {
    for (UINT row = 0; row < GetItemCount(); ++row) {
      // Asking for both states in one call saves a second query for each row.
      const UINT state = m_pListCtrl->GetItemState(static_cast<int>(row), LVIS_SELECTED | LVIS_CUT);
      if (!(state & LVIS_SELECTED) && (includeDisabled || !(state & LVIS_CUT))) changes.emplace_back(row, TRUE);
    }
  } else {
    // Deselecting reaches disabled rows too.
    for (int row = m_pListCtrl->GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_pListCtrl->GetNextItem(row, LVNI_SELECTED))
      changes.emplace_back(static_cast<UINT>(row), FALSE);
  }
  const UINT done = static_cast<UINT>(changes.size());
  // With nothing to change, no hook is called at all. The list of changes is complete at this
  // point, so Begin and End hear the same number.
  if (notify && done == 0) return 0;
  if (notify) OnSelectItemsBegin(select ? done : 0, select ? 0 : done);
  OnSelectItemsInternal(changes, notify);
  if (notify) OnSelectItemsEnd(select ? done : 0, select ? 0 : done);
  return done;
}

UINT CNvxListView::InvertSelection(BOOL notify, BOOL includeDisabled) {
  // Inverting could select several rows, so it is refused in a list limited to one.
  if (!m_bMultilineSelection) return 0;
  if (m_bSuppressSelectionNotifications) notify = FALSE;
  CNvxWaitCursor wait;
  std::vector<std::pair<UINT, BOOL>> changes;
  UINT selected = 0;
  for (UINT row = 0; row < GetItemCount(); ++row) {
    const UINT state = m_pListCtrl->GetItemState(static_cast<int>(row), LVIS_SELECTED | LVIS_CUT);
    // Disabled rows keep their state unless the caller includes them.
    if ((state & LVIS_CUT) && !includeDisabled) continue;
    const BOOL select = !(state & LVIS_SELECTED);
    changes.emplace_back(row, select);
    if (select) ++selected;
  }
  // Of 10 enabled rows with 3 selected, 7 become selected and 10 - 7 = 3 are deselected, so the
  // method returns 10.
  const UINT deselected = static_cast<UINT>(changes.size()) - selected;
  if (notify) OnSelectItemsBegin(selected, deselected);
  OnSelectItemsInternal(changes, notify);
  if (notify) OnSelectItemsEnd(selected, deselected);
  return selected + deselected;
}

// Sets the new states first and calls the hooks afterwards, so OnSelectItem already finds the
// whole change done. In SelectItems the hooks run between the rows instead.
void CNvxListView::OnSelectItemsInternal(const std::vector<std::pair<UINT, BOOL>>& changes, BOOL notify) {
  std::vector<std::pair<int, UINT>> states;
  states.reserve(changes.size());
  for (const auto& [row, select] : changes) states.emplace_back(static_cast<int>(row), select ? LVIS_SELECTED : 0u);
  m_pListCtrl->SetRowStates(states, LVIS_SELECTED);
  if (!notify || m_bSuppressSelectionNotifications) return;
  for (const auto& [row, select] : changes) OnSelectItem(row, select);
}

UINT CNvxListView::SetItemSelection(const std::vector<UINT>& rows, BOOL notify) {
  // The old selection goes first, disabled rows included, while the new one skips disabled rows. A
  // row in both is therefore reported twice, once as deselected and once as selected.
  SelectAllItems(FALSE, notify, FALSE);
  return SelectItems(rows, TRUE, notify, FALSE);
}

UINT CNvxListView::SetItemSelection(UINT first, UINT last, BOOL notify) {
  SelectAllItems(FALSE, notify, FALSE);
  std::vector<UINT> rows;
  // The ends may come in either order: 7 and 4 give the rows 4 to 7. The test against the item
  // count clips the range and also ends the loop when the upper end is the largest UINT, where the
  // first test alone would stay true.
  for (UINT row = std::min(first, last); row <= std::max(first, last) && row < GetItemCount(); ++row) rows.push_back(row);
  return SelectItems(rows, TRUE, notify, FALSE);
}

BOOL CNvxListView::SetItemSelection(UINT row, BOOL notify) {
  SelectAllItems(FALSE, notify, FALSE);
  return SelectItem(row, TRUE, notify, FALSE);
}

BOOL CNvxListView::FocusItem(UINT row, BOOL focus) {
  if (row >= GetItemCount()) return FALSE;
  // Taking the focus away affects this row alone and gives it to no other.
  if (!focus) return m_pListCtrl->SetItemState(static_cast<int>(row), 0, LVIS_FOCUSED);
  const UINT focused = GetFocusedItem();
  // The row that had the focus loses it first, so two rows do not carry the state at once.
  if (focused != kNone && focused != row) m_pListCtrl->SetItemState(static_cast<int>(focused), 0, LVIS_FOCUSED);
  return m_pListCtrl->SetItemState(static_cast<int>(row), LVIS_FOCUSED, LVIS_FOCUSED);
}

// Check family.

void CNvxListView::OnCheckItemInternal(UINT row, BOOL check, BOOL notify) {
  m_pListCtrl->SetCheck(static_cast<int>(row), check);
  if (notify && !m_bSuppressCheckNotifications) OnCheckItem(row, check);
}

BOOL CNvxListView::CheckItem(UINT row, BOOL check, BOOL notify) {
  // Without checkboxes, for a row out of range or for a row already in the wanted state nothing
  // happens and no hook is called.
  if (!m_bShowCheckboxes || row >= GetItemCount() || GetItemChecked(row) == (check != FALSE)) return FALSE;
  if (m_bSuppressCheckNotifications) notify = FALSE;
  if (notify) OnCheckItemsBegin(check ? 1 : 0, check ? 0 : 1);
  OnCheckItemInternal(row, check, notify);
  if (notify) OnCheckItemsEnd(check ? 1 : 0, check ? 0 : 1);
  return TRUE;
}

UINT CNvxListView::CheckItems(const std::vector<UINT>& rows, BOOL check, BOOL notify) {
  if (!m_bShowCheckboxes) return kNone;
  if (m_bSuppressCheckNotifications) notify = FALSE;
  CNvxWaitCursor wait;
  const UINT size = static_cast<UINT>(rows.size());
  // As in SelectItems, Begin hears the number of rows asked for and End the number that changed.
  if (notify) OnCheckItemsBegin(check ? size : 0, check ? 0 : size);
  UINT done = 0;
  for (UINT row : rows) {
    if (row >= GetItemCount() || GetItemChecked(row) == (check != FALSE)) continue;
    OnCheckItemInternal(row, check, notify);
    ++done;
  }
  if (notify) OnCheckItemsEnd(check ? done : 0, check ? 0 : done);
  return done;
}

UINT CNvxListView::CheckAllItems(BOOL check, BOOL notify) {
  if (!m_bShowCheckboxes) return kNone;
  if (m_bSuppressCheckNotifications) notify = FALSE;
  CNvxWaitCursor wait;
  // The rows to change are counted beforehand, so Begin hears the real number and the hooks stay
  // silent when there is none.
  UINT toChange = 0;
  for (UINT row = 0; row < GetItemCount(); ++row)
    if (GetItemChecked(row) != (check != FALSE)) ++toChange;
  if (notify && toChange == 0) return 0;
  if (notify) OnCheckItemsBegin(check ? toChange : 0, check ? 0 : toChange);
  UINT done = 0;
  for (UINT row = 0; row < GetItemCount(); ++row) {
    // The state is read again because a hook may have changed it since the count.
    if (GetItemChecked(row) == (check != FALSE)) continue;
    OnCheckItemInternal(row, check, notify);
    ++done;
  }
  if (notify) OnCheckItemsEnd(check ? done : 0, check ? 0 : done);
  return done;
}

UINT CNvxListView::InvertChecked(BOOL notify) {
  if (!m_bShowCheckboxes) return kNone;
  if (m_bSuppressCheckNotifications) notify = FALSE;
  CNvxWaitCursor wait;
  UINT toCheck = 0, toUncheck = 0;
  // A checked row counts as one to uncheck, and the reverse. With 5 rows of which 2 are checked,
  // Begin hears 3 and 2.
  for (UINT row = 0; row < GetItemCount(); ++row) (GetItemChecked(row) ? toUncheck : toCheck)++;
  if (notify) OnCheckItemsBegin(toCheck, toUncheck);
  UINT checked = 0, unchecked = 0;
  for (UINT row = 0; row < GetItemCount(); ++row) {
    const BOOL check = !GetItemChecked(row);
    OnCheckItemInternal(row, check, notify);
    (check ? checked : unchecked)++;
  }
  // End gets the numbers counted during the change itself, which can differ from those at Begin if
  // a hook checked or removed rows on the way.
  if (notify) OnCheckItemsEnd(checked, unchecked);
  return checked + unchecked;
}

UINT CNvxListView::CheckSelectedItems(BOOL check, BOOL notify) {
  std::vector<UINT> rows;
  // The result can be ignored: with nothing selected the vector is empty and CheckItems changes no
  // row.
  GetSelectedItems(rows);
  return CheckItems(rows, check, notify);
}

// Deletion family.

UINT CNvxListView::DeleteItems(std::vector<UINT>& rows, BOOL notify) {
  if (!m_bDeleteAllowed) return kNone;
  if (m_bSuppressDeletionNotifications) notify = FALSE;
  CNvxWaitCursor wait;
  if (notify) OnDeleteItemsBegin(static_cast<UINT>(rows.size()));
  // This reorders the caller's vector in place, so it does not come back as it was passed.
  NvxDeletionOrder(rows);
  // Every row is asked in descending order, then the rows that may go leave together: asking
  // from the bottom up, no row asked about has moved.
  std::vector<UINT> going;
  going.reserve(rows.size());
  for (UINT row : rows) {
    if (row >= GetItemCount()) continue;
    // OnDeleteItem can refuse a row by returning FALSE. Without notify it is not asked, so nothing
    // can hold a row back.
    if (notify && !OnDeleteItem(row)) continue;
    going.push_back(row);
  }
  const UINT deleted = m_pListCtrl->DeleteRows(going);
  if (notify) OnDeleteItemsEnd(deleted);
  // The rows have moved up, so a remembered start of a shift selection could now point at another
  // row.
  m_pListCtrl->ClearShiftSelStart();
  return deleted;
}

BOOL CNvxListView::DeleteItem(UINT row, BOOL notify) {
  std::vector<UINT> rows{row};
  // Deletion switched off gives kNone and a refused or missing row gives 0, so both come out as
  // FALSE.
  return DeleteItems(rows, notify) == 1;
}

UINT CNvxListView::DeleteSelectedItems(BOOL notify) {
  std::vector<UINT> rows;
  // An empty selection returns before DeleteItems, so no hook is called and the answer is 0 even
  // if deletion is switched off.
  if (!GetSelectedItems(rows)) return 0;
  return DeleteItems(rows, notify);
}

UINT CNvxListView::DeleteCheckedItems(BOOL notify) {
  if (!m_bShowCheckboxes) return kNone;
  std::vector<UINT> rows;
  if (!GetCheckedItems(rows)) return 0;
  return DeleteItems(rows, notify);
}

void CNvxListView::HandleDelete() {
  if (!m_bDeleteAllowed) return;
  // In the normal display the selected rows go; otherwise the one row shown in the property
  // control goes.
  if (m_eDisplayStyle == eDisplayNormal) {
    DeleteSelectedItems(TRUE);
    return;
  }
  const long shown = GetPropertyViewItem();
  if (shown < 0) return;
  const UINT row = static_cast<UINT>(shown);
  // If the hook refused the deletion, the same row stays shown.
  if (!DeleteItem(row, TRUE)) return;
  // The same index again, or the new last row when the last one went (-1 when none is left).
  ShowPropertyRow(row + 1 > GetItemCount() ? row - 1 : row);
}

// Columns.

UINT CNvxListView::GetColumns() const { return static_cast<UINT>(m_pListCtrl->GetColumnCount()); }

// Pairs each column index with its position on screen and sorts by that position, so the result
// runs in the order the user sees even after columns were dragged.
UINT CNvxListView::GetColumns(std::vector<COL_ORDER>& columns) const {
  columns.clear();
  const UINT count = GetColumns();
  for (UINT column = 0; column < count; ++column)
    columns.push_back(COL_ORDER{column, m_pListCtrl->GetColumnOrder(static_cast<int>(column))});
  NvxSortColumnsByOrder(columns);
  return count;
}

int CNvxListView::GetColAlignment(UINT column) const {
  const int format = m_pListCtrl->GetColumnFormat(static_cast<int>(column));
  // The low two bits of the format hold the alignment: 0 left, 1 right, 2 centred. A negative
  // format means that there is no answer for this column and gives -1.
  return format < 0 ? -1 : (format & 3);
}

// Measures the text of every row with the view's font, so the time grows with the number of rows.
// Without a tree view the width is 0.
UINT CNvxListView::GetColMaxWidth(UINT column) const {
  auto* items = m_pListCtrl->treeView();
  if (!items) return 0;
  const QFontMetrics metrics(items->font());
  NvxColumnContent content;
  content.blank = metrics.horizontalAdvance(QLatin1Char(' '));
  for (UINT row = 0; row < GetItemCount(); ++row) {
    // A list with owner data (the report views) holds no texts: its view gives them.
    const CString text = NvxListCellText(*m_pListCtrl, static_cast<int>(row), static_cast<int>(column));
    if (!text.empty()) content.textWidths.push_back(metrics.horizontalAdvance(platform::text::fromGbk(std::string(text))));
  }
  RECT icon{};
  // The icon is measured on row 0 and stands for the whole column; an empty list adds no measured
  // icon width.
  if (m_pItemImages && ShowItemImage(column) && m_pListCtrl->GetSubItemRect(0, static_cast<int>(column), LVIR_ICON, icon))
    content.iconWidth = icon.right - icon.left;
  content.checkboxes = m_bShowCheckboxes;
  return NvxColMaxWidth(column, content);
}

BOOL CNvxListView::SetColumnWidth(UINT column, int width) {
  if (!m_pListCtrl->m_hWnd) return FALSE;
  // Both automatic widths are worked out here and not left to the control: the wider of content
  // and header title wins, so 80 and 95 give 95. Without a header window the title counts as 0.
  if (width == -1 || width == -2)
    width = static_cast<int>(std::max(GetColMaxWidth(column), m_pHeaderCtrl->m_hWnd ? m_pHeaderCtrl->GetHeaderWidth(column) : 0u));
  return m_pListCtrl->SetColumnWidth(static_cast<int>(column), width);
}

void CNvxListView::AutoArrangeColumns(const std::vector<UINT>& columns, BOOL includeHeader) {
  std::vector<UINT> listed = columns;
  // An empty list of columns means all of them.
  if (listed.empty())
    for (UINT column = 0; column < GetColumns(); ++column) listed.push_back(column);
  if (listed.empty()) return;
  m_bAutoArranging = TRUE;
  CNvxWaitCursor wait;
  // The widths are all measured before the first one is set, so the measuring is finished when
  // painting stops.
  std::vector<int> widths;
  for (UINT column : listed) {
    UINT w = GetColMaxWidth(column);
    if (includeHeader && m_pHeaderCtrl->m_hWnd) w = std::max(w, m_pHeaderCtrl->GetHeaderWidth(column));
    widths.push_back(static_cast<int>(w));
  }
  // A missing header window counts as already stopped, so the code below does not try to resume
  // it. Painting is resumed only where this method stopped it, which leaves a caller's own stop in
  // force.
  const BOOL headerStopped = m_pHeaderCtrl->m_hWnd ? m_pHeaderCtrl->StopWindowUpdate() : TRUE;
  const BOOL listStopped = m_pListCtrl->StopWindowUpdate();
  for (std::size_t i = 0; i < listed.size(); ++i) m_pListCtrl->SetColumnWidth(static_cast<int>(listed[i]), widths[i]);
  if (!headerStopped) m_pHeaderCtrl->ContinueWindowUpdate(TRUE);
  if (!listStopped) m_pListCtrl->ContinueWindowUpdate(TRUE);
  m_bAutoArranging = FALSE;
}

void CNvxListView::AutoArrangeColumns(BOOL includeHeader) {
  std::vector<COL_ORDER> order;
  GetColumns(order);
  std::vector<UINT> columns;
  // The columns are taken in screen order, so their widths are set from left to right.
  for (const COL_ORDER& c : order) columns.push_back(c.column);
  if (!columns.empty()) AutoArrangeColumns(columns, includeHeader);
}

BOOL CNvxListView::EnsureItemVisible(UINT row, UINT column) {
  if (!m_pListCtrl->EnsureVisible(static_cast<int>(row), FALSE)) return FALSE;
  // With kNone for the column only the row is scrolled into view.
  return column == kNone ? TRUE : EnsureColVisible(column);
}

BOOL CNvxListView::EnsureColVisible(UINT column) {
  RECT bounds{};
  const int w = m_pListCtrl->GetColumnWidth(static_cast<int>(column));
  // The column is measured on row 0, so an empty list gives FALSE, as does a hidden column of
  // width 0.
  if (!m_pListCtrl->GetSubItemRect(0, static_cast<int>(column), LVIR_BOUNDS, bounds) || w < 1) return FALSE;
  const int horz = m_pListCtrl->GetScrollPos(0), vert = m_pListCtrl->GetScrollPos(1);
  int left = bounds.left, right = bounds.right;
  // The bounds of sub-item 0 cover the whole row in a list control, so column 0 needs its own
  // edges. They are derived from its width and the right edge of the column before it on screen.
  if (column == 0) {
    std::vector<COL_ORDER> order;
    GetColumns(order);
    const auto at = std::find_if(order.begin(), order.end(), [](const COL_ORDER& c) { return c.column == 0; });
    // A column that is not found counts as the first one, so the step back to the previous column
    // below stays inside the vector.
    const BOOL first = at == order.begin() || at == order.end();
    RECT previous{};
    if (!first) m_pListCtrl->GetSubItemRect(0, static_cast<int>((at - 1)->column), LVIR_BOUNDS, previous);
    NvxColumnZeroSpan(first, bounds.left, previous.right, w, left, right);
  }
  CRect client;
  m_pListCtrl->GetClientRect(&client);
  int dx = 0;
  // FALSE here means that no scrolling is needed, so the column counts as visible.
  if (!NvxColumnScrollDistance(left, right, client.right, GetColAlignment(column), dx)) return TRUE;
  const BOOL done = m_pListCtrl->Scroll(dx, 0);
  // The cached position is out of date once the list has really moved.
  if (horz != m_pListCtrl->GetScrollPos(0)) m_bHorzScrollPosValid = FALSE;
  if (!m_bSuppressScrollNotifications) {
    if (vert != m_pListCtrl->GetScrollPos(1)) OnScrolledVert();
    if (horz != m_pListCtrl->GetScrollPos(0)) OnScrolledHorz();
  }
  return done;
}

// Sorting.

void CNvxListView::SortList(const std::vector<SORT_STATE_SCREENCOL>& keys) {
  // No keys means unsorted: the state and the header marks are cleared, but the rows stay in the
  // order they have now.
  if (keys.empty()) {
    m_vecSortState.clear();
    m_pHeaderCtrl->NoSort();
    return;
  }
  // Too many keys are ignored as a whole, and the earlier sort stays in force.
  if (keys.size() > kNvxMaxSortKeys) return;
  CNvxWaitCursor wait;
  m_vecSortState = keys;
  std::vector<CNvxHeaderCtrlSort::SORT_COL> marks;
  for (const SORT_STATE_SCREENCOL& key : keys) marks.push_back({key.column, key.ascending});
  m_pHeaderCtrl->SetSortColumns(marks);
  // The order is worked out in full on the present row indexes and applied afterwards in one step.
  // Moving rows during the sort would make OnCompareItems compare the wrong ones.
  const std::vector<UINT> order = NvxSortedRowOrder(
      GetItemCount(), m_vecSortState, [this](UINT a, UINT b, UINT column) { return OnCompareItems(a, b, column); });
  m_pListCtrl->ReorderRows(order);
}

// The new keys come from the present ones and the clicked column. SortList stores them, so each
// click builds on the one before.
void CNvxListView::OnHeaderClick(UINT column) { SortList(NvxSortKeysAfterHeaderClick(m_vecSortState, column)); }

// Both rows are indexes from before the reordering. The comparison works on the texts in the
// control, so the cells are ordered by what they hold as text and not by the item data.
int CNvxListView::OnCompareItems(UINT row1, UINT row2, UINT column) {
  const CString a = m_pListCtrl->GetItemText(static_cast<int>(row1), static_cast<int>(column));
  const CString b = m_pListCtrl->GetItemText(static_cast<int>(row2), static_cast<int>(column));
  return NvxCompareCellTexts(a.c_str(), b.c_str());
}
