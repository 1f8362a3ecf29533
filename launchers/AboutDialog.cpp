/*
 * Shows the program's icon beside its name text, and takes the window caption from the launcher's
 * own menu string.
 */
#include "launchers/AboutDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

namespace launchers {

// The dialog keeps a reference to build, not a copy, so build must outlive it.
CAboutDlg::CAboutDlg(const LauncherBuild& build, const QIcon& icon, QWidget* parent)
    : platform::ui::Dialog(kTemplate, parent), build_(build), icon_(icon) {
  setWindowTitle(aboutCaption(buildString(build, kAboutMenuString)));
}

void CAboutDlg::BuildTemplate() {
  auto* layout = new QHBoxLayout(TemplateArea());
  auto* picture = new QLabel(TemplateArea());
  picture->setPixmap(icon_.pixmap(32, 32));
  layout->addWidget(picture);
  layout->addWidget(new QLabel(buildString(build_, kAboutTextString), TemplateArea()), 1);
  CancelButton()->hide();
}

QString aboutCaption(const QString& menuText) {
  QString caption = menuText;
  // The bracketed mnemonic goes first: removing the ampersand earlier would leave "(A)" behind.
  caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  caption.remove(QLatin1Char('&'));
  caption.remove(QRegularExpression(QStringLiteral("\\.+$")));
  return caption.trimmed();
}

}  // namespace launchers
