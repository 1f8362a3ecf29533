#include "software-upload/application/sheets/WaitBoxRun.h"

#include "platform/ui/UserInputHold.h"
#include "software-upload/application/document/WorkerRun.h"
#include "software-upload/application/sheets/WaitDialog.h"

#include <QPushButton>

namespace fenlo {

namespace {

constexpr unsigned kPleaseWait = 329;

}  // namespace

int runBehindWaitBox(QWidget& over, unsigned firstTextId, std::unique_ptr<CWaitDialog>& box,
                     const std::function<void()>& cancel, const std::function<int()>& operation) {
  box = std::make_unique<CWaitDialog>();
  box->Create();
  // A window of over's own, so that over's modality lets its Cancel be clicked.
  box->setParent(&over, box->windowFlags());
  box->Show(firstTextId, kPleaseWait, true);
  if (over.isVisible()) box->move(over.geometry().center() - box->rect().center());
  QObject::connect(box->CancelButton(), &QPushButton::clicked, box.get(), cancel);
  int result = 0;
  {
    platform::ui::UserInputHold hold(box.get(), platform::ui::UserInputHold::Close::Hold);
    result = runOnWorker(operation);
  }
  box.reset();
  return result;
}

}  // namespace fenlo
