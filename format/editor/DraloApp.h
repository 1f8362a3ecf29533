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
