/*
 * Joins the view's commands to the two dialogs and the upload engine to the settings library. The
 * Install functions register callbacks that read the port, its instrument class and that class's
 * settings when the engine asks for them. The Run functions build a dialog on the stack and block
 * until it closes.
 */
#include "software-upload/application/sheets/SheetCommands.h"

#include "platform/ui/MessageBoxType.h"
#include "settings/UlmIni.h"
#include "software-upload/application/sheets/PSView.h"
#include "software-upload/application/sheets/TransferFileDialog.h"
#include "software-upload/application/windows/WaitDialog.h"
#include "software-upload/engine/SerialInstrumentCheck.h"

namespace fenlo {

void InstallPortInstrumentReader() {
  upload::CUploadEngine::setPortInstrumentReader(
      [](unsigned& port, std::string& instrumentClass) { CUlmIni::GetSelectedPortInstrument(port, instrumentClass); });
}

void InstallSerialLinkPorts() {
  upload::setSerialCheckReaders(
      {[](unsigned& port, std::string& instrumentClass) { CUlmIni::GetSelectedPortInstrument(port, instrumentClass); },
       [](const std::string& instrumentClass, SETTINGS& settings) { CUlmIni::GetSettings(instrumentClass, settings); }});
  InstallWaitDialog();
}

TransferChoice RunTransferDialog(CFenloCurrentFolder& folder, const std::string& profileFile,
                                 const InstrumentLink& link, std::function<void()> startUpload, QWidget* parent) {
  CTransferFileDialog dialog(folder, profileFile, link, parent);
  // Set before DoModal, because the dialog itself queues the handler there when it ends with
  // Transfer.
  dialog.SetStartUploadHandler(std::move(startUpload));
  TransferChoice choice;
  choice.transfer = dialog.DoModal() == platform::ui::IDOK;
  // Read only after DoModal, which fills it. It can hold text after a cancel too, so transfer
  // alone tells whether to upload.
  choice.selection = dialog.GetSelection();
  choice.diskPaths = dialog.GetSelectionDiskPaths();
  return choice;
}

void RunStatusSheet(const InstrumentLink& link, QWidget* parent) {
  CPSView sheet(link, parent);
  sheet.DoModal();
}

}  // namespace fenlo
