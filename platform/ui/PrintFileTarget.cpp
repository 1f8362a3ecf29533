#include "platform/ui/PrintFileTarget.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/MemoryFile.h"
#include "platform/fs/Path.h"
#include "platform/text/qt/QtText.h"

#include <QPainter>
#include <QPrinter>

#include <cerrno>
#include <cstring>

namespace platform::ui {
namespace {

// A print the user names is the user's document: a link at the name is written through.
fs::ReplaceRules printRules() { return fs::userDocument(fs::readsNothing()); }

}  // namespace

PrintFileTarget::PrintFileTarget(QPrinter& printer) : printer_(printer), given_(printer.outputFileName()) {
  if (given_.isEmpty()) return;
  const std::string target = text::toFileName(given_);
  // A folder that is not there fails the job before a page is drawn, as a file that may not
  // be replaced does.
  const std::string folder = fs::directoryOf(target);
  if (!fs::directoryExists(folder.empty() ? std::string(".") : folder)) {
    refusal_ = "cannot write " + target + ": " + std::strerror(ENOENT);
    return;
  }
  if (const fs::Result refusal = fs::checkReplacement(target, printRules()); !refusal) {
    refusal_ = refusal.error;
    return;
  }
  memory_ = std::make_unique<fs::MemoryFile>();
  if (!memory_->error().empty()) {
    refusal_ = memory_->error();
    memory_.reset();
    return;
  }
  printer_.setOutputFileName(text::fromFileName(memory_->name()));
}

PrintFileTarget::~PrintFileTarget() {
  memory_.reset();
  if (!given_.isEmpty()) printer_.setOutputFileName(given_);
}

fs::Result PrintFileTarget::finish(QPainter& painter) {
  if (!painter.end()) {
    memory_.reset();
    const std::string where = given_.isEmpty() ? "cannot print on " + printer_.printerName().toStdString()
                                               : "cannot write " + text::toFileName(given_);
    return fs::Result::failure(where + ": the print engine did not finish the job", EIO);
  }
  if (!memory_) return fs::Result::success();
  std::string bytes;
  const fs::Result read = memory_->read(bytes);
  memory_.reset();
  if (!read) return read;
  return fs::atomicSave(text::toFileName(given_), bytes, printRules());
}

void PrintFileTarget::discard() { memory_.reset(); }

}  // namespace platform::ui
