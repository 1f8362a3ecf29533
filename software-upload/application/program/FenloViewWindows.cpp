// Where the windows of the transfer and view-system commands join the view: the sensor
// transfer dialog of the older instruments, the install wizard of the newer ones, and the
// instrument status sheet. The install wizard is not here yet: for its instruments the
// transfer command stays disabled.

#include "software-upload/application/program/FenloView.h"

#include "software-upload/application/document/FenloDoc.h"
#include "software-upload/application/program/BusyScope.h"
#include "software-upload/application/program/FenloApp.h"
#include "software-upload/application/sheets/SheetCommands.h"
#include "platform/ui/Window.h"

namespace {

bool hasSensorTransferDialog(const std::string& instrument) {
  return instrument == "OstraB/D" || instrument == "Levra";
}

}  // namespace

bool CFenloView::TransferWindowsBuilt() const {
  const CFenloApp* app = CFenloApp::Instance();
  return app != nullptr && hasSensorTransferDialog(app->m_strPortInstrument);
}

bool CFenloView::StatusSheetBuilt() { return true; }

bool CFenloView::RunInstallWizard(const std::string&, WizardSelection&) { return false; }

bool CFenloView::RunSensorTransferDialog(std::string& selection) {
  CFenloApp* app = CFenloApp::Instance();
  CFenloDoc* document = GetDocument();
  if (app == nullptr || document == nullptr) return false;
  const HWND view = platform::ui::windowHandle(this);
  const fenlo::TransferChoice choice =
      fenlo::RunTransferDialog(app->m_currentFolder, document->m_strProfileFile, document->Link(),
                               [view] { platform::ui::PostMessage(view, WM_START_UPLOAD); });
  if (!choice.transfer) return false;
  selection = choice.selection;
  return true;
}

void CFenloView::RunStatusSheet() {
  if (const CFenloDoc* document = GetDocument()) fenlo::RunStatusSheet(document->Link(), this);
}

void CFenloView::OnViewSystem() {
  if (m_bBusy || !StatusSheetBuilt()) return;
  BusyScope busy(m_bBusy);
  RunStatusSheet();
}
