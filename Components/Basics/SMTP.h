#pragma once
// A small SMTP client (RFC 821/5321): greeting, HELO, MAIL FROM, RCPT TO, one message of a
// subject line and a body, QUIT. Each command is followed by reading the whole reply and
// checking its code against the one the step expects; a mismatch gives 0 and an
// explanation read with GetErrorMessage. CESMTP opens an extended conversation (EHLO) and
// starts DIGEST-MD5, which this client does not complete.
//
// The header ends with an empty line in both forms of Data, and a subject that is not ASCII
// goes out as RFC 2047 words in the GBK charset. Every line break of a body (CR LF, lone CR,
// lone LF) is sent as CR LF and body lines beginning with "." with the dot doubled; host, sender, recipients, subject and names
// holding CR, LF or NUL are refused before anything is sent; a connection that is not made
// within the connect time-out, or a reply that does not come within the reply time-out,
// fails the step. The connection is owned: the
// object can be moved, never copied.

#include "Components/Basics/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CSMTP {
 public:
  CSMTP();
  virtual ~CSMTP();
  CSMTP(const CSMTP&) = delete;
  CSMTP& operator=(const CSMTP&) = delete;
  CSMTP(CSMTP&& other) noexcept;
  CSMTP& operator=(CSMTP&& other) noexcept;

  void SetHost(const CString& host) { host_ = host; }
  CString GetHost() const { return host_; }
  void SetFrom(const CString& from) { from_ = from; }
  CString GetFrom() const { return from_; }

  int Connect();
  int Connect(const CString& host, const CString& name);
  int Mail();
  int Mail(const CString& from);
  int SetTo(const CString& to);
  int SetTo(std::vector<CString>& to);
  CString GetTo();
  int Data(const CString& subject, const CString& body);
  int Data(const CString& subject, std::vector<CString>& lines);
  int Disconnect();
  CString GetErrorMessage() const { return error_; }

  // The server port (25), the connect time-out (30 s) and the reply time-out (60 s):
  // settings tests change.
  static void SetServerPort(std::uint16_t port);
  static void SetConnectTimeoutMs(std::uint32_t ms);
  static void SetReplyTimeoutMs(std::uint32_t ms);

 protected:
  int CheckResponse(int index);
  CString GetError(CString reply);
  // Opens the connection; "Server cannot be connected" on failure.
  bool OpenConnection(const CString& host);
  // The same to a given port (clients that keep their own port setting).
  bool OpenConnection(const CString& host, std::uint16_t port);
  bool Send(const std::string& bytes);
  // One whole reply (every line of a multi-line reply); false, with the error text, when none
  // came in time (the reply time-out runs on platform/process's clock) or it grew beyond any
  // reply's size.
  bool ReadReply(std::string& reply);
  // False (with the error text) when text holds CR, LF or NUL.
  bool SingleLine(const CString& text, const char* what);
  void Close();
  // Connects s to the address within the connect time-out (on platform/process's clock).
  bool ConnectWithin(int s, const void* address, unsigned addressLength);

  CString error_;
  int nextTo_ = 0;
  std::vector<CString> toList_;
  CString from_;
  int socket_ = -1;
  CString host_;
  int connected_ = 0;
};

class CESMTP : public CSMTP {
 public:
  CESMTP() = default;
  ~CESMTP() override = default;
  CESMTP(CESMTP&&) noexcept = default;
  CESMTP& operator=(CESMTP&&) noexcept = default;

  // Only the host is read; the other texts are taken as they always were.
  int Connect(const CString& host, const CString& user, const CString& password, const CString& realm);
  int AuthDigestMD5();
};
