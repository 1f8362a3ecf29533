#pragma once
// CNvxScrollView: the scrolling root view. It behaves as CNvxView and keeps a scroll
// position within its total size (set with SetScrollSizes): scrolling moves the child
// windows by the change, and arranged controls are placed shifted by the position.
// Requests by scroll-bar code (OnScroll) and by size (OnScrollBy) move the position as the
// platform's scroll view does; a line is a tenth of the client, a page the client.

#include "Nvx/Dll/views/NvxView.h"

class NVX_API CNvxScrollView : public CNvxView {
  DECLARE_DYNCREATE(CNvxScrollView)

 public:
  // The platform's scroll-bar codes; a code word carries the horizontal code in its low
  // byte and the vertical code in its high byte, sbNone for an axis that stays.
  enum : UINT {
    sbLineUp = 0,
    sbLineDown = 1,
    sbPageUp = 2,
    sbPageDown = 3,
    sbThumbPosition = 4,
    sbThumbTrack = 5,
    sbTop = 6,
    sbBottom = 7,
    sbEndScroll = 8,
    sbNone = 0xFF
  };
  static constexpr UINT ScrollCode(UINT horizontal, UINT vertical) { return (horizontal & 0xFF) | ((vertical & 0xFF) << 8); }

  explicit CNvxScrollView(QWidget* parent = nullptr);

  void SetScrollSizes(CSize sizeTotal);
  CSize GetTotalSize() const { return m_sizeTotal; }
  CPoint GetScrollPosition() const { return m_ptScroll; }
  // Clamped to the part of the total size that lies outside the client area.
  void ScrollToPosition(CPoint pt);
  CPoint GetViewScrollPosition() const override { return m_ptScroll; }

  // The position moved by the code word (thumb codes go to nPos on their axis, end and
  // unknown codes leave the axis); TRUE when the position changes (would change, without
  // bDoScroll).
  virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
  // The position moved by the size, clamped; TRUE when it changes (would change).
  virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CPoint ClampedPosition(CPoint pt) const;

  CSize m_sizeTotal{0, 0};
  CPoint m_ptScroll{0, 0};
};
