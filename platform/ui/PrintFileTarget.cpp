#include "platform/ui/PrintFileTarget.h"

#include "platform/fs/AtomicSave.h"
#include "platform/text/qt/QtText.h"

#include <QFile>
#include <QPrinter>

namespace platform::ui {

PrintFileTarget::PrintFileTarget(QPrinter& printer) : printer_(printer), given_(printer.outputFileName()) {
  if (given_.isEmpty()) return;
  replacement_ = std::make_unique<fs::ReplacementFile>(text::toFileName(given_), fs::userDocument({}));
  refusal_ = replacement_->refusal();
  if (!refusal_.empty()) {
    replacement_.reset();
    return;
  }
  printer_.setOutputFileName(text::fromFileName(replacement_->name()));
}

PrintFileTarget::~PrintFileTarget() {
  replacement_.reset();
  if (!given_.isEmpty()) printer_.setOutputFileName(given_);
}

fs::Result PrintFileTarget::commit() {
  if (!replacement_) return fs::Result::success();
  fs::Result committed = replacement_->commit();
  replacement_.reset();
  return committed;
}

void PrintFileTarget::discard() { replacement_.reset(); }

}  // namespace platform::ui
