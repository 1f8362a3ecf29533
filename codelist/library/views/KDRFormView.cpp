/*
 * Gives the list panes their shared file, print, menu and pane-switching behaviour, and holds the
 * helpers that turn a chosen path into names the library can store. The constructor binds command
 * ids to handlers, which work on the object manager added later and therefore test it for null.
 * Saving runs from OnFileSave or SaveAll into SaveCurrentAs for lists that are still new; closing
 * and exit put the save question before SaveAll and go by its result. Printing passes from
 * preparePrintJob to OnPreparePrinting, which picks a printer and calls the pane's own
 * PrintSpreadSheet. The tree is found among the peer views and may be absent.
 */
#include "codelist/library/views/KDRFormView.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/dialogs/PSPageSetup.h"
#include "codelist/library/model/CodelistFilePath.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/views/KDRTreeView.h"
#include "maker/uxk002/CustomFileDialog.h"
#include "maker/uxk002/ExplorerView.h"
#include "maker/uxk002/PopUpMenu.h"
#include "platform/fs/FileFromText.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/LabelEditor.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/ProgramLook.h"
#include "platform/ui/Printing.h"

#include <QPrinter>
#include <filesystem>
#include <QPrinterInfo>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

constexpr unsigned IDS_KDR = 61278;
constexpr unsigned IDS_SAVE_QUESTION = 61279;
// These are the answers AfxMessageBox gives for Yes and No; CanCloseWindow and OnAppExit treat
// other values as a cancel.
constexpr int kYes = 6, kNo = 7;
constexpr double kMenuScaleX = 0.95;
constexpr double kMenuScaleY = 0.91;

// The name lives in a function-local static, built on first use, so one value serves all panes and
// can be set before a pane exists.
std::string& commandLinePrinter() {
  static std::string name;
  return name;
}

// A list's title and file as the library holds them (engine text).
struct StorableName {
  std::string title;
  std::string file;
};

// Paths are the disk's bytes; the model's names and files are engine text (GBK). The file's
// text must lead the library back to this very file, never to its twin: else the refusal is
// said and there is none.
std::optional<StorableName> storableAs(const std::string& path) {
  // The title is the file name without its last extension: "/a/codes.v2.crf" gives "codes.v2".
  // Title and path are converted separately, and either can be refused; the user has then been
  // told, so callers just stop.
  const std::optional<std::string> title = kdr::engineNameOf(std::filesystem::path(path).stem().string());
  if (!title) {
    kdr::refuseUnstorablePath(platform::fs::shownPathMarked(path));
    return std::nullopt;
  }
  const platform::fs::AnsiText file = kdr::enginePathOf(path);
  if (!file.text) {
    kdr::refusePathText(platform::fs::shownPathMarked(path), file.refusal);
    return std::nullopt;
  }
  return StorableName{*title, *file.text};
}

// The Save As dialog: a file the library cannot be given is refused before the question
// whether to replace it, and the dialog stays open.
class SaveAsDialog : public CCustomFileDialog {
 public:
  using CCustomFileDialog::CCustomFileDialog;

 protected:
  int OnFileNameOK() override { return storableAs(GetPath().string()) ? 0 : 1; }
};

}  // namespace

