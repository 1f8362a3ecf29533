#pragma once
// CServiceControlMgr: installs, starts, stops, reconfigures and removes one service through
// the system's service manager (ServiceManager.h), reporting each step to the event log
// under the service's name. Results are Windows error numbers, 0 on success; a time-out, a
// locked service database and a service that cannot be opened are errors of their own.

#include "Components/Basics/ServiceManager.h"

#include <cstdint>
#include <string>

class CServiceControlMgr {
 public:
  explicit CServiceControlMgr(const char* serviceName);
  CServiceControlMgr(const CServiceControlMgr&) = default;
  CServiceControlMgr& operator=(const CServiceControlMgr&) = default;

  int Install(const char* displayName, std::uint32_t serviceType, std::uint32_t startType, std::uint32_t errorControl,
              const char* binaryPath, const char* dependencies, const char* account, const char* password);
  int Start();
  int Stop();
  int Remove();
  int SetStartType(std::uint32_t startType);
  int SetRecoveryOptions(const SERVICE_FAILURE_ACTIONS* actions);

  // With any pointer null nothing changes; else each flag tells whether its service runs:
  // "StrivoServer", "StrivoNetworkServer", "StrivoRTKServer", "StrivoClusterServer".
  static void CheckWhichServicesAreRunning(bool* server, bool* network, bool* rtk, bool* cluster);

  // A wait on a service that reports no wait hint ends after this long.
  static constexpr std::uint32_t kHintlessWaitMs = 60000;

 protected:
  // Non-zero when the state was reached; else lastError says why (ERROR_TIMEOUT).
  int WaitForServiceToReachState(std::uint32_t wantedState, SERVICE_STATUS& status, std::uint32_t& lastError);

 private:
  void report(std::uint16_t eventType, std::uint32_t eventId, const std::string& text) const;
  int stopAndReport(std::uint32_t eventId);

  std::string name_;
};
