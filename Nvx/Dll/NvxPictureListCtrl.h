#pragma once
// CNvxPictureListCtrl: a column of large buttons (a picture and its caption) on a dark
// background, like a navigation bar. Pointing raises an entry, pressing sinks it, releasing
// on it posts the entry's command; a right click opens the entry's or the background's
// context menu. Entries that do not fit get two 14-pixel scroll strips that repeat while
// held (on the process clock, NvxClockTimer.h).
//
// The real list owns the items and keeps each one's index for the control's life (deleted
// items stay); the screen list holds the real indexes of the visible items in display
// order. Model and layout: NvxPictureListModel.cpp; window, painting, mouse and menus:
// NvxPictureListWindow.cpp; geometry: NvxPictureListLayout.h.
//
// The control is a command target: a context menu it owns (it is its own window for
// commands) is updated from its update functions before it shows, and the commands chosen
// from it run its handlers.
#include "Nvx/Dll/NvxPictureListItem.h"
#include "Nvx/Dll/NvxQuickDraw.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

#include <QFont>
#include <QMenu>
#include <QPointer>
#include <vector>

class QPainter;
namespace platform::ui {
class Dialog;
}

class NVX_API CNvxPictureListCtrl : public CWnd, public platform::ui::CommandTarget {
  DECLARE_DYNCREATE(CNvxPictureListCtrl)

 public:
  enum eSortOrder { SortAscending = 1, SortDescending = 2, SortUnsorted = 3 };
  enum eHitTest { HitNowhere = 0, HitImage = 1, HitCaption = 2, HitItem = 3, HitScrollUp = 4, HitScrollDown = 5 };
  static constexpr UINT kNoHit = static_cast<UINT>(-1);
  static constexpr UINT kHitScrollUp = static_cast<UINT>(-2);
  static constexpr UINT kHitScrollDown = static_cast<UINT>(-3);
  static constexpr WPARAM kScrollTimer = 4711;
  // The framework's context-help hit test (WM_HELPHITTEST): lParam the client point; answers
  // the help id of what lies there.
  static constexpr UINT kHelpHitTest = 0x0366;
  // Sent to a context menu's owner before it shows: wParam the popup (HMENU), the high word
  // of lParam TRUE for a system menu.
  static constexpr UINT kInitMenuPopup = 0x0117;

  CNvxPictureListCtrl();
  ~CNvxPictureListCtrl() override;
  CNvxPictureListCtrl(const CNvxPictureListCtrl&) = delete;
  CNvxPictureListCtrl& operator=(const CNvxPictureListCtrl&) = delete;

  // A null name becomes "CNvxPictureListCtrl"; WS_CHILD is added.
  virtual BOOL Create(CWnd* parent, UINT id, DWORD style, DWORD exStyle = 0, const char* windowName = nullptr,
                      const CRect& rect = CRect());
  // Takes the place of the dialog's item with that id.
  virtual BOOL ExchangeDlgItem(platform::ui::Dialog* dialog, UINT id, DWORD exStyle = 0);
  // outer < 51, inner < 21.
  virtual BOOL SetBorders(UINT outer, UINT inner);
  virtual void GetBorders(UINT& outer, UINT& inner) const;
  virtual void SetQuickDraw(BOOL quickDraw);
  virtual BOOL GetQuickDraw() const { return m_bQuickDraw; }

  // Before DisplayRealItems only; the control owns the item afterwards.
  virtual void AddRealItem(CNvxPictureListCtrlItem* item);
  virtual void DisplayRealItems();
  // With a window only (otherwise the item is not taken).
  virtual void AppendRealItem(CNvxPictureListCtrlItem* item);
  virtual BOOL HideRealItem(UINT real, BOOL hide);
  virtual BOOL DeleteRealItem(UINT real);
  virtual void CleanupRealItems();
  UINT GetRealItemCount() const { return static_cast<UINT>(m_RealList.size()); }
  UINT GetScreenItemCount() const { return static_cast<UINT>(m_ScreenList.size()); }
  CNvxPictureListCtrlItem* GetRealItem(UINT real) const { return m_RealList[real]; }
  CNvxPictureListCtrlItem* GetScreenItem(UINT screen) const { return m_RealList[m_ScreenList[screen]]; }
  UINT ScreenItemToReal(UINT screen) const { return screen == kNoHit ? kNoHit : m_ScreenList[screen]; }
  UINT RealItemToScreen(UINT real) const;

