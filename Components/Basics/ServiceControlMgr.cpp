/*
 * Installs, starts, stops, configures and removes one named service through the interface
 * ServiceManager() returns. These operations return 0 or a Windows error code, while
 * WaitForServiceToReachState gives 1 or 0 and puts the code in its last argument. Start and
 * stopAndReport issue their request, then leave it to that wait to poll until the state is reached
 * or progress stops. Stop and Remove both run stopAndReport. Installing, starting, stopping and
 * removing write to the event log under the service's name; SetStartType and SetRecoveryOptions
 * only return the code.
 */
#include "Components/Basics/ServiceControlMgr.h"

#include "Components/Basics/EventLog.h"
#include "platform/process/Clock.h"
#include "platform/text/CrtFormat.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kError = 1;
constexpr std::uint16_t kInformation = 4;

std::string text(const char* format, std::uint32_t error) {
  return platform::text::crtFormat(format, static_cast<long>(error));
}

}  // namespace

CServiceControlMgr::CServiceControlMgr(const char* serviceName) : name_(serviceName ? serviceName : "") {}

void CServiceControlMgr::report(std::uint16_t eventType, std::uint32_t eventId, const std::string& message) const {
  CEventLog(name_.c_str()).ReportEventA(eventType, eventId, message.c_str());
}

int CServiceControlMgr::Install(const char* displayName, std::uint32_t serviceType, std::uint32_t startType,
                                std::uint32_t errorControl, const char* binaryPath, const char* dependencies,
                                const char* account, const char* password) {
  ServiceDefinition service;
  service.name = name_;
  service.displayName = displayName ? displayName : "";
  service.serviceType = serviceType;
  service.startType = startType;
  service.errorControl = errorControl;
  service.binaryPath = binaryPath ? binaryPath : "";
  // The dependencies are a list of names, each ended by NUL, the list by a second NUL.
  for (const char* name = dependencies; name && *name; name += std::strlen(name) + 1) {
    // For "A", NUL, "B", NUL, NUL the stored text is "A", NUL, "B", NUL; the closing NUL of the
    // list is not added.
    service.dependencies += name;
    service.dependencies += '\0';
  }
  // Without both an account and a password the service runs as the system account.
  if (account && *account && password && *password) {
    service.account = account;
    service.password = password;
  }
  std::uint32_t error = ServiceManager().Create(service);
  // A pending creation counts as success after a short pause, so no event is written and 0 is
  // returned.
  if (error == ERROR_IO_PENDING) {
    platform::process::clock().sleepMs(100);
    error = 0;
  }
  if (error) report(kError, 0, text("CreateService failed! Error : %ld", error));
  return static_cast<int>(error);
}

// The first non-zero wait hint fixes the deadline, and later hints do not move it. Past the
// deadline the wait goes on only while a poll shows a new state or a higher checkpoint; one poll
// with neither gives ERROR_TIMEOUT. A service that gives no hint gets kHintlessWaitMs.
int CServiceControlMgr::WaitForServiceToReachState(std::uint32_t wantedState, SERVICE_STATUS& status,
                                                   std::uint32_t& lastError) {
  platform::process::Clock& clock = platform::process::clock();
  clock.sleepMs(100);
  const std::uint64_t started = clock.tickMs();
  bool first = true;
  bool haveDeadline = false;
  std::uint64_t deadline = 0;
  std::uint32_t lastState = 0;
  std::uint32_t lastCheckPoint = 0;
  for (;;) {
    if (const std::uint32_t error = ServiceManager().Query(name_, status)) {
      lastError = error;
      return 0;
    }
    if (status.dwCurrentState == wantedState) return 1;
    if (first) {
      lastState = status.dwCurrentState;
      lastCheckPoint = status.dwCheckPoint;
      first = false;
    }
    if (!haveDeadline && status.dwWaitHint != 0) {
      deadline = clock.tickMs() + status.dwWaitHint;
      haveDeadline = true;
    }
    if (haveDeadline && clock.tickMs() > deadline) {
      if (status.dwCurrentState != lastState) {
        lastState = status.dwCurrentState;
        lastCheckPoint = status.dwCheckPoint;
      } else if (status.dwCheckPoint > lastCheckPoint) {
        // With 3 as the last checkpoint, a 4 buys one more round; if the next poll still shows 4
        // in the same state, the wait ends.
        lastCheckPoint = status.dwCheckPoint;
      } else {
        lastError = ERROR_TIMEOUT;
        return 0;
      }
    }
    if (!haveDeadline && clock.tickMs() - started >= kHintlessWaitMs) {
      lastError = ERROR_TIMEOUT;
      return 0;
    }
    // A tenth of the hint, held between 100 ms and 1 s: 5000 gives 500, 0 gives 100 and 30000
    // gives 1000.
    clock.sleepMs(std::clamp<std::uint32_t>(status.dwWaitHint / 10, 100, 1000));
  }
}

