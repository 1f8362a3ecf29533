/*
 * Runs a point file's work in the background and passes its progress to the progress window.
 * ShownSteps is the link: the work reports totals and asks for a stop through WorkSteps, and each
 * call goes straight on to the window's WorkProgress.
 */
#include "coordinate-editor/program/PointFileWork.h"

#include "coordinate-editor/program/WaitCursor.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/BackgroundWork.h"
#include "platform/ui/FrameworkTexts.h"

#include <QApplication>

namespace mirel {
namespace {

// The progress window's side of the point file's steps.
class ShownSteps : public WorkSteps {
 public:
  explicit ShownSteps(platform::ui::WorkProgress& progress) : progress_(progress) {}
  void setTotal(std::size_t total) override { progress_.setTotal(total); }
  void setDone(std::size_t done) override { progress_.setDone(done); }
  bool stopRequested() const override { return progress_.stopRequested(); }

 private:
  platform::ui::WorkProgress& progress_;
};

}  // namespace

bool RunPointFileWork(const std::string& label, const std::function<void(WorkSteps&)>& work) {
  // The scope object keeps the wait cursor up until the background run has returned, also when it
  // leaves by an exception.
  const WaitScope wait(&WaitCursor::instance());
  return platform::ui::runInBackground(QApplication::activeWindow(), QCoreApplication::applicationName(),
                                       platform::text::fromGbk(label),
                                       QString::fromStdString(platform::ui::texts::cancel()),
                                       [&work](platform::ui::WorkProgress& progress) {
                                         // The adapter lives only for this call, so the work must
                                         // not keep the reference it is given.
                                         ShownSteps steps(progress);
                                         work(steps);
                                       });
}

}  // namespace mirel
