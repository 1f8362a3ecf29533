/*
 * Runs an SMTP session as a strict exchange in which each SendText is answered by one GetResponse.
 * Connect opens the socket, waits for the greeting and sends HELO, TransmitMailMessage sends one
 * mail over that session, and Disconnect ends it with QUIT. connected_ turns TRUE once HELO is
 * accepted; it must be set for sending and clear for changing server or port. GetResponse clears
 * it when no reply came, so callers tell a refused command from a lost session by looking at
 * connected_ after a failure.
 */
#include "Nvx/Dll/NvxSmtp.h"

#include "Components/Basics/SmtpTexts.h"
#include "Nvx/Dll/NvxSmtpConnection.h"
#include "Nvx/Dll/NvxStringIds.h"
#include "Nvx/Dll/NvxWaitCursor.h"

#include <cstdio>
#include <unistd.h>

IMPLEMENT_DYNCREATE(CNvxSmtp, CObject)

const CNvxSmtp::RESPONSE_CODE CNvxSmtp::s_ResponseTable[4] = {
    {250, IDS_NVX_SMTP_SERVER_ERROR},
    {220, IDS_NVX_SMTP_NOT_AVAILABLE},
    {354, IDS_NVX_SMTP_NOT_READY_FOR_DATA},
    {221, IDS_NVX_SMTP_DID_NOT_TERMINATE},
};

