#pragma once
// The drivers' windows as the program's dialogs: the initiating-communication box (the
// protocol drivers, the level and the ASCII command-set drivers; its Cancel ends a listing that
// runs while the window waits), the byte progress dialog
// of the driver's family and the delete dialog, each made on first use and kept. The host
// hands the driver's messages for its dialogs to dispatch().

#include "data-exchange/application/dialogs/ProgressDialogs.h"
#include "data-exchange/drivers/OstraE.h"

#include <memory>

class DriverWindows : public drivers::OstraEWindows {
 public:
  // level: the level's dialogs (CProgressArvel, CDeleteArvel), else the protocol drivers'.
  DriverWindows(QWidget* mainWindow, bool level);
  ~DriverWindows() override;
  void setDriver(drivers::COstra* driver) { driver_ = driver; }

  void showInit(int line1Id, int line2Id) override;
  void setInitLine(int line, int textId) override;
  bool initVisible() override;
  void hideInit() override;
  // On the main window's thread, waiting for it (the window's events run while a listing
  // waits, so it is served).
  void onWindowThread(const std::function<void()>& work) override;
  // Runs the window's events until done() holds; only the initiating-communication dialog
  // takes input meanwhile (it is modal while the wait lasts), and its Cancel, Escape or its
  // closing sets cancel, in every wait.
  void waitForListing(const std::function<bool()>& done, platform::process::Event& cancel) override;
  void showProgress(int captionId) override;
  void hideProgress() override;
  void showDelete(int messageId) override;
  void hideDelete() override;

  void dispatch(const drivers::DriverMessage& message);
  CByteProgressDlg* progress() const { return progress_.get(); }
  CDelete* deleteDialog() const { return delete_.get(); }
  CInitComDlg* initDialog() const { return init_.get(); }

 private:
  void setInitModal(bool modal);
  QWidget* mainWindow_;
  bool level_;
  drivers::COstra* driver_ = nullptr;
  std::unique_ptr<CInitComDlg> init_;
  std::unique_ptr<CByteProgressDlg> progress_;
  std::unique_ptr<CDelete> delete_;
};
