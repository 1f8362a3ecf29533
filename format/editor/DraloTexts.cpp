#include "format/editor/DraloTexts.h"

#include "DraloUiStrings.h"
#include "platform/strings/StringTable.h"

namespace dralo {

QString uiText(unsigned id) {
  DraloUiStrings();
  return QString::fromStdString(platform::strings::loadString("DraloUi", id));
}

}  // namespace dralo
