#pragma once
// What the dial-up classes need of a remote access service. The system's is pppd
// (PppdBackend.h); tests install a fake or a pppd backend of their own.

#include <cstdint>
#include <string>
#include <vector>

struct RasDevice {
  std::string type;  // "modem" or "isdn"
  std::string name;
};

// Windows' numbers for the results the classes show.
inline constexpr std::uint32_t kRasOk = 0;
inline constexpr std::uint32_t kRasInvalidHandle = 6;
inline constexpr std::uint32_t kRasEntryNotFound = 623;
inline constexpr std::uint32_t kRasPortNotAvailable = 633;
inline constexpr std::uint32_t kRasNotInstalled = 711;
inline constexpr std::uint32_t kRasPppTimeout = 718;
inline constexpr std::uint32_t kRasDialFailed = 720;

class IRasBackend {
 public:
  virtual ~IRasBackend() = default;
  virtual bool Installed() = 0;
  // False when the list cannot be read.
  virtual bool EnumDevices(std::vector<RasDevice>& devices) = 0;
  virtual bool EnumEntries(std::vector<std::string>& entries) = 0;
  virtual std::uint32_t Dial(const std::string& entry, std::uint64_t& handle) = 0;
  virtual std::uint32_t HangUp(std::uint64_t handle) = 0;
  // kRasOk while the connection's link is up; kRasInvalidHandle once it is gone.
  virtual std::uint32_t ConnectStatus(std::uint64_t handle) = 0;
  virtual std::string ErrorText(std::uint32_t result) = 0;
};

// The process's backend (pppd unless a test installed another); nullptr restores pppd.
IRasBackend& RasBackend();
void SetRasBackend(IRasBackend* backend);
