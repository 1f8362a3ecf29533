#pragma once
// The library's lock: a critical section that the holding thread may take again (each lock
// needs one unlock), and a scoped lock that takes and releases it. The second set of
// operations is used for changes of guarded data, the first for reading it; this guard
// maps both onto the same lock.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

class ISyncGuard {
 public:
  virtual ~ISyncGuard() = default;
  virtual bool TryLock() = 0;
  virtual bool Lock() = 0;
  virtual void Unlock() = 0;
  virtual bool TryLockForChange() = 0;
  virtual bool LockForChange() = 0;
  virtual void UnlockForChange() = 0;
};

class CCriticalSectionSyncGuard : public ISyncGuard {
 public:
  CCriticalSectionSyncGuard() = default;
  CCriticalSectionSyncGuard(const CCriticalSectionSyncGuard&) = delete;
  CCriticalSectionSyncGuard& operator=(const CCriticalSectionSyncGuard&) = delete;
  // Releases what the destroying thread still holds.
  ~CCriticalSectionSyncGuard() override;

  // False at once when another thread holds the guard.
  bool TryLock() override;
  bool Lock() override;
  // Nothing when the calling thread does not hold the guard.
  void Unlock() override;
  bool TryLockForChange() override { return TryLock(); }
  bool LockForChange() override { return Lock(); }
  void UnlockForChange() override { Unlock(); }

  // How often the calling thread holds the guard (0 when it does not).
  std::uint32_t LockCountOfThisThread() const;

 private:
  void entered();

  std::recursive_mutex m_cs;
  std::atomic<std::thread::id> owner_{};
  std::uint32_t m_dwLockCount = 0;
};

class CSyncGuardLock {
 public:
  // forReading chooses the first set of the guard's operations, else the second.
  CSyncGuardLock(ISyncGuard& guard, bool forReading) : guard_(guard), forReading_(forReading) {}
  CSyncGuardLock(const CSyncGuardLock&) = delete;
  CSyncGuardLock& operator=(const CSyncGuardLock&) = delete;
  ~CSyncGuardLock();

  bool Acquire();
  void Release();

 private:
  ISyncGuard& guard_;
  bool forReading_;
  std::uint32_t held_ = 0;
};
