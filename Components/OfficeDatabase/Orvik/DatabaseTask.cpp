#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>

#include "Components/OfficeDatabase/Orvik/Hooks.h"
#include "Components/OfficeDatabase/Orvik/Messages.h"
#include "Components/OfficeDatabase/Orvik/OfficeProfile.h"
#include "platform/process/Clock.h"
#include "platform/process/NamedLock.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/NameSeparators.h"

namespace orvik {

namespace {

constexpr const char* kDbTaskLock = "CorvexProfile::OfficeDatabase::DbTask";
constexpr const char* kShellLock = "CorvexProfile::OfficeDatabase::Plandesk";
constexpr const char* kSuiteRegistryKey = "Corvex Plandesk";
constexpr std::size_t kMaxApplicationName = 8;
constexpr char kReplacedCharacters[] = "\\|~!@#$%^&*()+[]{} ";

// Someone holds the named lock now (it cannot be taken).
bool lockHeld(const char* name) {
  std::string error;
  auto lock = platform::process::NamedLock::tryAcquire(name, &error);
  return !lock && error.empty();
}

// The application's name from its module file: the file name before its extension (the
// whole name when it has none), at most 8 characters, cut at a later "." and with the
// characters Windows names cannot carry turned into "_" (not when the name starts with it).
std::string applicationNameOf(const std::string& modulePath) {
  const std::size_t slash = platform::text::findLastNameSeparator(modulePath);
  if (slash == std::string::npos) return {};
  std::string name = modulePath.substr(slash + 1);
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  if (name.empty() || name.size() > kMaxApplicationName) return {};
  if (const std::size_t dot = name.find('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  // A name that is no UTF-8 is GBK, whose trail bytes ("乗" is 0x81 0x5C) are none of these.
  const bool utf8 = platform::text::utf8ToUtf16Strict(name).has_value();
  const auto find = [&](char c) {
    return utf8 ? name.find(c) : platform::text::gbkFindFirstOf(name, std::string_view(&c, 1));
  };
  for (const char* c = kReplacedCharacters; *c; ++c) {
    for (std::size_t at = find(*c); at != std::string::npos && at != 0; at = find(*c)) name[at] = '_';
  }
  return name;
}

}  // namespace

int CDatabaseTask::m_bErrorMessageDisabled = 0;

CApplicationInfo CApplicationInfo::ThisProcess(const std::string& registryKey) {
  std::array<char, PATH_MAX> buffer{};
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  CApplicationInfo info;
  if (length > 0) info.moduleFileName.assign(buffer.data(), static_cast<std::size_t>(length));
  info.registryKey = registryKey;
  return info;
}

CDatabaseTask::CDatabaseTask() : StoreTask("o"), m_TransAction(this) {
  set_dberr(KitErrorHandler, nullptr);
}

CDatabaseTask::CDatabaseTask(const CDatabaseTask& other) = default;
CDatabaseTask& CDatabaseTask::operator=(const CDatabaseTask& other) = default;

CDatabaseTask::~CDatabaseTask() { ReleaseAttachment(); }

void CDatabaseTask::ReleaseAttachment() {
  // Only a process that attached owns the record; any other would clobber the holder's.
  if (m_nAttachCount > 0 && m_bOwnsRecord && m_applicationLock.use_count() <= 1) {
    WriteOfficeProfileString(kSectionDatabaseTask, kKeyAttachedApplication, kNone);
    WriteOfficeProfileString(kSectionDatabaseTask, kKeyAttachedModuleFileName, kNone);
  }
  m_bOwnsRecord = false;
  m_applicationLock.reset();
}

namespace {
// The process's task gives up its attachment when the attaching thread ends: at process
// exit that is before the static objects go, while the profile's lock bookkeeping (a
// thread-local of the attaching thread, made before this guard) still lives.
struct ReleaseAtThreadExit {
  CDatabaseTask* task = nullptr;
  ~ReleaseAtThreadExit() {
    if (task) task->ReleaseAttachment();
  }
};
}  // namespace

int CDatabaseTask::AttachApplication(std::uintptr_t) { return false; }

void CDatabaseTask::UnlockDatabase() { TheDatabaseTask().m_applicationLock.reset(); }

bool CDatabaseTask::TakeApplicationLock(const CApplicationInfo& application) {
  const bool belongsToSuite = application.registryKey.find(kSuiteRegistryKey) != std::string::npos;
  const bool shellRuns = lockHeld(kShellLock);
  m_bOwnsRecord = true;
  if (belongsToSuite && shellRuns) return true;
  if (m_applicationLock) return true;
  // Checking and taking are one step: two programs starting at once cannot both win.
  m_applicationLock = platform::process::NamedLock::tryAcquire(kDbTaskLock);
  if (m_applicationLock) return true;
  const std::string attached = GetOfficeProfileString(kSectionDatabaseTask, kKeyAttachedApplication, nullptr);
  if (platform::text::asciiUpper(attached) == platform::text::asciiUpper(m_strApplication)) {
    // Another instance of this very program holds the database; the record stays theirs.
    m_bOwnsRecord = false;
    return true;
  }
  ShowMessage(kMessageOtherApplication, MessageIcon::Error);
  ShowWaitCursor(true);
  platform::process::clock().sleepMs(1000);
  ShowWaitCursor(false);
  m_applicationLock = platform::process::NamedLock::tryAcquire(kDbTaskLock);
  if (m_applicationLock) return true;
  RequestQuit(0);
  return false;
}

int CDatabaseTask::AttachApplication(const CApplicationInfo* application) {
  if (!application) return false;
  if (m_nAttachCount > 0) return true;
  if (application->moduleFileName.empty()) return false;
  const std::string name = applicationNameOf(application->moduleFileName);
  if (name.empty()) return false;
  m_strApplication = name;
  if (!CreateDirectoryA(m_strApplication)) return false;
  if (!TakeApplicationLock(*application)) return false;
  dbuserid(m_strApplication.c_str());
  MakeCurrent();
  m_nAttachCount = 1;
  WriteOfficeProfileString(kSectionDatabaseTask, kKeyAttachedApplication, m_strApplication.c_str());
  WriteOfficeProfileString(kSectionDatabaseTask, kKeyAttachedModuleFileName, application->moduleFileName.c_str());
  if (this == &TheDatabaseTask()) {
    thread_local ReleaseAtThreadExit release;
    release.task = this;
  }
  return GetStatus() == 0;
}

const char* CDatabaseTask::Profile(int index) {
  static std::string value;
  static const std::array<const char*, 22> texts = {
      nullptr, kSectionOfficeDatabase, kSectionDatabaseTask, kSectionInitialData, kKeyPath, kKeyTafLogPath,
      kKeyDatabasePath, kKeyInitialDataPath, kKeyGeoidsPath, kKeyAttachedApplication, kKeyAttachedModuleFileName,
      "/Corvex.OfficeDatabase", "/Database.Fixed", "/Database.Task", "/Database.InitialData", nullptr, nullptr,
      nullptr, nullptr, kInitialDataExtension, nullptr, nullptr};
  if (index < 0 || index >= static_cast<int>(texts.size())) return nullptr;
  switch (index) {
    case 0: value = OfficeProfilePath(); break;
    case 15: value = GetOfficeProfileString(kSectionOfficeDatabase, kKeyPath, nullptr); break;
    case 16: value = GetOfficeProfileString(kSectionDatabaseTask, kKeyTafLogPath, nullptr); break;
    case 17: value = GetOfficeProfileString(kSectionDatabaseTask, kKeyInitialDataPath, nullptr); break;
    case 18: value = GetOfficeProfileString(kSectionDatabaseTask, kKeyGeoidsPath, nullptr); break;
    case 20: value = GetOfficeProfileString(kSectionDatabaseTask, kKeyAttachedApplication, nullptr); break;
    case 21: value = GetOfficeProfileString(kSectionDatabaseTask, kKeyAttachedModuleFileName, nullptr); break;
    default: return texts[static_cast<std::size_t>(index)];
  }
  return value.c_str();
}

CDatabaseTask& TheDatabaseTask() {
  static CDatabaseTask task;
  return task;
}

IDatabaseTask* GetIDatabaseTask() { return TheDatabaseTask(); }

namespace {
// The task exists from the moment the library is loaded.
[[maybe_unused]] CDatabaseTask& loadedTask = TheDatabaseTask();
}  // namespace

}  // namespace orvik
