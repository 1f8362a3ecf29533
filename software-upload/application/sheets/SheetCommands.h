#pragma once
// The entry points the program's view calls: the transfer command of the older instrument
// classes (OstraB/D, Levra) opens the transfer dialog, the view-system command opens the
// status sheet; InstallSerialLinkPorts gives the engine's serial check the settings
// library's readers and the wait dialog, InstallPortInstrumentReader gives every engine's
// Connect the settings library's reader of the port's configured instrument (both once, at
// start-up).

#include "software-upload/application/sheets/CurrentFolder.h"
#include "software-upload/application/document/EngineSession.h"

#include <functional>
#include <string>

class QWidget;

namespace fenlo {

void InstallSerialLinkPorts();
void InstallPortInstrumentReader();

struct TransferChoice {
  bool transfer = false;  // ended with Transfer
  std::string selection;  // "folder>name>name", the document's upload selection
  upload::UploadDiskPaths diskPaths;  // the disk path of each file of the selection
};

// Runs the transfer dialog modally; startUpload (the view's WM_START_UPLOAD) runs queued
// after Transfer, when the caller has stored the selection and the family in the document.
TransferChoice RunTransferDialog(CFenloCurrentFolder& folder, const std::string& profileFile,
                                 const InstrumentLink& link, std::function<void()> startUpload,
                                 QWidget* parent = nullptr);

// Runs the status sheet modally over parent.
void RunStatusSheet(const InstrumentLink& link, QWidget* parent);

}  // namespace fenlo
