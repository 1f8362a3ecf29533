#pragma once
// What the pages with Chinese texts share: the GBK text of a UTF-8 literal (the library's
// controls take GBK) and a label placed in a page.

#include "Nvx/Dll/NvxString.h"
#include "platform/text/qt/QtText.h"

#include <QLabel>
#include <QString>

namespace gallery {

inline CString Gbk(const char* utf8) { return platform::text::toGbk(QString::fromUtf8(utf8)); }

inline QLabel* Label(QWidget* parent, const char* utf8, int x, int y) {
  auto* label = new QLabel(QString::fromUtf8(utf8), parent);
  label->move(x, y);
  label->adjustSize();
  label->show();
  return label;
}

}  // namespace gallery
