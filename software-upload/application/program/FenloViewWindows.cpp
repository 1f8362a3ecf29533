// Where the windows of the transfer and view-system commands join the view: the sensor
// transfer dialog of the older instruments, the install wizard of the newer ones, and the
// instrument status sheet.

#include "software-upload/application/program/FenloView.h"

#include "software-upload/application/document/FenloDoc.h"
#include "software-upload/application/program/BusyScope.h"
#include "software-upload/application/program/FenloApp.h"
#include "software-upload/application/sheets/SheetCommands.h"
#include "software-upload/application/wizard/sheet/InstWizardPropertySheet.h"
#include "platform/ui/Window.h"

// Gives false, with selection untouched, unless the user leaves the sheet by Finish.
bool CFenloView::RunInstallWizard(const std::string& instrument, WizardSelection& selection) {
  CFenloApp* app = CFenloApp::Instance();
  const CFenloDoc* document = GetDocument();
  if (app == nullptr || document == nullptr) return false;
  // Over the main window, centred on it.
  fenlo::CInstWizardPropertySheet sheet(app->m_currentFolder, document->m_strProfileFile,
                                        document->m_nInstrumentFamily, window());
  // OnTransferFiles comes here for three classes: RemvoF gets 0, OstraE and OstraF get 1.
  sheet.SetFullWizard(instrument == "RemvoF" ? 0 : 1);
  sheet.SetInstrumentClass(instrument);
  sheet.AddWizardPages();
  if (sheet.DoModal() != fenlo::CInstWizardPropertySheet::kWizardFinish) return false;
  // A reference into the sheet, valid only while the sheet lives, so the loop copies every slot
  // out. The flow's arrays use the same slot numbers as WizardSelection.
  const fenlo::wizard::WizardFlow& flow = sheet.Flow();
  for (std::size_t slot = 0; slot < selection.size(); ++slot) {
    selection[slot].selected = flow.selected[slot] != 0;
    selection[slot].folder = flow.directories[slot];
    selection[slot].fileList = flow.fileLists[slot];
  }
  return true;
}

bool CFenloView::RunSensorTransferDialog(std::string& selection, upload::UploadDiskPaths& diskPaths) {
  CFenloApp* app = CFenloApp::Instance();
  CFenloDoc* document = GetDocument();
  if (app == nullptr || document == nullptr) return false;
  const HWND view = platform::ui::windowHandle(this);
  // The callback captures the handle by value and posts the message instead of calling
  // OnStartUpload, so it returns without waiting for the upload.
  const fenlo::TransferChoice choice =
      fenlo::RunTransferDialog(app->m_currentFolder, document->m_strProfileFile, document->Link(),
                               [view] { platform::ui::PostMessage(view, WM_START_UPLOAD); }, window());
  // The outputs are written only after a confirmed choice, so a cancelled dialog leaves the
  // caller's variables as they were.
  if (!choice.transfer) return false;
  selection = choice.selection;
  diskPaths = choice.diskPaths;
  return true;
}

void CFenloView::RunStatusSheet() {
  if (const CFenloDoc* document = GetDocument()) fenlo::RunStatusSheet(document->Link(), window());
}

void CFenloView::OnViewSystem() {
  if (m_bBusy) return;
  // Held while the sheet is open, so a transfer or a second view-system command returns at its
  // m_bBusy test.
  BusyScope busy(m_bBusy);
  RunStatusSheet();
}
