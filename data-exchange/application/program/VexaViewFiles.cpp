// The data exchange view's PC side: copies between PC folders on a worker of the view's own,
// the file information and opening files.
#include "data-exchange/application/program/VexaView.h"

#include "data-exchange/application/dialogs/ProgressDialogs.h"
#include "data-exchange/application/dialogs/TransferOptionDialogs.h"
#include "data-exchange/application/explorer/DriveTree.h"
#include "data-exchange/application/fileutil/FileTree.h"
#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/fileutil/ShownPcPath.h"
#include "data-exchange/application/program/VexaFrame.h"
#include "data-exchange/application/viewer/Viewer.h"
#include "data-exchange/drivers/CodeListConversion.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/OstraE.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Gbk.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

#include <QDesktopServices>
#include <QPointer>
#include <QThread>
#include <QTreeWidget>
#include <QUrl>

#include <sys/stat.h>

#include <ctime>

namespace {

QString uiText(int id) { return QString::fromStdString(drivers::textUtf8(id)); }

// Extensions the view shows in its own viewer (any case): Tesk, IVR, CRD, TXT, MDT.
bool opensInViewer(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = platform::text::asciiUpper(path.substr(dot + 1));
  return extension == "TESK" || extension == "IVR" || extension == "CRD" || extension == "TXT" || extension == "MDT";
}

}  // namespace

void CVEXAView::RegisterViewCommands() {
  OnCommand(ID_MOVE, [this] { OnMove(); });
  OnCommand(ID_COPY, [this] { OnCopy(); });
  OnCommand(ID_FILE_INFO, [this] { OnFileInfo(); });
  OnCommand(ID_VIEW_FILE, [this] { OnViewFile(); });
  OnCommand(ID_VIEW_FILE_MENU, [this] { OnViewFile(); });
  OnCommand(ID_OPEN_SELECTED, [this] { OnOpenSelected(); });
  connect(Tree(), &QTreeWidget::itemDoubleClicked, this, [this] { OnLButtonDblClk(); });
  auto dropEnabled = [this](int bit) {
    return [this, bit](platform::ui::CmdUI& ui) {
      auto* next = dynamic_cast<CVEXAView*>(GetNextView());
      ui.Enable(next != nullptr && next != this &&
                (next->GetDropEffect(this, Tree()->currentItem(), next->Tree()->currentItem()) & bit) != 0);
    };
  };
  OnUpdateCommand(ID_MOVE, dropEnabled(1));
  OnUpdateCommand(ID_COPY, dropEnabled(2));
  auto pcFile = [this](platform::ui::CmdUI& ui) {
    Node node = Tree()->currentItem();
    ui.Enable(node != nullptr && IsDrivePath(GetItemPath(node)) &&
              (GetNodeData(node) & (drivers::TID_FOLDER | drivers::TID_ROOT)) == 0);
  };
  OnUpdateCommand(ID_VIEW_FILE, pcFile);
  OnUpdateCommand(ID_VIEW_FILE_MENU, pcFile);
  OnUpdateCommand(ID_FILE_INFO, [this](platform::ui::CmdUI& ui) {
    Node node = Tree()->currentItem();
    ui.Enable(node != nullptr && (GetNodeData(node) & drivers::TID_FILE) != 0);
  });
  auto notBusy = [this](platform::ui::CmdUI& ui) { ui.Enable(!AnyDriverBusy()); };
  OnUpdateCommand(ID_REFRESH, notBusy);
  OnUpdateCommand(ID_PORT_SETTINGS, notBusy);
}

// ---- PC copies ----

bool CVEXAView::CopyRunning() const {
  if (!m_copyDialog) return false;
  // One copy at a time: the view has one copy box and one worker.
  platform::prompt::show(drivers::textUtf8(329), drivers::textUtf8(426), platform::prompt::Icon::Warning);
  return true;
}

void CVEXAView::ShowCopyBox(const std::string& source, const std::string& target, int effect) {
  SetDragEnabled(false);
  m_copyDialog = std::make_unique<CCopyDialog>(m_mainWindow != nullptr ? m_mainWindow : window());
  // Each path as the drive tree shows it, so a folder in GBK bytes reads apart from its twin.
  m_copyDialog->Create(uiText(effect == 1 ? 431 : 426), QString::fromStdString(fileutil::ShownPcPath(source, 45)),
                       QString::fromStdString(fileutil::ShownPcPath(target, 45)));
}

fileutil::NoMediumNotice CVEXAView::MediumNotice() {
  const QPointer<CVEXAView> view(this);
  return [view](int drive) {
    QMetaObject::invokeMethod(view, [view, drive] { view->RefreshDrive(drive); }, Qt::QueuedConnection);
  };
}

