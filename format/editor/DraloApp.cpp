#include "format/editor/DraloApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <clocale>
#include <filesystem>
#include <new>
#include <system_error>

#include "format/editor/ChildFrame.h"
#include "format/editor/ChildFrmFormatPreview.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloDocFormatPreview.h"
#include "format/editor/DraloMenus.h"
#include "format/editor/DraloTexts.h"
#include "format/editor/DraloViewFormatPreview.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/MainFrame.h"
#include "format/engine/DocFormatHost.h"
#include "format/engine/DraloFolders.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/ErrorMessage.h"
#include "format/engine/FormatFileKeys.h"
#include "format/engine/FormatStringPool.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/FrtEngine.h"
#include "format/engine/IniFile.h"
#include "format/engine/Utility.h"
#include "maker/uxk002/AboutDialog.h"
#include "maker/uxk002/UxkInitialize.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/Path.h"
#include "platform/text/Codepage.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/Printing.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/PumpedProgress.h"

namespace {

constexpr unsigned short kMsgPoolNotCreated = 1111;
constexpr unsigned short kMsgPoolNotLoaded = 1251;
constexpr unsigned kMsgComCtlVersion = 1252;
constexpr int kRecentFiles = 6;
constexpr int kPoolLoaded = 1;
// The wait for another editor's lock on the pool: its label and its Cancel button (module DraloUi).
constexpr unsigned kWaitingForPool = 30;
constexpr unsigned kCancelWait = 31;
// The pool's changes could not be written (module DraloUi).
constexpr unsigned kPoolNotSaved = 32;

std::string CurrentFolder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  return error ? std::string() : folder;
}

// A folder below the program's folder (its bytes) as the disk holds it, its name in any case
// of its letters; "" where there is none.
std::string programSubfolder(const std::string& programFolder, const char* name) {
  if (programFolder.empty()) return {};
  const platform::fs::FileFromText found = platform::fs::fileFromText(name, programFolder);
  return found ? found.file->path().native() : std::string();
}

void ChangeFolder(const std::string& folder) {
  std::error_code error;
  // A missing folder leaves the working folder as it was, as the system call did.
  if (!folder.empty()) std::filesystem::current_path(folder, error);
}

}  // namespace

CDraloApp::CDraloApp() : Application("Dralo") {
  OnCommand(platform::ui::ID_FILE_NEW, [this] { OnFileNew(); });
  OnCommand(platform::ui::ID_APP_ABOUT, [this] { OnAppAbout(); });
  OnCommand(platform::ui::ID_FILE_PRINT_SETUP, [this] { platform::ui::printSetup(GetMainWnd()); });
  for (int help : {dralo::ID_HELP, dralo::ID_CONTEXT_HELP, dralo::ID_HELP_INDEX}) OnCommand(help, [this] { OnHelp(); });
}

CDraloApp::~CDraloApp() = default;

CDraloApp& CDraloApp::Get() { return *static_cast<CDraloApp*>(Application::Instance()); }

CMainFrame* CDraloApp::MainFrame() const { return qobject_cast<CMainFrame*>(GetMainWnd()); }

bool CDraloApp::InitInstance(const std::vector<std::string>& arguments) {
  platform::ui::SetProgramLook(platform::ui::ProgramIcon(QStringLiteral("Dralo")), platform::ui::ResourceLanguage::Chinese);
  SetLocale();
  {
    CUxkInitialize initialize(this);
    if (!initialize.IsComCtl32VersionValid()) {
      const std::uint32_t version = initialize.FixedFileInfoComCtl32().dwProductVersionMS;
      QString text = platform::text::fromGbk(CUtility::LoadResString(kMsgComCtlVersion));
      text.replace(QStringLiteral("%d.%d"), QStringLiteral("%1.%2").arg(version >> 16).arg(version & 0xFFFF));
      platform::prompt::show(text.toStdString(), "", platform::prompt::Icon::None);
      return false;
    }
  }
  LoadStdProfileSettings(kRecentFiles);
  dralo::registerMenus();

  using platform::ui::DocTemplate;
  AddDocTemplate(std::make_unique<DocTemplate>(
      DocTemplate::Kind::Multiple, dralo::IDR_FORMAT, dralo::uiText(dralo::IDR_FORMAT),
      DocTemplate::Factories{[] { return new CDraloDoc(); }, [] { return new CDraloViewTree(); }, nullptr,
                             [] { return new CChildFrame(); }}));
  AddDocTemplate(std::make_unique<DocTemplate>(
      DocTemplate::Kind::Multiple, dralo::IDR_FORMAT_PREVIEW, QString(),
      DocTemplate::Factories{[] { return new CDraloDocFormatPreview(); }, [] { return new CDraloViewFormatPreview(); },
                             nullptr, [] { return new CChildFrmFormatPreview(); }}));

  auto* frame = new CMainFrame();
  SetMainWnd(frame);
  platform::ui::CommandLineInfo commandLine = ParseCommandLine(arguments);
  // The working folder changes below; a file named relative to the caller's stays found.
  if (!commandLine.m_strFileName.empty()) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(commandLine.m_strFileName, error);
    if (!error) commandLine.m_strFileName = absolute.string();
  }

  m_pReader = std::make_unique<format::CIniFile>();
  m_pProfile = new format::CDraloProfile(*m_pReader);
  if (!m_pProfile->Load()) return false;
  m_pTemplateManager = new format::CFormatTemplateManager(*m_pReader);
  if (!m_pTemplateManager->Load()) return false;
  m_pHost = std::make_unique<format::CDocFormatHost>(m_pTemplateManager);
  m_pEngine = std::make_unique<FrtEngine>(*m_pHost);

  frame->show();
  frame->OnUpdateFrameTitle();

  m_szStartFolder = CurrentFolder();
  ChangeFolder(programSubfolder(GetProgramFolder(), format::keys::kFormatFolder + 1));

  LoadStringPool();

  if (commandLine.m_nShellCommand == platform::ui::CommandLineInfo::FileNew)
    OnFileNew();
  else
    ProcessShellCommand(commandLine);
  // Only the start-up's own File New is swallowed: after a file opened from the command
  // line the user's first File New must open a document.
  m_bFirstFileNew = false;
  return true;
}

