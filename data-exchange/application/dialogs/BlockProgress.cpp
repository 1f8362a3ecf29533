/*
 * Forwards a driver's block counts to one dialog that show() creates when it is first needed.
 * Until that creation has succeeded, update, close and dispatch do nothing, so a driver may call
 * them at any time. setDriver must come before the first show(), because the driver pointer is
 * handed over only at creation.
 */
#include "data-exchange/application/dialogs/BlockProgress.h"

#include "data-exchange/drivers/OstraE.h"

BlockProgress::BlockProgress(QWidget* mainWindow, drivers::OstraEWindows* windows)
    : mainWindow_(mainWindow), windows_(windows) {}

BlockProgress::~BlockProgress() = default;

bool BlockProgress::ensureDialog() {
  if (dialog_) return true;
  // Stored in dialog_ only once creation has succeeded, so after a failure the next show() tries
  // again.
  auto dialog = std::make_unique<CProgressOstraA>(mainWindow_);
  if (!dialog->CreateForDriver(driver_)) return false;
  dialog_ = std::move(dialog);
  return true;
}

void BlockProgress::show(const std::string& caption, const std::string& kind, const std::string& source,
                         const std::string& target, int start) {
  if (!ensureDialog()) return;
  dialog_->setWindowTitle(QString::fromStdString(caption));
  dialog_->SetDlgItemText(1008, QString::fromStdString(kind));
  dialog_->SetSourceText(source);
  dialog_->SetTargetText(target);
  // A negative start would wrap to a huge unsigned count, so it becomes 0.
  dialog_->ShowBlocks(static_cast<unsigned>(start < 0 ? 0 : start));
}

void BlockProgress::update(int count) {
  if (dialog_) dialog_->UpdateBlocks(static_cast<unsigned>(count < 0 ? 0 : count));
}

void BlockProgress::close() {
  if (dialog_) dialog_->HideProgress();
}

void BlockProgress::hideInitDialog() {
  if (windows_ != nullptr) windows_->hideInit();
}

void BlockProgress::dispatch(const drivers::DriverMessage& message) {
  if (message.to == drivers::MessageTarget::Progress && dialog_) dialog_->OnMessage(message);
}
