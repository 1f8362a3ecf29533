#pragma once
// CSQLPing: finds the database servers that answer the SQL Server Resolution Protocol. The
// constructor sends the one-byte request 0x02 to UDP port 1434 of an address (the broadcast
// address by default), listens for 3 s on a worker thread and keeps every answer as a
// record; afterwards the object only hands out its list. A datagram shorter than its 3-byte
// header is dropped; only the first server instance of an answer is taken.

#include "Components/Basics/ActiveObject.h"
#include "Components/Basics/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CSQLPing : public CActiveObject {
 public:
  struct _SQL_SERVER_DATA {
    CString serverName;
    CString instanceName;
    bool clustered = false;
    CString version;
    std::int32_t tcpPort = 0;
    CString namedPipe;
  };

  CSQLPing();
  explicit CSQLPing(const char* address);
  ~CSQLPing() override;

  std::vector<_SQL_SERVER_DATA>* GetAllSQLServers() { return &servers_; }

  // The port the request goes to (1434): a setting tests change.
  static void SetResolutionPort(std::uint16_t port);

 protected:
  // Network order; 255.255.255.255 when the text is neither an address nor a known name.
  static std::uint32_t ResolveIP(const char* address);
  static unsigned long ListenerThread(void* parameter);
  static bool DecodeResponse(const char* datagram, int length, CSQLPing* object);
  static bool GetItemText(std::string& text, const char* item, std::string& value);

 private:
  void StartServerSearch(const char* address);

  std::vector<_SQL_SERVER_DATA> servers_;
  int socket_ = -1;
};
