#pragma once
// What service control needs of the system's service manager, in the Windows service
// control manager's terms and error numbers. The system's is systemd (unit files in a
// folder, systemctl run without a shell); tests install a fake.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t SERVICE_STOPPED = 1;
inline constexpr std::uint32_t SERVICE_START_PENDING = 2;
inline constexpr std::uint32_t SERVICE_STOP_PENDING = 3;
inline constexpr std::uint32_t SERVICE_RUNNING = 4;

inline constexpr std::uint32_t SERVICE_AUTO_START = 2;
inline constexpr std::uint32_t SERVICE_DEMAND_START = 3;
inline constexpr std::uint32_t SERVICE_DISABLED = 4;

// Windows error numbers the service control keeps.
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_IO_PENDING = 997;
inline constexpr std::uint32_t ERROR_TIMEOUT = 1460;
inline constexpr std::uint32_t ERROR_SERVICE_REQUEST_TIMEOUT = 1053;
inline constexpr std::uint32_t ERROR_SERVICE_DATABASE_LOCKED = 1055;
inline constexpr std::uint32_t ERROR_SERVICE_ALREADY_RUNNING = 1056;
inline constexpr std::uint32_t ERROR_INVALID_SERVICE_ACCOUNT = 1057;
inline constexpr std::uint32_t ERROR_SERVICE_DOES_NOT_EXIST = 1060;
inline constexpr std::uint32_t ERROR_SERVICE_CANNOT_ACCEPT_CTRL = 1061;
inline constexpr std::uint32_t ERROR_SERVICE_NOT_ACTIVE = 1062;
inline constexpr std::uint32_t ERROR_SERVICE_EXISTS = 1073;
inline constexpr std::uint32_t ERROR_SERVICE_MARKED_FOR_DELETE = 1072;

struct SERVICE_STATUS {
  std::uint32_t dwCurrentState = SERVICE_STOPPED;
  std::uint32_t dwCheckPoint = 0;
  std::uint32_t dwWaitHint = 0;
};

enum SC_ACTION_TYPE : std::uint32_t { SC_ACTION_NONE = 0, SC_ACTION_RESTART = 1, SC_ACTION_REBOOT = 2, SC_ACTION_RUN_COMMAND = 3 };

struct SC_ACTION {
  SC_ACTION_TYPE Type = SC_ACTION_NONE;
  std::uint32_t Delay = 0;  // ms
};

struct SERVICE_FAILURE_ACTIONS {
  std::uint32_t dwResetPeriod = 0;  // s
  std::string lpRebootMsg;
  std::string lpCommand;
  std::vector<SC_ACTION> actions;
};

struct ServiceDefinition {
  std::string name;
  std::string displayName;
  std::uint32_t serviceType = 0x10;  // own process
  std::uint32_t startType = SERVICE_DEMAND_START;
  std::uint32_t errorControl = 1;
  std::string binaryPath;
  std::string dependencies;  // names separated by NUL, as the manager takes them
  std::string account;       // empty: the system account
  std::string password;
};

class IServiceManager {
 public:
  virtual ~IServiceManager() = default;
  virtual std::uint32_t Create(const ServiceDefinition& service) = 0;
  // 0 when the service exists.
  virtual std::uint32_t Open(const std::string& name) = 0;
  virtual std::uint32_t Start(const std::string& name) = 0;
  virtual std::uint32_t Stop(const std::string& name) = 0;
  virtual std::uint32_t Query(const std::string& name, SERVICE_STATUS& status) = 0;
  // Removes the service's definition; one that cannot go whole (a file of it held by another
  // program) keeps the service as it stands, enabled where it was, with ERROR_ACCESS_DENIED.
  virtual std::uint32_t Delete(const std::string& name) = 0;
  // The database lock around configuration changes.
  virtual std::uint32_t Lock() = 0;
  virtual void Unlock() = 0;
  virtual std::uint32_t ChangeStartType(const std::string& name, std::uint32_t startType) = 0;
  virtual std::uint32_t SetFailureActions(const std::string& name, const SERVICE_FAILURE_ACTIONS& actions) = 0;
  virtual std::uint32_t EnableShutdownPrivilege() = 0;
  virtual std::vector<std::string> RunningServices() = 0;
};

// The process's manager (systemd unless a test installed another); nullptr restores it.
IServiceManager& ServiceManager();
void SetServiceManager(IServiceManager* manager);
// The folder systemd's unit files are written to ("/etc/systemd/system"): a setting.
void SetSystemdUnitFolder(const std::string& folder);
