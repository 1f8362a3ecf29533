/*
 * Takes the program from its arguments to its exit code. InitInstance parses the switches,
 * prepares the settings, ports and log, and then splits: normal mode opens the main frame, starts
 * the idle timer and returns true, while dialog mode runs one modal dialog and returns false with
 * the result in m_exitCode. In normal mode the timer calls OnIdle, which lets the frame advance
 * its pending driver jobs.
 */
#include "data-exchange/application/program/VexaApp.h"

#include "data-exchange/application/program/ServerDlg.h"
#include "data-exchange/application/program/VexaFrame.h"
#include "data-exchange/application/program/VexaView.h"
#include "data-exchange/application/startup/PortList.h"
#include "data-exchange/application/startup/ProgramPath.h"
#include "data-exchange/drivers/CommLog.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "maker/uxk002/AboutDialog.h"
#include "maker/uxk002/UxkInitialize.h"
#include "platform/fs/TempFolder.h"
#include "platform/process/Launch.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/strings/StringTable.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/ProgramLook.h"

namespace {

constexpr unsigned kTitleId = 130;
constexpr int kIdleMs = 10;

// Reports success for every open and save without touching a file, so the document template has a
// document to work with.
class CVEXADoc : public platform::ui::Document {
 public:
  bool OnOpenDocument(const std::string&) override { return true; }
  bool OnSaveDocument(const std::string&) override { return true; }
};

}  // namespace

CVEXAApp::CVEXAApp() : Application("Vexa") {
  OnCommand(platform::ui::ID_APP_ABOUT, [this] { OnAppAbout(); });
  m_idle.setInterval(kIdleMs);
  // A pass that ran a job sets the interval to 0, so the next one follows as soon as the event
  // loop is free. A pass without work goes back to 10 ms, which keeps an idle program from
  // spinning.
  connect(&m_idle, &QTimer::timeout, this, [this] { m_idle.setInterval(OnIdle() ? 0 : kIdleMs); });
}

// Runs whether or not InitInstance started the log.
CVEXAApp::~CVEXAApp() { drivers::commLog().stop(); }

// Null while there is no main window or when it is of another class, so callers must test the
// result.
CVEXAFrame* CVEXAApp::Frame() const { return qobject_cast<CVEXAFrame*>(GetMainWnd()); }

bool CVEXAApp::OnIdle() {
  CVEXAFrame* frame = Frame();
  return frame != nullptr && frame->RunPendingJobs();
}

bool CVEXAApp::RefreshPortList() {
  EnumerateComPorts(nullptr, true);
  return true;
}

void CVEXAApp::OnAppAbout() {
  CAboutDialog about(nullptr, GetMainWnd());
  about.DoModal();
}

// The dialog keeps a reference to m_commandLine, so the parsing must be finished before this call.
int CVEXAApp::RunServerDialog() {
  CServerDlg dialog(m_commandLine);
  return dialog.DoModal();
}

bool CVEXAApp::InitInstance(const std::vector<std::string>& arguments) {
  platform::ui::SetProgramLook(platform::ui::ProgramIcon(QStringLiteral("Vexa")), platform::ui::ResourceLanguage::English);
  // The program's own texts are the current resources (the guard's title among them).
  drivers::textUtf8(kTitleId);
  platform::strings::setCurrentModule("Vexa");
  // The mode comes first: only the main window is single; a transfer another program asks
  // for (/impdlg, /expdlg) runs beside it.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A switch is passed on without its first character and with the flag set: "/impdlg" arrives
    // as "impdlg" and true. The last argument is marked as such, so with three arguments only i =
    // 2 passes true.
    const bool flag = IsSwitch(argument);
    const std::string text = flag ? argument.substr(1) : argument;
    m_commandLine.ParseParam(text.c_str(), flag, i + 1 == arguments.size());
  }
  // The guard comes before the registry key: its record goes into Vexa's INI profile.
  if (m_commandLine.GetMode() == CVEXACommandLineInfo::kNormal && !m_guard.Create(kTitleId)) return false;
  SetLocale();
  CUxkInitialize initialize(this);
  if (!initialize.IsComCtl32VersionValid()) {
    // The major number is in the high 16 bits and the minor in the low 16: 0x00040047 is shown as
    // V4.71.
    const std::uint32_t version = initialize.GetComCtl32Version();
    const std::string text = "\"ComCtl32.Dll V" + std::to_string(version >> 16) + "." +
                             std::to_string(version & 0xFFFF) +
                             " found.\n\nUpdate to V4.71 or higher,\nexecute 40comupd.exe.\"";
    platform::prompt::show(text, drivers::textUtf8(57344), platform::prompt::Icon::None);
    return false;
  }
  // The key decides where profile values are kept, so it is set before the standard settings and
  // the LogFile entry are read.
  SetRegistryKey("Terrak\\Gradia");
  LoadStdProfileSettings(4);
  EnumerateComPorts(nullptr, false);
  // Only the value 1 starts the log; a missing entry reads as 0 and leaves it off.
  if (platform::registry::getProfileInt("", "LogFile", 0) == 1)
    drivers::commLog().start(true, platform::fs::keptTempFolder());

  platform::ui::DocTemplate::Factories factories;
  factories.document = [] { return new CVEXADoc; };
  factories.view = [] { return nullptr; };  // the frame makes its two panes
  const QString windowClass = QString::fromStdString(m_guard.GetClassName());
  // The class name is captured by value because the template keeps this factory after the local
  // variable is gone.
  factories.mainFrame = [windowClass] { return new CVEXAFrame(windowClass); };
  AddDocTemplate(std::make_unique<platform::ui::DocTemplate>(platform::ui::DocTemplate::Kind::Single, kTitleId,
                                                             QStringLiteral("Vexa\nVEXA"), std::move(factories)));

  if (!m_commandLine.CheckTarget()) {
    // Nothing was transferred: the calling program must not read success.
    m_exitCode = -1;
    if (!m_commandLine.TargetProblem().empty())
      platform::prompt::show(m_commandLine.TargetProblem(), drivers::textUtf8(57344), platform::prompt::Icon::Error);
    else
      platform::prompt::show(VexaUsageText(), drivers::textUtf8(57344), platform::prompt::Icon::None);
    return false;
  }
  if (m_commandLine.GetMode() == CVEXACommandLineInfo::kNormal) {
    platform::ui::CommandLineInfo info;
    // The shell command gets a fresh info, not the parsed m_commandLine. It relies on the template
    // added above to create the frame.
    if (!ProcessShellCommand(info)) return false;
    if (CVEXAFrame* frame = Frame()) frame->show();
    // The timer starts only in normal mode; in dialog mode the dialog's own wait loop runs the
    // queued jobs.
    m_idle.start();
    return true;
  }
  RecordProgramPath(platform::process::executablePath());
  // Any answer other than IDCANCEL leaves the exit code at 0. The false below then ends the
  // program, as the dialog was its whole work.
  if (RunServerDialog() == platform::ui::IDCANCEL) m_exitCode = -1;
  return false;
}
