// The tree's file commands: they are the code-list pane's (save, save as, save all, page
// setup, exit, the question before closing, the interchange export), run for the tree;
// printing goes through a print view of the current code list; the import loads the
// imported code list as a new one.

#include "codelist/library/dialogs/DlgImportCodelist.h"
#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/views/KDRCodelistView.h"
#include "codelist/library/views/KDRFormView.h"
#include "codelist/library/views/KDRPrintView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "platform/ui/MessageBoxType.h"

#include <QPrinter>

#include <memory>

namespace {

constexpr int kYes = 6;

}  // namespace

void CKDRTreeView::OnUpdateFileSave(platform::ui::CmdUI& ui) {
  if (manager_) ui.Enable(CKDRFormView::SaveOffered(*manager_));
}

void CKDRTreeView::OnUpdateFileSaveAs(platform::ui::CmdUI& ui) {
  if (manager_) ui.Enable(!manager_->GetCurrentCodelist().empty());
}

void CKDRTreeView::OnUpdateFileSaveAll(platform::ui::CmdUI& ui) {
  if (manager_) ui.Enable(CKDRFormView::SaveAllOffered(*manager_));
}

void CKDRTreeView::OnUpdateFilePrint(platform::ui::CmdUI& ui) {
  if (manager_) ui.Enable(!manager_->GetCurrentCodelist().empty());
}

void CKDRTreeView::OnFileSave() {
  if (!manager_) return;
  if (CKDRFormView* pane = CodelistPane()) pane->OnFileSave();
}

void CKDRTreeView::OnFileSaveAs() {
  if (!manager_) return;
  if (CKDRFormView* pane = CodelistPane()) pane->OnFileSaveAs();
}

bool CKDRTreeView::SaveAll() {
  if (!manager_) return false;
  CKDRFormView* pane = CodelistPane();
  return pane && pane->SaveAll() != 0;
}

void CKDRTreeView::OnFileSaveAll() {
  if (!manager_) return;
  if (CKDRFormView* pane = CodelistPane()) pane->OnFileSaveAll();
}

int CKDRTreeView::SaveCodelistBeforeDestroyingWindow() {
  CKDRFormView* pane = CodelistPane();
  return pane ? pane->SaveCodelistBeforeDestroyingWindow() : kYes;
}

bool CKDRTreeView::DestroyWindow() {
  CKDRFormView* pane = manager_ ? CodelistPane() : nullptr;
  return !pane || pane->CanCloseWindow();
}

void CKDRTreeView::OnAppExit() {
  if (!manager_) return;
  if (CKDRFormView* pane = CodelistPane()) pane->OnAppExit();
}

void CKDRTreeView::OnPageSetup() {
  if (!manager_) return;
  if (CKDRFormView* pane = CodelistPane()) pane->OnPageSetup();
}

void CKDRTreeView::OnFilePrint() {
  if (!manager_) return;
  platform::ui::PrintInfo info;
  std::unique_ptr<QPrinter> commandLine;
  if (kdr::preparePrintJob(kdr::ID_PRINT, info, commandLine)) OnPreparePrinting(info);
}

bool CKDRTreeView::OnPreparePrinting(platform::ui::PrintInfo& info) {
  if (!manager_) return false;
  auto printView = std::make_unique<CKDRPrintView>(*manager_, this);
  return !printView->Cancelled() && printView->OnPreparePrinting(info);
}

void CKDRTreeView::OnExportCodelistToIvra() {
  if (!manager_) return;
  if (auto* pane = GetView<CKDRCodelistView>()) pane->OnExportCodelistToIvra();
}

void CKDRTreeView::RunImport() {
  std::unique_ptr<CDlgImportCodelist> dialog;
  {
    kdr::LibraryResources scope;
    dialog = std::make_unique<CDlgImportCodelist>(0, manager_->GetDatabasePath(), this);
  }
  if (dialog->DoModal() != platform::ui::IDOK) return;
  dialog->ImportSelectedFile();
  const std::string path = dialog->GetImportedPath();
  if (path.empty()) return;
  // The temporary database goes with the dialog: the code list is loaded whole as a new
  // one, so that saving asks where it goes and closing asks to save it.
  manager_->LoadSelectedCodelistAsNew(path);
  RedrawView();
  if (CKDRFormView* pane = CodelistPane()) {
    try {
      pane->UpdateSpreadSheet();
    } catch (const CCLObjectException&) {
    }
  }
}

void CKDRTreeView::OnImportCodelist() {
  if (manager_) RunImport();
}
