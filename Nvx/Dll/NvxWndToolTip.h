#pragma once
// CNvxWndToolTip: a free-standing one-line tooltip window placed next to a screen point in
// one of nine anchorings. It hides when the mouse leaves it or at a click (passing the click
// on to its owner if asked); after a click has hidden it, showing the same text at the same
// place keeps it hidden. Line feeds, carriage returns and tabs are shown as spaces. Texts are
// GBK, but for ShowShown's: a text naming a file as the user reads it (UTF-8), which
// GBK may not hold and so is drawn as it is.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Wnd.h"

#include <QFont>

#include <string>

class NVX_API CNvxWndToolTip : public CWnd {
  DECLARE_DYNCREATE(CNvxWndToolTip)

 public:
  // Where the tooltip lies relative to the point: the edge (or centre) on x, then on y.
  enum Anchor { Left = 0, Centered = 1, Right = 2, Top = 0, Bottom = 2 };

  CNvxWndToolTip();
  ~CNvxWndToolTip() override;
  CNvxWndToolTip(const CNvxWndToolTip&) = delete;
  CNvxWndToolTip& operator=(const CNvxWndToolTip&) = delete;

  BOOL CreatePopUp(CWnd* owner);
  BOOL CreatePopUpNA(CWnd* owner);

  void ShowLeftTop(const std::string& text, int x, int y);
  void ShowLeftCentered(const std::string& text, int x, int y);
  void ShowLeftBottom(const std::string& text, int x, int y);
  void ShowCenteredTop(const std::string& text, int x, int y);
  void ShowCenteredCentered(const std::string& text, int x, int y);
  void ShowCenteredBottom(const std::string& text, int x, int y);
  void ShowRightTop(const std::string& text, int x, int y);
  void ShowRightCentered(const std::string& text, int x, int y);
  void ShowRightBottom(const std::string& text, int x, int y);
  void ShowShown(const std::string& utf8, int horizontal, int vertical, int x, int y);
  void Hide();
  BOOL IsTooltipVisible() const { return !m_bHidden; }
  void HideOnLeave(BOOL hide) { m_bHideOnLeave = hide; }
  BOOL HideOnLeave() const { return m_bHideOnLeave; }
  void HideOnClick(BOOL hide, BOOL forward) {
    m_bHideOnClick = hide;
    m_bForwardClick = forward;
  }
  BOOL HideOnClick(BOOL* forward) const {
    if (forward) *forward = m_bForwardClick;
    return m_bHideOnClick;
  }

  // The text as shown in GBK (a character GBK cannot hold as "?"), and as drawn.
  const std::string& DisplayText() const { return m_DisplayText; }
  const QString& DrawnText() const { return m_DrawnText; }
  CSize TextSize() const { return m_Size; }
  CRect ShownRect() const { return m_ShownRect; }

  // The window rectangle for a size anchored at (x, y); halves round toward zero.
  static CRect AnchoredRect(int horizontal, int vertical, int x, int y, CSize size);
  // The text as shown: a space, the text with line breaks and tabs as spaces, a space.
  static std::string DisplayTextOf(const std::string& text);

 protected:
  virtual void OnToolTipMouseEnter(UINT flags, CPoint point);
  virtual void OnToolTipMouseMove(UINT flags, CPoint point);
  virtual void OnToolTipMouseLeave();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL CreateWindow(CWnd* owner, bool noActivate);
  void ShowAnchored(const std::string& text, int horizontal, int vertical, int x, int y);
  void ShowDrawnAnchored(const QString& drawn, const std::string& display, int horizontal, int vertical, int x, int y);
  void UpdateText(const QString& drawn, const std::string& display);
  void Show();
  void HideWindow();
  void OnPaint();
  void OnButtonDown(UINT message, WPARAM wParam, LPARAM lParam);

  BOOL m_bNoActivate = FALSE;
  BOOL m_bHidden = TRUE;
  CWnd* m_pOwner = nullptr;
  HWND m_hOwner = nullptr;
  BOOL m_bHideOnLeave = FALSE;
  BOOL m_bHideOnClick = FALSE;
  BOOL m_bForwardClick = FALSE;
  QFont m_Font;
  COLORREF m_crBackground = 0;
  COLORREF m_crText = 0;
  std::string m_DisplayText;
  QString m_DrawnText;
  CSize m_Size;
  CRect m_NewRect;
  BOOL m_bHiddenByClick = FALSE;
  CRect m_ShownRect;
  QString m_ShownText;
  BOOL m_bTracking = FALSE;
  class LeaveWatcher* m_pLeaveWatcher = nullptr;
};
