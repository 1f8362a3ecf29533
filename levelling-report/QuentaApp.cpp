/*
 * Sets up the Qt and platform objects, then either brings a running copy to the front or runs the
 * main dialog modally, with exit code 0 either way.
 */
#include "levelling-report/QuentaApp.h"

#include "levelling-report/QuentaDlg.h"
#include "levelling-report/QuentaTexts.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/QtPromptPort.h"
#include "platform/ui/WindowActivation.h"

#include <QApplication>
#include <cstdio>

namespace quenta {

bool CQuentaApp::ClaimSingleInstance() {
  if (platform::ui::findWindow(platform::ui::WindowMatch::Title, quentaText(kCaption), true)) return false;
  // From here on a second start finds this copy's window by its title.
  QString error;
  // A failed listen is only reported; this copy runs all the same.
  if (!platform::ui::WindowActivationServer::instance().listen(&error))
    std::fprintf(stderr, "Quenta: a second start will not find this window: %s\n", error.toLocal8Bit().constData());
  return true;
}

bool CQuentaApp::InitInstance() {
  platform::ui::SetProgramLook(platform::ui::ProgramIcon(QStringLiteral("Quenta")), platform::ui::ResourceLanguage::Chinese);
  if (!ClaimSingleInstance()) return false;
  CQuentaDlg dialog(nullptr, programFolder_);
  dialog.DoModal();
  return false;
}

int runQuenta(int argc, char** argv) {
  // QApplication comes first because Qt's widgets need one, and it is destroyed last, after the
  // dialog and the prompt port.
  QApplication qt(argc, argv);
  platform::ui::Application application("Quenta");
  platform::ui::Application::SetLocale();
  platform::ui::QtPromptPort prompt;
  useQuentaStrings();
  CQuentaApp quenta;
  quenta.InitInstance();
  return 0;
}

}  // namespace quenta
