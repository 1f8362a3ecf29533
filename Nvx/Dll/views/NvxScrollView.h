#pragma once
// CNvxScrollView: the scrolling root view. It behaves as CNvxView and keeps a scroll
// position within its total size (set with SetScrollSizes): scrolling moves the child
// windows by the change, and arranged controls are placed shifted by the position.

#include "Nvx/Dll/views/NvxView.h"

class NVX_API CNvxScrollView : public CNvxView {
  DECLARE_DYNCREATE(CNvxScrollView)

 public:
  explicit CNvxScrollView(QWidget* parent = nullptr);

  void SetScrollSizes(CSize sizeTotal);
  CSize GetTotalSize() const { return m_sizeTotal; }
  CPoint GetScrollPosition() const { return m_ptScroll; }
  // Clamped to the part of the total size that lies outside the client area.
  void ScrollToPosition(CPoint pt);
  CPoint GetViewScrollPosition() const override { return m_ptScroll; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CSize m_sizeTotal{0, 0};
  CPoint m_ptScroll{0, 0};
};
