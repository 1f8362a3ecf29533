// Where the windows of the transfer and view-system commands join the view: the install
// wizard and the sensor transfer dialog, and the instrument status sheet. They are built
// apart from the view; until they are wired here, both commands stay disabled.

#include "software-upload/application/program/FenloView.h"

#include "software-upload/application/program/BusyScope.h"

bool CFenloView::TransferWindowsBuilt() { return false; }

bool CFenloView::StatusSheetBuilt() { return false; }

bool CFenloView::RunInstallWizard(const std::string&, WizardSelection&) { return false; }

bool CFenloView::RunSensorTransferDialog(std::string&) { return false; }

void CFenloView::RunStatusSheet() {}

void CFenloView::OnViewSystem() {
  if (m_bBusy || !StatusSheetBuilt()) return;
  BusyScope busy(m_bBusy);
  RunStatusSheet();
}
