#pragma once
// CNvxHeaderCtrl: the header of the library's list and report views. It draws every column
// title itself, shortened with "..." to fit, with a built-in sort icon (up or down triangle
// with up to three dots) and an optional drop-down button per column, shows a shortened
// title whole in a tooltip, and lets its owner forbid column sizing and ignore clicks.
// Column records follow the items, also through inserts and deletes; the built-in icons
// move with their columns. A click on a drop-down button posts WM_NVX_HDR_LISTBOX_DRAW to
// the header; the list box that answers it is the header's drop-down part (OnDrawListBox).

#include "Nvx/Dll/NvxHeaderCtrlLayout.h"
#include "Nvx/Dll/NvxHeaderCtrlQuickDraw.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/NvxWndToolTip.h"
#include "Nvx/Dll/controls/NvxListBox.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class NVX_API CNvxHeaderCtrl : public CNvxHeaderCtrlQuickDraw {
  DECLARE_DYNCREATE(CNvxHeaderCtrl)

 public:
  enum eListBoxIconStatus { eListBoxIconNone = 0, eListBoxIconSolid = 1, eListBoxIconHollow = 2, eListBoxIconDisabled = 3 };
  enum eInbuildIcon { eInbuildIconNone = 0, eInbuildIconDown = 1, eInbuildIconUp = 2 };
  enum eInbuildIconModifier { eModifierNone = 0, eModifierOne = 1, eModifierTwo = 2, eModifierThree = 3 };

  // One record per header item, in item order.
  struct ColumnRecord {
    RECT item{};
    RECT text{};
    RECT button{};
    RECT triangle{};
    RECT icon{};
    int format = 0;
    CString title;
    CString displayTitle;
    eListBoxIconStatus drawnListBoxStatus = eListBoxIconNone;
    eInbuildIcon icon_ = eInbuildIconNone;
    eInbuildIconModifier modifier = eModifierNone;
    eListBoxIconStatus listBoxStatus = eListBoxIconSolid;
  };

  static constexpr UINT kTooltipTimer = 3712;

  // The drop-down list box of a column: the notify window fills it
  // (WM_NVX_HDR_LISTBOX_INITIALIZE) and hears the choice (..._ITEM_SELECTED: Enter or a
  // release over an item) or the cancel (..._CANCELED: Escape or the focus lost). The
  // selection follows the mouse; a release outside closes it without a choice.
  class NVX_API CNvxHeaderCtrlListBox : public CNvxListBox {
   public:
    CNvxHeaderCtrlListBox(CNvxHeaderCtrl* header, CWnd* owner, HWND notify);
    ~CNvxHeaderCtrlListBox() override;
    CNvxHeaderCtrlListBox(const CNvxHeaderCtrlListBox&) = delete;
    CNvxHeaderCtrlListBox& operator=(const CNvxHeaderCtrlListBox&) = delete;

    void CloseListBox();
    // The header's open column; -1 without a header.
    UINT GetOpenListBoxCol() const;
    CWnd* GetOwner() const { return m_pOwner; }
    HWND GetHwndNotify() const { return m_hNotify; }
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    void SetHwndNotify(HWND notify) { m_hNotify = notify; }
    // Makes the window (hidden until opened) as a child of parent; watches its mouse.
    BOOL CreateDropDown(QWidget* parent);

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    friend class CNvxHeaderCtrl;
    void Notify(UINT message, LPARAM lParam);
    void OnMouseMove(CPoint point);
    void OnLButtonUp(CPoint point);

    CWnd* m_pOwner;
    HWND m_hNotify;
    CNvxHeaderCtrl* m_pHeader;
    BOOL m_bClosing = FALSE;
    class QObject* m_pMouseWatch = nullptr;
  };

  explicit CNvxHeaderCtrl(BOOL quickDraw = TRUE);
  ~CNvxHeaderCtrl() override;
  CNvxHeaderCtrl(const CNvxHeaderCtrl&) = delete;
  CNvxHeaderCtrl& operator=(const CNvxHeaderCtrl&) = delete;

  virtual UINT GetHeaderWidth(UINT column);
  virtual UINT GetHeaderTextExtent(const CString& text);
  virtual UINT GetHeaderIconExtent();
  virtual UINT GetListBoxIconExtent();
  virtual BOOL SortAllowed() const { return m_bSortAllowed; }
  virtual BOOL ColSizingAllowed() const { return m_bColSizingAllowed; }
  virtual BOOL ListBoxEnabled() const { return m_bListBoxEnabled; }
  virtual eListBoxIconStatus ListBoxStatus(UINT column) const;
  virtual BOOL ColumnTooltips(int* forwardClicks) const;

  void IgnoreLButtonClick(BOOL ignore) { m_bIgnoreLButtonClick = ignore; }
  BOOL IgnoreLButtonClick() const { return m_bIgnoreLButtonClick; }
  void IgnoreRButtonClick(BOOL ignore) { m_bIgnoreRButtonClick = ignore; }
  BOOL IgnoreRButtonClick() const { return m_bIgnoreRButtonClick; }
  void SortAllowed(BOOL allowed) { m_bSortAllowed = allowed; }
  void ColSizingAllowed(BOOL allowed);
  // Stores the switch; enabling makes the list box object when there is none; disabling
  // neither closes an open list box nor deletes it.
  void ListBoxEnabled(BOOL enabled);
  // Takes (and owns) the list box only when the header has none yet.
  void SetListBox(CNvxHeaderCtrlListBox* listBox);
  CNvxHeaderCtrlListBox* GetListBox() const { return m_pListBox.get(); }
  void ListBoxStatus(UINT column, eListBoxIconStatus status);
  void ColumnTooltips(BOOL show, BOOL forwardClicks);
  void SetInbuildIcon(UINT column, eInbuildIcon icon, eInbuildIconModifier modifier);
  void GetInbuildIcon(UINT column, eInbuildIcon& icon, eInbuildIconModifier& modifier) const;

  CWnd* SetListBoxOwner(CWnd* owner);
  CWnd* GetListBoxOwner() const { return m_pListBoxOwner; }
  HWND SetListBoxNotify(HWND notify);
  HWND GetListBoxNotify() const { return m_hListBoxNotify; }
  UINT GetOpenListBoxCol() const { return m_nOpenListBoxCol; }

  // The records of the last drawing, one per item.
  const std::vector<ColumnRecord>& ColumnRecords() const { return m_Columns; }
  const NvxHeaderDimensions& Dimensions() const { return m_Dimensions; }
  UINT HotIconColumn() const { return m_nHotIconCol; }
  const CNvxWndToolTip& ToolTip() const { return m_ToolTip; }

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

 protected:
  virtual void OnHeaderMouseEnter(UINT flags, CPoint point);
  virtual void OnHeaderMouseMove(UINT flags, CPoint point);
  virtual void OnHeaderMouseLeave();
  virtual COLORREF OnGetListBoxIconColorFrame(UINT column);
  virtual COLORREF OnGetListBoxIconColorInterior(UINT column);
  virtual void OnShowColumnToolTip(UINT column);
  virtual void OnShowColumnToolTip(CPoint point);
  virtual BOOL OnGetColumnToolTip(UINT column, CString& text) const;
  virtual void SetupInternalDimensions();
  virtual UINT PtInListBoxIcon(CPoint point);
  void Initialize() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void CalcDrawingInfos(CDC& dc, UINT column, UINT state, RECT item);
  void DrawText(CDC& dc, const CString& text, int format, COLORREF color, CRect& rect);
  void DrawInbuildIcon(CDC& dc, eInbuildIcon icon, eInbuildIconModifier modifier, CRect& rect);
  void DrawListBoxIcon(CDC& dc, UINT column, eListBoxIconStatus status, CRect& button, CRect& triangle);
  // The drop-down part: opens the list box of a column (the handler of
  // WM_NVX_HDR_LISTBOX_DRAW) and closes an open one.
  virtual LRESULT OnDrawListBox(WPARAM column, LPARAM);
  virtual void CloseListBox();

 private:
  UINT ItemCount() const;
  void InvalidateHeader();
  void SetHotIconColumn(UINT column);
  void OnLButtonDown(UINT flags, CPoint point);
  LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeave();
  void OnTimer(WPARAM id);
  LRESULT OnSetCursor();
  LRESULT OnInsertItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteItem(WPARAM wParam);
  bool OnDivider(CPoint point) const;
  bool PrimaryButtonDown() const;
  void TrackMouseLeave();

  BOOL m_bIgnoreLButtonClick = FALSE;
  BOOL m_bIgnoreRButtonClick = FALSE;
  BOOL m_bSortAllowed = TRUE;
  BOOL m_bColSizingAllowed = TRUE;
  BOOL m_bListBoxEnabled = FALSE;
  NvxHeaderDimensions m_Dimensions;
  std::map<UINT, std::pair<eInbuildIcon, eInbuildIconModifier>> m_InbuildIcons;
  std::vector<ColumnRecord> m_Columns;
  UINT m_nOpenListBoxCol = static_cast<UINT>(-1);
  BOOL m_bClosingByClick = FALSE;
  CWnd* m_pListBoxOwner = nullptr;
  HWND m_hListBoxNotify = nullptr;
  BOOL m_bColumnTooltips = FALSE;
  BOOL m_bTooltipForwardClicks = TRUE;
  BOOL m_bTracking = FALSE;
  BOOL m_bButtonDown = FALSE;
  UINT m_nHotIconCol = static_cast<UINT>(-1);
  std::unique_ptr<CNvxHeaderCtrlListBox> m_pListBox;
  CNvxWndToolTip m_ToolTip;
  HCURSOR m_hArrowCursor;
  class QObject* m_pLeaveWatch = nullptr;
};
