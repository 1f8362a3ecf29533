#pragma once
// CVEXAApp: the application object of the data exchange program. Start-up in the
// program's order: the single-instance guard first (so its record lands in Vexa's INI
// profile), the locale, the registry key, the serial ports, the communication log, the
// command line; then either the main window (normal mode) or the import/export dialog
// (dialog mode), whose answer becomes the exit code. Queued driver jobs advance one per
// idle pass.

#include "data-exchange/application/startup/CommandLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/SingleInstanceGuard.h"

#include <vector>
#include <QTimer>

class CVEXAFrame;

class CVEXAApp : public platform::ui::Application {
  Q_OBJECT

 public:
  CVEXAApp();
  ~CVEXAApp() override;

  // False: the program ends at once with ExitInstance's code (a second start, the usage
  // text, or the dialog mode's end).
  bool InitInstance(const std::vector<std::string>& arguments);
  // Dialog mode: 0 after a complete transfer, -1 when the dialog was cancelled or the command
  // line or its target could not be used.
  int ExitInstance() const { return m_exitCode; }
  // One idle pass: true while a driver job ran (the idle loop keeps calling).
  bool OnIdle();
  bool RefreshPortList();
  // Command 57664: the about box.
  void OnAppAbout();
  CVEXAFrame* Frame() const;
  const CVEXACommandLineInfo& CommandLine() const { return m_commandLine; }
  const platform::ui::CSingleInstanceGuard& Guard() const { return m_guard; }

 protected:
  // Runs the import/export dialog; its answer (IDOK, IDCANCEL).
  virtual int RunServerDialog();

 private:
  platform::ui::CSingleInstanceGuard m_guard;
  CVEXACommandLineInfo m_commandLine;
  int m_exitCode = 0;
  QTimer m_idle;
};
