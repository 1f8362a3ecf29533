#pragma once
// A scripted SMTP server on 127.0.0.1 for the mail tests: it greets, answers each command
// by its verb (250 unless the script says otherwise), takes the message after DATA up to
// the line ".", and records every byte it received. A verb can be made to close the
// connection or to get no answer at all.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class FakeSmtpServer {
 public:
  struct Script {
    std::string greeting = "220 fake.test ready\r\n";
    std::map<std::string, std::string> replies;  // verb -> reply (CR LF included)
    std::string closeAfter;                      // verb (or "GREETING"): closed instead of a reply
    std::string silentAfter;                     // verb: no reply, the connection stays open
    // verb: its reply is held back until the next command comes and sent before that one's (a
    // server slower than the client waits)
    std::string lateAfter;
  };

  explicit FakeSmtpServer(Script script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }

  ~FakeSmtpServer() {
    ::shutdown(listener_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
  }

  unsigned port() const { return port_; }
  // Everything the client sent, and the message it sent after DATA (without the final ".",
  // dot stuffing undone).
  std::string received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  std::string message() {
    std::lock_guard<std::mutex> lock(mutex_);
    return message_;
  }
  // Ends the conversation of a silent server (the client may still wait for a reply).
  void hangUp() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
  }

 private:
  void serve() {
    const int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      connection_ = connection;
    }
    if (script_.closeAfter == "GREETING") {
      ::close(connection);
      return;
    }
    write(connection, script_.greeting);
    std::string pending;
    bool inData = false;
    bool silent = false;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        received_.append(buffer, static_cast<size_t>(n));
      }
      pending.append(buffer, static_cast<size_t>(n));
      if (silent) continue;
      if (!answer(connection, pending, inData, silent)) break;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ::close(connection);
    connection_ = -1;
  }

  // Answers every complete command in pending; false when the script closes the connection.
  bool answer(int connection, std::string& pending, bool& inData, bool& silent) {
    for (;;) {
      if (inData) {
        const size_t end = pending.find("\r\n.\r\n");
        if (end == std::string::npos) return true;
        {
          std::lock_guard<std::mutex> lock(mutex_);
          message_ = unstuffed(pending.substr(0, end + 2));
        }
        pending.erase(0, end + 5);
        inData = false;
        if (!reply(connection, "END", "250 queued\r\n", silent)) return false;
        continue;
      }
      const size_t end = pending.find("\r\n");
      if (end == std::string::npos) return true;
      std::string verb = pending.substr(0, pending.find_first_of(" \r"));
      for (char& c : verb) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      pending.erase(0, end + 2);
      const std::string standard = verb == "DATA" ? "354 go ahead\r\n" : verb == "QUIT" ? "221 bye\r\n" : "250 ok\r\n";
      if (!reply(connection, verb, standard, silent)) return false;
      if (silent) return true;
      if (verb == "DATA" && script_.replies.count("DATA") == 0) inData = true;
    }
  }

  bool reply(int connection, const std::string& verb, const std::string& standard, bool& silent) {
    if (verb == script_.closeAfter) return false;
    if (verb == script_.silentAfter) {
      silent = true;
      return true;
    }
    const auto scripted = script_.replies.find(verb);
    const std::string answer = scripted == script_.replies.end() ? standard : scripted->second;
    write(connection, std::exchange(held_, std::string()));
    if (verb == script_.lateAfter) held_ = answer;
    else write(connection, answer);
    return true;
  }

  // The message as the client meant it: the first dot of every line that has one removed.
  static std::string unstuffed(const std::string& data) {
    std::string out;
    size_t start = 0;
    while (start < data.size()) {
      const size_t end = data.find("\r\n", start);
      const size_t next = end == std::string::npos ? data.size() : end + 2;
      out += data.substr(data[start] == '.' ? start + 1 : start, next - (data[start] == '.' ? start + 1 : start));
      start = next;
    }
    return out;
  }

  static void write(int connection, const std::string& bytes) {
    if (!bytes.empty()) ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }

  Script script_;
  int listener_ = -1;
  int connection_ = -1;
  unsigned port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string received_;
  std::string message_;
  std::string held_;
};
