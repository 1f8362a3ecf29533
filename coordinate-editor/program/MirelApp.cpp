/*
 * Starts the program, opens files and answers what the point files ask while they read and write.
 * The constructor registers the object as the host that new documents take by default, so it has
 * to exist before the first document. InitInstance then works through checks, each of which can
 * end the start, before it makes the window. OnFileOpen stores the chosen kind and template in
 * members first, since the open that follows can ask for them through openKind and openTemplate.
 * The other port methods run a dialog or a job and turn its outcome into the result the port
 * expects.
 */
#include "coordinate-editor/program/MirelApp.h"
#include "coordinate-editor/program/MirelTexts.h"

#include "Components/OfficeDatabase/startup/OfficeProgramStartup.h"
#include "MirelStrings.h"
#include "platform/strings/StringTable.h"
#include "coordinate-editor/program/MirelBrowseDlg.h"
#include "coordinate-editor/program/MirelDoc.h"
#include "coordinate-editor/program/MirelFrames.h"
#include "coordinate-editor/program/MirelIds.h"
#include "coordinate-editor/program/MirelView.h"
#include "coordinate-editor/program/SaveAsDialog.h"
#include "coordinate-editor/program/ExportAsciiSheet.h"
#include "coordinate-editor/program/UserAsciiTemplates.h"
#include "coordinate-editor/program/UserAsciiWizard.h"
#include "coordinate-editor/program/PointFileWork.h"
#include "coordinate-editor/program/WaitCursor.h"
#include "maker/uxk002/AboutDialog.h"
#include "maker/uxk002/UxkInitialize.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ProgramLook.h"
#include "platform/text/qt/QtText.h"

#include <QRegularExpression>

#include <filesystem>

namespace {

constexpr unsigned kBrowseFlags = 2;

QString text(unsigned id) { return mirel::programQText(id); }

}  // namespace

// The host is kept as a plain pointer that nobody owns, which is why the destructor has to take it
// back. The command handlers capture this and look up the main window only when they run.
CMirelApp::CMirelApp() : Application("Mirel") {
  MirelStrings();
  platform::strings::setCurrentModule("Mirel");
  CMirelDoc::SetPointFileHost(this);
  OnCommand(platform::ui::ID_FILE_OPEN, [this] { OnFileOpen(); });
  OnCommand(platform::ui::ID_APP_ABOUT, [this] { OnAppAbout(); });
  OnCommand(platform::ui::ID_FILE_PRINT_SETUP, [this] { platform::ui::printSetup(GetMainWnd()); });
}

// Clears the host only while it is still this object, so a host registered later stays in place.
CMirelApp::~CMirelApp() {
  if (CMirelDoc::CurrentPointFileHost() == this) CMirelDoc::SetPointFileHost(nullptr);
}

// Null when there is no application object or it is of another class; callers have to check.
CMirelApp* CMirelApp::Get() { return dynamic_cast<CMirelApp*>(Application::Instance()); }

CMainFrame* CMirelApp::MainFrame() const { return dynamic_cast<CMainFrame*>(GetMainWnd()); }

// Every false return comes before the main window is shown, and the database steps come before any
// window is made, so a refused start leaves no frame behind.
bool CMirelApp::InitInstance(const std::vector<std::string>& arguments,
                             const orvik::CApplicationInfo& application) {
  platform::ui::SetProgramLook(platform::ui::ProgramIcon(QStringLiteral("Mirel")), platform::ui::ResourceLanguage::English);
  // The guard is a member, so it lasts as long as the program object. Its class name is used again
  // below for the main frame.
  if (!office_startup::GuardAndSetLocale(m_instanceGuard, mirel::IDR_MAINFRAME)) return false;
  {
    // The block limits initialize to the version check; it is destroyed before the profile and the
    // databases are set up.
    CUxkInitialize initialize(this);
    if (!office_startup::CommonControlsValid(initialize, text(mirel::IDS_COMCTL_VERSION).toStdString())) return false;
  }
  office_startup::SetSuiteProfile(*this);
  if (!office_startup::AttachToOfficeDatabase(application)) return false;
  if (!office_startup::ProjectDatabaseOpens()) return false;

  // Has to come before the main frame is made: the frame's constructor calls ShowMenu, which
  // returns without a menu bar when the menu is not registered.
  mirel::RegisterMenus();
  platform::ui::DocTemplate::Factories factories;
  // The constructor's default argument is evaluated at each call, so a document takes the host
  // registered at that moment.
  factories.document = [] { return new CMirelDoc(); };
  factories.view = [] { return new CMirelView(); };
  factories.childFrame = [] { return new CChildFrame(); };
  AddDocTemplate(std::make_unique<platform::ui::DocTemplate>(platform::ui::DocTemplate::Kind::Multiple,
                                                             mirel::IDR_MIRELTYPE, text(mirel::IDR_MIRELTYPE),
                                                             std::move(factories)));
  auto* frame = new CMainFrame(QString::fromStdString(m_instanceGuard.GetClassName()));
  SetMainWnd(frame);

  // The program starts with no document; a file named on the command line is not opened.
  platform::ui::CommandLineInfo commandLine = ParseCommandLine(arguments);
  commandLine.m_nShellCommand = platform::ui::CommandLineInfo::FileNothing;
  if (!ProcessShellCommand(commandLine)) return false;
  frame->show();
  frame->OnUpdateFrameTitle();
  return true;
}

