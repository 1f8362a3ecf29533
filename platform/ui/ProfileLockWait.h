#pragma once
// The way profile changes made on the window's thread wait while another program holds the
// file's lock: through PumpedProgress over the active window, which keeps serving the window's
// events and whose Cancel ends the wait (the change is then not made and says so). Application
// installs it for its thread for its lifetime.

#include "platform/profile/LockWait.h"

namespace platform::ui {

profile::LockWait PumpedProfileLockWait();

}  // namespace platform::ui
