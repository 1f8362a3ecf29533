/*
 * Both methods work through the owner given at construction: SubclassButton finds the control in
 * it, DrawItem sends to it unless it is null.
 */
#include "Nvx/Dll/NvxButtonOwnerDraw.h"

#include "Nvx/Dll/NvxMessages.h"

IMPLEMENT_DYNAMIC(CNvxButtonOwnerDraw, CButton)

void CNvxButtonOwnerDraw::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  if (!m_pOwner) return;
  platform::ui::SendMessage(m_pOwner->GetSafeHwnd(), WM_NVX_BUTTON_OWNER_DRAW_DRAWBUTTON,
                            static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(drawItem));
}

void CNvxButtonOwnerDraw::SubclassButton(UINT id) { SubclassDlgItem(id, m_pOwner); }
