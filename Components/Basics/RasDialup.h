#pragma once
// Dial-up through the remote access service (RasBackend.h): CRasServer dials and hangs up
// one phone-book entry, CRasDevices lists the modems and ISDN adapters, CRasConnections the
// entries. The lists are read once, in the constructors; copies own copies of them.

#include <cstdint>
#include <string>
#include <vector>

// One device as the remote access service lists it.
struct RASDEVINFO {
  std::uint32_t dwSize = 152;
  char szDeviceType[17] = {};
  char szDeviceName[129] = {};
};

class CRasServer {
 public:
  CRasServer();
  explicit CRasServer(const char* serverName);
  virtual ~CRasServer();
  CRasServer(const CRasServer&) = delete;
  CRasServer& operator=(const CRasServer&) = delete;

  bool SetServerName(const char* name);
  bool ConnectRAS();
  bool DisconnectRAS();
  void GetLastRasError(char* buffer, int maximumLength) const;

 private:
  bool IsRasConnected() const { return connected_; }
  void SetLastRasError();

  std::string lastError_;
  std::string serverName_;
  bool connected_ = false;
  std::uint64_t connection_ = 0;
  std::uint32_t lastResult_ = 0;
};

class CRasDevices {
 public:
  CRasDevices();
  int GetModemCount() const;
  int GetISDNCount() const;
  // number counts from 1; buffer holds at least 129 bytes.
  int GetModemName(int number, char* buffer) const;
  int GetISDNName(int number, char* buffer) const;
  int GetRasDeviceInfo(const char* deviceName, RASDEVINFO* info) const;
  int GetRasDeviceInfo(int index, RASDEVINFO* info) const;
  int GetRasDeviceIndex(const char* deviceName, int& index) const;

 private:
  int GetRASDeviceCount(const char* type) const;
  int GetRASDeviceName(int number, const char* type, char* buffer) const;

  std::uint32_t count_ = 0;
  bool listRead_ = false;
  std::vector<RASDEVINFO> devices_;
};

class CRasConnections {
 public:
  CRasConnections();
  virtual ~CRasConnections() = default;
  int GetRasConnectionCount() const { return static_cast<int>(count_); }
  // buffer holds at least 257 bytes.
  int GetRasConnectionName(int index, char* buffer) const;

 private:
  std::uint32_t count_ = 0;
  bool listRead_ = false;
  std::vector<std::string> entries_;
};
