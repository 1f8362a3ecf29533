/*
 * Builds the about box from the application object's name and version, which must be set before
 * BuildTemplate runs. Without a version the label shows the name alone.
 */
#include "maker/uxk002/AboutDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDialog::CAboutDialog(const void*, QWidget* parent) : CDialogEx(0, parent) {}

void CAboutDialog::BuildTemplate() {
  const QString name = QCoreApplication::applicationName();
  setWindowTitle(QStringLiteral("About %1").arg(name));
  auto* layout = new QVBoxLayout(TemplateArea());
  const QString version = QCoreApplication::applicationVersion();
  layout->addWidget(
      new QLabel(version.isEmpty() ? name : QStringLiteral("%1 Version %2").arg(name, version), TemplateArea()));
  CancelButton()->hide();
}
