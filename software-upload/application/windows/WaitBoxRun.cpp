#include "software-upload/application/windows/WaitBoxRun.h"

#include "platform/ui/UserInputHold.h"
#include "software-upload/application/document/WorkerRun.h"
#include "software-upload/application/windows/WaitDialog.h"
#include "software-upload/engine/UploadEngine.h"

#include <QApplication>

namespace fenlo {

namespace {

constexpr unsigned kInitialisingLink = 327;  // "初始化通讯。"
constexpr unsigned kPleaseWait = 329;

// The window the box belongs to: over once it is shown, else the window the user works in (a
// dialog still initialising is not on the screen yet).
QWidget& ownerOf(QWidget& over) {
  if (over.isVisible()) return over;
  QWidget* active = QApplication::activeWindow();
  return active != nullptr ? *active : over;
}

}  // namespace

int runBehindWaitBox(QWidget& over, unsigned firstTextId, std::unique_ptr<CWaitDialog>& box,
                     const std::function<void()>& cancel, const std::function<int()>& operation) {
  QWidget& owner = ownerOf(over);
  box = std::make_unique<CWaitDialog>();
  box->Create();
  // A window of the owner's own, so that the owner's modality lets its Cancel be clicked.
  box->setParent(&owner, box->windowFlags());
  box->Show(firstTextId, kPleaseWait, true);
  if (owner.isVisible()) box->move(owner.geometry().center() - box->rect().center());
  // Cancel and Escape both end the box (with IDCANCEL); the keyboard's keys reach it once it
  // is active.
  QObject::connect(box.get(), &QDialog::finished, box.get(), cancel);
  box->raise();
  box->activateWindow();
  int result = 0;
  {
    platform::ui::UserInputHold hold(box.get(), platform::ui::UserInputHold::Close::Hold);
    result = runOnWorker(operation);
  }
  box.reset();
  return result;
}

int connectBehindWaitBox(QWidget& over, upload::CUploadEngine& engine, const std::function<int()>& connected) {
  std::unique_ptr<CWaitDialog> box;
  return runBehindWaitBox(over, kInitialisingLink, box, [&engine] { engine.Cancel(); }, [&] {
    return engine.RunCancellable([&] { return engine.Connect() != 0 ? kNotConnected : connected(); });
  });
}

}  // namespace fenlo
