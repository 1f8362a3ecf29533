/*
 * Carries out Windows-style service control on systemd by writing unit files and running
 * systemctl, whose exit codes and output become Windows error numbers. A service is a unit file in
 * the unit folder, with recovery settings in a drop-in folder beside it. Names are checked before
 * they enter a path or a command line, and changes to files are followed by a daemon-reload so
 * that systemd sees them. Start and Stop merely queue the job; Query tells when the state is
 * reached. The methods do not take the database lock themselves: callers put Lock and Unlock
 * around their changes.
 */
#include "Components/Basics/ServiceManager.h"

#include "Components/Basics/CommandWords.h"
#include "Components/Basics/SystemdUnitText.h"
#include "platform/text/Codepage.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/FileLock.h"
#include "platform/fs/MoveFile.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/Tree.h"
#include "platform/process/Launch.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace {

std::mutex g_folderMutex;
std::string g_unitFolder = "/etc/systemd/system";

// Returns a copy made under the mutex, because another thread may set the folder meanwhile.
std::string unitFolder() {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  return g_unitFolder;
}

std::string unitName(const std::string& name) { return name + ".service"; }

// A service name that could leave the unit folder or confuse systemctl is no service.
bool validName(const std::string& name) {
  // A leading "-" would read as an option of systemctl, and a leading "." would allow hidden files
  // and "..". The slash is refused by the character check below.
  if (name.empty() || name[0] == '-' || name[0] == '.') return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '@')) return false;
  return true;
}

// The words of a service's command line, split by the Windows quoting rules; a line that
// names an existing file as a whole is that program alone, as Windows would start it.
std::vector<std::string> commandWords(const std::string& line) {
  std::error_code error;
  // An unquoted path with a space, such as /opt/my app/server, stays one word if that file exists.
  // The error argument keeps a failed look-up from throwing.
  if (!line.empty() && line.front() != '"' && std::filesystem::is_regular_file(line, error)) return {line};
  std::vector<basics::CommandPiece> pieces;
  for (const char c : line) pieces.push_back({std::string(1, c), false});
  return basics::splitCommandWords(pieces);
}

