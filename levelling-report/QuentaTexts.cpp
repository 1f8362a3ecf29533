#include "levelling-report/QuentaTexts.h"

#include "QuentaStrings.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/PlatformReasons.h"

namespace quenta {

void useQuentaStrings() {
  QuentaStrings();
  platform::strings::setCurrentModule("Quenta");
}

QString quentaText(unsigned id) {
  QuentaStrings();
  return QString::fromStdString(platform::strings::loadString("Quenta", id));
}

platform::prompt::Answer showMessage(unsigned id, platform::prompt::Buttons buttons, platform::prompt::Icon icon) {
  useQuentaStrings();
  return platform::prompt::showId(id, buttons, icon);
}

void showFailure(const QString& text) {
  platform::prompt::show(platform::ui::shownReason(text.toStdString()), "", platform::prompt::Buttons::Ok,
                         platform::prompt::Icon::Warning);
}

}  // namespace quenta
