#include "platform/ui/PrintFileTarget.h"

#include "platform/fs/AtomicSave.h"
#include "platform/text/ShownName.h"
#include "platform/text/qt/QtText.h"

#include <QFile>
#include <QPrinter>

#include <fcntl.h>
#include <unistd.h>

namespace platform::ui {

PrintFileTarget::PrintFileTarget(QPrinter& printer) : printer_(printer), given_(printer.outputFileName()) {
  if (given_.isEmpty()) return;
  replacement_ = std::make_unique<fs::ReplacementFile>(text::toFileName(given_), fs::userDocument({}));
  refusal_ = replacement_->refusal();
  if (!refusal_.empty()) {
    replacement_.reset();
    return;
  }
  const std::string& hidden = replacement_->name();
  // A path whose every part is UTF-8 reads as it is, and Qt names it.
  if (text::shownName(hidden) == hidden) {
    printer_.setOutputFileName(text::fromFileName(hidden));
    return;
  }
  // Qt names files by text: a path it cannot spell is reached through a descriptor opened by
  // its bytes, made here as a writer of the hidden file does (the printer opens it again
  // under that name).
  descriptor_ = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor_ >= 0) printer_.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(descriptor_));
}

PrintFileTarget::~PrintFileTarget() {
  if (descriptor_ >= 0) ::close(descriptor_);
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
