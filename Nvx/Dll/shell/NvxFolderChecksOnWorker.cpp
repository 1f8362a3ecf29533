#include "Nvx/Dll/shell/NvxFolderChecksOnWorker.h"

#include "Nvx/Dll/shell/NvxShellFolders.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>
#include <set>
#include <thread>
#include <utility>

// What the workers and the owner share; the workers keep it alive past the owner.
struct CNvxFolderChecksOnWorker::Shared {
  std::mutex mutex;
  bool ownerAlive = true;
  std::set<std::string> reading;
};

CNvxFolderChecksOnWorker::CNvxFolderChecksOnWorker(QObject* owner, Answer answer)
    : m_pOwner(owner), m_answer(std::move(answer)), m_shared(std::make_shared<Shared>()) {}

CNvxFolderChecksOnWorker::~CNvxFolderChecksOnWorker() {
  const std::lock_guard<std::mutex> lock(m_shared->mutex);
  m_shared->ownerAlive = false;
}

void CNvxFolderChecksOnWorker::Start(const std::string& native, bool bNonFoldersToo) {
  {
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (!m_shared->reading.insert(native).second) return;
  }
  std::thread([shared = m_shared, owner = m_pOwner, this, native, bNonFoldersToo] {
    const bool has = NvxFolderHasSomethingToDisplay(native, bNonFoldersToo);
    const std::lock_guard<std::mutex> lock(shared->mutex);
    shared->reading.erase(native);
    // Posted while the owner lives: an event posted to an object is dropped when it goes.
    if (shared->ownerAlive)
      QMetaObject::invokeMethod(owner, [this, native, has] { Answered(native, has); }, Qt::QueuedConnection);
  }).detach();
}

std::optional<bool> CNvxFolderChecksOnWorker::LastAnswer(const std::string& native) const {
  const auto at = m_answers.find(native);
  if (at == m_answers.end()) return std::nullopt;
  return at->second;
}

void CNvxFolderChecksOnWorker::Answered(const std::string& native, bool bHasSomething) {
  m_answers[native] = bHasSomething;
  if (m_answer) m_answer(native, bHasSomething);
}
