/*
 * Puts a question to the user from any thread and returns the choice, or nothing when it was
 * cancelled. enterName and overwriteAppend wrap their dialog in a function for ask(), which runs
 * it directly on this object's thread or queues it there and waits. The waiting worker and the
 * queued function share a Question, and both sides poll for cancellation. A worker that gives up
 * leaves the function behind, so it may use only what it has copied or shares.
 */
#include "data-exchange/application/dialogs/ProgramAsker.h"

#include "data-exchange/application/dialogs/TransferOptionDialogs.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MessageBoxType.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

constexpr int kCancelled = -1;
constexpr int kPollMs = 20;

// What a worker and the GUI thread share about one question.
struct Question {
  // Guards done, abandoned and answer.
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  // Set by a worker that no longer waits; the queued function then skips its dialog, or closes it
  // if it is already up.
  bool abandoned = false;
  int answer = kCancelled;
};

// Runs a dialog modally and closes it as cancelled once abandoned says so.
int runUntilAbandoned(CDialogEx& dialog, const std::function<bool()>& abandoned) {
  QTimer watch;
  watch.setInterval(kPollMs);
  QObject::connect(&watch, &QTimer::timeout, &dialog, [&dialog, &abandoned] {
    if (abandoned() && dialog.isVisible()) dialog.EndDialog(platform::ui::IDCANCEL);
  });
  watch.start();
  // Covers a cancel that came before the dialog opened, so that it does not appear just to vanish
  // at the next timer tick.
  if (abandoned()) return static_cast<int>(platform::ui::IDCANCEL);
  return dialog.DoModal();
}

}  // namespace

ProgramAsker::ProgramAsker(QWidget* parent, std::function<bool()> cancelled)
    : parent_(parent), cancelled_(std::move(cancelled)) {}

int ProgramAsker::ask(const std::function<int(const std::function<bool()>& abandoned)>& dialog) {
  // Waiting for a queued call here would block the very thread that has to run it.
  if (QThread::currentThread() == thread()) return dialog(cancelled_);
  auto question = std::make_shared<Question>();
  const std::function<bool()> cancelled = cancelled_;
  const std::function<bool()> abandoned = [question, cancelled] {
    {
      std::lock_guard<std::mutex> lock(question->mutex);
      if (question->abandoned) return true;
    }
    return cancelled && cancelled();
  };
  QMetaObject::invokeMethod(
      this,
      [question, dialog, abandoned] {
        // The dialog runs without the mutex; holding it would keep the worker from waking to look
        // for a cancel.
        const int answer = abandoned() ? kCancelled : dialog(abandoned);
        std::lock_guard<std::mutex> lock(question->mutex);
        question->answer = answer;
        question->done = true;
        question->answered.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock<std::mutex> lock(question->mutex);
  // A wait can end by timeout or without cause, so done decides. An answer that is already there
  // wins over a cancel arriving at the same moment.
  while (!question->done) {
    question->answered.wait_for(lock, std::chrono::milliseconds(kPollMs));
    if (!question->done && cancelled_ && cancelled_()) {
      question->abandoned = true;
      return kCancelled;
    }
  }
  return question->answer;
}

std::optional<std::string> ProgramAsker::enterName(const std::string& prompt, const std::string& title,
                                                   const std::string& proposal,
                                                   const std::vector<std::string>& existing) {
  // The dialog may outlive this call (a worker gives up waiting): it holds copies only.
  auto name = std::make_shared<std::string>();
  const QPointer<QWidget> parent = parent_;
  const int result = ask([=](const std::function<bool()>& abandoned) {
    std::vector<QString> names;
    for (const std::string& n : existing) names.push_back(platform::text::fromGbk(n));
    CEnterName dialog(parent);
    dialog.m_prompt = platform::text::fromGbk(prompt);
    dialog.m_caption = platform::text::fromGbk(title);
    dialog.m_name = platform::text::fromGbk(proposal);
    // The dialog gets a pointer only; names is declared before it and so outlives it.
    dialog.m_existing = &names;
    const int answer = runUntilAbandoned(dialog, abandoned);
    if (answer != platform::ui::IDOK) return kCancelled;
    *name = platform::text::toGbk(dialog.m_name);
    return static_cast<int>(platform::ui::IDOK);
  });
  if (result == kCancelled) return std::nullopt;
  // The name was written before done was set under the mutex, so a worker reads the finished text
  // here.
  return *name;
}

std::optional<int> ProgramAsker::overwriteAppend(const std::string& question) {
  const QPointer<QWidget> parent = parent_;
  const int result = ask([=](const std::function<bool()>& abandoned) {
    COverwriteAppend dialog(parent);
    dialog.m_question = platform::text::fromGbk(question);
    const int answer = runUntilAbandoned(dialog, abandoned);
    // Only the two button ids count as answers; every other result is a cancel.
    return answer == COverwriteAppend::IDC_OVERWRITE || answer == COverwriteAppend::IDC_APPEND ? answer : kCancelled;
  });
  if (result == kCancelled) return std::nullopt;
  return result;
}
