// A question through a Windows type word's buttons and default bit: it must not compile.
#include "platform/ui/MessageBoxType.h"

int asked() {
  return platform::ui::AfxMessageBox("Replace the file?", platform::ui::MB_YESNO | platform::ui::MB_DEFBUTTON2);
}