namespace kdr {

std::string saveAsFolder(const std::string& path) {
  // A path of this disk separates with "/" only: a backslash there is part of a name.
  const std::size_t cut = !path.empty() && path.front() == '/' ? path.rfind('/') : platform::text::findLastNameSeparator(path);
  // For "/a/b.crf" the cut is 2 and the folder "/a". For "/b.crf" the cut is 0, and cutting there
  // would leave an empty text, so the whole path comes back.
  if (cut == std::string::npos || cut == 0) return path;
  return path.substr(0, cut);
}

void refuseUnstorablePath(const std::string& path, bool opening) {
  const std::string reason = platform::ui::InProgramLanguage("the name holds characters code page 936 cannot store",
                                                             "文件名中有代码页 936 无法保存的字符");
  platform::prompt::show(opening ? platform::ui::texts::cannotOpenDocument(path, reason)
                                 : platform::ui::texts::cannotSaveDocument(path, reason),
                         "", platform::prompt::Icon::Error);
}

void refusePathText(const std::string& path, const std::string& refusal, bool opening) {
  const std::string reason = platform::ui::shownReason(refusal);
  platform::prompt::show(opening ? platform::ui::texts::cannotOpenDocument(path, reason)
                                 : platform::ui::texts::cannotSaveDocument(path, reason),
                         "", platform::prompt::Icon::Error);
}

int askDeleteItem(unsigned nounId, const std::string& name) {
  // OK deletes the item: Enter keeps it.
  TERRAK_QUESTION(kDeleteItem, "Kdr", "61453", OkCancel, Cancel, System);
  QString text = libraryText(61453);
  text.replace(QStringLiteral("%1"), libraryText(nounId));
  // The item's name goes in last, so a "%1" inside the name stays as it is instead of being
  // replaced by the noun.
  text.replace(QStringLiteral("%2"), widgetText(name));
  return platform::ui::AfxMessageBox(kDeleteItem, text.toStdString(), platform::ui::MB_ICONQUESTION);
}

bool preparePrintJob(int commandId, platform::ui::PrintInfo& info, std::unique_ptr<QPrinter>& commandLine) {
  // Other print commands leave info untouched, so OnPreparePrinting takes the application's
  // printer and shows the dialog.
  if (commandId != ID_PRINT_DIRECT) return true;
  const std::string& printerName = CKDRFormView::GetCommandLinePrinter();
  if (!printerName.empty()) {
    const QPrinterInfo named = QPrinterInfo::printerInfo(QString::fromStdString(printerName));
    if (named.isNull()) {
      platform::prompt::show(platform::ui::texts::printFailed("no printer \"" + printerName + "\""), "",
                             platform::prompt::Icon::Error);
      return false;
    }
    commandLine = std::make_unique<QPrinter>(named);
    // info gets a plain pointer while commandLine keeps ownership: the caller must hold
    // commandLine until the printing is done.
    info.m_pPrinter = commandLine.get();
  }
  // Set for an empty printer name too: the job then goes to the application's printer, still
  // without a dialog.
  info.m_bDirect = true;
  return true;
}

}  // namespace kdr

CKDRFormView::CKDRFormView(unsigned templateId, QWidget* parent) : View(parent), templateId_(templateId) {
  OnCommand(kdr::ID_SAVE, [this] { OnFileSave(); });
  // The manager is added after construction, so it is tested each time the command's state is
  // asked for, not once here.
  OnUpdateCommand(kdr::ID_SAVE, [this](platform::ui::CmdUI& ui) {
    ui.Enable(manager_ && SaveOffered(*manager_));
  });
  OnCommand(kdr::ID_SAVE_AS, [this] { OnFileSaveAs(); });
  OnUpdateCommand(kdr::ID_SAVE_AS,
                  [this](platform::ui::CmdUI& ui) { ui.Enable(manager_ && !manager_->GetCurrentCodelist().empty()); });
  OnCommand(kdr::ID_SAVE_ALL, [this] { OnFileSaveAll(); });
  OnUpdateCommand(kdr::ID_SAVE_ALL,
                  [this](platform::ui::CmdUI& ui) { ui.Enable(manager_ && SaveAllOffered(*manager_)); });
  OnCommand(kdr::ID_PAGE_SETUP, [this] { OnPageSetup(); });
  OnCommand(kdr::ID_PRINT, [this] { OnFilePrint(kdr::ID_PRINT); });
  OnUpdateCommand(kdr::ID_PRINT,
                  [this](platform::ui::CmdUI& ui) { ui.Enable(manager_ && !manager_->GetCurrentCodelist().empty()); });
  OnCommand(kdr::ID_PRINT_DIRECT, [this] { OnFilePrint(kdr::ID_PRINT_DIRECT); });
  OnCommand(kdr::ID_APP_EXIT, [this] { OnAppExit(); });
}

CKDRFormView::~CKDRFormView() = default;

bool CKDRFormView::SaveOffered(CCLObjectManager& manager) {
  // Text still being typed has not reached the manager, so the changed flag alone would keep Save
  // disabled during the first edit of a cell. A current code list is needed in either case.
  return !manager.GetCurrentCodelist().empty() &&
         (manager.IsCurrentCodelistChanged() || platform::ui::LabelEditor::focusedDataCellTyped());
}

bool CKDRFormView::SaveAllOffered(CCLObjectManager& manager) {
  return manager.IsOneCodelistSaveable() || platform::ui::LabelEditor::focusedDataCellTyped();
}

void CKDRFormView::SetCommandLinePrinter(const std::string& printerName) { commandLinePrinter() = printerName; }

