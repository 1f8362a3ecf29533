#pragma once
// One port's driver with what the program gives it: the initiating, progress and delete
// dialogs (DriverWindows), the ASCII drivers' block progress, the asker and the option
// dialogs. Made by the instrument's exact name; none for a name without a driver.

#include "data-exchange/application/dialogs/BlockProgress.h"
#include "data-exchange/application/dialogs/DriverWindows.h"
#include "data-exchange/application/dialogs/ProgramAsker.h"
#include "data-exchange/application/dialogs/ProgramTransferDialogs.h"
#include "data-exchange/drivers/Ostra.h"

#include <memory>
#include <string>

class PortDriver {
 public:
  // The driver of instrument ("OstraB/D", "Vint600/800", "Levra", "OstraE", "OstraF",
  // "RemvoF"), or none. The ASCII drivers ask dialogs for their options when given, else the
  // program's own option dialogs.
  static std::unique_ptr<PortDriver> Make(const std::string& instrument, QWidget* mainWindow,
                                          drivers::MessageSink* messages, drivers::TransferDialogs* dialogs = nullptr);
  ~PortDriver();

  drivers::COstra* driver() const { return driver_.get(); }
  // A message of this driver for its dialogs.
  void dispatch(const drivers::DriverMessage& message);
  // The worker's end arrived: runs the end and hides what the end left shown.
  void workerEnded();

 private:
  PortDriver() = default;

  std::unique_ptr<DriverWindows> windows_;
  std::unique_ptr<BlockProgress> blocks_;
  std::unique_ptr<ProgramAsker> asker_;
  std::unique_ptr<ProgramTransferDialogs> programDialogs_;
  drivers::TransferDialogs* dialogs_ = nullptr;
  std::unique_ptr<drivers::COstra> driver_;
};
