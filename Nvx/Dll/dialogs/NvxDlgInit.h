#pragma once
// The initial entries of a template's combo and list boxes (dialog-init data, resource
// type 240 under the template's id), applied to the controls the template builder made:
// each add-string record appends its text (GBK) to the combo box or list box of its id.
// Records for a missing control, for another kind of control or with another message
// change nothing, as such a message to such a control did.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/ControlMap.h"
#include "platform/ui/winapi/DlgInit.h"

#include <vector>

// Appends the entries' texts to their controls.
NVX_API void NvxApplyDlgInit(const std::vector<platform::ui::DlgInitEntry>& entries,
                             const platform::ui::ControlMap& controls);
// Applies the dialog-init data nID of module. TRUE when it has none (nothing to do) or it
// was applied; FALSE, and no entry added, when the data is damaged.
NVX_API BOOL NvxExecuteDlgInit(HINSTANCE module, UINT nID, const platform::ui::ControlMap& controls);
