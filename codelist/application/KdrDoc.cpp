#include "codelist/application/KdrDoc.h"

#include "codelist/application/KdrFrames.h"
#include "codelist/application/KdrIds.h"
#include "codelist/application/KdrView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/views/KDRFormView.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/RegularFile.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/ShownName.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandTarget.h"

#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <unistd.h>

namespace ui = platform::ui;

namespace {

// The import the next new document starts on (StartNextOnImport).
struct PendingImport {
  std::string engineFile;
  QString title;
};

std::optional<PendingImport>& pendingImport() {
  static std::optional<PendingImport> pending;
  return pending;
}

}  // namespace

void CKDRNeskDoc::StartNextOnImport(const std::string& engineFile, const QString& title) {
  pendingImport() = PendingImport{engineFile, title};
}

CKDRNeskDoc::CKDRNeskDoc() {
  // "New" does nothing while a code-list window is active: it is disabled there.
  OnCommand(ui::ID_FILE_NEW, [] {});
  OnUpdateCommand(ui::ID_FILE_NEW, [](ui::CmdUI& cmd) { cmd.Enable(false); });
  // Closing is the window's: its one question covers all its panes, and its answer holds.
  OnCommand(ui::ID_FILE_CLOSE, [this] {
    if (CChildFrame* frame = Frame()) frame->CloseCodelistFrame(true);
  });
  // The document writes no file itself: saving and printing belong to the code-list pane
  // that has the focus (or the tree), whose handlers store the list in its code-list file.
  for (int id : {ui::ID_FILE_SAVE, ui::ID_FILE_SAVE_AS, ui::ID_FILE_PRINT, ui::ID_FILE_PAGE_SETUP}) {
    OnCommand(id, [this, id] {
      if (CChildFrame* frame = Frame()) frame->RouteFileCommand(id);
    });
    OnUpdateCommand(id, [this](ui::CmdUI& cmd) {
      if (CChildFrame* frame = Frame())
        frame->UpdateFileCommand(cmd);
      else
        cmd.Enable(false);
    });
  }
}

CChildFrame* CKDRNeskDoc::Frame() const {
  CKDRExplorerView* view = ExplorerView();
  for (QWidget* widget = view; widget != nullptr; widget = widget->parentWidget())
    if (auto* frame = dynamic_cast<CChildFrame*>(widget)) return frame;
  return nullptr;
}

bool CKDRNeskDoc::OnNewDocument() {
  const std::optional<PendingImport> import = std::exchange(pendingImport(), std::nullopt);
  if (!Document::OnNewDocument()) return false;
  m_bOpenExisting = false;
  m_strOpenPath.clear();
  m_strImportedFile.clear();
  if (import) {
    m_strImportedFile = import->engineFile;
    SetTitle(import->title);
  }
  return true;
}

bool CKDRNeskDoc::OnOpenDocument(const std::string& path) {
  if (!Document::OnOpenDocument(path)) return false;
  m_bOpenExisting = true;
  m_strOpenPath = path;
  return true;
}

bool CKDRNeskDoc::ReadFile(const std::string& path, std::string& error) {
  int fd = -1;
  std::uint64_t size = 0;
  const platform::fs::Result opened = platform::fs::openRegularFile(path, fd, size);
  if (!opened) {
    error = opened.error;
    return false;
  }
  ::close(fd);
  // The code-list database is never opened through a link: a link named here is refused,
  // saying where it leads.
  std::error_code failed;
  if (std::filesystem::is_symlink(path, failed)) {
    const std::filesystem::path link(path);
    const std::filesystem::path target = std::filesystem::read_symlink(link, failed);
    error = "it is a link to " + (link.parent_path() / target).lexically_normal().string() +
            ", and a code list is opened only by its own name";
    return false;
  }
  return true;
}

CKDRExplorerView* CKDRNeskDoc::ExplorerView() const {
  // The explorer's panes are views of the document too: the explorer is the program's view
  // among them.
  for (platform::ui::View* view : Views())
    if (auto* explorer = dynamic_cast<CKDRNeskView*>(view)) return explorer;
  return nullptr;
}

CKDRTreeView* CKDRNeskDoc::GetKDRTreeView() const {
  CKDRExplorerView* view = ExplorerView();
  return view != nullptr ? view->GetKDRTreeView() : nullptr;
}

bool CKDRNeskDoc::StartExplorer(CKDRExplorerView& view) {
  // The library's paths are in its code page; the file keeps its bytes on disk.
  std::string path;
  if (m_bOpenExisting) {
    // The library finds the file again by that text: it must find this one, not another (a
    // twin of the name in other bytes, a file below a folder whose name the text reads too);
    // the reason is the platform's own (a name holding a backslash, the file the text names).
    const platform::fs::AnsiText engine = kdr::enginePathOf(m_strOpenPath);
    if (!engine.text) {
      kdr::refusePathText(platform::fs::shownPathMarked(m_strOpenPath), engine.refusal, true);
      return false;
    }
    path = *engine.text;
  }
  std::vector<std::string> paths;
  if (m_bOpenExisting) paths.push_back(path);
  if (!view.InitializeView(CInitKDRExplorerView(m_bOpenExisting, true, paths))) return false;
  if (m_bOpenExisting && !view.GetCLObjectManager().LoadSelectedCodelist(path)) return false;
  // An import's list is new: its private file is not its home, and it is saved where the
  // user says.
  if (!m_strImportedFile.empty() && !view.GetCLObjectManager().LoadSelectedCodelistAsNew(m_strImportedFile))
    return false;
  return true;
}

void CKDRNeskDoc::BeginNewCodelist(CKDRExplorerView& view) {
  if (m_bOpenExisting || !m_strImportedFile.empty()) return;
  CKDRTreeView* tree = view.GetKDRTreeView();
  if (tree == nullptr) return;
  // Posted: the creation's dialog comes once the window shows; a window closed meanwhile
  // (hidden, its deletion pending) starts nothing. A creation cancelled leaves no list: the
  // window that was opened for it goes again.
  QPointer<CKDRTreeView> target(tree);
  QTimer::singleShot(0, tree, [target] {
    if (!target || !target->isVisible()) return;
    target->RunCommand(kdrapp::kCreateCodelistCommand);
    if (!target || target->GetCLObjectManager() == nullptr || target->GetCLObjectManager()->GetCountOfCodelist() != 0)
      return;
    for (QWidget* widget = target; widget != nullptr; widget = widget->parentWidget())
      if (auto* frame = dynamic_cast<CChildFrame*>(widget)) return frame->CloseCodelistFrame(false);
  });
}

void CKDRNeskDoc::SetTitle(const QString& title) {
  Document::SetTitle(title);
  if (ExplorerView() == nullptr) return;
  ui::Application* app = ui::Application::Instance();
  auto* frame = dynamic_cast<CMainFrame*>(app != nullptr ? app->GetMainWnd() : nullptr);
  if (frame != nullptr) frame->RefreshCaptions();
}
