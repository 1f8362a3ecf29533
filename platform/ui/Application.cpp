#include "platform/ui/Application.h"

#include "platform/ui/InactiveSelection.h"

#include "platform/fs/FileFromText.h"
#include "platform/fs/Path.h"
#include "platform/prompt/Prompt.h"
#include "platform/prompt/Reasons.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/Document.h"
#include "platform/ui/InputTracker.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/ProfileLockWait.h"
#include "platform/ui/TreeBlankClick.h"
#include "platform/text/qt/QtText.h"

#include <QApplication>
#include <clocale>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform::ui {

namespace {

Application* g_instance = nullptr;
// How profile changes wait on the thread of the living application (ProfileLockWait.h).
thread_local std::optional<profile::ScopedLockWait> windowThreadLockWait;

}  // namespace

std::vector<std::string> Application::ArgumentsOf(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

bool Application::IsSwitch(const std::string& argument) {
  if (argument.empty() || (argument[0] != '/' && argument[0] != '-')) return false;
  // The path as given, bytes and all (fs::fileExists would read a backslash as a separator).
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::path(argument), error)) return false;
  const std::size_t colon = argument.find(':');
  const std::string name = argument.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
  return name.find('/') == std::string::npos;
}

Application::Application(const std::string& profileName) {
  g_instance = this;
  // Profile changes of this thread wait for another program through a window with Cancel.
  windowThreadLockWait.emplace(PumpedProfileLockWait());
  // Engines show the platform's reasons as the program does.
  prompt::setReasonTable(&shownReason);
  installInputTracker();
  // A pane without the focus draws its selection grey, as on Windows.
  DrawInactiveSelectionsGrey();
  // A click on a tree's blank keeps its selection, as on Windows.
  KeepTreeSelectionsOnBlankClicks();
  registry::setProfileName(profileName);
  QCoreApplication::setApplicationName(QString::fromStdString(profileName));
  QCoreApplication::setApplicationVersion(QStringLiteral(TERRAK_PROGRAM_VERSION));
  OnCommand(ID_FILE_NEW, [this] {
    if (!templates_.empty()) templates_.front()->OpenDocumentFile("");
  });
  OnCommand(ID_FILE_OPEN, [this] { onFileOpen(); });
  OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](int id) { openRecentFile(id - ID_FILE_MRU_FILE1); });
  OnUpdateCommand(ID_FILE_MRU_FILE1, [this](CmdUI& ui) { ui.Enable(!recentFiles_.Files().empty()); });
  // The main window closes: a multiple-document program's frame, or the single document's.
  OnCommand(ID_APP_EXIT, [this] {
    if (MainFrame* frame = GetMainWnd()) frame->close();
  });
}

Application::~Application() {
  // The main frame of a multiple-document program goes before the documents it shows.
  delete mainFrame_.data();
  if (g_instance == this) {
    g_instance = nullptr;
    windowThreadLockWait.reset();
  }
}

Application* Application::Instance() { return g_instance; }

void Application::SetLocale() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
}

void Application::SetRegistryKey(const std::string& key) { registry::setRegistryKey(key); }

void Application::LoadStdProfileSettings(int recentFileCount) {
  recentFiles_ = RecentFileList(recentFileCount);
  recentFiles_.ReadList();
  recentLoaded_ = true;
}

DocTemplate* Application::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate) {
  if (mainFrame_ && docTemplate->kind() == DocTemplate::Kind::Multiple) docTemplate->SetMainFrame(mainFrame_);
  templates_.push_back(std::move(docTemplate));
  return templates_.back().get();
}

void Application::SetMainWnd(MainFrame* frame) {
  mainFrame_ = frame;
  for (auto& docTemplate : templates_)
    if (docTemplate->kind() == DocTemplate::Kind::Multiple) docTemplate->SetMainFrame(frame);
}

MainFrame* Application::GetMainWnd() const {
  if (mainFrame_) return mainFrame_;
  for (const auto& docTemplate : templates_)
    if (docTemplate->Frame()) return docTemplate->Frame();
  return nullptr;
}

