#include "Nvx/Dll/NvxSmtpConnection.h"

#include "Components/Basics/SmtpTexts.h"

#include <cerrno>
#include <sys/socket.h>

NvxSmtpConnection::ReplyEnd NvxSmtpConnection::Read(std::string& reply) {
  if (socket_ < 0) return ReplyEnd::NotConnected;
  if (ReadReply(reply)) return ReplyEnd::Complete;
  if (error_ == kSmtpReplyTooLong) return ReplyEnd::TooLong;
  // The reader stops at the end of the stream as at silence; a peek tells them apart.
  char byte = 0;
  const ssize_t n = ::recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ? ReplyEnd::Closed : ReplyEnd::Silent;
}
