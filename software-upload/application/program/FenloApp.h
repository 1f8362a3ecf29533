#pragma once
// CFenloApp: the application object of the software loading program. Start-up in its order:
// the single-instance guard before the registry key (its record lands in the default profile
// file "Fenlo.INI"), the locale and the recent files, the key "Terrak\Gradia", the document
// template, the command line, the main window; then recovery mode: "/RECOVERY" alone on the
// command line (any case) asks and, confirmed, sets the flag the engines copy.

#include "platform/ui/Application.h"
#include "platform/ui/SingleInstanceGuard.h"
#include "software-upload/application/sheets/CurrentFolder.h"

#include <vector>
#include <string>

class CMainFrame;

class CFenloApp : public platform::ui::Application {
  Q_OBJECT

 public:
  CFenloApp();
  ~CFenloApp() override;

  // False: the program ends (a second start, a failed shell command, recovery declined).
  bool InitInstance(const std::vector<std::string>& arguments);
  void OnAppAbout();
  CMainFrame* Frame() const;
  const platform::ui::CSingleInstanceGuard& Guard() const { return m_guard; }

  static CFenloApp* Instance();
  // Whether the command line (without the program) asks for recovery mode.
  static bool IsRecoverySwitch(const std::vector<std::string>& arguments);

  std::string m_strPortInstrument;
  bool m_bRecoveryMode = false;
  // The folder the program's dialogs read and change in place of the working directory.
  fenlo::CFenloCurrentFolder m_currentFolder;

 private:
  platform::ui::CSingleInstanceGuard m_guard;
};
