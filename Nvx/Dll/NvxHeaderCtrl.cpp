/*
 * Keeps one record per column beside the header's items and draws each column from its record.
 * Initialize builds the records, and the insert and delete handlers keep them and the icon map in
 * step with the item indexes. DrawItem has CalcDrawingInfos refresh a column's record first and
 * then paints background, title, sort icon and drop-down button from it. Sizes come from
 * m_Dimensions, which is measured when first needed; a margin of -1 means not measured yet.
 */
#include "Nvx/Dll/NvxHeaderCtrl.h"

#include "Nvx/Dll/NvxTextFit.h"
#include "platform/ui/Cursor.h"
#include "platform/text/qt/QtText.h"

#include <QEvent>
#include <QPainter>
#include <QPolygon>
#include <QWidget>

#include <array>

IMPLEMENT_DYNCREATE(CNvxHeaderCtrl, CNvxHeaderCtrlQuickDraw)

namespace {

// Stands for "no column" and for "no width". As the largest UINT it fails each column >=
// ItemCount() test, so it needs no check of its own there.
constexpr UINT kNone = static_cast<UINT>(-1);
// Title buffer of HDM_GETITEM: 259 characters and the terminating zero.
constexpr int kTitleBuffer = 260;

// RECT holds edges and QRect takes a size, so the differences are passed rather than right and
// bottom.
QRect qRectOf(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// Turns Qt's leave event of the header window into WM_MOUSELEAVE; the header acts on it
// only while it tracks the mouse.
class LeaveMessages : public QObject {
 public:
  // The window becomes the parent, so Qt deletes the filter together with it.
  LeaveMessages(QWidget* window, HWND hwnd) : QObject(window), hwnd_(hwnd) { window->installEventFilter(this); }
  // Returns false for each event, so the window still handles the leave event itself.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Leave) platform::ui::SendMessage(hwnd_, WM_MOUSELEAVE);
    return false;
  }

 private:
  HWND hwnd_;
};

}  // namespace

CNvxHeaderCtrl::CNvxHeaderCtrl(BOOL quickDraw)
    : CNvxHeaderCtrlQuickDraw(quickDraw), m_hArrowCursor(platform::ui::LoadStandardCursor(platform::ui::IDC_ARROW)) {}

// Both are borrowed: they are dropped here, not deleted.
CNvxHeaderCtrl::~CNvxHeaderCtrl() {
  m_pListBoxOwner = nullptr;
  m_hListBoxNotify = nullptr;
}

// Without a window, or when the count comes back negative, the answer is 0. A negative count cast
// to UINT would be huge and let any index through the range checks.
UINT CNvxHeaderCtrl::ItemCount() const {
  const int count = GetSafeHwnd() ? GetItemCount() : 0;
  return count > 0 ? static_cast<UINT>(count) : 0;
}

// update() only schedules a repaint, so several changes in a row can share one.
void CNvxHeaderCtrl::InvalidateHeader() {
  if (QWidget* window = widget()) window->update();
}

// Passing kNone clears the hot button. The comparison keeps repeated calls for the same column
// from repainting.
void CNvxHeaderCtrl::SetHotIconColumn(UINT column) {
  if (m_nHotIconCol == column) return;
  m_nHotIconCol = column;
  InvalidateHeader();
}

// Derives the sizes from the extent of one space. Without a window the margin stays -1, so a later
// call measures again.
void CNvxHeaderCtrl::SetupInternalDimensions() {
  if (!GetSafeHwnd()) return;
  CClientDC dc(this);
  const CSize space = dc.GetTextExtent(" ");
  m_Dimensions = NvxHeaderDimensionsOf(space.cx, space.cy);
}

// kNone means there is no window; test for it before adding the result to a width.
UINT CNvxHeaderCtrl::GetHeaderIconExtent() {
  if (!GetSafeHwnd()) return kNone;
  if (m_Dimensions.margin == -1) SetupInternalDimensions();
  return static_cast<UINT>(NvxHeaderIconExtent(m_Dimensions));
}

UINT CNvxHeaderCtrl::GetListBoxIconExtent() {
  if (!GetSafeHwnd()) return kNone;
  if (m_Dimensions.margin == -1) SetupInternalDimensions();
  return static_cast<UINT>(NvxListBoxIconExtent(m_Dimensions));
}