bool CVEXAView::StartFileCopy(const std::string& source, const std::string& targetFolder, int effect) {
  if (CopyRunning()) return false;
  std::string sendPath;
  std::string shortName;
  int kind = 0;
  if (!drivers::CheckUploadFile(source, targetFolder, &sendPath, &shortName, &kind)) return false;
  bool medium = false;
  const bool card = targetFolder.size() >= 3 && IsMemoryCardRoot(targetFolder.substr(0, 3), medium);
  // A PC copy keeps the file's name; only a memory card takes the short name's extension.
  std::string name = fileutil::PathFileName(source);
  if (card) {
    const std::size_t dot = name.rfind('.');
    name = (dot == std::string::npos ? name : name.substr(0, dot)) + "." + fileutil::PathExtension(shortName);
  }
  const std::string target = fileutil::PathWithBackslash(targetFolder) + name;
  const int flags = effect + (sendPath != source ? 4 : 0);
  ShowCopyBox(source, target, effect);
  const QPointer<CVEXAView> view(this);
  const fileutil::NoMediumNotice notice = MediumNotice();
  QThread* worker = QThread::create([view, notice, sendPath, target, flags, card] {
    fileutil::CopyOneFile(notice, sendPath, target, flags, card);
    QMetaObject::invokeMethod(view, [view] { view->OnCopyDone(); }, Qt::QueuedConnection);
  });
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
  return true;
}

bool CVEXAView::StartFolderCopy(const std::string& source, const std::string& targetFolder, int effect) {
  if (CopyRunning()) return false;
  const std::string target = fileutil::PathWithBackslash(targetFolder);
  bool medium = false;
  const bool card = target.size() >= 3 && IsMemoryCardRoot(target.substr(0, 3), medium);
  ShowCopyBox(source, target, effect);
  const int targetDrive = target.empty() ? -1 : std::toupper(static_cast<unsigned char>(target[0])) - 'A';
  const int sourceDrive = source.empty() ? -1 : std::toupper(static_cast<unsigned char>(source[0])) - 'A';
  PostFrameMessage(drivers::WM_DRIVE_BUSY, targetDrive);
  PostFrameMessage(drivers::WM_DRIVE_BUSY, sourceDrive);
  const QPointer<CVEXAView> view(this);
  const fileutil::NoMediumNotice notice = MediumNotice();
  QThread* worker = QThread::create([view, notice, source, target, effect, card, targetDrive, sourceDrive] {
    fileutil::CopyTree(notice, source, target, effect, card);
    QMetaObject::invokeMethod(
        view,
        [view, targetDrive, sourceDrive] {
          view->DriveDone(targetDrive);
          view->DriveDone(sourceDrive);
          view->OnCopyDone();
        },
        Qt::QueuedConnection);
  });
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
  return true;
}

void CVEXAView::OnCopyDone() {
  SetDragEnabled(true);
  if (m_copyDialog) {
    m_copyDialog->hide();
    m_copyDialog.reset();
  }
  // The copied file shows in the other pane too.
  if (CDriveViewEx* next = GetNextView(); next != nullptr && next != this) next->Tree()->viewport()->update();
}

// ---- file information and opening files ----

