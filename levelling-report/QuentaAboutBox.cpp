/*
 * Shows a small modal box with the icon of the window it stands over, which must therefore not be
 * null.
 */
#include "levelling-report/QuentaAboutBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace quenta {

void showAboutBox(QWidget* over) {
  QMessageBox about(QMessageBox::NoIcon, QString::fromUtf8("关于 Quenta"), QString::fromUtf8("Quenta 2.12 版"),
                    QMessageBox::Ok, over);
  about.button(QMessageBox::Ok)->setText(QString::fromUtf8("确定"));
  about.setIconPixmap(over->windowIcon().pixmap(32, 32));
  about.exec();
}

}  // namespace quenta
