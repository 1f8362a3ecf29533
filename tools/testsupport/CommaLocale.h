#pragma once
// A locale with a decimal comma (German) for the life of the object, so tests can show that
// numbers are read and written without the process locale. When the system has no German
// locale it is compiled into a private folder; loaded() tells whether the locale took.
// The process goes back to the "C" locale at the end.

#include "tools/testsupport/TestSupport.h"

#include <memory>

namespace testsupport {

class ScopedCommaLocale {
 public:
  ScopedCommaLocale();
  ~ScopedCommaLocale();
  ScopedCommaLocale(const ScopedCommaLocale&) = delete;
  ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;
  bool loaded() const { return loaded_; }

 private:
  TempDir dir_;
  std::unique_ptr<ScopedEnv> locpath_;
  bool loaded_ = false;
};

}  // namespace testsupport