// The unit file of a service, or nullopt (with the error) for a definition that cannot be
// written as single values: control characters, a relative program, an account that is
// no user name, a dependency that is no service name, text that is not GBK.
std::optional<std::string> unitFile(const ServiceDefinition& s, std::uint32_t& error) {
  // Set ahead so that the early returns below carry it; a bad account replaces it and success
  // resets it to 0.
  error = ERROR_INVALID_PARAMETER;
  const std::optional<std::string> displayName = platform::text::gbkToUtf8Strict(s.displayName);
  const std::optional<std::string> binaryPath = platform::text::gbkToUtf8Strict(s.binaryPath);
  if (!displayName || !binaryPath) return std::nullopt;
  const std::optional<std::string> description = basics::unitTextValue(*displayName);
  const std::optional<std::string> command = basics::unitCommandLine(commandWords(*binaryPath));
  if (!description || !command) return std::nullopt;
  std::ostringstream unit;
  unit << "[Unit]\nDescription=" << *description << "\n";
  // Walks the NUL-separated names and skips empty ones, so a doubled NUL at the end does no harm:
  // "a", NUL, "b", NUL, NUL gives the two services a and b.
  for (std::size_t at = 0; at < s.dependencies.size();) {
    const std::size_t end = s.dependencies.find('\0', at);
    const std::string dependency = s.dependencies.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!dependency.empty()) {
      if (!validName(dependency)) return std::nullopt;
      // Both lines are needed: Requires pulls the other service in but sets no order, After sets
      // the order but pulls nothing in.
      unit << "After=" << unitName(dependency) << "\nRequires=" << unitName(dependency) << "\n";
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  unit << "\n[Service]\nType=simple\nExecStart=" << *command << "\n";
  if (!s.account.empty()) {
    if (!basics::unitUserName(s.account)) {
      error = ERROR_INVALID_SERVICE_ACCOUNT;
      return std::nullopt;
    }
    unit << "User=" << s.account << "\n";
  }
  // systemctl enable needs this section to know which target shall start the service at boot.
  unit << "\n[Install]\nWantedBy=multi-user.target\n";
  error = 0;
  return unit.str();
}

struct Systemctl {
  // Stays -1 when systemctl is not found or cannot be launched, so tests against 0 count that as a
  // failure.
  int exitCode = -1;
  std::string output;
};

Systemctl systemctl(const std::vector<std::string>& args) {
  const std::string program = platform::process::findOnPath("systemctl");
  if (program.empty()) return {};
  const platform::process::LaunchResult result = platform::process::run(program, args, true);
  return result ? Systemctl{result.exitCode, result.output} : Systemctl{};
}

// A unit file's removal went (or may go) ahead: done, or nothing there to remove.
bool goneOrAbsent(const platform::fs::Result& removal) { return removal || removal.code == ENOENT; }

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Each of paths that stands, moved to a name of this program's own beside it, where no other
// program looks for it.
std::vector<platform::fs::FileMove> setAside(const std::vector<std::string>& paths) {
  std::vector<platform::fs::FileMove> moves;
  for (const std::string& path : paths) {
    std::error_code error;
    // symlink_status does not follow links, so a link whose target is gone still counts as
    // standing and is moved.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) continue;
    const std::filesystem::path at(path);
    // The new name stays in the same folder and no longer ends in ".service", so systemd does not
    // take it for a unit. With process id 42, web.service becomes .web.service.removed-42.
    moves.push_back(
        {path,
         (at.parent_path() / ("." + at.filename().string() + ".removed-" + std::to_string(::getpid()))).string()});
  }
  return moves;
}

class SystemdServiceManager : public IServiceManager {
 public:
  std::uint32_t Create(const ServiceDefinition& s) override {
    if (!validName(s.name)) return ERROR_SERVICE_DOES_NOT_EXIST;
    const std::string path = unitFolder() + "/" + unitName(s.name);
    if (std::filesystem::exists(path)) return ERROR_SERVICE_EXISTS;
    std::uint32_t refused = 0;
    const std::optional<std::string> unit = unitFile(s, refused);
    if (!unit) return refused;
    if (!platform::fs::atomicSave(path, *unit, platform::fs::intoFolder(platform::fs::readsNothing()))) return ERROR_ACCESS_DENIED;
    // Must come before ChangeStartType, which opens the service and needs systemd to have loaded
    // the new unit.
    systemctl({"daemon-reload"});
    if (s.startType == SERVICE_AUTO_START) return ChangeStartType(s.name, s.startType);
    return 0;
  }

  std::uint32_t Open(const std::string& name) override {
    if (!validName(name)) return ERROR_SERVICE_DOES_NOT_EXIST;
    const Systemctl r = systemctl({"show", "--property=LoadState", "--value", unitName(name)});
    // systemctl show can exit with 0 for a unit it does not know, so the load state has to say
    // "loaded" as well.
    return r.exitCode == 0 && firstLine(r.output) == "loaded" ? 0 : ERROR_SERVICE_DOES_NOT_EXIST;
  }

  std::uint32_t Start(const std::string& name) override {
    if (const std::uint32_t opened = Open(name)) return opened;
    SERVICE_STATUS status;
    // A failed query does not stop the start; the start command itself then decides.
    if (Query(name, status) == 0 && status.dwCurrentState == SERVICE_RUNNING) return ERROR_SERVICE_ALREADY_RUNNING;
    // With --no-block the command returns once the job is queued, so 0 means accepted, not
    // running. The caller has to poll Query for the state.
    return systemctl({"start", "--no-block", unitName(name)}).exitCode == 0 ? 0 : ERROR_SERVICE_REQUEST_TIMEOUT;
  }

  std::uint32_t Stop(const std::string& name) override {
    if (const std::uint32_t opened = Open(name)) return opened;
    // Here too 0 means that the stop was queued; the service may still be shutting down.
    return systemctl({"stop", "--no-block", unitName(name)}).exitCode == 0 ? 0 : ERROR_SERVICE_CANNOT_ACCEPT_CTRL;
  }

  std::uint32_t Query(const std::string& name, SERVICE_STATUS& status) override {
    if (!validName(name)) return ERROR_SERVICE_DOES_NOT_EXIST;
    const Systemctl r = systemctl({"show", "--property=ActiveState", "--value", unitName(name)});
    if (r.exitCode != 0) return ERROR_SERVICE_DOES_NOT_EXIST;
    const std::string state = firstLine(r.output);
    // Clears the checkpoint and the wait hint, for which this query has no source, so a waiting
    // caller sees a service without a hint.
    status = {};
    // A reloading service is still at work and counts as running. States not named here, such as
    // "inactive" and "failed", count as stopped.
    if (state == "active" || state == "reloading") status.dwCurrentState = SERVICE_RUNNING;
    else if (state == "activating") status.dwCurrentState = SERVICE_START_PENDING;
    else if (state == "deactivating") status.dwCurrentState = SERVICE_STOP_PENDING;
    else status.dwCurrentState = SERVICE_STOPPED;
    return 0;
  }

  // A service goes whole or stays as it stands: its unit file and drop-in folder leave their
  // names together (neither where one may not go: held by another program, a folder at the
  // unit's name), and a service that had to stay is enabled again where it was.
  std::uint32_t Delete(const std::string& name) override {
    if (const std::uint32_t opened = Open(name)) return opened;
    const std::string unit = unitFolder() + "/" + unitName(name);
    // This check and the move checks below come before the first change, so a refusal found here
    // leaves the service fully as it was.
    if (!goneOrAbsent(platform::fs::checkRemove(unit))) return ERROR_ACCESS_DENIED;
    const std::vector<platform::fs::FileMove> aside = setAside({unit, unit + ".d"});
    for (const platform::fs::FileMove& move : aside)
      if (!platform::fs::checkMove(move.source, move.target, platform::fs::ExistingTarget::Keep))
        return ERROR_ACCESS_DENIED;
    // systemctl reads the unit file to disable the service: it goes after.
    const bool enabled = firstLine(systemctl({"is-enabled", unitName(name)}).output) == "enabled";
    // Comes after the enabled state was read; asked later, systemctl would no longer say "enabled"
    // and the way back below would be lost.
    systemctl({"disable", unitName(name)});
    // The way back relies on a failed set leaving the unit file under its own name, where
    // systemctl enable reads it.
    if (!platform::fs::moveFileSet(aside, platform::fs::ExistingTarget::Keep)) {
      if (enabled) systemctl({"enable", unitName(name)});
      return ERROR_ACCESS_DENIED;
    }
    // The service is already gone under its own names by now, so the outcome of this clean-up does
    // not change the result.
    for (const platform::fs::FileMove& move : aside) platform::fs::removeRecursive(move.target);
    systemctl({"daemon-reload"});
    return 0;
  }

  std::uint32_t Lock() override {
    // Taken in a local first, so a refused attempt does not drop a lock already held in lock_.
    auto lock = std::make_unique<platform::fs::FileLock>(unitFolder() + "/.terrak-services");
    if (!lock->locked()) return ERROR_SERVICE_DATABASE_LOCKED;
    lock_ = std::move(lock);
    return 0;
  }

  void Unlock() override { lock_.reset(); }

  std::uint32_t ChangeStartType(const std::string& name, std::uint32_t startType) override {
    if (const std::uint32_t opened = Open(name)) return opened;
    // Demand start maps to "disable", which takes away the start at boot but still lets the
    // service be started by hand.
    const char* verb = startType == SERVICE_AUTO_START ? "enable" : startType == SERVICE_DISABLED ? "mask" : "disable";
    if (startType != SERVICE_DISABLED) systemctl({"unmask", unitName(name)});
    return systemctl({verb, unitName(name)}).exitCode == 0 ? 0 : ERROR_ACCESS_DENIED;
  }

  std::uint32_t SetFailureActions(const std::string& name, const SERVICE_FAILURE_ACTIONS& actions) override {
    if (const std::uint32_t opened = Open(name)) return opened;
    std::ostringstream dropIn;
    dropIn << "[Service]\n";
    // An empty list acts as SC_ACTION_NONE, which writes Restart=no and so turns off an earlier
    // restart setting.
    const SC_ACTION first = actions.actions.empty() ? SC_ACTION{} : actions.actions.front();
    dropIn << "Restart=" << (first.Type == SC_ACTION_RESTART ? "on-failure" : "no") << "\n";
    // Milliseconds become whole seconds, rounded down: 5000 gives 5, 1500 gives 1 and 999 gives 0.
    dropIn << "RestartSec=" << first.Delay / 1000 << "\n";
    for (const SC_ACTION& action : actions.actions)
      if (action.Type == SC_ACTION_REBOOT) dropIn << "FailureAction=reboot\n";
    // Settings in this folder add to or override the unit file without rewriting it. Delete moves
    // the same folder away with the unit.
    const std::string folder = unitFolder() + "/" + unitName(name) + ".d";
    std::error_code error;
    // A folder that already exists is no error, so the settings can be replaced by a later call.
    std::filesystem::create_directories(folder, error);
    if (error || !platform::fs::atomicSave(folder + "/recovery.conf", dropIn.str(), platform::fs::intoFolder(platform::fs::readsNothing()))) return ERROR_ACCESS_DENIED;
    systemctl({"daemon-reload"});
    return 0;
  }

  std::uint32_t EnableShutdownPrivilege() override { return 0; }

  std::vector<std::string> RunningServices() override {
    // Without legend and bullets, a line begins with the unit's name. If systemctl fails without
    // output, the list comes back empty.
    const Systemctl r = systemctl({"list-units", "--type=service", "--state=running", "--no-legend", "--plain"});
    std::vector<std::string> names;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
      const std::string unit = line.substr(0, line.find(' '));
      // Cuts the 8 characters of ".service": "cron.service" gives "cron". The size test also drops
      // a name that is nothing but the suffix.
      if (unit.size() > 8 && unit.compare(unit.size() - 8, 8, ".service") == 0) names.push_back(unit.substr(0, unit.size() - 8));
    }
    return names;
  }

 private:
  // Null while no lock is held; the file lock lasts as long as this object.
  std::unique_ptr<platform::fs::FileLock> lock_;
};

// Null selects systemd. The pointer is not owned, so an installed manager must outlive its use
// here.
std::atomic<IServiceManager*> g_manager{nullptr};

}  // namespace

IServiceManager& ServiceManager() {
  // Built once, on the first call, and shared by all callers, so a Lock and its later Unlock reach
  // the same lock_.
  static SystemdServiceManager systemd;
  IServiceManager* installed = g_manager.load();
  return installed ? *installed : systemd;
}

void SetServiceManager(IServiceManager* manager) { g_manager = manager; }

// Takes effect at the next operation that builds a path; units already written stay in the former
// folder.
void SetSystemdUnitFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  g_unitFolder = folder;
}
