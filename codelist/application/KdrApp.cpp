/*
 * Starts the code-list program and handles its application-wide commands. The constructor connects
 * the commands, and InitInstance then runs a chain of checks that can stop the start before a
 * window exists. After them it registers how documents, views and child frames are made, creates
 * the main frame and lets the command line open the first document. The string table supplies the
 * texts, looked up by id.
 */
#include "codelist/application/KdrApp.h"

#include "Components/OfficeDatabase/startup/OfficeProgramStartup.h"
#include "KdrStrings.h"
#include "codelist/application/KdrDoc.h"
#include "codelist/application/KdrFrames.h"
#include "codelist/application/KdrIds.h"
#include "codelist/application/KdrMenus.h"
#include "codelist/application/KdrRecentFiles.h"
#include "codelist/application/KdrView.h"
#include "codelist/library/storage/CLDBInterface.h"
#include "maker/uxk002/AboutDialog.h"
#include "maker/uxk002/UxkInitialize.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ProgramLook.h"

namespace {

// An id without an entry gives an empty text, so callers need no null check.
QString text(unsigned id) {
  const char* found = KdrStrings().find(id);
  return QString::fromUtf8(found != nullptr ? found : "");
}

}  // namespace

CKDRNeskApp::CKDRNeskApp() : Application("Kdr") {
  KdrStrings();
  platform::strings::setCurrentModule("Kdr");
  OnCommand(platform::ui::ID_APP_ABOUT, [this] { OnAppAbout(); });
  // The main window is looked up when the command runs: none has been set yet while the
  // constructor runs.
  OnCommand(platform::ui::ID_FILE_PRINT_SETUP, [this] { platform::ui::printSetup(GetMainWnd()); });
}

// Null when there is no application object or it is of another class.
CKDRNeskApp* CKDRNeskApp::Get() { return dynamic_cast<CKDRNeskApp*>(Application::Instance()); }

CMainFrame* CKDRNeskApp::MainFrame() const { return dynamic_cast<CMainFrame*>(GetMainWnd()); }

bool CKDRNeskApp::InitInstance(const std::vector<std::string>& arguments,
                               const orvik::CApplicationInfo& application) {
  platform::ui::SetProgramLook(platform::ui::ProgramIcon(QStringLiteral("Kdr")), platform::ui::ResourceLanguage::Chinese);
  // The guard comes before the registry key: its record goes to Kdr.INI.
  if (!office_startup::GuardAndSetLocale(m_instanceGuard, kdrapp::IDR_MAINFRAME)) return false;
  office_startup::SetSuiteProfile(*this);
  if (!office_startup::AttachToOfficeDatabase(application)) return false;
  if (!office_startup::ProjectDatabaseOpens()) return false;
  // The code lists are kept in the office database under this program's name.
  InstallCodelistDatabaseStorage(application);

  kdrapp::RegisterMenus();
  // The factories build nothing here; they are moved into the template, which has to be added
  // before the command line is processed, as that opens a document.
  platform::ui::DocTemplate::Factories factories;
  factories.document = [] { return new CKDRNeskDoc(); };
  factories.view = [] { return new CKDRNeskView(); };
  factories.childFrame = [] { return new CChildFrame(); };
  AddDocTemplate(std::make_unique<platform::ui::DocTemplate>(platform::ui::DocTemplate::Kind::Multiple,
                                                             kdrapp::IDR_KDRTYPE, text(kdrapp::IDR_KDRTYPE),
                                                             std::move(factories)));
  // The frame gets its class name from the instance guard, so both use the same one.
  auto* frame = new CMainFrame(QString::fromStdString(m_instanceGuard.GetClassName()));
  SetMainWnd(frame);

  // No argument: a new code-list window; a file name: that file.
  if (!ProcessShellCommand(ParseCommandLine(arguments))) return false;
  // Reached after the command line has succeeded; a failed one returns above without showing the
  // frame.
  frame->show();
  frame->OnUpdateFrameTitle();

  // The window has shown before the common controls are checked.
  const CommonControls controls = FindCommonControls();
  // This result is also that of InitInstance, so a failed check ends the program although its
  // window is already visible.
  return office_startup::CommonControlsValid(controls.valid, controls.productVersionMS,
                                             text(kdrapp::IDS_COMCTL_VERSION).toStdString());
}

// The helper object lives for this call alone, so its findings are returned by value. Version
// 5.82, for example, has the version word 0x00050052.
CKDRNeskApp::CommonControls CKDRNeskApp::FindCommonControls() {
  CUxkInitialize initialize(this);
  return {initialize.IsComCtl32VersionValid() != 0, initialize.FixedFileInfoComCtl32().dwProductVersionMS};
}

// The kdrapp qualifier selects the free function; the bare name would find this method instead.
void CKDRNeskApp::RemoveFromRecentFileList(std::string path) { kdrapp::RemoveFromRecentFileList(RecentFiles(), path); }

void CKDRNeskApp::OnAppAbout() {
  CAboutDialog about(nullptr);
  about.DoModal();
}
