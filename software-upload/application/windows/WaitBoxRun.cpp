#include "software-upload/application/windows/WaitBoxRun.h"

#include "platform/prompt/Prompt.h"
#include "platform/ui/DialogOwner.h"
#include "platform/ui/UserInputHold.h"
#include "software-upload/application/document/WorkerRun.h"
#include "software-upload/application/windows/WaitDialog.h"
#include "software-upload/engine/UploadEngine.h"

#include <QPointer>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <optional>

namespace fenlo {

namespace {

constexpr unsigned kInitialisingLink = 327;  // "初始化通讯。"
constexpr unsigned kPleaseWait = 329;

// The window the box belongs to: over's window once it is shown, else (a dialog still
// initialising is not on the screen yet) the shown window it opens over, so that the box
// stands where the wait was started, whichever window happens to be active.
QWidget& ownerOf(QWidget& over) {
  QWidget* window = over.window();
  while (!window->isVisible()) {
    QWidget* parent = window->parentWidget();
    if (parent == nullptr) parent = platform::ui::DialogOwner(window);
    if (parent == nullptr || parent == window) return *window;
    window = parent->window();
  }
  return *window;
}

// While the box stands, a message box of the work (the error that ends the wait, a question)
// is shown with the box out of its way: the box hides first and, should the work go on after
// the answer, comes back once no message of the work is open, so that a message asked right
// after another never has the box over it. Installed over the program's prompt port.
class BoxAsideForMessages : public platform::prompt::PromptPort {
 public:
  BoxAsideForMessages(CWaitDialog& box, platform::prompt::PromptPort& shown)
      : box_(&box), shown_(shown), installed_(this) {
    // A box the user ended does not come back.
    QObject::connect(&box, &QDialog::finished, &wayBack_, [this] { ended_ = true; });
  }

  platform::prompt::Reply ask(const platform::prompt::Message& message) override {
    ++openMessages_;
    onTheBoxThread([box = box_] {
      if (box) box->hide();
    });
    const platform::prompt::Reply reply = shown_.ask(message);
    if (--openMessages_ == 0) comeBack();
    return reply;
  }

 private:
  // Queued on the box's thread after the answer: by the time it runs the work may have asked
  // again (the box stays away) or ended (the wait, and with it wayBack_, is gone: nothing runs).
  void comeBack() {
    QMetaObject::invokeMethod(
        &wayBack_,
        [this] {
          if (openMessages_ > 0 || ended_ || !box_) return;
          platform::ui::KeepCentredOnOwner(*box_);
          box_->show();
        },
        Qt::QueuedConnection);
  }

  void onTheBoxThread(const std::function<void()>& step) {
    if (box_ == nullptr) return;
    if (QThread::currentThread() == box_->thread()) step();
    else QMetaObject::invokeMethod(box_, step, Qt::BlockingQueuedConnection);
  }

  QPointer<CWaitDialog> box_;
  platform::prompt::PromptPort& shown_;
  std::atomic<int> openMessages_{0};
  bool ended_ = false;  // read and written on the box's thread only
  QObject wayBack_;     // on the box's thread: the context of a pending way back
  platform::prompt::ScopedPort installed_;
};

}  // namespace

std::optional<int> runBehindWaitBox(QWidget& over, unsigned firstTextId, std::unique_ptr<CWaitDialog>& box,
                                    const std::function<void()>& cancel, const std::function<int()>& operation) {
  QWidget& owner = ownerOf(over);
  box = std::make_unique<CWaitDialog>();
  box->Create();
  // A window of the owner's own, so that the owner's modality lets its Cancel be clicked.
  box->setParent(&owner, box->windowFlags());
  std::optional<int> result;
  bool cancelled = false;
  {
    // Held from before the box shows: only the box takes input, and its Cancel and Escape
    // (which end it with IDCANCEL) are heard from the start, also while the box comes up.
    platform::ui::UserInputHold hold(box.get(), platform::ui::UserInputHold::Close::Hold);
    QObject::connect(box.get(), &QDialog::finished, box.get(), [&cancelled, &cancel] {
      cancelled = true;
      cancel();
    });
    std::optional<BoxAsideForMessages> aside;
    if (platform::prompt::PromptPort* shown = platform::prompt::port()) aside.emplace(*box, *shown);
    box->Show(firstTextId, kPleaseWait, true);
    box->raise();
    box->activateWindow();
    if (!cancelled) result = runOnWorker(operation);
  }
  box.reset();
  return result;
}

int connectBehindWaitBox(QWidget& over, upload::CUploadEngine& engine, const std::function<int()>& onTheConnection,
                         const std::function<bool()>& beforeConnecting) {
  std::unique_ptr<CWaitDialog> box;
  const std::optional<int> result =
      runBehindWaitBox(over, kInitialisingLink, box, [&engine] { engine.Cancel(); }, [&] {
        return engine.RunCancellable([&] {
          if (beforeConnecting && !beforeConnecting()) return kNotConnected;
          // A Cancel heard during the check: no connection is begun.
          if (!engine.IsRunning() || engine.Connect() != 0) return kNotConnected;
          const int done = onTheConnection ? onTheConnection() : 0;
          if (engine.IsRunning()) return done;
          // A Cancel heard once the instrument answered ends the command all the same (closing a
          // connection onTheConnection closed already does no harm).
          engine.Disconnect();
          return kNotConnected;
        });
      });
  return result.value_or(kNotConnected);
}

}  // namespace fenlo
