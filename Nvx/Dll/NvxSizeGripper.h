#pragma once
// CNvxSizeGripper: the 12 x 12 diagonal grip in the lower-right corner of a resizable
// window. A size box that hooks its parent (CSubclassParent) and moves itself into the
// corner after every WM_SIZE of the parent; it shows the diagonal resize cursor wherever
// the mouse is over it and takes a control id no other child of the parent uses.

#include "Nvx/Dll/NvxSubclassWnd.h"
#include "platform/ui/Wnd.h"

class NVX_API CNvxSizeGripper : public CScrollBar {
  DECLARE_DYNCREATE(CNvxSizeGripper)

 public:
  CNvxSizeGripper();
  ~CNvxSizeGripper() override;
  CNvxSizeGripper(const CNvxSizeGripper&) = delete;
  CNvxSizeGripper& operator=(const CNvxSizeGripper&) = delete;

  // FALSE for a null parent or when the window cannot be made.
  BOOL Create(CWnd* parent);
  BOOL DestroyWindow() override;

  static constexpr int kSize = 12;

 protected:
  class NVX_API CSubclassParent : public CNvxSubclassWnd {
   public:
    explicit CSubclassParent(CNvxSizeGripper* gripper) : m_pGripper(gripper) {}
    ~CSubclassParent() override { m_pGripper = nullptr; }
    CSubclassParent(const CSubclassParent&) = delete;
    CSubclassParent& operator=(const CSubclassParent&) = delete;

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    CNvxSizeGripper* m_pGripper;
  };

  void SnapToBottomRight();
  void OnPaint();
  BOOL OnSetCursor();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HCURSOR m_hCursor = nullptr;
  CSubclassParent m_SubclassParent;
};
