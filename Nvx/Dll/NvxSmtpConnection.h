#pragma once
// The connection CNvxSmtp talks over: Basics' SMTP client with its connection steps opened
// up, and the end of a reply that did not come told apart (closed, silent, too long).

#include "Components/Basics/SMTP.h"

#include <cstdint>
#include <string>

class NvxSmtpConnection : public CSMTP {
 public:
  enum class ReplyEnd { Complete, NotConnected, Closed, Silent, TooLong };

  bool Open(const CString& host, std::uint16_t port) { return OpenConnection(host, port); }
  bool IsOpen() const { return socket_ >= 0; }
  void Write(const std::string& bytes) { Send(bytes); }
  void Shut() { Close(); }
  // One whole reply, or why none came.
  ReplyEnd Read(std::string& reply);
};
