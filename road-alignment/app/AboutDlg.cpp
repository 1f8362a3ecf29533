/*
 * Fills the about box with a standard icon from the current Qt style beside a line of version
 * text.
 */
#include "road-alignment/app/AboutDlg.h"

#include "road-alignment/app/HalvoIds.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace halvo {

CAboutDlg::CAboutDlg(QWidget* parent) : Dialog(IDD_ABOUTBOX, parent) {
  setWindowTitle(QString::fromUtf8("关于 Halvo"));
}

void CAboutDlg::BuildTemplate() {
  auto* layout = new QHBoxLayout(TemplateArea());
  auto* icon = new QLabel;
  icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
  layout->addWidget(icon);
  // The version is read when the template is built, so the application must have it set by then.
  auto* version = new QLabel(QString::fromUtf8("Halvo %1 版").arg(QCoreApplication::applicationVersion()));
  SetControl(1000, version);
  layout->addWidget(version);
}

}  // namespace halvo
