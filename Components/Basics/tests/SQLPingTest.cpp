/*
 * Plays two UDP servers on the loopback address and checks the records CSQLPing makes of their
 * datagrams. The responders must exist before the ping object, because they redirect the
 * resolution port and the ping's constructor already does the whole exchange. The port is shared
 * by all CSQLPing objects, so the responders put 1434 back at the end.
 */
#include "Components/Basics/SQLPing.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Binding to port 0 lets the system choose a free port, which getsockname then reads back; the
// caller gets it in host byte order.
int udpLocal(std::uint16_t& port) {
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return s;
}

// Two servers on 127.0.0.1: the first takes the request; both answer, taking turns, with
// the datagrams given.
class FakeResponders {
 public:
  explicit FakeResponders(std::vector<std::string> answers) : answers_(std::move(answers)) {
    std::uint16_t otherPort = 0;
    first_ = udpLocal(port_);
    second_ = udpLocal(otherPort);
    // The sockets are bound by now, so a request that arrives before the thread polls waits in the
    // first socket's queue.
    thread_ = std::thread([this] { run(); });
    CSQLPing::SetResolutionPort(port_);
  }
  ~FakeResponders() {
    // Joins before closing, since run() still uses both sockets.
    thread_.join();
    ::close(first_);
    ::close(second_);
    CSQLPing::SetResolutionPort(1434);
  }
  std::string request() const { return request_; }

 private:
  void run() {
    pollfd p{first_, POLLIN, 0};
    // The five-second limit lets the destructor's join return even if no request comes.
    if (::poll(&p, 1, 5000) <= 0) return;
    char buffer[16];
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n = ::recvfrom(first_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n > 0) request_.assign(buffer, static_cast<std::size_t>(n));
    // Even answers leave from the first socket, odd ones from the second, so the client must
    // accept datagrams from a port it did not ask.
    for (std::size_t i = 0; i < answers_.size(); ++i) {
      ::sendto(i % 2 ? second_ : first_, answers_[i].data(), answers_[i].size(), 0, reinterpret_cast<sockaddr*>(&from),
               length);
      // The pause keeps datagrams from two sockets in sending order, which the record checks
      // depend on.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::vector<std::string> answers_;
  int first_ = -1;
  int second_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::string request_;
};

// The length 3 is needed because the literal holds zero bytes, at which a plain conversion would
// stop.
std::string reply(const std::string& items) { return std::string("\x05\x00\x00", 3) + items; }

TEST(SQLPing, AnswersBecomeRecordsInOrderAndDamagedOnesAreDropped) {
  FakeResponders responders({
      std::string("\x05\x00", 2),
      reply("ServerName;PC0;InstanceName;A;IsClustered;No;Version;8.00.194;np;\\\\PC0\\pipe;;"),
      reply("ServerName;PC1;InstanceName;MSSQLSERVER;IsClustered;No;Version;8.00.194;tcp;1433;"
            "np;\\\\PC1\\pipe\\sql\\query;;"),
      reply("ServerName;PC2;InstanceName;B;IsClustered;Yes;Version;9;tcp;x;np;p;;"),
      reply("ServerName;PC3;InstanceName;C;IsClustered;no;Version;9;tcp;1500;np;p;;"),
  });
  CSQLPing ping("127.0.0.1");
  EXPECT_EQ(responders.request(), "\x02");
  const std::vector<CSQLPing::_SQL_SERVER_DATA>& servers = *ping.GetAllSQLServers();
  // Five datagrams give three records: the two-byte one and PC0, which has no tcp item, are
  // dropped. PC2 with the port "x" stays, with port 0.
  ASSERT_EQ(servers.size(), 3u);
  EXPECT_EQ(servers[0].serverName, "PC1");
  EXPECT_EQ(servers[0].instanceName, "MSSQLSERVER");
  EXPECT_FALSE(servers[0].clustered);
  EXPECT_EQ(servers[0].version, "8.00.194");
  EXPECT_EQ(servers[0].tcpPort, 1433);
  EXPECT_EQ(servers[0].namedPipe, "\\\\PC1\\pipe\\sql\\query");
  EXPECT_TRUE(servers[1].clustered) << "Yes";
  EXPECT_EQ(servers[1].tcpPort, 0);
  // Only the exact spelling "No" gave false above; "no" counts as clustered.
  EXPECT_TRUE(servers[2].clustered) << "no in lower case";
  EXPECT_EQ(servers[2].serverName, "PC3");
}

struct Resolver : CSQLPing {
  using CSQLPing::ResolveIP;
};

TEST(SQLPing, AnAddressThatCannotBeResolvedIsABroadcast) {
  EXPECT_EQ(Resolver::ResolveIP("127.0.0.1"), htonl(INADDR_LOOPBACK));
  // Names under .invalid are reserved and do not resolve, so this lookup takes the broadcast path.
  EXPECT_EQ(Resolver::ResolveIP("no-such-host.invalid"), htonl(INADDR_BROADCAST));
}

}  // namespace
