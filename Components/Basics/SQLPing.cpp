/*
 * Sends one UDP request and collects the answers on a worker thread. The constructor does the
 * whole search: StartServerSearch sends the request, starts ListenerThread and sleeps 3 s before
 * asking it to stop, so building the object blocks the caller for that time. Each datagram goes
 * through DecodeResponse, which cuts out its items with GetItemText and appends a record to
 * servers_. The thread works on the object's socket and list, so the destructor joins it before
 * either goes away.
 */
#include "Components/Basics/SQLPing.h"

#include "Components/Basics/WatchdogNotice.h"
#include "platform/process/Clock.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdint>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* kBroadcast = "255.255.255.255";
constexpr std::uint32_t kSearchMs = 3000;
constexpr std::uint32_t kStopTimeoutMs = 1000;
constexpr int kQuietMs = 1000;
constexpr std::size_t kMaxDatagram = 64000;
std::atomic<std::uint16_t> g_port{1434};

}  // namespace

void CSQLPing::SetResolutionPort(std::uint16_t port) { g_port = port; }

CSQLPing::CSQLPing() : CSQLPing(nullptr) {}

CSQLPing::CSQLPing(const char* address) : CActiveObject("CSQLPing", &CSQLPing::ListenerThread, this, kStopTimeoutMs) {
  StartServerSearch(address && *address ? address : kBroadcast);
}

CSQLPing::~CSQLPing() {
  Stop(true);
  JoinThread();
  if (socket_ >= 0) {
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
  }
}

std::uint32_t CSQLPing::ResolveIP(const char* address) {
  in_addr parsed{};
  if (::inet_pton(AF_INET, address, &parsed) == 1) return parsed.s_addr;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (::getaddrinfo(address, nullptr, &hints, &found) != 0 || !found) return htonl(INADDR_BROADCAST);
  const std::uint32_t ip = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(found);
  return ip;
}

void CSQLPing::StartServerSearch(const char* address) {
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_port = htons(g_port.load());
  destination.sin_addr.s_addr = ResolveIP(address);
  socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (socket_ >= 0) {
    const int on = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    const char request = 0x02;
    ::sendto(socket_, &request, 1, 0, reinterpret_cast<sockaddr*>(&destination), sizeof destination);
  }
  // The request is already out; answers that arrive before the thread runs wait in the socket's
  // receive buffer.
  Start(0);
  platform::process::clock().sleepMs(kSearchMs);
  Stop(true);
}

unsigned long CSQLPing::ListenerThread(void* parameter) {
  auto* self = static_cast<CSQLPing*>(parameter);
  if (!self) return 0;
  const std::uint32_t id = CurrentThreadId();
  CWatchdogNotifier::Send(kWatchdogThreadStarted, id, 1, "SQLPing");
  std::vector<char> datagram(kMaxDatagram);
  while (self->socket_ >= 0 && self->StopFlag() == 0) {
    pollfd p{self->socket_, POLLIN, 0};
    // A second without a datagram ends the thread, even when the search has time left.
    if (::poll(&p, 1, kQuietMs) <= 0) break;
    const ssize_t n = ::recv(self->socket_, datagram.data(), datagram.size(), 0);
    if (n > 0) DecodeResponse(datagram.data(), static_cast<int>(n), self);
  }
  CWatchdogNotifier::Send(kWatchdogThreadEnded, id, 0, nullptr);
  return 0;
}

bool CSQLPing::GetItemText(std::string& text, const char* item, std::string& value) {
  const std::size_t at = text.find(item);
  if (at == std::string::npos) return false;
  const std::size_t start = at + std::char_traits<char>::length(item);
  const std::size_t end = text.find(';', start);
  if (end == std::string::npos) return false;
  value = text.substr(start, end - start);
  // Everything up to the value's ";" is dropped, so items must be asked for in the order they
  // arrive: "ServerName;A;InstanceName;B;" gives "A" and leaves "InstanceName;B;".
  text.erase(0, end + 1);
  return true;
}

bool CSQLPing::DecodeResponse(const char* datagram, int length, CSQLPing* object) {
  if (!datagram || !object || length < 3) return false;
  // A datagram of exactly 3 bytes leaves an empty text, which the first GetItemText rejects.
  std::string text(datagram + 3, static_cast<std::size_t>(length - 3));
  std::string server, instance, clustered, version, tcp, pipe;
  if (!GetItemText(text, "ServerName;", server) || !GetItemText(text, "InstanceName;", instance) ||
      !GetItemText(text, "IsClustered;", clustered) || !GetItemText(text, "Version;", version) ||
      !GetItemText(text, "tcp;", tcp) || !GetItemText(text, "np;", pipe))
    return false;
  _SQL_SERVER_DATA record;
  record.serverName = server;
  record.instanceName = instance;
  // Any text but exactly "No" counts as clustered.
  record.clustered = clustered != "No";
  record.version = version;
  // 64 bits have room for the one digit that goes past INT32_MAX, after which the loop stops:
  // "1433" gives 1433, "9999999999" gives 0.
  std::int64_t port = 0;
  for (std::size_t i = 0; i < tcp.size() && tcp[i] >= '0' && tcp[i] <= '9' && port <= INT32_MAX; ++i)
    port = port * 10 + (tcp[i] - '0');
  record.tcpPort = port <= INT32_MAX ? static_cast<std::int32_t>(port) : 0;
  record.namedPipe = pipe;
  object->servers_.push_back(record);
  return true;
}
