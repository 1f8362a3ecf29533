/*
 * Keeps an init box, a progress dialog and a delete dialog for one driver and passes its calls and
 * messages on to them. The show calls create what they need; the hide calls and dispatch do
 * nothing while their dialog is absent. setDriver must run before the first showProgress or
 * showDelete, which hand the pointer over at creation. waitForListing holds the user in the init
 * box with a nested event loop, and that loop also serves the work a worker sends through
 * onWindowThread.
 */
#include "data-exchange/application/dialogs/DriverWindows.h"

#include "platform/ui/MessageBoxType.h"
#include "platform/ui/UserInputHold.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

DriverWindows::DriverWindows(QWidget* mainWindow, bool level) : mainWindow_(mainWindow), level_(level) {}

DriverWindows::~DriverWindows() = default;

void DriverWindows::showInit(int line1Id, int line2Id) {
  if (!init_) {
    init_ = std::make_unique<CInitComDlg>(mainWindow_);
    if (!init_->Create()) return;
  }
  init_->ShowMessage(line1Id, line2Id, false);
}

void DriverWindows::setInitLine(int line, int textId) {
  if (init_) init_->SetLine(line, textId);
}

bool DriverWindows::initVisible() { return init_ && init_->isVisible(); }

void DriverWindows::hideInit() {
  if (init_) init_->Hide();
}

// On the window's own thread the work runs directly, since a blocking queued call to the current
// thread would deadlock. From another thread the caller sleeps until the work is done, so it must
// not hold a lock that the work needs.
void DriverWindows::onWindowThread(const std::function<void()>& work) {
  QObject* home = mainWindow_ != nullptr ? static_cast<QObject*>(mainWindow_) : QCoreApplication::instance();
  if (home == nullptr || QThread::currentThread() == home->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(home, work, Qt::BlockingQueuedConnection);
}

void DriverWindows::setInitModal(bool modal) {
  // A shown window takes its new modality only when it is shown again.
  const bool shown = init_->isVisible();
  // The caller must have made sure that init_ exists.
  if (shown) init_->hide();
  init_->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  if (shown) init_->show();
}

void DriverWindows::waitForListing(const std::function<bool()>& done, platform::process::Event& cancel) {
  // The window the user waits in is modal while the calls wait: the window system keeps it in
  // front of the program's windows, and a click behind it reaches none of them.
  const bool madeModal = init_ && init_->isVisible() && !init_->isModal();
  if (madeModal) setInitModal(true);
  QAbstractButton* cancelButton = init_ ? qobject_cast<QAbstractButton*>(init_->GetDlgItem(platform::ui::IDCANCEL)) : nullptr;
  QMetaObject::Connection ended;
  if (cancelButton != nullptr) {
    cancelButton->setVisible(true);
    // Its Cancel, Escape and its closing each end the dialog, and so the wait.
    ended = QObject::connect(init_.get(), &QDialog::finished, [&cancel] { cancel.set(); });
  }
  {
    platform::ui::UserInputHold gate(init_.get());
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (done()) loop.quit();
    });
    // done() is tested every 10 ms, and once before the loop so that a finished listing costs no
    // wait. Cancel only sets the event; the loop still runs until done() holds.
    poll.start(10);
    if (!done()) loop.exec();
  }
  if (cancelButton != nullptr) {
    // The connected function refers to the caller's cancel event while the dialog outlives this
    // call, so the connection has to end here.
    QObject::disconnect(ended);
    cancelButton->setVisible(false);
  }
  if (madeModal) setInitModal(false);
}

void DriverWindows::showProgress(int captionId) {
  if (!progress_) {
    if (level_) progress_ = std::make_unique<CProgressArvel>();
    else progress_ = std::make_unique<CProgressOstraE>();
    if (!progress_->CreateForDriver(driver_)) return;
  }
  progress_->SetCaption(captionId);
  // With a total of 0 the bar is empty and no count shows until a message brings real numbers.
  progress_->ShowProgress(0, 0);
}

void DriverWindows::hideProgress() {
  if (progress_) progress_->HideProgress();
}

void DriverWindows::showDelete(int messageId) {
  if (!delete_) {
    if (level_) delete_ = std::make_unique<CDeleteArvel>();
    else delete_ = std::make_unique<CDelete>();
    if (!delete_->CreateForDriver(driver_)) return;
  }
  delete_->SetMessage(messageId);
  delete_->ShowCentered();
}

void DriverWindows::hideDelete() {
  if (delete_) delete_->Hide();
}

void DriverWindows::dispatch(const drivers::DriverMessage& message) {
  if (message.to == drivers::MessageTarget::Progress && progress_) progress_->OnMessage(message);
  if (message.to == drivers::MessageTarget::DeleteDialog && delete_ && message.id == drivers::WM_DELETE_ITEM)
    delete_->OnDeleteItem(message.item);
}
