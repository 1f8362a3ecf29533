#pragma once
// The format editor's program object: start-up and shut-down, the process-wide profile,
// templates and string pool, the one engine that formats samples, File New (bound to the
// template "OstraD_Basic") and the export preview windows.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"

class FrtEngine;
class CMainFrame;

namespace format {
class CDocFormatHost;
class CDraloProfile;
class CFormatStringPool;
class CFormatTemplate;
class CFormatTemplateManager;
class CIniFile;
}  // namespace format

namespace platform::ui {
class DocTemplate;
class View;
}  // namespace platform::ui

class CDraloViewFormatPreview;

class CDraloApp : public platform::ui::Application {
  Q_OBJECT

 public:
  static constexpr const char* kNewFileTemplate = "OstraD_Basic";

  CDraloApp();
  ~CDraloApp() override;
  static CDraloApp& Get();

  // arguments: the command line without the program. false ends the program.
  bool InitInstance(const std::vector<std::string>& arguments);
  int ExitInstance(int exitCode = 0);
  // The main window closes: the last active template goes into the profile and the pool's
  // changes into pool.dat, each behind the wait window and said when it fails.
  void WriteBeforeExit() override;

  void OnFileNew();
  void OnAppAbout();
  // The framework's help on the help file named after the program; the suite ships none,
  // so the user is told which file is missing.
  void OnHelp();
  // The help file the framework looks for: "Dralo.hlp" in the program's folder.
  std::string HelpFilePath() const;
  std::string GetProgramFolder() const;
  CDraloViewFormatPreview* OpenFormatPreview(const QString& title);
  CMainFrame* MainFrame() const;
  // Saves the string pool's changes. Another editor's lock is waited for with the window's
  // events served and, after a moment, a small window whose Cancel or Escape ends the wait
  // (parent: the window it belongs to, if any). A failure or a Cancel is said (the pool,
  // named by its drive path, could not be saved, and why) and answers false; the pool keeps
  // its changes.
  bool SaveStringPool(QWidget* parent);

  FrtEngine& Engine() { return *m_pEngine; }

  format::CFormatTemplateManager* m_pTemplateManager = nullptr;
  format::CDraloProfile* m_pProfile = nullptr;
  format::CFormatStringPool* m_pStringPool = nullptr;
  format::CFormatTemplate* m_pCurrentTemplate = nullptr;
  std::string m_szStartFolder;
  bool m_bFirstFileNew = true;

 private:
  void LoadStringPool();

  std::unique_ptr<format::CIniFile> m_pReader;
  std::unique_ptr<format::CDocFormatHost> m_pHost;
  std::unique_ptr<FrtEngine> m_pEngine;
};