// Returns none on any result but OK, which is what ends the loop in OnFileOpen. Title and start
// folder have to be set before DoModal.
std::optional<CMirelApp::OpenChoice> CMirelApp::RunOpenDialog() {
  CMirelBrowseDlg dialog(mirel::IDD_BROWSE, true, nullptr, QStringLiteral("*.tesk"), QString(), kBrowseFlags,
                         text(mirel::IDS_OPEN_FILTER), nullptr);
  dialog.m_ofn.lpstrTitle = text(mirel::IDS_OPEN_TITLE);
  // Beside the active window's file, else where the last open chose its file.
  dialog.setStartFolder("Mirel.Open", platform::ui::activeDocumentFolder());
  if (dialog.DoModal() != platform::ui::IDOK) return std::nullopt;
  return OpenChoice{dialog.GetPath().string(), dialog.GetFilterIndex(), dialog.GetTemplateName()};
}

// Repeats until a file opens or the user cancels. Kind and template stay set after a failed open,
// until the next choice replaces them.
void CMirelApp::OnFileOpen() {
  for (;;) {
    const std::optional<OpenChoice> choice = RunOpenDialog();
    if (!choice) return;
    // The kind is the 1-based filter index plus one: the third filter, the one with templates,
    // gives kind 4.
    m_nOpenKind = static_cast<unsigned char>(choice->filterIndex + 1);
    m_szOpenTemplate = choice->templateName;
    // A failed open has told why; the dialog comes again.
    if (OpenDocumentFile(choice->path) != nullptr) return;
  }
}

void CMirelApp::OnAppAbout() {
  CAboutDialog about(nullptr);
  about.DoModal();
}

// Empty request fields leave the dialog's own defaults: no initial folder is set without a folder,
// and no file name or own file without a name. None when the user cancels.
std::optional<mirel::SaveAsChoice> CMirelApp::runSaveAsDialog(const mirel::SaveAsRequest& request) {
  CSaveAsDialog dialog(false, QString::fromStdString(request.defaultExtension), QString(),
                       CCustomFileDialog::OFN_OVERWRITEPROMPT | CCustomFileDialog::OFN_HIDEREADONLY,
                       QString::fromStdString(request.filter), GetMainWnd(), request.mode);
  // The title without the menu's mnemonic ("(A)Save as" reads "Save as").
  dialog.m_ofn.lpstrTitle = QString::fromStdString(request.title).remove(QRegularExpression(QStringLiteral("^\\(&?\\w\\)")));
  if (!request.initialFolder.empty()) dialog.m_ofn.lpstrInitialDir = platform::text::fromFileName(request.initialFolder);
  // The document's own type first; its name then offered with that type's extension.
  dialog.m_ofn.nFilterIndex = static_cast<unsigned>(request.filterIndex);
  if (!request.fileName.empty()) {
    dialog.setFileName(request.fileName);
    // The document's own file is the one open file its Save As may replace.
    const std::filesystem::path own = std::filesystem::path(request.initialFolder) / request.fileName;
    // equivalent compares the files themselves, not the spelling of their paths, so another path
    // to the same file also counts as the own file. With the error argument it gives false instead
    // of throwing when a file is missing. own is captured by value because the dialog calls this
    // later.
    dialog.setOwnFile([own](const std::filesystem::path& file) {
      std::error_code error;
      return std::filesystem::equivalent(own, file, error);
    });
  }
  if (dialog.DoModal() != platform::ui::IDOK) return std::nullopt;
  return mirel::SaveAsChoice{dialog.GetPath().string(), dialog.GetFilterIndex()};
}

// Passes this object as the port too, so the import can come back to openTemplate,
// fetchStoredTemplate and runUserAsciiWizard. Any result other than 0 counts as success.
bool CMirelApp::importUserAscii(mirel::CMirelPointFile& file, const std::string& path) {
  return file.ImportUserAscii(path, *this) != 0;
}

bool CMirelApp::exportAscii(mirel::CMirelPointFile& file, const std::string& path) {
  return file.ExportAscii(path, *this) != 0;
}

int CMirelApp::runUserAsciiWizard(const std::string& path, UserAsciiFile::_USERDEFTEMPLATE& record) {
  return mirel::RunUserAsciiWizard(path, record, GetMainWnd());
}

bool CMirelApp::fetchStoredTemplate(const std::string& name, UserAsciiFile::_USERDEFTEMPLATE& record) {
  return mirel::FetchStoredTemplate(name, record);
}

// Any way of leaving the sheet other than OK gives false.
bool CMirelApp::runAsciiExportSheet() {
  CExpASCIIPropSheet sheet(text(mirel::IDS_EXPORT_ASCII_CAPTION), GetMainWnd());
  return sheet.DoModal() == platform::ui::IDOK;
}

void CMirelApp::begin() { mirel::WaitCursor::instance().begin(); }

void CMirelApp::end() { mirel::WaitCursor::instance().end(); }

// work runs off the window's thread, so it must not touch widgets.
bool CMirelApp::runLong(const std::string& label, const std::function<void(mirel::WorkSteps&)>& work) {
  return mirel::RunPointFileWork(label, work);
}
