/*
 * Keeps the installed port in one atomic pointer, null until set.
 */
#include "software-upload/engine/UploadUiPort.h"

#include <atomic>

namespace upload {

namespace {
std::atomic<IUploadUiPort*> installed{nullptr};
}  // namespace

void setUploadUiPort(IUploadUiPort* port) { installed.store(port); }
IUploadUiPort* uploadUiPort() { return installed.load(); }

WaitCursor::WaitCursor() {
  if (IUploadUiPort* port = uploadUiPort()) port->waitCursor(true);
}

// Reads the port anew, so one installed since construction gets this call instead.
WaitCursor::~WaitCursor() {
  if (IUploadUiPort* port = uploadUiPort()) port->waitCursor(false);
}

}  // namespace upload
