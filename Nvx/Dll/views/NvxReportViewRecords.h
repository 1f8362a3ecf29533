/*
 * Keeps the state of a report view's columns and items and declares the hooks through which an
 * application supplies their content. Deleting sets a mark and leaves the record where it is, so
 * other records keep their indices. State is changed through the Hide, Delete, Check, Select and
 * Disable methods, whose bNotify argument decides whether the matching hook is called. The view is
 * a friend of both classes and can write the fields that have no setter here.
 */
#pragma once
// The records of a report view: one real column (CNvxReportViewCol) and one real item
// (CNvxReportViewItem). The application derives its own items and answers the view's
// questions for texts, images, colours and comparisons through their hooks; the view owns
// both kinds and keeps their real indices fixed until it clears them.

#include "Nvx/Dll/NvxDocument.h"
#include "Nvx/Dll/NvxPtrSmart.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/ItemControls.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <utility>
#include <vector>

class CNvxReportView;
class CNvxTime;
class COleDateTime;

// One column, with its label, geometry, visibility and menu resource. The plain setters only store
// a value; SetLabel is the one that also reaches the view.
class NVX_API CNvxReportViewCol : public CObject {
  DECLARE_DYNAMIC(CNvxReportViewCol)

 public:
  // The default menu arguments mean no menu: with a null module or an id of -1, the view builds no
  // context menu from this column.
  CNvxReportViewCol(CNvxReportView* pOwner, BOOL bHidden, const CString& label, int nAlignment, int nWidth,
                    HINSTANCE hMenuInstance = nullptr, UINT nMenuId = static_cast<UINT>(-1), int nMenuIndex = 0);
  // A copy shares the owner pointer and takes over the hidden and deleted marks as they are.
  CNvxReportViewCol(const CNvxReportViewCol&) = default;
  CNvxReportViewCol& operator=(const CNvxReportViewCol&) = default;
  ~CNvxReportViewCol() override = default;

  // Returning FALSE from either hook refuses the change, and HideCol or DeleteCol then reports
  // FALSE.
  virtual BOOL OnHideCol(BOOL) { return TRUE; }
  virtual BOOL OnDeleteCol() { return TRUE; }

  CNvxReportView* Owner() const { return m_pOwner; }
  BOOL IsHidden() const { return m_bHidden; }
  BOOL IsDeleted() const { return m_bDeleted; }
  BOOL IsVisible() const { return !m_bHidden && !m_bDeleted; }
  BOOL GetHiddenDefault() const { return m_bHiddenDefault; }
  void SetHiddenDefault(BOOL hidden) { m_bHiddenDefault = hidden; }
  const CString& GetLabel() const { return m_strLabel; }
  void SetLabel(const CString& label);
  int GetAlignment() const { return m_nAlignment; }
  void SetAlignment(int alignment) { m_nAlignment = alignment; }
  int GetWidth() const { return m_nWidth; }
  void SetWidth(int width) { m_nWidth = width; }
  int GetWidthDefault() const { return m_nWidthDefault; }
  void SetWidthDefault(int width) { m_nWidthDefault = width; }
  int GetLeft() const { return m_nLeft; }
  void SetLeft(int left) { m_nLeft = left; }
  int GetOrder() const { return m_nOrder; }
  void GetMenu(HINSTANCE& instance, UINT& id, int& index) const;
  void SetMenu(HINSTANCE instance, UINT id, int index);
  BOOL HoldsItemText() const { return m_bHoldItemText; }
  int HoldIndex() const { return m_nHoldIndex; }

  BOOL HideCol(BOOL bHide, BOOL bNotify);
  BOOL DeleteCol(BOOL bNotify);

 private:
  friend class CNvxReportView;
  CNvxReportView* m_pOwner;
  BOOL m_bHidden;
  BOOL m_bHiddenDefault;
  // No method here clears this again, so a deleted column stays deleted.
  BOOL m_bDeleted = FALSE;
  CString m_strLabel;
  int m_nAlignment;
  int m_nWidth;
  int m_nWidthDefault;
  int m_nLeft = 0;
  int m_nOrder = 0;
  HINSTANCE m_hMenuInstance;
  UINT m_nMenuId;
  int m_nMenuIndex;
  BOOL m_bHoldItemText = FALSE;
  int m_nHoldIndex = -1;
};

// One row. Applications derive from it and override the hooks; the defaults give no text, no
// image, no tool tip and no document.
class NVX_API CNvxReportViewItem : public CObject {
  DECLARE_DYNAMIC(CNvxReportViewItem)

 public:
  // These bits belong to m_nFlags, while m_nState holds the LVIS bits of the list control. The
  // numbers overlap: 0x2 is deleted here but LVIS_SELECTED there, so the two words must not be
  // mixed.
  static constexpr UINT kFlagHidden = 0x1;
  static constexpr UINT kFlagDeleted = 0x2;
  static constexpr UINT kFlagChecked = 0x4;

