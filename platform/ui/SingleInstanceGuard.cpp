#include "platform/ui/SingleInstanceGuard.h"

#include "platform/process/Clock.h"
#include "platform/process/Launch.h"
#include "platform/process/NamedLock.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/strings/StringTable.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Application.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace platform::ui {

namespace {

constexpr const char* kSection = "SingleInstance";
constexpr int kRetries = 20;
constexpr unsigned kRetryPauseMs = 25;
// GetModuleFileName's and the profile reads' buffer of the original.
constexpr std::size_t kPathBuffer = 260;

std::string moduleFileName() { return process::executablePath(); }

std::string guardName(unsigned titleId) {
  std::string title = strings::loadString(titleId);
  return title.substr(0, title.find('\n')) + " Class";
}

}  // namespace

CSingleInstanceGuard::CSingleInstanceGuard() = default;

CSingleInstanceGuard::~CSingleInstanceGuard() = default;

bool CSingleInstanceGuard::Create(unsigned titleId) {
  name_ = guardName(titleId);
  std::string lockError;
  lock_ = process::NamedLock::tryAcquire(name_, &lockError);
  // Only a lock another copy holds means "already running"; a lock that cannot be made at
  // all is no second copy, and the start-up goes on (answering look-ups then needs the
  // same run-time folder and reports its failure below).
  for (int attempt = 0; !lock_ && lockError.empty() && attempt < kRetries; ++attempt) {
    process::clock().sleepMs(kRetryPauseMs);
    lock_ = process::NamedLock::tryAcquire(name_, &lockError);
  }
  if (!lock_ && lockError.empty()) {
    findWindow(WindowMatch::ClassName, QString::fromStdString(name_), true);
    return false;
  }
  QString error;
  if (!WindowActivationServer::instance().listen(&error)) {
    lock_.reset();
    std::fprintf(stderr, "%s: %s\n", name_.c_str(), error.toLocal8Bit().constData());
    prompt::show("Failed to register window class!", "", prompt::Icon::Error);
    return false;
  }
  const std::string module = moduleFileName();
  if (!module.empty() && Application::Instance()) {
    // Profile values are GBK like every engine text.
    registry::writeProfileString(kSection, "ModuleFileName", module);
    registry::writeProfileString(kSection, "MutexName", text::toGbk(QString::fromStdString(name_)));
    registry::writeProfileInt(kSection, "ThreadId", static_cast<int>(::gettid()));
  }
  return true;
}

FoundWindow CSingleInstanceGuard::FindRunningInstance(const std::string& profilePath, bool activate, int* threadId) {
  if (profilePath.empty()) return {};
  const std::string name = profile::getString(profilePath, kSection, "MutexName", "", kPathBuffer);
  if (name.empty()) return {};
  // A lock nobody holds means the recorded copy has ended.
  if (process::NamedLock::tryAcquire(text::fromGbk(name).toStdString())) return {};
  FoundWindow found = findWindow(WindowMatch::ClassName, text::fromGbk(name), activate);
  if (threadId) *threadId = profile::getInt(profilePath, kSection, "ThreadId", -1);
  return found;
}

int CSingleInstanceGuard::GetRunningModuleFileName(const std::string& profilePath, char* buffer, int size) {
  if (profilePath.empty() || !buffer || size <= 0) return 0;
  const std::string path = profile::getString(profilePath, kSection, "ModuleFileName", "", static_cast<std::size_t>(size));
  const std::size_t count = std::min(path.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, path.data(), count);
  buffer[count] = '\0';
  return static_cast<int>(count);
}

}  // namespace platform::ui
