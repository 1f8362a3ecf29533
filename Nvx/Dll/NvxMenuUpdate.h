#pragma once
// The update-command-UI pass over a popup menu before it shows, with one command target:
// each item's update function sets its enabled, checked and text state; a plain item without
// update function is enabled when its command has a handler and greyed when it has none, if
// its id is below 0xF000 (system commands are left alone). A submenu entry is asked under the id of its first
// item, and its state is never changed by the pass. Update functions may remove items.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Menu.h"

NVX_API void NvxUpdateMenuCommands(CMenu& popup, const platform::ui::CommandTarget& target);
