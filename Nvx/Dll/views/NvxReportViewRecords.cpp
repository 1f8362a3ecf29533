/*
 * Carries out the state changes of columns and items and the comparisons offered for sorting. A
 * change first returns early if nothing would differ, then calls the hook if bNotify is set, and
 * only then writes the flag, so a hook still sees the old state. Hooks for hiding and deleting can
 * refuse the change, while those for checking, selecting and disabling are merely told. Nothing is
 * removed or redrawn here except that a new column label asks the owning view for a refresh.
 */
#include "Nvx/Dll/views/NvxReportViewRecords.h"

#include "Nvx/Dll/NvxCompare.h"
#include "Nvx/Dll/NvxOleDateTime.h"
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "platform/ui/Gdi.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CNvxReportViewCol, CObject)
IMPLEMENT_DYNAMIC(CNvxReportViewItem, CObject)

namespace {
// Gives 1, 0 or -1 with nothing but the less-than operator. Values that are not ordered, such as a
// NaN, count as equal.
template <typename T>
int threeWay(const T& first, const T& second) {
  return (second < first) - (first < second);
}
}  // namespace

// The initial visibility and width are also kept as the defaults, which later changes to the
// current values leave alone.
CNvxReportViewCol::CNvxReportViewCol(CNvxReportView* pOwner, BOOL bHidden, const CString& label, int nAlignment, int nWidth,
                                     HINSTANCE hMenuInstance, UINT nMenuId, int nMenuIndex)
    : m_pOwner(pOwner),
      m_bHidden(bHidden),
      m_bHiddenDefault(bHidden),
      m_strLabel(label),
      m_nAlignment(nAlignment),
      m_nWidth(nWidth),
      m_nWidthDefault(nWidth),
      m_hMenuInstance(hMenuInstance),
      m_nMenuId(nMenuId),
      m_nMenuIndex(nMenuIndex) {}

void CNvxReportViewCol::GetMenu(HINSTANCE& instance, UINT& id, int& index) const {
  instance = m_hMenuInstance;
  id = m_nMenuId;
  index = m_nMenuIndex;
}

void CNvxReportViewCol::SetMenu(HINSTANCE instance, UINT id, int index) {
  m_hMenuInstance = instance;
  m_nMenuId = id;
  m_nMenuIndex = index;
}

void CNvxReportViewCol::SetLabel(const CString& label) {
  if (label == m_strLabel) return;
  m_strLabel = label;
  // A hidden or deleted column shows no label, so the view is not bothered.
  if (m_pOwner && IsVisible()) m_pOwner->RefreshColLabelOf(this);
}

BOOL CNvxReportViewCol::HideCol(BOOL bHide, BOOL bNotify) {
  // The negations compare truth values, so any nonzero BOOL counts as TRUE. Asking for the state
  // already held succeeds even on a deleted column, whereas HideItem refuses a deleted item first.
  if (!m_bHidden == !bHide) return TRUE;
  if (m_bDeleted) return FALSE;
  if (bNotify && !OnHideCol(bHide)) return FALSE;
  m_bHidden = bHide ? TRUE : FALSE;
  return TRUE;
}

BOOL CNvxReportViewCol::DeleteCol(BOOL bNotify) {
  if (m_bDeleted) return TRUE;
  if (bNotify && !OnDeleteCol()) return FALSE;
  m_bDeleted = TRUE;
  return TRUE;
}

CNvxReportViewItem::CNvxReportViewItem(CNvxReportView* pOwner, BOOL bHidden, BOOL bChecked, BOOL bSelected, BOOL bDisabled)
    : m_pOwner(pOwner),
      m_nState((bSelected ? LVIS_SELECTED : 0u) | (bDisabled ? LVIS_CUT : 0u)),
      m_nFlags((bHidden ? kFlagHidden : 0u) | (bChecked ? kFlagChecked : 0u)) {}

