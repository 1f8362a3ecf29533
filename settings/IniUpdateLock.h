#pragma once
// Serialises the store's read-modify-write steps (read a list, extend it, write it back)
// among the processes that share one ulm.ini, so two installers or programs adding at the
// same time never drop each other's entries. Single writes need no such lock: the profile
// layer locks each one.

#include "platform/process/NamedLock.h"

#include <memory>
#include <string>

class IniUpdateLock {
 public:
  // Waits up to a few seconds on the process clock for the lock of iniPath.
  explicit IniUpdateLock(const std::string& iniPath);
  bool held() const { return lock_ != nullptr; }

 private:
  std::unique_ptr<platform::process::NamedLock> lock_;
};
