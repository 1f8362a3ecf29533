/*
 * Hands long work to platform::ui::runInBackground with this program's caption and cancel texts,
 * and returns its result unchanged.
 */
#include "levelling-report/BackgroundWork.h"

#include "levelling-report/QuentaTexts.h"

namespace quenta {

bool runInBackground(QWidget* parent, const QString& label, const std::function<void(WorkProgress&)>& work) {
  return platform::ui::runInBackground(parent, quentaText(kCaption), label, quentaText(kCancelWork), work);
}

}  // namespace quenta