const std::string& CKDRFormView::GetCommandLinePrinter() { return commandLinePrinter(); }

unsigned CKDRFormView::AddView(platform::ui::View* view) {
  // Peers are not owned and not checked for duplicates. GetView by type returns the first match,
  // so the order of adding decides which of two equal types is found.
  views_.push_back(view);
  return static_cast<unsigned>(views_.size() - 1);
}

void CKDRFormView::RemoveView(unsigned index) {
  // Peers behind the removed one move down, so indexes AddView returned for them no longer fit:
  // after removing 1, the former 2 is 1. An index past the end is ignored.
  if (index < views_.size()) views_.erase(views_.begin() + index);
}

// Enter saves: the changes are what the question is about.
TERRAK_QUESTION(kSaveCodelist, "Kdr", "IDS_SAVE_QUESTION", YesNoCancel, Yes, System);

CKDRTreeView* CKDRFormView::GetKDRTreeView() const { return GetView<CKDRTreeView>(); }

int CKDRFormView::AskSaveCodelist() {
  // The library's text is English; a Chinese program asks in its own language.
  const std::string english = kdr::libraryText(IDS_SAVE_QUESTION).toStdString();
  const std::string text = platform::ui::InProgramLanguage(english.c_str(), "要保存改变的代码块吗？");
  const int answer = platform::ui::AfxMessageBox(kSaveCodelist, text, platform::ui::MB_ICONEXCLAMATION,
                                                 kdr::libraryText(IDS_KDR).toStdString());
  // Yes stores the column widths here; writing the code lists is left to the caller, which must
  // still run SaveAll.
  if (answer == kYes) SaveColWidthes();
  return answer;
}

int CKDRFormView::SaveCodelistBeforeDestroyingWindow() {
  // Without a manager there is nothing to save, so the answer is No and closing goes on. With a
  // manager but nothing saveable it is Yes, without a question.
  if (!manager_) return kNo;
  if (!manager_->IsOneCodelistSaveable()) return kYes;
  return AskSaveCodelist();
}

bool CKDRFormView::CanCloseWindow() {
  // With nothing saveable, SaveAll runs without a question and its result does not hold up the
  // closing.
  if (manager_ && !manager_->IsOneCodelistSaveable()) {
    SaveAll();
    return true;
  }
  switch (SaveCodelistBeforeDestroyingWindow()) {
    case kYes:
      // A failed save or a cancelled Save As makes SaveAll return 0, which keeps the window open.
      return SaveAll() != 0;
    case kNo:
      return true;
    default:
      return false;
  }
}

void CKDRFormView::OnAppExit() {
  if (manager_ && !manager_->IsOneCodelistSaveable()) {
    SaveAll();
    CloseMainWindow();
    return;
  }
  const int answer = AskSaveCodelist();
  if (answer == kYes) {
    if (SaveAll() != 0) CloseMainWindow();
  } else if (answer == kNo) {
    CloseMainWindow();
  }
}

void CKDRFormView::CloseMainWindow() {
  platform::ui::Application* app = platform::ui::Application::Instance();
  if (QWidget* main = app ? static_cast<QWidget*>(app->GetMainWnd()) : nullptr) {
    main->close();
    return;
  }
  // Without an application or main window, the top-level window holding this pane is closed
  // instead.
  window()->close();
}

void CKDRFormView::OnFileSave() {
  if (!manager_) return;
  // A new code list has no file yet, so Save becomes Save As, which also stores the tree's column
  // widths on its own path.
  if (manager_->IsCurrentCodelistNew()) {
    OnFileSaveAs();
    return;
  }
  try {
    manager_->SaveCurrentCodelist();
  } catch (const CCLObjectException& error) {
    error.ReportError();
  }
  // The widths are stored even after a reported save error.
  if (CKDRTreeView* tree = GetKDRTreeView()) tree->SaveSpreadColWidthes();
}