void CVEXAView::OnFileInfo() {
  Node node = Tree()->currentItem();
  if (node == nullptr) return;
  const std::string path = GetItemPath(node);
  const drivers::TreeItemData data = GetNodeData(node);
  if (!IsDrivePath(path)) {
    if ((data & drivers::TID_INSTRUMENT) != 0)
      if (drivers::COstra* driver = DriverOf(GetPortName(path))) driver->ShowFileInfo(path);
    return;
  }
  if ((data & (drivers::TID_FOLDER | drivers::TID_ROOT)) != 0) return;
  // The node's own entry: its status by its bytes, never by a path rebuilt from the text. One
  // replaced by another file since it was listed is refused saying so, as Delete and F2 do;
  // one that is gone is not found.
  const platform::fs::DiskFile file = GetItemFile(node);
  const std::string native = file.path().string();
  if (RefusedAsReplaced(file)) return;
  struct stat st {};
  if (native.empty() || !file.stillListed() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    bool medium = false;
    if (path.size() >= 3 && IsMemoryCardRoot(path.substr(0, 3), medium)) {
      if (!medium)
        platform::prompt::show(drivers::textUtf8(317), drivers::textUtf8(312), platform::prompt::Icon::Error);
      RefreshDrive(std::toupper(static_cast<unsigned char>(path[0])) - 'A');
    }
    return;
  }
  CFileInfoDlg dialog(m_mainWindow != nullptr ? m_mainWindow : window());
  std::tm local {};
  const std::time_t when = st.st_mtime;
  localtime_r(&when, &local);
  dialog.m_date = QString::asprintf("%4d-%2.2d-%2.2d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  dialog.m_name = node->text(0);
  dialog.m_size = QString::number(static_cast<qulonglong>(st.st_size)) + " " + uiText(407);
  // The node's folder as the tree shows it (shown text already).
  std::string where = node->parent() != nullptr ? ShownItemPath(node->parent()) : std::string();
  if (!where.empty() && !fileutil::PathEndsInSeparator(where)) where += '\\';
  dialog.m_path = QString::fromStdString(where);
  int kind = 0;
  int content = 0;
  // The converter takes a Windows path: only one that leads back to this very entry is
  // classified, another file's kind is never shown for it.
  const fileutil::PcFile carried = fileutil::ExistingPcFile(path);
  if (carried.native == native && drivers::programConverter().ClassifyFile(path, &kind, &content) == 0) {
    switch (kind) {
      case 2:
        dialog.m_type = uiText(338);
        dialog.m_format = uiText(433);
        break;
      case 3:
        dialog.m_type = uiText(338) + "/" + uiText(420);
        dialog.m_format = uiText(352);
        break;
      case 4:
      case 5:
        dialog.m_type = uiText(420);
        dialog.m_format = uiText(351);
        break;
      case 6:
        dialog.m_type = uiText(338);
        dialog.m_format = uiText(421);
        break;
      case 7:
        dialog.m_type = uiText(348);
        dialog.m_format = uiText(422);
        break;
      default: {
        // The extension of the file's own name: a dot in a folder's name is none.
        const std::string name = NodeName(node);
        const std::size_t dot = name.rfind('.');
        dialog.m_type = dot == std::string::npos
                            ? uiText(423)
                            : platform::text::shownFileName(platform::text::asciiUpper(name.substr(dot + 1))) + " " +
                                  uiText(402);
        dialog.m_format = uiText(314);
      }
    }
  }
  dialog.DoModal();
}

bool CVEXAView::RefusedAsReplaced(const platform::fs::DiskFile& file) {
  if (file.path().empty() || !platform::fs::identityOf(file.path())) return false;
  const platform::fs::Result listed = file.stillListed();
  if (listed) return false;
  drivers::ShowFileRefusal(listed.error);
  return true;
}

void CVEXAView::OpenInViewer(Node node, bool raise) {
  // An entry replaced by another file since it was listed is refused saying so, never shown
  // silently as nothing (nor as the other file).
  const platform::fs::DiskFile file = GetItemFile(node);
  if (RefusedAsReplaced(file)) return;
  auto* viewer = new CViewer;
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  if (!viewer->ShowFile(file, ShownItemPath(node))) {
    delete viewer;
    return;
  }
  if (raise) {
    viewer->raise();
    viewer->activateWindow();
  }
}

void CVEXAView::OnViewFile() {
  Node node = Tree()->currentItem();
  if (node == nullptr) return;
  const std::string path = GetItemPath(node);
  if (IsDrivePath(path)) OpenInViewer(node, false);
}

void CVEXAView::OnLButtonDblClk() {
  Node node = Tree()->currentItem();
  if (node == nullptr || (GetNodeData(node) & (drivers::TID_FOLDER | drivers::TID_ROOT)) != 0) return;
  const std::string path = GetItemPath(node);
  if (!IsDrivePath(path)) return;
  if (opensInViewer(NodeName(node))) {
    OpenInViewer(node, true);
    return;
  }
  // Other files open with the desktop's own application; a program file is never run.
  const platform::fs::DiskFile file = GetItemFile(node);
  const std::string native = file.path().string();
  struct stat st {};
  const bool program = ::stat(native.c_str(), &st) == 0 && (st.st_mode & 0111) != 0;
  if (program || native.empty() || !file.stillListed() || !OpenWithDesktop(native)) OpenInViewer(node, true);
}

bool CVEXAView::OpenWithDesktop(const std::string& nativePath) {
  // The path's bytes travel percent-encoded: a name that is no UTF-8 names the same file.
  const QByteArray bytes(nativePath.data(), static_cast<qsizetype>(nativePath.size()));
  return QDesktopServices::openUrl(QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/")));
}

void CVEXAView::OnOpenSelected() {
  // Enter in the file filter box applies the typed filter and nothing else.
  auto* frame = qobject_cast<CVEXAFrame*>(m_mainWindow);
  if (frame != nullptr && frame->ApplyTypedFilter()) return;
  // Enter while a label is edited ends the edit.
  if (auto* tree = qobject_cast<explorer::DriveTree*>(Tree()); tree != nullptr && tree->editingItem() != nullptr) {
    tree->commitLabelEdit();
    return;
  }
  if (frame != nullptr && frame->GetActiveView() != this) return;
  Node node = Tree()->currentItem();
  if (node == nullptr) return;
  const std::string path = GetItemPath(node);
  if (IsDrivePath(path) && (GetNodeData(node) & (drivers::TID_FOLDER | drivers::TID_ROOT)) == 0) {
    OpenInViewer(node, false);
    return;
  }
  ExpandItem(node, 3);
}
