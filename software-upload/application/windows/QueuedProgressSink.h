#pragma once
// The progress dialog as the engine's reporter sees it: every call, from the worker thread
// that runs the engine or from the user-interface thread, is queued to the user-interface
// thread and applied there in order to the one CUploadProgressDlg it opens. The worker never
// waits for the dialog. The owner view is the one Cancel is sent to.

#include "software-upload/application/windows/UploadProgressDlg.h"
#include "software-upload/engine/ProgressSink.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QueuedProgressSink : public upload::IProgressSink {
 public:
  explicit QueuedProgressSink(QWidget* ownerView);
  ~QueuedProgressSink() override;

  void openWindow() override;
  void closeWindow() override;
  void setProgress(int total, const std::string& itemText) override;
  void stepProgress(int position) override;
  void enableCancel(bool enabled) override;
  void showPanel(upload::ProgressPanel panel, bool shown) override;
  void setCaption(const std::string& caption) override;
  void update() override;
  // Off the user-interface thread nothing needs dispatching: that thread runs its own loop.
  void pumpOneMessage() override;

  // The open dialog, on the user-interface thread; null while none is open.
  CUploadProgressDlg* Dialog() const { return dialog_; }
  // Told on the user-interface thread after each call was applied to an open dialog
  // ("open", "progress", "step", "panel", "cancel", "caption", "close").
  std::function<void(CUploadProgressDlg& dialog, const char* call)> observer;

 private:
  void post(const char* call, std::function<void(CUploadProgressDlg&)> apply);

  QPointer<QWidget> owner_;
  QObject target_;
  QPointer<CUploadProgressDlg> dialog_;
};
