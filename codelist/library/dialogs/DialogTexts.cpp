/*
 * Converts between engine text and widget text through the platform's GBK functions, and keeps the
 * library's resources current just until loadText has delivered the string that libraryText then
 * turns into a QString.
 */
#include "codelist/library/dialogs/DialogTexts.h"

#include "codelist/library/model/LibraryResources.h"
#include "platform/text/Numbers.h"
#include "platform/text/qt/QtText.h"

namespace kdr {

QString widgetText(const std::string& gbk) { return platform::text::fromGbk(gbk); }

std::string engineText(const QString& text) { return platform::text::toGbk(text); }

QString libraryText(unsigned id) {
  LibraryResources scope;
  return widgetText(loadText(id));
}

double numberOf(const QString& text) { return platform::text::crtAtof(text.toStdString()); }

double numberOf(const std::string& gbk) { return platform::text::crtAtof(gbk); }

}  // namespace kdr
