#include "Components/Basics/RasBackend.h"

#include "Components/Basics/ModemLines.h"
#include "platform/process/Launch.h"

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {

constexpr const char* kPeersFolder = "/etc/ppp/peers";

class PppBackend : public IRasBackend {
 public:
  bool Installed() override { return !platform::process::findOnPath("pon").empty(); }

  bool EnumDevices(std::vector<RasDevice>& devices) override {
    devices.clear();
    for (const ModemLine& line : ModemLines(kModemsKey)) devices.push_back({"modem", line.name});
    for (const ModemLine& line : ModemLines(kIsdnAdaptersKey)) devices.push_back({"isdn", line.name});
    return true;
  }

  bool EnumEntries(std::vector<std::string>& entries) override {
    entries.clear();
    DIR* folder = ::opendir(kPeersFolder);
    if (!folder) return true;
    while (const dirent* e = ::readdir(folder)) {
      const std::string name = e->d_name;
      struct stat st {};
      if (name[0] != '.' && ::stat((std::string(kPeersFolder) + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        entries.push_back(name);
    }
    ::closedir(folder);
    std::sort(entries.begin(), entries.end());
    return true;
  }

  std::uint32_t Dial(const std::string& entry, std::uint64_t& handle) override {
    handle = 0;
    std::vector<std::string> entries;
    EnumEntries(entries);
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) return kRasEntryNotFound;
    const std::string pon = platform::process::findOnPath("pon");
    if (pon.empty()) return kRasNotInstalled;
    const platform::process::LaunchResult result = platform::process::run(pon, {entry});
    if (!result || result.exitCode != 0) return kRasDialFailed;
    std::lock_guard<std::mutex> lock(mutex_);
    handle = ++lastHandle_;
    connections_[handle] = entry;
    return kRasOk;
  }

  std::uint32_t HangUp(std::uint64_t handle) override {
    std::string entry;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto found = connections_.find(handle);
      if (found == connections_.end()) return kRasInvalidHandle;
      entry = found->second;
      connections_.erase(found);
    }
    const std::string poff = platform::process::findOnPath("poff");
    if (poff.empty()) return kRasNotInstalled;
    platform::process::run(poff, {entry});
    return kRasOk;
  }

  std::uint32_t ConnectStatus(std::uint64_t handle) override {
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_.count(handle) ? kRasOk : kRasInvalidHandle;
  }

  std::string ErrorText(std::uint32_t result) override {
    switch (result) {
      case kRasOk: return "";
      case kRasInvalidHandle: return "The handle is invalid.";
      case kRasEntryNotFound: return "The system could not find the phone book entry for this connection.";
      case kRasPortNotAvailable: return "The modem (or other connecting device) is already in use or is not configured properly.";
      case kRasNotInstalled: return "The Remote Access Service Manager could not start.";
      default: return "The connection could not be established (error " + std::to_string(result) + ").";
    }
  }

 private:
  std::mutex mutex_;
  std::uint64_t lastHandle_ = 0;
  std::map<std::uint64_t, std::string> connections_;
};

std::atomic<IRasBackend*> g_backend{nullptr};

}  // namespace

IRasBackend& RasBackend() {
  static PppBackend ppp;
  IRasBackend* installed = g_backend.load();
  return installed ? *installed : ppp;
}

void SetRasBackend(IRasBackend* backend) { g_backend = backend; }
