#pragma once
// The ASCII command drivers' progress port on CProgressOstraA: the block dialog is made on
// first use, shown with its caption, kind, source and target at the start of a flow, moved
// by the driver's block messages (dispatch) and hidden at the end; the initiating box is the
// driver's windows' (DriverWindows). Runs on the GUI thread.

#include "data-exchange/application/dialogs/ProgressDialogs.h"
#include "data-exchange/drivers/DriverPorts.h"

#include <QPointer>
#include <memory>

namespace drivers {
class COstra;
class OstraEWindows;
}  // namespace drivers

class BlockProgress : public drivers::ProgressPort {
 public:
  BlockProgress(QWidget* mainWindow, drivers::OstraEWindows* windows);
  ~BlockProgress() override;
  void setDriver(drivers::COstra* driver) { driver_ = driver; }

  void show(const std::string& caption, const std::string& kind, const std::string& source,
            const std::string& target, int start) override;
  void update(int count) override;
  void close() override;
  void hideInitDialog() override;

  // A block message of the driver (WM_TRANSFER_RECEIVED, WM_TRANSFER_SENT).
  void dispatch(const drivers::DriverMessage& message);
  CProgressOstraA* dialog() const { return dialog_.get(); }

 private:
  bool ensureDialog();

  QPointer<QWidget> mainWindow_;
  drivers::OstraEWindows* windows_;
  drivers::COstra* driver_ = nullptr;
  std::unique_ptr<CProgressOstraA> dialog_;
};