// Width of the title with a margin on both sides; icon and button are left out, because
// GetHeaderWidth adds them itself.
UINT CNvxHeaderCtrl::GetHeaderTextExtent(const CString& text) {
  if (!GetSafeHwnd()) return kNone;
  if (m_Dimensions.margin == -1) SetupInternalDimensions();
  CClientDC dc(this);
  return static_cast<UINT>(NvxHeaderPreferredWidth(m_Dimensions, dc.GetTextExtent(text).cx, false, false));
}

// Adds up the parts that the column has now. With margin 5 and icon size 10, a title 40 wide needs
// 50, a sort icon adds 15 and a drop-down button 21, together 86. The extents are virtual, so an
// override changes this sum too.
UINT CNvxHeaderCtrl::GetHeaderWidth(UINT column) {
  if (!GetSafeHwnd() || column >= ItemCount()) return kNone;
  if (m_Dimensions.margin == -1) SetupInternalDimensions();
  std::array<char, kTitleBuffer> title{};
  HDITEM item;
  item.mask = HDI_TEXT;
  item.pszText = title.data();
  item.cchTextMax = kTitleBuffer;
  GetItem(static_cast<int>(column), &item);
  eInbuildIcon icon;
  eInbuildIconModifier modifier;
  GetInbuildIcon(column, icon, modifier);
  UINT width = GetHeaderTextExtent(title.data());
  if (icon != eInbuildIconNone) width += GetHeaderIconExtent();
  if (m_bListBoxEnabled && ListBoxStatus(column) != eListBoxIconNone) width += GetListBoxIconExtent();
  return width;
}

// Both bounds are needed: items can exist before Initialize has made their records.
CNvxHeaderCtrl::eListBoxIconStatus CNvxHeaderCtrl::ListBoxStatus(UINT column) const {
  if (column >= ItemCount() || column >= m_Columns.size()) return eListBoxIconNone;
  return m_Columns[column].listBoxStatus;
}

void CNvxHeaderCtrl::ListBoxStatus(UINT column, eListBoxIconStatus status) {
  if (column >= ItemCount() || column >= m_Columns.size() || m_Columns[column].listBoxStatus == status) return;
  m_Columns[column].listBoxStatus = status;
  InvalidateHeader();
}

BOOL CNvxHeaderCtrl::ColumnTooltips(int* forwardClicks) const {
  if (forwardClicks) *forwardClicks = m_bTooltipForwardClicks;
  return m_bColumnTooltips;
}

// Switching off also takes down a tooltip that is showing; the handle test skips this when its
// window does not exist.
void CNvxHeaderCtrl::ColumnTooltips(BOOL show, BOOL forwardClicks) {
  m_bColumnTooltips = show;
  m_bTooltipForwardClicks = forwardClicks;
  if (!show && m_ToolTip.GetSafeHwnd()) m_ToolTip.Hide();
}

// The icon is kept by index in a map apart from the records, so it survives the rebuild in
// Initialize. Storing eInbuildIconNone reads back the same as having no entry.
void CNvxHeaderCtrl::SetInbuildIcon(UINT column, eInbuildIcon icon, eInbuildIconModifier modifier) {
  if (column >= ItemCount()) return;
  m_InbuildIcons[column] = {icon, modifier};
  InvalidateHeader();
}

// Both results are set first, so the caller gets defined values for a bad index or a column
// without an entry.
void CNvxHeaderCtrl::GetInbuildIcon(UINT column, eInbuildIcon& icon, eInbuildIconModifier& modifier) const {
  icon = eInbuildIconNone;
  modifier = eModifierNone;
  if (column >= ItemCount()) return;
  if (auto at = m_InbuildIcons.find(column); at != m_InbuildIcons.end()) {
    icon = at->second.first;
    modifier = at->second.second;
  }
}

