/*
 * Dials and hangs up a phone-book entry and keeps lists of devices and entries taken at
 * construction. The backend is asked for anew in each operation, so it must not be switched
 * between connecting and disconnecting: the handle belongs to the backend that dialled. Backend
 * texts are cut to the fixed sizes of the callers' buffers.
 */
#include "Components/Basics/RasDialup.h"

#include "Components/Basics/RasBackend.h"
#include "platform/process/Clock.h"

#include <cstring>

namespace {

constexpr std::size_t kNameLimit = 256;

// size includes the terminating zero and must be at least 1, as size - 1 would wrap around at 0.
void copyText(char* out, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace

CRasServer::CRasServer() = default;

CRasServer::CRasServer(const char* serverName) {
  if (serverName) serverName_ = std::string(serverName).substr(0, kNameLimit);
}

// Hangs up an open connection, which can block for several seconds.
CRasServer::~CRasServer() { DisconnectRAS(); }

bool CRasServer::SetServerName(const char* name) {
  // The name is fixed while connected; an empty one is accepted here but refused by ConnectRAS.
  if (connected_ || !name) return false;
  serverName_ = std::string(name).substr(0, kNameLimit);
  return true;
}

void CRasServer::SetLastRasError() { lastError_ = RasBackend().ErrorText(lastResult_).substr(0, 1023); }

bool CRasServer::ConnectRAS() {
  if (serverName_.empty()) return false;
  IRasBackend& ras = RasBackend();
  if (!ras.Installed()) return false;
  if (connected_) DisconnectRAS();
  connection_ = 0;
  lastResult_ = ras.Dial(serverName_, connection_);
  connected_ = lastResult_ == kRasOk;
  if (!connected_) {
    // The text must be taken before HangUp replaces lastResult_, so that the caller sees why
    // dialling failed.
    SetLastRasError();
    // A failed dial can still have handed out a handle, which has to be released; this path then
    // blocks for three seconds.
    if (connection_ != 0) {
      lastResult_ = ras.HangUp(connection_);
      platform::process::clock().sleepMs(3000);
      connection_ = 0;
    }
  }
  return connected_;
}

bool CRasServer::DisconnectRAS() {
  if (!connected_) return true;
  // Cleared before the hang-up, so a handle is hung up only once: after a failure the next call
  // returns true without another try.
  connected_ = false;
  IRasBackend& ras = RasBackend();
  lastResult_ = ras.HangUp(connection_);
  if (lastResult_ != kRasOk) {
    SetLastRasError();
    return false;
  }
  // Waits until the backend no longer knows the handle, at most 49 times 100 ms, or 4.9 seconds.
  // Running out of time still counts as success.
  for (int waited = 100; waited < 5000 && ras.ConnectStatus(connection_) != kRasInvalidHandle; waited += 100)
    platform::process::clock().sleepMs(100);
  return true;
}

void CRasServer::GetLastRasError(char* buffer, int maximumLength) const {
  if (!buffer || maximumLength < 0) return;
  // Up to maximumLength characters plus the zero are written, so the buffer needs one byte more
  // than maximumLength.
  copyText(buffer, static_cast<std::size_t>(maximumLength) + 1, lastError_);
}

CRasDevices::CRasDevices() {
  std::vector<RasDevice> found;
  listRead_ = RasBackend().EnumDevices(found);
  count_ = static_cast<std::uint32_t>(found.size());
  for (const RasDevice& device : found) {
    RASDEVINFO info;
    copyText(info.szDeviceType, sizeof info.szDeviceType, device.type);
    copyText(info.szDeviceName, sizeof info.szDeviceName, device.name);
    devices_.push_back(info);
  }
}

int CRasDevices::GetRASDeviceCount(const char* type) const {
  if (!listRead_) return 0;
  int n = 0;
  for (const RASDEVINFO& d : devices_) n += std::strcmp(d.szDeviceType, type) == 0;
  return n;
}

int CRasDevices::GetRASDeviceName(int number, const char* type, char* buffer) const {
  if (!listRead_ || !buffer || number < 1 || static_cast<std::uint32_t>(number) > count_) return 0;
  int seen = 0;
  for (const RASDEVINFO& d : devices_) {
    // seen advances only on devices of the wanted type. With modem A, isdn B and modem C, modem
    // number 2 skips B and yields C.
    if (std::strcmp(d.szDeviceType, type) != 0 || ++seen != number) continue;
    copyText(buffer, sizeof d.szDeviceName, d.szDeviceName);
    return 1;
  }
  return 0;
}

int CRasDevices::GetModemCount() const { return GetRASDeviceCount("modem"); }
int CRasDevices::GetISDNCount() const { return GetRASDeviceCount("isdn"); }
int CRasDevices::GetModemName(int number, char* buffer) const { return GetRASDeviceName(number, "modem", buffer); }
int CRasDevices::GetISDNName(int number, char* buffer) const { return GetRASDeviceName(number, "isdn", buffer); }

int CRasDevices::GetRasDeviceInfo(const char* deviceName, RASDEVINFO* info) const {
  int index = 0;
  if (!info || !GetRasDeviceIndex(deviceName, index)) return 0;
  *info = devices_[static_cast<std::size_t>(index)];
  return 1;
}

// Here index counts from 0 over devices of all types, unlike the numbers of GetModemName and
// GetISDNName.
int CRasDevices::GetRasDeviceInfo(int index, RASDEVINFO* info) const {
  if (!listRead_ || !info || index < 0 || static_cast<std::size_t>(index) >= devices_.size()) return 0;
  *info = devices_[static_cast<std::size_t>(index)];
  return 1;
}

int CRasDevices::GetRasDeviceIndex(const char* deviceName, int& index) const {
  if (!listRead_ || !deviceName) return 0;
  // The first of several equal names wins. Stored names are cut to 128 characters, so a longer
  // deviceName finds nothing; index is then left unchanged.
  for (std::size_t i = 0; i < devices_.size(); ++i)
    if (std::strcmp(devices_[i].szDeviceName, deviceName) == 0) {
      index = static_cast<int>(i);
      return 1;
    }
  return 0;
}

CRasConnections::CRasConnections() {
  listRead_ = RasBackend().EnumEntries(entries_);
  count_ = static_cast<std::uint32_t>(entries_.size());
}

int CRasConnections::GetRasConnectionName(int index, char* buffer) const {
  if (!listRead_ || !buffer || index < 0 || static_cast<std::uint32_t>(index) >= count_) return 0;
  copyText(buffer, 257, entries_[static_cast<std::size_t>(index)]);
  return 1;
}
