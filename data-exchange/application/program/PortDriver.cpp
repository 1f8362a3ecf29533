/*
 * Builds and ties together the objects one port needs. Make turns the instrument name into a kind,
 * creates the windows, asker and dialogs, hands them to the driver as plain pointers and then
 * gives the windows the driver in return. Because the pointers run both ways, the order of
 * creation and of destruction matters. Later, messages pass through dispatch, and workerEnded
 * closes a transfer's end.
 */
#include "data-exchange/application/program/PortDriver.h"

#include "data-exchange/drivers/Arvelnew.h"
#include "data-exchange/drivers/OstraAnew.h"
#include "data-exchange/drivers/OstraAold.h"
#include "data-exchange/drivers/OstraE.h"

std::unique_ptr<PortDriver> PortDriver::Make(const std::string& instrument, QWidget* mainWindow,
                                             drivers::MessageSink* messages, drivers::TransferDialogs* dialogs) {
  enum class Kind { Newer, Older, Level, Remote, RemoteEE, Remvo, None };
  Kind kind = Kind::None;
  if (instrument == "OstraB/D") kind = Kind::Newer;
  else if (instrument == "Vint600/800") kind = Kind::Older;
  else if (instrument == "Levra") kind = Kind::Level;
  else if (instrument == "OstraE") kind = Kind::Remote;
  else if (instrument == "OstraF") kind = Kind::RemoteEE;
  else if (instrument == "RemvoF") kind = Kind::Remvo;
  if (kind == Kind::None) return nullptr;

  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<PortDriver> port(new PortDriver);
  PortDriver* self = port.get();
  port->windows_ = std::make_unique<DriverWindows>(mainWindow, kind == Kind::Level);
  // The lambda keeps the raw address, which stays valid when the unique_ptr is moved to the
  // caller. It tests driver_ because the asker exists before the driver does.
  port->asker_ = std::make_unique<ProgramAsker>(mainWindow, [self] {
    return self->driver_ != nullptr && self->driver_->CancelRequested();
  });
  if (dialogs == nullptr) {
    port->programDialogs_ = std::make_unique<ProgramTransferDialogs>(mainWindow);
    dialogs = port->programDialogs_.get();
  }
  // Dialogs passed in are not owned here, so the caller must keep them alive as long as this port.
  port->dialogs_ = dialogs;
  const bool ascii = kind == Kind::Newer || kind == Kind::Older || kind == Kind::Level;
  if (ascii) port->blocks_ = std::make_unique<BlockProgress>(mainWindow, port->windows_.get());
  // For the kinds that are not ASCII, blocks_ is empty and the host gets a null progress pointer.
  drivers::DriverHost host{messages, port->asker_.get(), port->blocks_.get()};
  switch (kind) {
    case Kind::Newer:
      port->driver_ = std::make_unique<drivers::COstraAnew>(host, port->dialogs_, port->windows_.get());
      break;
    case Kind::Older:
      port->driver_ = std::make_unique<drivers::COstraAold>(host, port->dialogs_, port->windows_.get());
      break;
    case Kind::Level:
      port->driver_ = std::make_unique<drivers::CArvelnew>(host, port->dialogs_, port->windows_.get());
      break;
    case Kind::Remote:
      port->driver_ = std::make_unique<drivers::COstraE>(host, port->windows_.get());
      break;
    case Kind::RemoteEE:
      port->driver_ = std::make_unique<drivers::COstraEE>(host, port->windows_.get());
      break;
    case Kind::Remvo:
      port->driver_ = std::make_unique<drivers::CRemvoF>(host, port->windows_.get());
      break;
    case Kind::None:
      break;
  }
  port->windows_->setDriver(port->driver_.get());
  if (port->blocks_) port->blocks_->setDriver(port->driver_.get());
  return port;
}

// reset() clears driver_ before it deletes the object, so an asker called during the driver's end
// sees null and not a half-destroyed driver.
PortDriver::~PortDriver() {
  // The driver goes first: its end may still show or hide its windows.
  driver_.reset();
}

void PortDriver::dispatch(const drivers::DriverMessage& message) {
  windows_->dispatch(message);
  if (blocks_) blocks_->dispatch(message);
}

// The running check must follow HandleWorkerEnd: if a worker is running by then, its block dialog
// stays up.
void PortDriver::workerEnded() {
  driver_->HandleWorkerEnd();
  // A cancelled block flow leaves its dialog up; the next flow shows it again.
  if (blocks_ && !driver_->workerRunning()) blocks_->close();
}
