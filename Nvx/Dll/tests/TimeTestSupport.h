#pragma once
// Time tests' helpers: ZoneSetting, the process's TZ for the lifetime of the guard (glibc's
// local-time conversion reads it again at once, and once more when the old value comes
// back); localFieldKey, the local fields of a time as one number yyyymmddhhmmss.

#include "Nvx/Dll/NvxTimeTypes.h"
#include "tools/testsupport/TestSupport.h"

#include <ctime>
#include <memory>
#include <string>

class ZoneSetting {
 public:
  explicit ZoneSetting(const std::string& zone) : env_(std::make_unique<testsupport::ScopedEnv>("TZ", zone)) {
    ::tzset();
  }
  ~ZoneSetting() {
    env_.reset();
    ::tzset();
  }
  ZoneSetting(const ZoneSetting&) = delete;
  ZoneSetting& operator=(const ZoneSetting&) = delete;

 private:
  std::unique_ptr<testsupport::ScopedEnv> env_;
};

inline long localFieldKey(const CTime& t) {
  std::tm f{};
  if (!t.GetLocalTm(f)) return -1;
  return ((((f.tm_year + 1900L) * 100 + f.tm_mon + 1) * 100 + f.tm_mday) * 100 + f.tm_hour) * 10000L +
         f.tm_min * 100 + f.tm_sec;
}