  virtual eSortOrder GetSortState(DWORD* param) const;
  virtual void SortList(eSortOrder order, DWORD param);

  void AddImageList(CImageList* list);
  UINT GetImageListCount() const { return static_cast<UINT>(m_ImageLists.size()); }
  UINT GetCurrentImageList() const { return m_nCurrentImageList; }
  void SetCurrentImageList(UINT index, BOOL recalc);

  void SetCentered(BOOL centred, BOOL recalc);
  BOOL GetCentered() const { return m_bCentered; }

  eHitTest HitTest(CPoint point, UINT* index) const;
  BOOL GetRealItemRect(UINT real, CRect& rect) const;
  BOOL GetScreenItemRect(UINT screen, CRect& rect) const;
  BOOL InvalidateRealItem(UINT real);
  BOOL InvalidateScreenItem(UINT screen);
  void InvalidateHighlightButton(UINT hitIndex);
  // Scrolls the item fully into view when it lies outside; TRUE for a visible item.
  BOOL EnsureRealItemVisible(UINT real);
  BOOL EnsureScreenItemVisible(UINT screen);

  virtual void RecalcLayout(BOOL redraw);
  virtual void RecalcScrollButtons();

  void SetColorText(DWORD color) { m_crText = color; }
  DWORD GetColorText() const { return m_crText; }
  void SetColorBk(DWORD color);
  DWORD GetColorBk() const { return m_crBackground; }
  void SetColorBtnUpTopLeft(DWORD color) { m_crBtnUpTopLeft = color; }
  DWORD GetColorBtnUpTopLeft() const { return m_crBtnUpTopLeft; }
  void SetColorBtnUpBottomRight(DWORD color) { m_crBtnUpBottomRight = color; }
  DWORD GetColorBtnUpBottomRight() const { return m_crBtnUpBottomRight; }
  void SetColorBtnDownTopLeft(DWORD color) { m_crBtnDownTopLeft = color; }
  DWORD GetColorBtnDownTopLeft() const { return m_crBtnDownTopLeft; }
  void SetColorBtnDownBottomRight(DWORD color) { m_crBtnDownBottomRight = color; }
  DWORD GetColorBtnDownBottomRight() const { return m_crBtnDownBottomRight; }
  void SetColorScrollFace(DWORD color) { m_crScrollFace = color; }
  DWORD GetColorScrollFace() const { return m_crScrollFace; }
  void SetColorScrollArrow(DWORD color) { m_crScrollArrow = color; }
  DWORD GetColorScrollArrow() const { return m_crScrollArrow; }
  void SetScrollTimerMS(DWORD ms) { m_dwScrollTimerMs = ms; }
  DWORD GetScrollTimerMS() const { return m_dwScrollTimerMs; }
  void SetWndForCommands(CWnd* window) { m_pWndForCommands = window; }
  void GetWndForCommands(CWnd*& window) const { window = m_pWndForCommands; }
  void SetMenuBk(HINSTANCE module, UINT menuId, int submenu);
  void GetMenuBk(HINSTANCE& module, UINT& menuId, int& submenu) const;
  UINT GetLastContextMenuRealItem() const { return m_nLastContextMenuItem; }

  int GetScrollOffset() const { return m_nScrollOffset; }
  int GetTotalHeight() const { return m_nTotalHeight; }
  int GetLineHeight() const { return m_nLineHeight; }
  const CRect& GetScrollUpRect() const { return m_rcScrollUp; }
  const CRect& GetScrollDownRect() const { return m_rcScrollDown; }
  UINT GetHighlightIndex() const { return m_nHighlight; }
  // The context menu shown last (null when none is open).
  QMenu* GetOpenMenu() const { return m_OpenMenu; }

