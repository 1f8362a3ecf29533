/*
 * Keeps the process-wide state of uploads: the recovery flag, the progress sink and the engine now
 * running. makeEngine hands the flag and sink to a new engine, so both must be set before it. A
 * RunningEngine then announces an engine for as long as it lives, and cancel and the queries reach
 * it through that pointer.
 */
#include "software-upload/application/document/EngineSession.h"

#include <atomic>
#include <mutex>

namespace fenlo {

namespace {

std::atomic<bool> recovery{false};
std::atomic<upload::IProgressSink*> sink{nullptr};
// Cancel and the engine's end may meet: the pointer is only used under the lock.
std::mutex runningMutex;
// Not owned; null while no engine runs.
upload::CUploadEngine* running = nullptr;

}  // namespace

void setRecoveryMode(bool on) { recovery.store(on); }
bool recoveryMode() { return recovery.load(); }
void setProgressSink(upload::IProgressSink* s) { sink.store(s); }
upload::IProgressSink* progressSink() { return sink.load(); }

std::unique_ptr<upload::CUploadEngine> makeEngine(const InstrumentLink& link, const std::string& fileList,
                                                  upload::UploadDiskPaths diskPaths) {
  auto engine = std::make_unique<upload::CUploadEngine>(link.family, recoveryMode());
  engine->SetUploadParameters(link.port, link.baudRate, link.family, fileList, std::move(diskPaths));
  engine->SetProgressSink(progressSink());
  return engine;
}

RunningEngine::RunningEngine(upload::CUploadEngine& engine) {
  std::lock_guard<std::mutex> lock(runningMutex);
  // The engine before is remembered, so nested runs must end in reverse order.
  outer_ = running;
  running = &engine;
}

RunningEngine::~RunningEngine() {
  // Waits for a cancel in progress, so the engine must outlive this object.
  std::lock_guard<std::mutex> lock(runningMutex);
  running = outer_;
}

bool cancelRunningEngine() {
  std::lock_guard<std::mutex> lock(runningMutex);
  if (running == nullptr) return false;
  // Called with the lock held: std::mutex is not recursive, so Cancel must not call back into
  // these functions.
  running->Cancel();
  return true;
}

bool engineRunning() {
  std::lock_guard<std::mutex> lock(runningMutex);
  return running != nullptr;
}

bool runningEngineShowsProgress() {
  std::lock_guard<std::mutex> lock(runningMutex);
  return running != nullptr && running->IsProgressWindowOpen();
}

InstrumentLink runningEngineLink() {
  std::lock_guard<std::mutex> lock(runningMutex);
  if (running == nullptr) return InstrumentLink();
  return InstrumentLink{running->portNumber(), running->baudRate(), running->family()};
}

}  // namespace fenlo
