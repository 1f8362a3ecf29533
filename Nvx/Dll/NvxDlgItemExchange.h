#pragma once
// Putting a control of the library in place of a dialog's or form view's placeholder
// item: the item's
// rectangle and tab stop are taken, the item is destroyed, and create makes the control in
// the same place (its parent: the window object of the widget that held the item, a
// temporary one when it has none); the dialog or form then finds the control under the
// item's id.
#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <functional>

class CFormView;

namespace platform::ui {
class ControlMap;
class Dialog;
}

// The control made, null when it could not be.
using NvxDlgItemCreate = std::function<CWnd*(CWnd* parent, const CRect& rect, bool tabStop)>;

// FALSE without a dialog (form) or such an item, or when create fails.
NVX_API BOOL NvxExchangeDlgItem(platform::ui::Dialog* dialog, UINT id, const NvxDlgItemCreate& create);
NVX_API BOOL NvxExchangeDlgItem(CFormView* form, UINT id, const NvxDlgItemCreate& create);