 protected:
  virtual void OnPictureListMouseEnter(UINT flags, CPoint point);
  virtual void OnPictureListMouseMove(UINT flags, CPoint point);
  virtual void OnPictureListMouseLeave();
  virtual void OnScrollUpClicked();
  virtual void OnScrollDownClicked();
  virtual void OnItemLClicked(UINT real, CNvxPictureListCtrlItem* item);
  virtual void OnBkContextMenu(CPoint point);
  virtual void OnItemContextMenu(UINT real, CNvxPictureListCtrlItem* item, CPoint point, eHitTest hit);
  virtual DWORD OnGetHelpID(UINT hitIndex);
  // The update-command-UI pass over a popup this control owns (nothing for a system menu).
  virtual void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);

  void SetUnsortedState();
  virtual void OnDraw(CDC& dc);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  UINT GetInsertPos(UINT real) const;
  void InsertScreenItem(UINT pos, UINT real);
  void ViewScreenItem(UINT pos, UINT real) { InsertScreenItem(pos, real); }
  void DeleteScreenItem(UINT pos);
  void HideScreenItem(UINT pos) { DeleteScreenItem(pos); }
  void RemoveAllRealItems();
  int CompareScreenOrder(UINT a, UINT b) const;
  void Invalidate(const CRect& client);
  void UpdateWindowNow();
  CRect ClientRectOfContent(const CRect& content) const;
  void ScrollTo(int offset);

  void OnSize(int cx, int cy);
  void OnMouseMove(UINT flags, CPoint point);
  void OnMouseLeave();
  // Focus, hit test and the press state; the hit index.
  UINT BeginPress(CPoint point, BOOL left);
  void OnLButtonDown(CPoint point);
  void OnLButtonUp(CPoint point);
  void OnRButtonDown(CPoint point);
  void OnRButtonUp(CPoint point);
  void OnTimer(WPARAM id);
  void ClearPress();
  void UpdateHighlightState(BOOL repaint);
  int ItemState(UINT hitIndex, CNvxPictureListCtrlItem::eBtnBehavior behaviour) const;
  CWnd* WindowForCommands();
  void ShowMenu(HINSTANCE module, UINT menuId, int submenu, CPoint clientPoint);
  void MakeCaptionFont();
  // Draw the caption measured in dc (whose font is the caption font) with p; TRUE when it
  // was shortened.
  static BOOL DrawCaption(QPainter& p, CDC& dc, UINT lineHeight, const CString& text, const CRect& box, bool centred);
  static BOOL DrawLeftText(QPainter& p, CDC& dc, UINT lineHeight, const CString& text, int x, int y, int width,
                           int height);
  static BOOL DrawCenteredText(QPainter& p, CDC& dc, UINT lineHeight, const CString& text, int x, int y, int width,
                               int height);
  void DrawStrip(QPainter& p, const CRect& strip, bool up, int state);

  UINT m_nCurrentImageList = kNoHit;
  UINT m_nImageCount = kNoHit;
  CSize m_ImageSize;
  std::vector<CImageList*> m_ImageLists;
  CRect m_rcClient;
  int m_nTotalHeight = 0;
  BOOL m_bQuickDraw = TRUE;
  BOOL m_bCentered = TRUE;
  QFont m_CaptionFont;
  int m_nLineHeight = -1;
  DWORD m_crText;
  DWORD m_crBackground;
  DWORD m_crBtnUpTopLeft;
  DWORD m_crBtnUpBottomRight;
  DWORD m_crBtnDownTopLeft;
  DWORD m_crBtnDownBottomRight;
  DWORD m_crScrollFace;
  DWORD m_crScrollArrow;
  int m_nScrollOffset = 0;
  CRect m_rcScrollUp;
  CRect m_rcScrollDown;
  DWORD m_dwScrollTimerMs = 500;
  UINT m_nOuterMargin = 4;
  UINT m_nInnerMargin = 2;
  BOOL m_bMouseTracked = FALSE;
  CPoint m_PressPoint;
  BOOL m_bLeftDown = FALSE;
  BOOL m_bRightDown = FALSE;
  UINT m_nPressed = kNoHit;
  UINT m_nHover = kNoHit;
  UINT m_nLastContextMenuItem = kNoHit;
  UINT m_nHighlight = kNoHit;
  CWnd* m_pWndForCommands = nullptr;
  HINSTANCE m_hMenuBkModule = nullptr;
  UINT m_nMenuBkId = static_cast<UINT>(-1);
  int m_nMenuBkSubmenu = 0;
  CNvxQuickDraw m_QuickDraw;
  std::vector<CNvxPictureListCtrlItem*> m_RealList;
  std::vector<UINT> m_ScreenList;
  eSortOrder m_eSortOrder = SortUnsorted;
  DWORD m_dwSortParam = 0;
  QPointer<QMenu> m_OpenMenu;
};
