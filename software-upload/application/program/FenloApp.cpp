/*
 * Starts the program and decides whether it may go on. InitInstance claims the single instance,
 * sets up the settings and the document template, runs the command line and shows the window, and
 * only then deals with recovery mode. Each step that fails or is declined returns false. The
 * recovery choice is kept twice, in the application object and in the flag shared with the
 * engines, and the two are changed together.
 */
#include "software-upload/application/program/FenloApp.h"

#include "software-upload/application/document/EngineSession.h"
#include "software-upload/application/document/FenloDoc.h"
#include "software-upload/application/program/FenloView.h"
#include "software-upload/application/program/MainFrame.h"
#include "software-upload/application/sheets/SheetCommands.h"
#include "software-upload/engine/UploadTexts.h"
#include "maker/uxk002/AboutDialog.h"
#include "platform/prompt/Prompt.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/ProgramLook.h"

namespace {

constexpr unsigned kResourceId = 2;

const char* const kRecoveryWarning =
    "Fenlo has been started in RECOVERY mode\n\nThis is an emergency feature for experienced users only\n"
    "Be sure of what you select for upload, no checks will be made!\n"
    "All of your data will be lost and it is not sure, if your sensor will work after the recovery\n\n"
    "Continue anyway ?";

}  // namespace

CFenloApp::CFenloApp() : Application("Fenlo") {
  OnCommand(platform::ui::ID_APP_ABOUT, [this] { OnAppAbout(); });
}

CFenloApp::~CFenloApp() = default;

// Null when there is no application object or it is of another class, so callers test it.
CFenloApp* CFenloApp::Instance() { return dynamic_cast<CFenloApp*>(Application::Instance()); }

CMainFrame* CFenloApp::Frame() const { return qobject_cast<CMainFrame*>(GetMainWnd()); }

// The switch has to be the only argument: "/recovery" matches, "/RECOVERY" followed by a file name
// doesn't.
bool CFenloApp::IsRecoverySwitch(const std::vector<std::string>& arguments) {
  return arguments.size() == 1 && QString::fromStdString(arguments.front()).compare(QStringLiteral("/RECOVERY"), Qt::CaseInsensitive) == 0;
}

bool CFenloApp::InitInstance(const std::vector<std::string>& arguments) {
  platform::ui::SetProgramLook(platform::ui::ProgramIcon(QStringLiteral("Fenlo")), platform::ui::ResourceLanguage::Chinese);
  upload::text(kResourceId);  // the program's string table, registered
  platform::strings::setCurrentModule("Fenlo");
  // Ends a second start before any settings, template or window are set up.
  if (!m_guard.Create(kResourceId)) return false;
  SetLocale();
  LoadStdProfileSettings(4);
  SetRegistryKey("Terrak\\Gradia");
  // A placeholder until the view stores the name of the instrument it detects.
  m_strPortInstrument = "NoInstrument";
  fenlo::InstallSerialLinkPorts();
  fenlo::InstallPortInstrumentReader();

  platform::ui::DocTemplate::Factories factories;
  factories.document = [] { return new CFenloDoc; };
  factories.view = [] { return new CFenloView; };
  // Taken from the guard, so it has to follow Create. The frame factory captures a copy of the
  // string and doesn't depend on this local.
  const QString windowClass = QString::fromStdString(m_guard.GetClassName());
  factories.mainFrame = [windowClass] { return new CMainFrame(windowClass); };
  AddDocTemplate(std::make_unique<platform::ui::DocTemplate>(
      platform::ui::DocTemplate::Kind::Single, kResourceId,
      QString::fromStdString(upload::textUtf8(kResourceId)), std::move(factories)));

  if (!ProcessShellCommand(ParseCommandLine(arguments))) return false;
  if (CMainFrame* frame = Frame()) {
    frame->setAcceptDrops(true);
    frame->show();
    frame->update();
  }
  // Both flags start as off, so recovery is on only after a Yes in this start.
  m_bRecoveryMode = false;
  fenlo::setRecoveryMode(false);
  if (IsRecoverySwitch(arguments)) {
    // The recovery may lose all of the instrument's data: Enter starts the program normally.
    TERRAK_QUESTION(kRecovery, "Fenlo", "kRecoveryWarning", YesNo, No, System);
    // Asked with the main window already shown. Any answer but Yes returns false and ends the
    // start, leaving both flags off.
    if (platform::prompt::ask(kRecovery, kRecoveryWarning, "", platform::prompt::Icon::Warning) !=
        platform::prompt::Answer::Yes)
      return false;
    m_bRecoveryMode = true;
    fenlo::setRecoveryMode(true);
  }
  return true;
}

void CFenloApp::OnAppAbout() {
  CAboutDialog about(nullptr);
  about.DoModal();
}