BOOL CNvxReportViewItem::HideItem(BOOL bHide, BOOL bNotify) {
  if (IsDeleted()) return FALSE;
  if (!IsHidden() == !bHide) return TRUE;
  if (bNotify && !OnHideItem(bHide)) return FALSE;
  m_nFlags = bHide ? (m_nFlags | kFlagHidden) : (m_nFlags & ~kFlagHidden);
  return TRUE;
}

BOOL CNvxReportViewItem::DeleteItem(BOOL bNotify) {
  if (IsDeleted()) return TRUE;
  if (bNotify && !OnDeleteItem()) return FALSE;
  m_nFlags |= kFlagDeleted;
  return TRUE;
}

void CNvxReportViewItem::CheckItem(BOOL bCheck, BOOL bNotify) {
  // A hidden item reads as unchecked, so unchecking it ends here and its stored flag survives.
  if (!IsChecked() == !bCheck || IsDeleted()) return;
  if (bNotify) OnCheckItem(bCheck);
  m_nFlags = bCheck ? (m_nFlags | kFlagChecked) : (m_nFlags & ~kFlagChecked);
}

void CNvxReportViewItem::SelectItem(BOOL bSelect, BOOL bNotify) {
  if (!IsSelected() == !bSelect || IsDeleted()) return;
  if (bSelect && IsDisabled()) return;
  if (bNotify) OnSelectItem(bSelect);
  m_nState = bSelect ? (m_nState | LVIS_SELECTED) : (m_nState & ~LVIS_SELECTED);
}

void CNvxReportViewItem::DisableItem(BOOL bDisable, BOOL bNotify) {
  if (!IsDisabled() == !bDisable || IsDeleted()) return;
  // Drops the selection first, since a disabled item must not stay selected; SelectItem refuses
  // the opposite order.
  if (bDisable && IsSelected()) SelectItem(FALSE, bNotify);
  if (bNotify) OnDisableItem(bDisable);
  m_nState = bDisable ? (m_nState | LVIS_CUT) : (m_nState & ~LVIS_CUT);
}

void CNvxReportViewItem::OnGetItemColor(UINT, UINT, UINT, UINT, COLORREF& text, COLORREF&) {
  // Otherwise both colours keep what the caller put in.
  if (IsDisabled()) text = platform::ui::GetSysColor(COLOR_GRAYTEXT);
}

int CNvxReportViewItem::Compare(const char* first, const char* second) { return NvxCompare(first, second); }
int CNvxReportViewItem::CompareIS(const char* first, const char* second) { return NvxCompareIS(first, second); }
int CNvxReportViewItem::Compare(double first, double second) { return NvxCompare(first, second); }

int CNvxReportViewItem::Compare(const CNvxTime& first, const CNvxTime& second) {
  return first == second ? 0 : (first < second ? -1 : 1);
}
int CNvxReportViewItem::CompareDatePart(const CNvxTime& first, const CNvxTime& second) {
  // The whole part is the day: 59000.25 and 59000.75 are equal here.
  return threeWay(std::floor(first.Mjd()), std::floor(second.Mjd()));
}
int CNvxReportViewItem::CompareTimePart(const CNvxTime& first, const CNvxTime& second) {
  const double a = first.Mjd(), b = second.Mjd();
  // The fraction is the time of day, so 59000.25 equals 59001.25.
  return threeWay(a - std::floor(a), b - std::floor(b));
}
int CNvxReportViewItem::Compare(const COleDateTime& first, const COleDateTime& second) {
  return threeWay(first.Linear(), second.Linear());
}
int CNvxReportViewItem::CompareDatePart(const COleDateTime& first, const COleDateTime& second) {
  return threeWay(std::floor(first.Linear()), std::floor(second.Linear()));
}
int CNvxReportViewItem::CompareTimePart(const COleDateTime& first, const COleDateTime& second) {
  const double a = first.Linear(), b = second.Linear();
  // Rounding down keeps the fraction from turning negative: -1.25 gives 0.75.
  return threeWay(a - std::floor(a), b - std::floor(b));
}
