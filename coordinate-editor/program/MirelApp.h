#pragma once
// CMirelApp: the coordinate editor's program object. Start-up in the program's order
// (guard, locale, common controls, profile, office database, project database, template,
// main frame, command line without opening a file), the File Open command with its
// template list, About, and what the point files ask of the program (PointFileHost): the
// open kind, the Save As dialog, the wait cursor and long reads and writes off the window's thread; and what their user-ASCII import and
// ASCII export ask (UserAsciiPort): the template chosen, the wizard, the stored template
// and the export sheet.

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "coordinate-editor/points/MirelPointFile.h"
#include "coordinate-editor/points/UserAsciiPort.h"
#include "platform/ui/Application.h"
#include "platform/ui/SingleInstanceGuard.h"

#include <vector>
#include <optional>
#include <string>

class CMainFrame;

class CMirelApp : public platform::ui::Application, public mirel::PointFileHost, public mirel::UserAsciiPort {
  Q_OBJECT

 public:
  CMirelApp();
  ~CMirelApp() override;
  static CMirelApp* Get();

  // False: the program ends. application names the program to the office database.
  bool InitInstance(const std::vector<std::string>& arguments,
                    const orvik::CApplicationInfo& application = orvik::CApplicationInfo::ThisProcess("Terrak\\Gradia"));

  void OnFileOpen();
  void OnAppAbout();
  int GetOpenKind() const { return m_nOpenKind; }
  const std::string& GetOpenTemplate() const { return m_szOpenTemplate; }
  CMainFrame* MainFrame() const;

  // PointFileHost.
  int openKind() override { return m_nOpenKind; }
  std::optional<mirel::SaveAsChoice> runSaveAsDialog(const mirel::SaveAsRequest& request) override;
  bool importUserAscii(mirel::CMirelPointFile& file, const std::string& path) override;
  bool exportAscii(mirel::CMirelPointFile& file, const std::string& path) override;
  void begin() override;
  void end() override;
  bool runLong(const std::string& label, const std::function<void(mirel::WorkSteps&)>& work) override;

  // UserAsciiPort.
  std::string openTemplate() override { return m_szOpenTemplate; }
  int runUserAsciiWizard(const std::string& path, UserAsciiFile::_USERDEFTEMPLATE& record) override;
  bool fetchStoredTemplate(const std::string& name, UserAsciiFile::_USERDEFTEMPLATE& record) override;
  bool runAsciiExportSheet() override;

  // What the File Open dialog gave: the path, the 1-based filter index and the template.
  struct OpenChoice {
    std::string path;
    int filterIndex = 1;
    std::string templateName;
  };

 protected:
  // Runs the File Open dialog; none when cancelled.
  virtual std::optional<OpenChoice> RunOpenDialog();

 private:
  std::string m_strUnitsSection = "Units";
  std::string m_strUnitsKey = "Linear";
  platform::ui::CSingleInstanceGuard m_instanceGuard;
  unsigned char m_nOpenKind = mirel::kKindNone;
  std::string m_szOpenTemplate;
};