std::string CKDRFormView::AskSaveAsPath(const std::string& codelistName) {
  SaveAsDialog dialog(0, false, nullptr, QStringLiteral("crf"), platform::text::fromGbk(codelistName),
                           CCustomFileDialog::OFN_HIDEREADONLY | CCustomFileDialog::OFN_OVERWRITEPROMPT,
                           QStringLiteral("Vendb files *.crf|*.crf||"), this);
  // A stored list's own folder, else the folder the last Save As or Open chose.
  const std::string own = manager_ && !manager_->IsCurrentCodelistNew()
                              ? kdr::nativePathOf(manager_->GetCurrentCodelistFilePath())
                              : std::string();
  const std::string folder = !own.empty() ? std::filesystem::path(own).parent_path().string()
                                          : platform::registry::getProfileString(kdr::kSaveAsSection, kdr::kSaveAsFolderEntry);
  // With neither folder known, the dialog keeps its own starting directory.
  if (!folder.empty()) dialog.m_ofn.lpstrInitialDir = platform::text::fromFileName(folder);
  if (dialog.DoModal() != platform::ui::IDOK) return {};
  return platform::text::toFileName(dialog.GetPathName());
}

// Needs a manager: the callers test it beforehand. A cancel returns true with cancelled set, so
// false stands for a refused path or a failed save.
bool CKDRFormView::SaveCurrentAs(bool& cancelled, bool refreshPane) {
  cancelled = false;
  const std::string path = AskSaveAsPath(manager_->GetCurrentCodelist());
  if (path.empty()) {
    cancelled = true;
    return true;
  }
  const std::string folder = kdr::saveAsFolder(path);
  // Remembered before the path is checked, so a refused choice still sets where the next Save As
  // of a new list starts.
  platform::registry::writeProfileString(kdr::kSaveAsSection, kdr::kSaveAsFolderEntry, folder);
  const std::optional<StorableName> storable = storableAs(path);
  if (!storable) return false;
  // The list takes the name and the file only when it is saved there; every refusal is said.
  try {
    manager_->SaveCurrentCodelistAs(storable->title, storable->file, path);
  } catch (const CCLObjectException& error) {
    error.ReportError();
    return false;
  }
  CKDRTreeView* tree = GetKDRTreeView();
  if (refreshPane) {
    UpdateSpreadSheet();
  } else {
    // SaveAll has made another list current for this save; the object it remembered comes back
    // here instead of a refresh of the pane.
    manager_->RestoreCurrentCLObject();
  }
  if (tree) tree->RedrawView();
  return true;
}

void CKDRFormView::OnFileSaveAs() {
  if (!manager_) return;
  bool cancelled = false;
  // Only a failure leaves early. After a cancel SaveCurrentAs returns true, so the column widths
  // are still stored.
  if (!SaveCurrentAs(cancelled, true) && !cancelled) return;
  if (CKDRTreeView* tree = GetKDRTreeView()) tree->SaveSpreadColWidthes();
}

int CKDRFormView::SaveAll() {
  if (!manager_) return 0;
  try {
    // Runs ahead of the loop below, which asks for a path for lists that are still new. An error
    // here ends SaveAll before the current object has been remembered or changed.
    manager_->SaveAllChangedCodelist();
  } catch (const CCLObjectException& error) {
    error.ReportError();
    return 0;
  }
  // The loop makes one list after another current, so the user's current object is remembered
  // first and restored on the way out.
  manager_->SaveCurrentCLObject();
  bool allStored = true;
  for (unsigned i = 0; i < manager_->GetCountOfCodelist(); ++i) {
    manager_->SetCurrentCodelist(manager_->GetCodelist(i));
    // An import nobody changed loses nothing unsaved: it is not asked for.
    if (!manager_->IsCurrentCodelistNew() || manager_->IsCurrentCodelistUnchangedCopy()) continue;
    bool cancelled = false;
    if (!SaveCurrentAs(cancelled, false)) {
      // A failed SaveCurrentAs returns before its own restore, so the current object is put back
      // here.
      manager_->RestoreCurrentCLObject();
      return 0;
    }
    // A code list left unsaved is lost when the window closes: not all is saved.
    if (cancelled) allStored = false;
    // After a successful save SaveCurrentAs has already restored the current object, so it is
    // remembered anew before the next list takes its place.
    manager_->SaveCurrentCLObject();
  }
  manager_->RestoreCurrentCLObject();
  return allStored ? 1 : 0;
}

void CKDRFormView::OnFileSaveAll() {
  if (!manager_) return;
  SaveAll();
  try {
    // An exception from the refresh is dropped, so the tree is still redrawn and the widths are
    // stored.
    UpdateSpreadSheet();
  } catch (const CCLObjectException&) {
  }
  if (CKDRTreeView* tree = GetKDRTreeView()) {
    tree->RedrawView();
    tree->SaveSpreadColWidthes();
  }
}

