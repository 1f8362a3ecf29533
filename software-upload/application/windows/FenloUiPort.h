#pragma once
// The program's windows as the engine asks for them while it runs on its worker thread: the
// delete-language and delete-character-set dialogs (run modally on the user-interface thread
// while the worker waits for their answer), the notice shown while the instrument deletes a
// partly loaded object (template 174, queued), and the wait cursor (queued). Installed as the
// process's port while it lives.

#include "software-upload/engine/UploadUiPort.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>

class QDialog;

class FenloUiPort : public upload::IUploadUiPort {
 public:
  FenloUiPort();
  ~FenloUiPort() override;

  bool runDeleteLanguageDialog() override;
  bool runDeleteCharacterSetDialog() override;
  void showDeletingNotice(bool shown) override;
  void waitCursor(bool on) override;

  int NoticesShown() const { return noticesShown_.load(); }
  // Told on the user-interface thread when the notice appears (true) and goes (false).
  std::function<void(bool shown)> noticeObserver;

 private:
  // Runs dialog on the user-interface thread and waits for it.
  bool runOnGuiThread(const std::function<bool()>& dialog);

  QObject target_;
  QPointer<QDialog> notice_;
  std::atomic<int> noticesShown_{0};
};