namespace {

constexpr size_t kHostNameSize = 256;

CString localHostName() {
  char name[kHostNameSize] = {};
  // gethostname may leave a name that was cut without its terminator; the last byte, kept out of
  // the size given, stays zero and ends it. HELO needs an argument, so a failed or empty name
  // becomes localhost.
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

// The reply code of the first three characters ("%u"); 0 when they hold none.
UINT replyCode(const CString& reply) {
  // The result 0 matches no entry of the reply table, so a reply without a number counts as a
  // refusal.
  unsigned code = 0;
  return std::sscanf(reply.substr(0, 3).c_str(), "%u", &code) == 1 ? code : 0;
}

}  // namespace

// The server name starts empty, so Connect fails until Server has set one.
CNvxSmtp::CNvxSmtp() : CNvxSmtp(CString(), 25) {}

CNvxSmtp::CNvxSmtp(CString server, UINT port)
    : server_(std::move(server)), port_(port), socket_(std::make_unique<NvxSmtpConnection>()) {}

CNvxSmtp::~CNvxSmtp() {
  // Inside a destructor the call reaches this class's Disconnect, even if a derived class
  // overrides it.
  if (connected_) Disconnect();
}

CString CNvxSmtp::Server() { return server_; }

BOOL CNvxSmtp::Server(CString server) {
  // Refused during a session, so that Server keeps naming the host the socket is connected to.
  if (connected_) return FALSE;
  server_ = std::move(server);
  return TRUE;
}

UINT CNvxSmtp::Port() { return port_; }

BOOL CNvxSmtp::Port(UINT port) {
  if (connected_) return FALSE;
  port_ = port;
  return TRUE;
}

BOOL CNvxSmtp::Connected() { return connected_; }

CString CNvxSmtp::GetLastError() { return lastError_; }

void CNvxSmtp::SendText(const CString& text) { socket_->Write(text); }

void CNvxSmtp::CloseSocket() { socket_->Shut(); }

BOOL CNvxSmtp::Connect() {
  if (connected_) return TRUE;
  if (server_.empty()) {
    SetError(IDS_NVX_SMTP_SERVER_NAME_EMPTY, 0);
    return FALSE;
  }
  // The range is tested before the cast, which would turn 65561 into port 25.
  if (port_ > 0xFFFF || !socket_->Open(server_, static_cast<std::uint16_t>(port_))) {
    SetError(IDS_NVX_SMTP_CANNOT_CONNECT, 0);
    return FALSE;
  }
  if (!GetResponse(SMTP_REPLY_READY)) {
    // Replaces the text GetResponse stored, so a wrong greeting and a missing one read the same.
    SetError(IDS_NVX_SMTP_NO_RESPONSE, 0);
    CloseSocket();
    return FALSE;
  }
  SendText("HELO " + localHostName() + "\r\n");
  if (!GetResponse(SMTP_REPLY_OK)) {
    CloseSocket();
    return FALSE;
  }
  connected_ = TRUE;
  return TRUE;
}

BOOL CNvxSmtp::Disconnect() {
  if (!connected_) return TRUE;
  SendText("QUIT\r\n");
  // The session ends whatever the server answers to QUIT; the answer only decides the result.
  const BOOL closed = GetResponse(SMTP_REPLY_CLOSING);
  CloseSocket();
  connected_ = FALSE;
  return closed;
}

BOOL CNvxSmtp::SendMailMessage(CNvxMailMessage* message) {
  if (!connected_) {
    SetError(IDS_NVX_SMTP_MUST_BE_CONNECTED, 0);
    return FALSE;
  }
  CNvxWaitCursor wait(0);
  return TransmitMailMessage(message);
}

void CNvxSmtp::PrepareHeader(CString&) {}

void CNvxSmtp::PrepareBody(CString& body) { body = SmtpBodyLines(body); }

BOOL CNvxSmtp::TransmitMailMessage(CNvxMailMessage* message) {
  if (!message) return FALSE;
  if (!connected_) {
    SetError(IDS_NVX_SMTP_MUST_BE_CONNECTED, 0);
    return FALSE;
  }
  const CNvxMailMessage::MAIL_ADDRESS from = message->From();
  if (from.address.empty()) {
    SetError(IDS_NVX_SMTP_NO_SENDER, 0);
    return FALSE;
  }
  if (message->GetNumRecipients() == 0) {
    SetError(IDS_NVX_SMTP_NO_RECIPIENT, 0);
    return FALSE;
  }
  // Tested before the first command goes out, because the server would read a line break inside an
  // address as the end of the command.
  if (!message->HeaderFieldsAreSingleLines()) {
    SetError(IDS_NVX_MAIL_LINE_BREAK, 0);
    return FALSE;
  }
  SendText("MAIL From: <" + from.address + ">\r\n");
  if (!GetResponse(SMTP_REPLY_OK)) return FALSE;
  for (const auto type : {CNvxMailMessage::RECIPIENT_TO, CNvxMailMessage::RECIPIENT_CC, CNvxMailMessage::RECIPIENT_BCC}) {
    CString address;
    CString name;
    // The index starts again at 0 for each recipient type and runs until Recipient answers FALSE.
    // BCC recipients get their RCPT like the others.
    for (UINT i = 0; message->Recipient(address, name, i, type); ++i) {
      SendText("RCPT TO: <" + address + ">\r\n");
      // A refused recipient stops nothing (its error text stays); a reply that never came
      // ended the session, and the reason stays the one the user reads.
      if (!GetResponse(SMTP_REPLY_OK) && !connected_) return FALSE;
    }
  }
  SendText("DATA\r\n");
  if (!GetResponse(SMTP_REPLY_START_INPUT)) return FALSE;
  CString header = message->Header();
  PrepareHeader(header);
  SendText(header + "\r\n");
  CString body = message->Body();
  PrepareBody(body);
  // The prepared body ends in CR LF: the terminating line follows it directly.
  SendText(body + ".\r\n");
  return GetResponse(SMTP_REPLY_OK);
}

BOOL CNvxSmtp::GetResponse(UINT kind) {
  std::string reply;
  // Cleared before the outcome is known, so a failed read leaves no earlier reply behind.
  reply_.clear();
  UINT failure = 0;
  switch (socket_->Read(reply)) {
    case NvxSmtpConnection::ReplyEnd::Complete: break;
    case NvxSmtpConnection::ReplyEnd::NotConnected: failure = IDS_NVX_SOCKET_NOT_CONNECTED; break;
    case NvxSmtpConnection::ReplyEnd::Closed: failure = IDS_NVX_SMTP_CONNECTION_CLOSED; break;
    case NvxSmtpConnection::ReplyEnd::Silent: failure = IDS_NVX_SOCKET_CIRCUIT_ABORTED; break;
    case NvxSmtpConnection::ReplyEnd::TooLong: failure = IDS_NVX_SOCKET_ERROR; break;
  }
  if (failure != 0) {
    SetError(failure, 0);
    // Without its reply the session is out of step with the server: a reply that came late
    // would be taken for the next command's. It ends here; Disconnect has nothing left to end.
    CloseSocket();
    connected_ = FALSE;
    return FALSE;
  }
  reply_ = reply;
  // An override may pass a kind outside the table; it is treated as a command that expects 250.
  if (kind >= std::size(s_ResponseTable)) kind = SMTP_REPLY_OK;
  const UINT code = replyCode(reply_);
  // Only the exact code passes: for SMTP_REPLY_OK a 250 does, while a 550 stores "550:" and the
  // server error text.
  if (code == s_ResponseTable[kind].nResponse) return TRUE;
  SetError(s_ResponseTable[kind].nErrorText, code);
  return FALSE;
}

void CNvxSmtp::SetError(UINT textId, UINT code) {
  CString text;
  NvxLoadString(NvxGetNvxResourceHandle(), textId, text);
  // Code 0 stands for a failure without a usable reply code, so a missing sender gives "0:"
  // followed by its text.
  lastError_ = std::to_string(static_cast<int>(code)) + ":" + text;
}
