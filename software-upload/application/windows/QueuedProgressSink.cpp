/*
 * Turns each progress call into a function object queued to target_, so the dialog is touched only
 * on the thread that object belongs to, which must be the user-interface thread. openWindow
 * creates the dialog and closeWindow destroys it; the calls between go through post, which looks
 * for the dialog when the queued function runs. Qt keeps the order of calls posted from one
 * thread, so a step posted after an opening finds the new window.
 */
#include "software-upload/application/windows/QueuedProgressSink.h"

#include "platform/text/qt/QtText.h"

#include <QCoreApplication>
#include <QThread>

QueuedProgressSink::QueuedProgressSink(QWidget* ownerView) : owner_(ownerView) {}

QueuedProgressSink::~QueuedProgressSink() { delete dialog_.data(); }

// The pointer call is kept as it is until the queued function runs, so it must point to text that
// lasts, such as the literals passed below. apply is moved into the closure.
void QueuedProgressSink::post(const char* call, std::function<void(CUploadProgressDlg&)> apply) {
  QMetaObject::invokeMethod(
      &target_,
      [this, call, apply = std::move(apply)] {
        // Tested at delivery and not at posting: a call that arrives before an opening or after a
        // close is dropped silently.
        if (!dialog_) return;
        apply(*dialog_);
        if (observer) observer(*dialog_, call);
      },
      Qt::QueuedConnection);
}

void QueuedProgressSink::openWindow() {
  QMetaObject::invokeMethod(
      &target_,
      [this] {
        // An earlier dialog still open is removed first, so at most one exists.
        delete dialog_.data();
        dialog_ = new CUploadProgressDlg(owner_);
        dialog_->Create();
        if (observer) observer(*dialog_, "open");
      },
      Qt::QueuedConnection);
}

void QueuedProgressSink::closeWindow() {
  QMetaObject::invokeMethod(
      &target_,
      [this] {
        if (!dialog_) return;
        // Told before the deletion, because the observer receives a reference to the dialog.
        if (observer) observer(*dialog_, "close");
        delete dialog_.data();
      },
      Qt::QueuedConnection);
}

void QueuedProgressSink::setProgress(int total, const std::string& itemText) {
  // The text is copied into the closure, since the caller's string may be gone by the time it
  // runs.
  post("progress", [total, itemText](CUploadProgressDlg& d) { d.SetProgress(total, itemText.c_str()); });
}

void QueuedProgressSink::stepProgress(int position) {
  post("step", [position](CUploadProgressDlg& d) { d.StepProgress(position); });
}

void QueuedProgressSink::enableCancel(bool enabled) {
  post("cancel", [enabled](CUploadProgressDlg& d) { d.EnableCancel(enabled); });
}

void QueuedProgressSink::showPanel(upload::ProgressPanel panel, bool shown) {
  post("panel", [panel, shown](CUploadProgressDlg& d) {
    switch (panel) {
      case upload::ProgressPanel::Connecting: d.ShowFilePanel(shown); break;
      case upload::ProgressPanel::Erasing: d.ShowSecondPanel(shown); break;
      case upload::ProgressPanel::Bar: d.ShowBarPanel(shown); break;
      case upload::ProgressPanel::Working: d.ShowThirdPanel(shown); break;
    }
  });
}

void QueuedProgressSink::setCaption(const std::string& caption) {
  // The caption arrives in code page 936 and is converted here, unlike the item text, which the
  // dialog reads as UTF-8.
  post("caption", [caption](CUploadProgressDlg& d) { d.setWindowTitle(platform::text::fromGbk(caption)); });
}

void QueuedProgressSink::update() {
  post("update", [](CUploadProgressDlg& d) { d.update(); });
}

void QueuedProgressSink::pumpOneMessage() {
  QCoreApplication* application = QCoreApplication::instance();
  // Bounded by one millisecond and not by a count, so several events may be dispatched in one
  // call.
  if (application != nullptr && QThread::currentThread() == application->thread())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}