  explicit CNvxReportViewItem(CNvxReportView* pOwner, BOOL bHidden = FALSE, BOOL bChecked = FALSE, BOOL bSelected = FALSE,
                              BOOL bDisabled = FALSE);
  CNvxReportViewItem(const CNvxReportViewItem&) = default;
  CNvxReportViewItem& operator=(const CNvxReportViewItem&) = default;
  ~CNvxReportViewItem() override = default;

  CNvxReportView* Owner() const { return m_pOwner; }
  // Returns the raw bits, so a hidden item can still carry LVIS_SELECTED here although IsSelected
  // says FALSE.
  UINT GetItemState() const { return m_nState; }
  BOOL IsHidden() const { return (m_nFlags & kFlagHidden) != 0; }
  BOOL IsDeleted() const { return (m_nFlags & kFlagDeleted) != 0; }
  BOOL IsVisible() const { return !IsHidden() && !IsDeleted(); }
  // Checked, selected and disabled read as FALSE while the item is hidden or deleted. Hiding
  // leaves the bits alone, so they count again once the item is shown.
  BOOL IsChecked() const { return IsVisible() && (m_nFlags & kFlagChecked) != 0; }
  BOOL IsSelected() const { return IsVisible() && (m_nState & LVIS_SELECTED) != 0; }
  BOOL IsDisabled() const { return IsVisible() && (m_nState & LVIS_CUT) != 0; }
  // The checked flag as stored, also for a hidden item.
  BOOL CheckedFlag() const { return (m_nFlags & kFlagChecked) != 0; }

  BOOL HideItem(BOOL bHide, BOOL bNotify);
  BOOL DeleteItem(BOOL bNotify);
  void CheckItem(BOOL bCheck, BOOL bNotify);
  void SelectItem(BOOL bSelect, BOOL bNotify);
  void DisableItem(BOOL bDisable, BOOL bNotify);

  virtual BOOL OnHideItem(BOOL) { return TRUE; }
  virtual BOOL OnDeleteItem() { return TRUE; }
  virtual void OnCheckItem(BOOL) {}
  virtual void OnSelectItem(BOOL) {}
  virtual void OnDisableItem(BOOL) {}
  virtual int OnGetItemImage(UINT, UINT) { return -1; }
  // A derived class that overrides just one of the two OnGetItemText forms hides the other from
  // calls made through the derived type, as C++ name lookup works by name.
  virtual BOOL OnGetItemText(UINT, UINT, CString& text) {
    text.clear();
    return FALSE;
  }
  virtual void OnGetItemText(UINT, UINT) {}
  // The main text is that of real column 0 unless a derived item says otherwise.
  virtual BOOL OnGetMainItemText(UINT nRealItem, CString& text) { return OnGetItemText(nRealItem, 0, text); }
  virtual void OnGetItemColor(UINT nRealItem, UINT nScreenItem, UINT nRealCol, UINT nScreenCol, COLORREF& text,
                              COLORREF& background);
  virtual void OnGetItemOwnerDraw(UINT, UINT, UINT, UINT, void* pNotify, LRESULT* pResult) {
    // The result pointer is optional, so it is tested before the write.
    if (pResult) *pResult = 0;
  }
  virtual BOOL OnGetItemToolTip(UINT, UINT, CString&) { return FALSE; }
  // Until it is overridden, all items compare as equal, so sorting by a column has nothing to
  // order them by.
  virtual int OnCompareItem(const CNvxReportViewItem*, UINT) const { return 0; }
  virtual CNvxPtrSmart<CNvxDocument> OnGetItemDocument(UINT) { return CNvxPtrSmart<CNvxDocument>(); }

  // Three-way comparisons for OnCompareItem: negative when first is smaller, 0 equal,
  // positive larger ("Compare" of UINT serves DWORD too). The integer forms compare the
  // values of their own type, never a difference that could wrap.
  static int Compare(const char* first, const char* second);
  static int CompareIS(const char* first, const char* second);
  // (The integer forms are inline: a sort calls them for every pair it compares.)
  static int Compare(int first, int second) { return (first > second) - (first < second); }
  // Compare(1u, 2u) gives -1, whereas the unsigned difference would be 4294967295 and look larger.
  static int Compare(UINT first, UINT second) { return (first > second) - (first < second); }
  static int Compare(long first, long second) { return (first > second) - (first < second); }
  static int Compare(double first, double second);
  static int Compare(const CNvxTime& first, const CNvxTime& second);
  static int CompareDatePart(const CNvxTime& first, const CNvxTime& second);
  static int CompareTimePart(const CNvxTime& first, const CNvxTime& second);
  static int Compare(const COleDateTime& first, const COleDateTime& second);
  static int CompareDatePart(const COleDateTime& first, const COleDateTime& second);
  static int CompareTimePart(const COleDateTime& first, const COleDateTime& second);

 private:
  friend class CNvxReportView;
  // A plain back pointer; the item does not delete its view.
  CNvxReportView* m_pOwner;
  UINT m_nState = 0;
  UINT m_nFlags = 0;
  std::vector<std::pair<BOOL, CString>> m_vecHeldTexts;
};