void CDraloApp::LoadStringPool() {
  const std::optional<std::string> path = format::DraloPoolPath();
  if (!path) {
    // Without the suite folder there is no place for the pool; never the file-system root.
    CErrorMessage::Show(kMsgPoolNotLoaded, false, "\n" + format::DescribeMissingSetting(format::kSuiteFolderSetting));
    return;
  }
  try {
    m_pStringPool = new format::CFormatStringPool(*path);
  } catch (const std::bad_alloc&) {
    CErrorMessage::Show(kMsgPoolNotCreated, true, "");
    m_pStringPool = nullptr;
    return;
  }
  if (m_pStringPool->Load() != kPoolLoaded) {
    // The reason names a path (UTF-8); the message is engine text.
    CErrorMessage::Show(kMsgPoolNotLoaded, false,
                        "\n" + platform::text::utf8ToGbk(platform::ui::shownReason(m_pStringPool->GetLastError())));
    delete m_pStringPool;
    m_pStringPool = nullptr;
  }
}

bool CDraloApp::SaveStringPool(QWidget* parent) {
  if (!m_pStringPool) return true;
  int saved = kFrtOk;
  {
    platform::ui::PumpedProgress wait(parent, QCoreApplication::applicationName(), dralo::uiText(kWaitingForPool),
                                      dralo::uiText(kCancelWait));
    saved = m_pStringPool->Save(wait.cancelCheck());
  }
  if (saved == kFrtOk) return true;
  // Said as the pool's own failure: the engine's text of its code speaks of a format file,
  // which the user would take for the open document.
  const QString notSaved =
      dralo::uiText(kPoolNotSaved).arg(QString::fromStdString(platform::fs::shownPath(m_pStringPool->GetFilePath())));
  CErrorMessage::ShowText(platform::text::utf8ToGbk(notSaved.toStdString() + "\n" +
                                                    platform::ui::shownReason(m_pStringPool->GetLastError())),
                          true, kPoolNotSaved);
  return false;
}

void CDraloApp::WriteBeforeExit() {
  if (m_pProfile && m_pCurrentTemplate)
    m_pProfile->WriteLastActiveTemplate(m_pCurrentTemplate->GetInstrument(), m_pCurrentTemplate->GetName());
  // Once the user was told the pool's changes could not be saved they are given up, so the
  // pool's end neither waits nor writes again.
  if (m_pStringPool && m_pStringPool->IsChanged() && !SaveStringPool(GetMainWnd())) m_pStringPool->ForgetChanges();
  Application::WriteBeforeExit();
}

int CDraloApp::ExitInstance(int exitCode) {
  // Closed windows hand their documents over for deletion; they go before the models. What
  // the program writes at its end was written as the main window closed (WriteBeforeExit).
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete m_pTemplateManager;
  m_pTemplateManager = nullptr;
  m_pCurrentTemplate = nullptr;
  delete m_pProfile;
  m_pProfile = nullptr;
  delete m_pStringPool;
  m_pStringPool = nullptr;
  if (!m_szStartFolder.empty()) ChangeFolder(m_szStartFolder);
  std::setlocale(LC_NUMERIC, "");
  return exitCode;
}

void CDraloApp::OnFileNew() {
  if (m_bFirstFileNew) {
    m_bFirstFileNew = false;
    return;
  }
  if (!m_pTemplateManager) return;
  format::CFormatTemplate* found = nullptr;
  for (format::CFormatTemplate* candidate = m_pTemplateManager->GetFirstTemplate(); candidate;
       candidate = m_pTemplateManager->GetNextTemplate())
    if (candidate->GetName() == kNewFileTemplate) {
      found = candidate;
      break;
    }
  if (!found) return;
  m_pCurrentTemplate = found;
  DocTemplates().front()->OpenDocumentFile("");
}

void CDraloApp::OnAppAbout() {
  CAboutDialog about(nullptr, GetMainWnd());
  about.DoModal();
}

std::string CDraloApp::HelpFilePath() const {
  return (std::filesystem::path(GetProgramFolder()) / "Dralo.hlp").string();
}

void CDraloApp::OnHelp() {
  platform::prompt::show("Cannot find the help file " + platform::fs::shownPath(HelpFilePath()) + ".", "",
                         platform::prompt::Icon::Warning);
}

std::string CDraloApp::GetProgramFolder() const { return m_pProfile ? m_pProfile->GetProgramFolder() : std::string(); }

CDraloViewFormatPreview* CDraloApp::OpenFormatPreview(const QString& title) {
  if (DocTemplates().size() < 2) return nullptr;
  platform::ui::Document* document = DocTemplates()[1]->OpenDocumentFile("");
  if (!document) return nullptr;
  document->SetTitle(title);
  return document->Views().empty() ? nullptr : qobject_cast<CDraloViewFormatPreview*>(document->Views().front());
}