void CKDRFormView::OnPageSetup() {
  if (!manager_) return;
  auto sheet = std::make_unique<CPSPageSetup>(*manager_);
  sheet->DoModal();
}

void CKDRFormView::OnFilePrint(int commandId) {
  platform::ui::PrintInfo info;
  // Declared outside the call because info may point to this printer while OnPreparePrinting runs
  // the whole print.
  std::unique_ptr<QPrinter> commandLine;
  if (kdr::preparePrintJob(commandId, info, commandLine)) OnPreparePrinting(info);
}

bool CKDRFormView::RunPrintDialog(QPrinter& printer) {
  platform::ui::PrintDialog dialog(&printer, this);
  return dialog.exec() == QDialog::Accepted;
}

bool CKDRFormView::OnPreparePrinting(platform::ui::PrintInfo& info) {
  if (!info.m_pPrinter) info.m_pPrinter = &platform::ui::applicationPrinter();
  // A cancelled dialog returns before the pane is given the printer, so nothing is printed. Direct
  // jobs skip the dialog.
  if (!info.m_bDirect && !RunPrintDialog(*info.m_pPrinter)) return false;
  SetPrinter(info.m_pPrinter);
  PrintSpreadSheet();
  return true;
}

void CKDRFormView::ActivateMenu(CPopUpMenu& menu, const QPoint& screenPoint) {
  menu.Activate(screenPoint, CPopUpMenu::TPM_RIGHTBUTTON);
}

void CKDRFormView::ShowMenu(unsigned menuId, long x, long y) {
  CPopUpMenu menu;
  {
    // The resource scope ends with this block, so it covers the loading of the menu and nothing
    // after it.
    kdr::LibraryResources scope;
    menu.LoadMenuA(menuId);
  }
  menu.SetWindow(this);
  if (manager_ && manager_->GetInitKDRExplorerView().GetIsSingleCodelistView()) {
    // With a single code list, Add goes from whichever menu is shown, while menu 176 keeps its
    // Insert and Delete entries.
    if (menuId != 176) {
      menu.RemoveMenu(kdr::ID_CODELIST_INSERT);
      menu.RemoveMenu(kdr::ID_CODELIST_DELETE);
    }
    menu.RemoveMenu(kdr::ID_CODELIST_ADD);
  }
  if (manager_ && manager_->GetDefVals().m_AttrNameEditOn.GetValue() == 0) {
    if (menuId == 136) {
      menu.RemoveMenu(41040);
      menu.RemoveMenu(41020);
      menu.RemoveMenu(41044);
      // Removal by position comes last: position 0 is whatever stands first once the three
      // attribute commands above are gone, so moving this line up could remove another entry.
      menu.RemoveMenuAt(0);
    } else if (menuId == 134) {
      menu.RemoveMenu(41040);
    }
  }
  // The grid reports twips; the menus sit a little up and left of the pointer.
  const long twipsX = static_cast<long>(static_cast<double>(x) * kMenuScaleX);
  const long twipsY = static_cast<long>(static_cast<double>(y) * kMenuScaleY);
  // A twip is 1/1440 inch, so the dots per inch turn it into pixels. At 96 dpi, x = 2000 becomes
  // 1900 twips and 126 pixels, y = 2000 becomes 1820 twips and 121 pixels; fractions are cut off.
  const QPoint device(std::abs(static_cast<int>(twipsX * logicalDpiX() / 1440)),
                      std::abs(static_cast<int>(twipsY * logicalDpiY() / 1440)));
  ActivateMenu(menu, mapToGlobal(device));
}

void CKDRFormView::SwitchView(platform::ui::View* view) {
  if (!view) return;
  // The pane being left drops its superior id, so it does not come back with a stale one.
  SetSuperiorId(kNoSuperior);
  hide();
  CExplorerView* explorer = nullptr;
  // The explorer need not be the direct parent, so the search climbs until one is found or the
  // parents run out.
  for (QWidget* up = parentWidget(); up && !explorer; up = up->parentWidget())
    explorer = qobject_cast<CExplorerView*>(up);
  if (!explorer || !explorer->SetRightPane(view)) {
    // Without an explorer, or when it does not take the view, the new view is placed over this
    // pane's rectangle and shown directly.
    view->setGeometry(geometry());
    view->show();
  }
  // The tree is told on both paths, so its current view follows the switch even without an
  // explorer.
  if (CKDRTreeView* tree = GetKDRTreeView()) tree->SetCurrentView(view);
  view->setFocus();
}
