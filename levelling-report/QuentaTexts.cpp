/*
 * Loads Quenta's texts by id and shows its messages through the platform's prompt functions.
 */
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

platform::prompt::Answer showMessage(unsigned id, platform::prompt::Icon icon) {
  // showId is given an id but no module name, so Quenta's table is made current before the call.
  useQuentaStrings();
  return platform::prompt::showId(id, icon);
}

platform::prompt::Answer askMessage(const platform::prompt::Question& question, unsigned id, platform::prompt::Icon icon) {
  useQuentaStrings();
  return platform::prompt::askId(question, id, icon);
}

void showFailure(const QString& text) {
  // toStdString yields UTF-8, the form in which shownReason gets the text.
  platform::prompt::show(platform::ui::shownReason(text.toStdString()), "", platform::prompt::Icon::Warning);
}

}  // namespace quenta
