/*
 * Wraps a recursive mutex that knows its holder and depth, and a scoped lock that gives back what
 * it took. Acquire and Release reach the guard through its reading or its changing operations, as
 * chosen at construction. Lock failures go to the event log and come back as false, so a caller
 * must test the result before touching guarded data.
 */
#include "Components/Basics/SyncGuard.h"

#include "Components/Basics/EventLog.h"
#include "platform/text/CrtFormat.h"

#include <system_error>

namespace {

void reportLockFailure(const char* operation, std::uint32_t lockCount, const std::error_code& error) {
  const std::string message =
      platform::text::crtFormat("CCriticalSectionSyncGuard::%s exception!!!! LockCount[%ld] (%s)", operation,
                                static_cast<long>(lockCount), error.message().c_str());
  CEventLog("Strivo", message.c_str(), 1, 1);
}

}  // namespace

CCriticalSectionSyncGuard::~CCriticalSectionSyncGuard() {
  while (LockCountOfThisThread() > 0) Unlock();
}

// Runs with the mutex already held, which is what protects the plain counter.
void CCriticalSectionSyncGuard::entered() {
  owner_.store(std::this_thread::get_id());
  ++m_dwLockCount;
}

bool CCriticalSectionSyncGuard::TryLock() {
  try {
    if (!m_cs.try_lock()) return false;
  } catch (const std::system_error& error) {
    reportLockFailure("TryLock", m_dwLockCount, error.code());
    return false;
  }
  entered();
  return true;
}

bool CCriticalSectionSyncGuard::Lock() {
  try {
    m_cs.lock();
  } catch (const std::system_error& error) {
    reportLockFailure("Lock", m_dwLockCount, error.code());
    return false;
  }
  entered();
  return true;
}

void CCriticalSectionSyncGuard::Unlock() {
  // Unlocking a mutex the thread does not hold is undefined behaviour.
  if (LockCountOfThisThread() == 0) return;
  // The owner is cleared before the mutex is let go; afterwards it could wipe out the next
  // holder's id.
  if (--m_dwLockCount == 0) owner_.store(std::thread::id());
  m_cs.unlock();
}

std::uint32_t CCriticalSectionSyncGuard::LockCountOfThisThread() const {
  // The count is only changed by the holder, so another thread reading it here only needs
  // to know that it is not the holder.
  return owner_.load() == std::this_thread::get_id() ? m_dwLockCount : 0;
}

CSyncGuardLock::~CSyncGuardLock() {
  while (held_ > 0) Release();
}

bool CSyncGuardLock::Acquire() {
  const bool locked = forReading_ ? guard_.Lock() : guard_.LockForChange();
  // A failed attempt is not counted, so the destructor releases exactly the locks obtained.
  if (locked) ++held_;
  return locked;
}

void CSyncGuardLock::Release() {
  if (held_ == 0) return;
  --held_;
  if (forReading_) guard_.Unlock();
  else guard_.UnlockForChange();
}
