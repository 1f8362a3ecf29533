#pragma once
// What the library's dialogs share: engine text (GBK) to and from widget text, the
// library's strings as widget text, and numbers read without the locale.

#include <QString>
#include <string>

namespace kdr {

QString widgetText(const std::string& gbk);
// The widget's text as engine text; a character GBK cannot hold becomes '?' (the picture
// edits refuse such characters as they are typed).
std::string engineText(const QString& text);
// The library's string id as widget text, loaded with the library's resources current.
QString libraryText(unsigned id);
// The C run-time's atof without the locale: "1.5" is 1.5 under every LANG.
double numberOf(const QString& text);
double numberOf(const std::string& gbk);

}  // namespace kdr