int CServiceControlMgr::Start() {
  IServiceManager& manager = ServiceManager();
  std::uint32_t error = manager.Open(name_);
  if (!error) error = manager.Start(name_);
  SERVICE_STATUS status;
  if (!error && !WaitForServiceToReachState(SERVICE_RUNNING, status, error) && !error) error = ERROR_TIMEOUT;
  if (!error || error == ERROR_SERVICE_ALREADY_RUNNING) return 0;
  if (error == ERROR_IO_PENDING || error == ERROR_TIMEOUT) {
    report(kInformation, 3, text("Start Service IO-pending or timeout! Error : %ld", error));
    platform::process::clock().sleepMs(1000);
    // Still starting when the wait ended: the caller learns it was not confirmed.
    return static_cast<int>(error == ERROR_TIMEOUT ? ERROR_TIMEOUT : 0);
  }
  report(kError, 3, text("Start Service failed! Error : %ld", error));
  return static_cast<int>(error);
}

int CServiceControlMgr::stopAndReport(std::uint32_t eventId) {
  report(kInformation, eventId, "StopService started!");
  IServiceManager& manager = ServiceManager();
  if (const std::uint32_t error = manager.Open(name_)) {
    report(kError, eventId, "OpenService failed!");
    return static_cast<int>(error);
  }
  SERVICE_STATUS status;
  // The state is read first because a service already stopped needs no request and counts as
  // success.
  if (const std::uint32_t error = manager.Query(name_, status)) return static_cast<int>(error);
  if (status.dwCurrentState == SERVICE_STOPPED) return 0;
  if (const std::uint32_t error = manager.Stop(name_)) {
    report(kError, eventId, "ControlService failed!");
    return static_cast<int>(error);
  }
  std::uint32_t error = 0;
  if (WaitForServiceToReachState(SERVICE_STOPPED, status, error)) return 0;
  if (error == ERROR_IO_PENDING) platform::process::clock().sleepMs(100);
  else if (error == ERROR_TIMEOUT) report(kError, eventId, "Stop service timeouted!");
  else report(kError, eventId, "WaitForServiceToReachState failed!");
  return static_cast<int>(error);
}

int CServiceControlMgr::Stop() { return stopAndReport(1); }

int CServiceControlMgr::Remove() {
  report(kInformation, 1, "RemoveService started!");
  int error = stopAndReport(1);
  // Deletion is tried even when stopping failed. Its own error replaces the earlier one; if it
  // succeeds, the error from stopping is still returned, so a non-zero result can come with a
  // removed service.
  if (const std::uint32_t deleted = ServiceManager().Delete(name_)) {
    report(kError, 1, text("DeleteService failed! Error : %ld", deleted));
    error = static_cast<int>(deleted);
  } else {
    report(kInformation, 1, "Removed Service successfully!");
  }
  return error;
}

int CServiceControlMgr::SetStartType(std::uint32_t startType) {
  IServiceManager& manager = ServiceManager();
  // Once Lock has succeeded, both outcomes of Open run through Unlock; a failed Lock returns with
  // nothing to release.
  if (const std::uint32_t locked = manager.Lock()) return static_cast<int>(locked);
  std::uint32_t error = manager.Open(name_);
  if (!error) error = manager.ChangeStartType(name_, startType);
  manager.Unlock();
  return static_cast<int>(error);
}

int CServiceControlMgr::SetRecoveryOptions(const SERVICE_FAILURE_ACTIONS* actions) {
  if (!actions) return 0;
  IServiceManager& manager = ServiceManager();
  const bool reboot = std::any_of(actions->actions.begin(), actions->actions.end(),
                                  [](const SC_ACTION& a) { return a.Type == SC_ACTION_REBOOT; });
  // Asked for only when a reboot is among the actions, since Windows wants the shutdown privilege
  // for that. It comes before Lock so that this return has nothing to unlock.
  if (reboot)
    if (const std::uint32_t error = manager.EnableShutdownPrivilege()) return static_cast<int>(error);
  if (const std::uint32_t locked = manager.Lock()) return static_cast<int>(locked);
  std::uint32_t error = manager.Open(name_);
  if (!error) error = manager.SetFailureActions(name_, *actions);
  manager.Unlock();
  return static_cast<int>(error);
}

void CServiceControlMgr::CheckWhichServicesAreRunning(bool* server, bool* network, bool* rtk, bool* cluster) {
  if (!server || !network || !rtk || !cluster) return;
  *server = *network = *rtk = *cluster = false;
  // Names are compared exactly and the loop only ever sets a flag to true, so order, repeats and
  // other services do not matter.
  for (const std::string& name : ServiceManager().RunningServices()) {
    if (name == "StrivoServer") *server = true;
    else if (name == "StrivoNetworkServer") *network = true;
    else if (name == "StrivoRTKServer") *rtk = true;
    else if (name == "StrivoClusterServer") *cluster = true;
  }
}
