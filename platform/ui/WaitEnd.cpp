#include "platform/ui/WaitEnd.h"

#include <QDialog>

namespace platform::ui {

void TellWaitEnd(QDialog& box, QWidget& cancel, int result) {
  // Heard once: the work is told to end already.
  if (!cancel.isEnabled()) return;
  cancel.setEnabled(false);
  box.setResult(result);
  emit box.finished(result);
  if (result == QDialog::Accepted) emit box.accepted();
  else if (result == QDialog::Rejected) emit box.rejected();
}

}  // namespace platform::ui
