#include "Nvx/Dll/shell/NvxFolderChecksOnWorker.h"

#include "Nvx/Dll/shell/NvxShellFolders.h"

#include <QMetaObject>
#include <QObject>

#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

// What the worker and the owner share; the worker keeps it alive past the owner.
struct CNvxFolderChecksOnWorker::Shared {
  std::mutex mutex;
  bool ownerAlive = true;
  bool working = false;
  std::deque<Question> waiting;
  std::set<Question> asked;  // waiting, not yet being read
};

CNvxFolderChecksOnWorker::CNvxFolderChecksOnWorker(QObject* owner, Answer answer)
    : m_pOwner(owner), m_answer(std::move(answer)), m_shared(std::make_shared<Shared>()) {}

CNvxFolderChecksOnWorker::~CNvxFolderChecksOnWorker() {
  const std::lock_guard<std::mutex> lock(m_shared->mutex);
  m_shared->ownerAlive = false;
  m_shared->waiting.clear();
}

void CNvxFolderChecksOnWorker::Start(const std::string& native, bool bNonFoldersToo) {
  const std::lock_guard<std::mutex> lock(m_shared->mutex);
  const Question question{native, bNonFoldersToo};
  if (!m_shared->asked.insert(question).second) return;
  m_shared->waiting.push_back(question);
  if (m_shared->working) return;
  // One worker at a time reads the folders in turn, however many are asked for.
  m_shared->working = true;
  std::thread([shared = m_shared, owner = m_pOwner, this] {
    std::unique_lock<std::mutex> lock(shared->mutex);
    while (!shared->waiting.empty()) {
      const Question question = shared->waiting.front();
      shared->waiting.pop_front();
      // From here on, the folder asked for again is read again: this reading may have passed
      // the change that brought the new request.
      shared->asked.erase(question);
      lock.unlock();
      const bool has = NvxFolderHasSomethingToDisplay(question.first, question.second);
      lock.lock();
      // Posted while the owner lives: an event posted to an object is dropped when it goes.
      if (shared->ownerAlive)
        QMetaObject::invokeMethod(owner, [this, question, has] { Answered(question, has); }, Qt::QueuedConnection);
    }
    shared->working = false;
  }).detach();
}

std::optional<bool> CNvxFolderChecksOnWorker::LastAnswer(const std::string& native, bool bNonFoldersToo) const {
  const auto at = m_answers.find({native, bNonFoldersToo});
  if (at == m_answers.end()) return std::nullopt;
  return at->second;
}

void CNvxFolderChecksOnWorker::Answered(const Question& question, bool bHasSomething) {
  m_answers[question] = bHasSomething;
  if (m_answer) m_answer(question.first, question.second, bHasSomething);
}