void CNvxHeaderCtrl::ColSizingAllowed(BOOL allowed) {
  m_bColSizingAllowed = allowed;
  // The view's own sizing (its divider cursor) follows the switch.
  if (headerView()) headerView()->setSectionResizeMode(allowed ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// An existing list box gets the new owner at once. The previous owner is returned so that the
// caller can restore it.
CWnd* CNvxHeaderCtrl::SetListBoxOwner(CWnd* owner) {
  if (m_pListBox) m_pListBox->SetOwner(owner);
  return std::exchange(m_pListBoxOwner, owner);
}

HWND CNvxHeaderCtrl::SetListBoxNotify(HWND notify) {
  if (m_pListBox) m_pListBox->SetHwndNotify(notify);
  return std::exchange(m_hListBoxNotify, notify);
}

// Starts the records afresh, which puts each drop-down status back to its default, solid. Needs
// the window, since the items are read from it.
void CNvxHeaderCtrl::Initialize() {
  CNvxHeaderCtrlQuickDraw::Initialize();
  if (!GetSafeHwnd()) return;
  m_Columns.clear();
  const UINT count = ItemCount();
  for (UINT column = 0; column < count; ++column) {
    m_Columns.emplace_back();
    HDITEM item;
    item.mask = HDI_FORMAT;
    GetItem(static_cast<int>(column), &item);
    // Added to the format just read, so the alignment bits that DrawText relies on are kept.
    item.fmt |= HDF_OWNERDRAW;
    SetItem(static_cast<int>(column), &item);
  }
  // Applies the stored switch again, because the view may not have existed when it was set.
  ColSizingAllowed(m_bColSizingAllowed);
  if (!m_pLeaveWatch && widget()) m_pLeaveWatch = new LeaveMessages(widget(), GetSafeHwnd());
}

// The base class inserts first, since only its result tells where the item really went; on -1
// records and icons stay untouched.
LRESULT CNvxHeaderCtrl::OnInsertItem(WPARAM wParam, LPARAM lParam) {
  const LRESULT index = CNvxHeaderCtrlQuickDraw::WindowProc(HDM_INSERTITEMA, wParam, lParam);
  if (index == -1) return index;
  // An index beyond the records is cut back to their end, so that the insert iterator stays valid.
  const auto at = static_cast<std::size_t>(std::min<LRESULT>(index, static_cast<LRESULT>(m_Columns.size())));
  m_Columns.insert(m_Columns.begin() + static_cast<std::ptrdiff_t>(at), ColumnRecord{});
  // The built-in icons belong to their columns: those at and after the new one move on.
  std::map<UINT, std::pair<eInbuildIcon, eInbuildIconModifier>> moved;
  // Built as a second map, since moving keys in place could overwrite a neighbour. Inserting at 1
  // turns icons at 0 and 2 into icons at 0 and 3.
  for (const auto& [column, icon] : m_InbuildIcons) moved[column >= index ? column + 1 : column] = icon;
  m_InbuildIcons.swap(moved);
  HDITEM item;
  item.mask = HDI_FORMAT;
  GetItem(static_cast<int>(index), &item);
  item.fmt |= HDF_OWNERDRAW;
  SetItem(static_cast<int>(index), &item);
  return index;
}

// The item goes first; if that fails, nothing here changes. The deleted column's icon is dropped
// and later ones move down: deleting 2 turns icons at 1, 2 and 4 into icons at 1 and 3.
LRESULT CNvxHeaderCtrl::OnDeleteItem(WPARAM wParam) {
  const LRESULT done = CNvxHeaderCtrlQuickDraw::WindowProc(HDM_DELETEITEM, wParam, 0);
  if (!done) return done;
  const auto gone = static_cast<UINT>(wParam);
  if (gone < m_Columns.size()) m_Columns.erase(m_Columns.begin() + gone);
  std::map<UINT, std::pair<eInbuildIcon, eInbuildIconModifier>> moved;
  for (const auto& [column, icon] : m_InbuildIcons)
    if (column != gone) moved[column > gone ? column - 1 : column] = icon;
  m_InbuildIcons.swap(moved);
  if (m_nOpenListBoxCol != kNone && m_nOpenListBoxCol >= ItemCount()) CloseListBox();
  if (m_nHotIconCol != kNone && m_nHotIconCol >= ItemCount()) m_nHotIconCol = kNone;
  return done;
}

// Refreshes the record from the item's current title, format and rectangle. A column without a
// record is left alone, and DrawItem makes the same check before it paints.
void CNvxHeaderCtrl::CalcDrawingInfos(CDC& dc, UINT column, UINT state, RECT item) {
  if (m_Dimensions.margin == -1) SetupInternalDimensions();
  if (column >= m_Columns.size()) return;
  ColumnRecord& record = m_Columns[column];
  // The status to draw is kept apart from the chosen one, so switching list boxes off hides the
  // buttons without losing each column's setting.
  record.drawnListBoxStatus =
      m_bListBoxEnabled && record.listBoxStatus != eListBoxIconNone ? record.listBoxStatus : eListBoxIconNone;
  GetInbuildIcon(column, record.icon_, record.modifier);
  const NvxHeaderColumnRects rects = NvxLayoutHeaderColumn(m_Dimensions, item, state, record.icon_ != eInbuildIconNone,
                                                           record.drawnListBoxStatus != eListBoxIconNone);
  record.item = rects.item;
  record.text = rects.text;
  record.button = rects.button;
  record.triangle = rects.triangle;
  record.icon = rects.icon;
  std::array<char, kTitleBuffer> title{};
  HDITEM header;
  header.mask = HDI_TEXT | HDI_FORMAT;
  header.pszText = title.data();
  header.cchTextMax = kTitleBuffer;
  GetItem(static_cast<int>(column), &header);
  record.format = header.fmt;
  record.title = title.data();
  // Shortened last, because it needs the text rectangle that icon and button have already
  // narrowed.
  record.displayTitle = NvxAdjustString(&dc, record.text.right - record.text.left, record.title);
}

void CNvxHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  QPainter* painter = drawItem ? platform::ui::painterOfDc(drawItem->hDC) : nullptr;
  if (!painter) return;
  if (m_Dimensions.margin == -1) SetupInternalDimensions();
  CDC dc(painter);
  // The title must be measured in the font it is drawn with; DrawText takes its font from this dc.
  if (QWidget* window = widget()) dc.SelectFont(window->font());
  CalcDrawingInfos(dc, drawItem->itemID, drawItem->itemState, drawItem->rcItem);
  if (drawItem->itemID >= m_Columns.size()) return;
  ColumnRecord& record = m_Columns[drawItem->itemID];
  painter->save();
  // Intersecting keeps a clip already set on the painter. It also bounds the title, which DrawText
  // draws with Qt's own clipping off.
  painter->setClipRect(qRectOf(drawItem->rcItem), Qt::IntersectClip);
  painter->fillRect(qRectOf(drawItem->rcItem), platform::ui::colorOf(platform::ui::GetSysColor(COLOR_BTNFACE)));
  // The drawing methods take their rectangles by reference, so they get copies and the record
  // stays as laid out.
  CRect text = record.text;
  // In a narrow column the icon, button and margins can use up the whole width, leaving no room
  // for a title.
  if (text.left < text.right)
    DrawText(dc, record.displayTitle, record.format, platform::ui::GetSysColor(COLOR_BTNTEXT), text);
  CRect icon = record.icon;
  if (record.icon_ != eInbuildIconNone) DrawInbuildIcon(dc, record.icon_, record.modifier, icon);
  CRect button = record.button, triangle = record.triangle;
  if (record.drawnListBoxStatus != eListBoxIconNone)
    DrawListBoxIcon(dc, drawItem->itemID, record.drawnListBoxStatus, button, triangle);
  painter->restore();
}

// Centre is tested before right, and anything else is left-aligned. The title's GBK bytes are
// converted for Qt, and the painter's pen and font are put back at the end.
void CNvxHeaderCtrl::DrawText(CDC& dc, const CString& text, int format, COLORREF color, CRect& rect) {
  QPainter* painter = dc.painter();
  if (!painter) return;
  int flags = Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignVCenter;
  flags |= (format & HDF_CENTER) ? Qt::AlignHCenter : (format & HDF_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  const QPen old = painter->pen();
  const QFont oldFont = painter->font();
  painter->setFont(dc.GetFont());
  painter->setPen(platform::ui::colorOf(color));
  painter->drawText(qRectOf(rect), flags, platform::text::fromGbk(text));
  painter->setPen(old);
  painter->setFont(oldFont);
}

void CNvxHeaderCtrl::DrawInbuildIcon(CDC& dc, eInbuildIcon icon, eInbuildIconModifier modifier, CRect& r) {
  QPainter* painter = dc.painter();
  if (!painter) return;
  const int mid = r.left + r.Width() / 2;
  if (modifier != eModifierNone) {
    // The dots are text centred in a copy of the icon's rectangle, moved up by the icon size plus
    // 2 so that they stand above the triangle.
    CRect dots = r;
    dots.OffsetRect(0, -(m_Dimensions.iconSize + 2));
    ++dots.left;
    DrawText(dc, NvxHeaderIconDots(modifier), HDF_CENTER, platform::ui::GetSysColor(COLOR_BTNSHADOW), dots);
  }
  const QPen light(platform::ui::colorOf(platform::ui::GetSysColor(COLOR_BTNHIGHLIGHT)), 1);
  const QPen shadow(platform::ui::colorOf(platform::ui::GetSysColor(COLOR_BTNSHADOW)), 1);
  const QPen old = painter->pen();
  // The up triangle has its tip at the top middle, with the left side in shadow and the base and
  // right side lit. The other branch draws the down triangle, with top and left side in shadow.
  if (icon == eInbuildIconUp) {
    painter->setPen(shadow);
    painter->drawLine(mid, r.top, r.left, r.bottom);
    painter->setPen(light);
    painter->drawLine(r.left, r.bottom, r.right, r.bottom);
    painter->drawLine(r.right, r.bottom, mid, r.top);
  } else {
    painter->setPen(light);
    painter->drawLine(r.right, r.top, mid, r.bottom);
    painter->setPen(shadow);
    painter->drawLine(mid, r.bottom, r.left, r.top);
    painter->drawLine(r.left, r.top, r.right, r.top);
  }
  painter->setPen(old);
}

void CNvxHeaderCtrl::DrawListBoxIcon(CDC& dc, UINT column, eListBoxIconStatus status, CRect& b, CRect& t) {
  QPainter* painter = dc.painter();
  if (!painter) return;
  // The first colour stops one pixel short of the far corners; the second runs the full length and
  // takes them.
  const auto frame3d = [&](int topLeft, int bottomRight) {
    const QColor first = platform::ui::colorOf(platform::ui::GetSysColor(topLeft));
    const QColor second = platform::ui::colorOf(platform::ui::GetSysColor(bottomRight));
    painter->fillRect(b.left, b.top, b.Width() - 1, 1, first);
    painter->fillRect(b.left, b.top, 1, b.Height() - 1, first);
    painter->fillRect(b.right - 1, b.top, 1, b.Height(), second);
    painter->fillRect(b.left, b.bottom - 1, b.Width(), 1, second);
  };
  // An open column looks pressed in. Otherwise the hot one is raised, but only if its status is
  // solid or hollow, so a disabled button does not react to the mouse.
  if (column == m_nOpenListBoxCol) frame3d(COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  else if (column == m_nHotIconCol && (status == eListBoxIconSolid || status == eListBoxIconHollow))
    frame3d(COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
  const QPoint corners[3] = {{t.left, t.top}, {t.right, t.top}, {t.left + (t.right - t.left) / 2, t.bottom}};
  const QRect clip = painter->hasClipping() ? painter->clipBoundingRect().toAlignedRect()
                                            : QRect(QPoint(0, 0), painter->device()->width() > 0
                                                                      ? QSize(painter->device()->width(), painter->device()->height())
                                                                      : QSize());
  // With no corner inside the clip the triangle is skipped, before the virtual colour methods are
  // asked.
  if (!clip.contains(corners[0]) && !clip.contains(corners[1]) && !clip.contains(corners[2])) return;
  const COLORREF interior = OnGetListBoxIconColorInterior(column);
  const COLORREF outline = OnGetListBoxIconColorFrame(column);
  const QPen oldPen = painter->pen();
  const QBrush oldBrush = painter->brush();
  painter->setPen(platform::ui::colorOf(interior));
  painter->setBrush(platform::ui::colorOf(interior));
  painter->drawPolygon(corners, 3);
  // The second pass is needed only for a differing outline, as with hollow: window colour inside,
  // window text colour around it.
  if (outline != interior) {
    painter->setPen(platform::ui::colorOf(outline));
    painter->setBrush(Qt::NoBrush);
    painter->drawPolygon(corners, 3);
  }
  painter->setPen(oldPen);
  painter->setBrush(oldBrush);
}

COLORREF CNvxHeaderCtrl::OnGetListBoxIconColorFrame(UINT column) {
  switch (ListBoxStatus(column)) {
    case eListBoxIconDisabled: return platform::ui::GetSysColor(COLOR_GRAYTEXT);
    case eListBoxIconHollow: return platform::ui::GetSysColor(COLOR_WINDOWTEXT);
    default: return platform::ui::GetSysColor(COLOR_BTNTEXT);
  }
}

// Matches the frame colour except for hollow, which is what makes that triangle look empty.
COLORREF CNvxHeaderCtrl::OnGetListBoxIconColorInterior(UINT column) {
  switch (ListBoxStatus(column)) {
    case eListBoxIconDisabled: return platform::ui::GetSysColor(COLOR_GRAYTEXT);
    case eListBoxIconHollow: return platform::ui::GetSysColor(COLOR_WINDOW);
    default: return platform::ui::GetSysColor(COLOR_BTNTEXT);
  }
}