CommandLineInfo Application::ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLineInfo info;
  for (const std::string& argument : arguments) {
    if (IsSwitch(argument)) {
      const std::string flag = argument.substr(1);
      info.switches.push_back(flag);
      if (flag == "p" || flag == "P") info.m_nShellCommand = CommandLineInfo::FilePrint;
      continue;
    }
    if (info.m_strFileName.empty()) {
      info.m_strFileName = argument;
      if (info.m_nShellCommand == CommandLineInfo::FileNew) info.m_nShellCommand = CommandLineInfo::FileOpen;
    }
  }
  return info;
}

bool Application::ProcessShellCommand(const CommandLineInfo& info) {
  if (templates_.empty()) return info.m_nShellCommand == CommandLineInfo::FileNothing;
  switch (info.m_nShellCommand) {
    case CommandLineInfo::FileNew: return templates_.front()->OpenDocumentFile("") != nullptr;
    case CommandLineInfo::FileOpen:
    case CommandLineInfo::FilePrint: return OpenDocumentFile(FileOfArgument(info.m_strFileName)) != nullptr;
    case CommandLineInfo::FileNothing: return true;
  }
  return false;
}

std::string Application::FileOfArgument(const std::string& argument) {
  // The argument's own bytes name a file of this machine first; else it is read as a user
  // types a path ("C:\w\a.crf" by the drive map), where that names one file. Nothing found:
  // the argument as given, whose open says why it fails.
  std::error_code error;
  if (std::filesystem::symlink_status(argument, error).type() != std::filesystem::file_type::not_found) return argument;
  const std::filesystem::path base = std::filesystem::current_path(error);
  const fs::FileFromText found = fs::fileFromText(argument, base);
  return found ? found.file->path().string() : argument;
}

Document* Application::OpenDocumentFile(const std::string& path) {
  if (templates_.empty()) return nullptr;
  if (Document* open = FindOpenDocument(path)) {
    open->GetDocTemplate()->ActivateDocument(open);
    return open;
  }
  return templates_.front()->OpenDocumentFile(path);
}

Document* Application::FindOpenDocument(const std::string& path) const {
  for (const auto& docTemplate : templates_)
    if (Document* open = docTemplate->FindOpenDocument(path)) return open;
  return nullptr;
}

void Application::WriteBeforeExit() {
  if (!recentLoaded_ || recentFiles_.WriteList()) return;
  prompt::show(texts::recentFilesNotSaved(shownReason(registry::lastProfileError())), "", prompt::Icon::Warning);
}

void Application::AddToRecentFileList(const std::string& path) {
  recentFiles_.Add(path);
  if (recentLoaded_) recentFiles_.WriteList();
}

void Application::openRecentFile(int index) {
  if (index < 0 || index >= static_cast<int>(recentFiles_.Files().size())) return;
  std::string path = recentFiles_.Files()[index];
  // A file that can no longer be opened leaves the list, as the framework did.
  if (!OpenDocumentFile(path)) {
    recentFiles_.Remove(index);
    if (recentLoaded_) recentFiles_.WriteList();
  }
}

void Application::onFileOpen() {
  if (templates_.empty()) return;
  FileDialog dialog(GetMainWnd(), FileDialog::Mode::Open);
  // Beside the active document's file, else where the last file was opened.
  dialog.setStartFolder("Application.Open", activeDocumentFolder());
  dialog.setFilters({templates_.front()->FileDialogFilter()});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedPath().empty()) return;
  OpenDocumentFile(dialog.selectedPath().string());
}

bool Application::StandardStartup(StartupOptions options) {
  SetLocale();
  if (!options.registryKey.empty()) SetRegistryKey(options.registryKey);
  LoadStdProfileSettings(options.recentFileCount);
  if (options.mdiFrame) SetMainWnd(options.mdiFrame());
  for (auto& docTemplate : options.templates) AddDocTemplate(std::move(docTemplate));
  CommandLineInfo info = ParseCommandLine(options.arguments);
  if (!ProcessShellCommand(info)) return false;
  if (MainFrame* frame = GetMainWnd()) {
    frame->OnUpdateFrameTitle();
    frame->show();
  }
  return true;
}

}  // namespace platform::ui
