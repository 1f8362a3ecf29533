#pragma once
// CNvxButtonOwnerDraw: a button drawn by the window that owns it. Every owner-draw
// request of the button is sent to the owner as WM_NVX_BUTTON_OWNER_DRAW_DRAWBUTTON
// (WPARAM the button's control id, LPARAM the DRAWITEMSTRUCT, valid during the call);
// the button itself draws nothing, so a button whose owner does not answer stays blank.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Wnd.h"

class NVX_API CNvxButtonOwnerDraw : public CButton {
  DECLARE_DYNAMIC(CNvxButtonOwnerDraw)

 public:
  explicit CNvxButtonOwnerDraw(CWnd* owner) : m_pOwner(owner) {}
  CNvxButtonOwnerDraw(const CNvxButtonOwnerDraw&) = delete;
  CNvxButtonOwnerDraw& operator=(const CNvxButtonOwnerDraw&) = delete;

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  // Subclasses the owner's child control with that id (it must have the owner-draw style).
  virtual void SubclassButton(UINT id);

 private:
  CWnd* m_pOwner;
};
