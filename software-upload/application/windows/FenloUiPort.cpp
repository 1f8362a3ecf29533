/*
 * Carries requests from the engine's thread to the user-interface thread through target_, a
 * QObject that receives the queued calls. The two delete dialogs block the caller until they are
 * answered, while the notice and the cursor are only posted and take effect later, in the order
 * posted. Qt delivers to the thread target_ was created in, so the port must be constructed on the
 * user-interface thread.
 */
#include "software-upload/application/windows/FenloUiPort.h"

#include "software-upload/application/windows/DeleteCharSetDlg.h"
#include "software-upload/application/windows/DeleteLanguageDlg.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/MessageBoxType.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Template 174: the modeless notice, centred on the main window.
QDialog* makeNotice() {
  QWidget* main = nullptr;
  if (platform::ui::Application* application = platform::ui::Application::Instance())
    main = application->GetMainWnd();
  auto* notice = new QDialog(main);
  notice->setObjectName(QStringLiteral("notice174"));
  notice->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* layout = new QVBoxLayout(notice);
  layout->addWidget(new QLabel(QStringLiteral("The instrument is currently deleting the partly uploaded data. "
                                              "This will last a few seconds."),
                               notice));
  platform::ui::CentreOnOwner(*notice);
  return notice;
}

}  // namespace

FenloUiPort::FenloUiPort() { upload::setUploadUiPort(this); }

// The port is withdrawn first, so the engine no longer finds it while its notice is being deleted.
FenloUiPort::~FenloUiPort() {
  upload::setUploadUiPort(nullptr);
  delete notice_.data();
}

bool FenloUiPort::runOnGuiThread(const std::function<bool()>& dialog) {
  QCoreApplication* application = QCoreApplication::instance();
  // A blocking queued call to the caller's own thread would deadlock, so on the user-interface
  // thread the dialog runs directly.
  if (application == nullptr || QThread::currentThread() == application->thread()) return dialog();
  bool answer = false;
  // Capturing by reference works only because the call is blocking: answer and dialog stay alive
  // until the lambda has run.
  QMetaObject::invokeMethod(&target_, [&] { answer = dialog(); }, Qt::BlockingQueuedConnection);
  return answer;
}

bool FenloUiPort::runDeleteLanguageDialog() {
  return runOnGuiThread([] {
    CDeleteLanguageDlg dialog(nullptr);
    return dialog.DoModal() == platform::ui::IDOK;
  });
}

bool FenloUiPort::runDeleteCharacterSetDialog() {
  return runOnGuiThread([] {
    CDeleteCharSetDlg dialog(nullptr);
    return dialog.DoModal() == platform::ui::IDOK;
  });
}

void FenloUiPort::showDeletingNotice(bool shown) {
  // Counted at once on the calling thread, before the notice appears. It counts requests, so
  // asking twice for a notice that is already up adds two.
  if (shown) noticesShown_.fetch_add(1);
  QMetaObject::invokeMethod(
      &target_,
      [this, shown] {
        if (shown) {
          if (!notice_) notice_ = makeNotice();
          notice_->show();
        } else {
          // Deleting the dialog clears the QPointer, so the next request builds a new one. With no
          // notice up this deletes null and does nothing.
          delete notice_.data();
        }
        if (noticeObserver) noticeObserver(shown);
      },
      Qt::QueuedConnection);
}

void FenloUiPort::waitCursor(bool on) {
  QMetaObject::invokeMethod(
      &target_,
      [on] {
        // Qt keeps override cursors on a stack, so each call with true needs one with false before
        // the normal cursor returns.
        if (on)
          QApplication::setOverrideCursor(Qt::WaitCursor);
        else
          QApplication::restoreOverrideCursor();
      },
      Qt::QueuedConnection);
}
