#pragma once
// CNvxSmtp: sends a CNvxMailMessage (or a MIME container) with the plain SMTP dialogue
// HELO, MAIL, RCPT, DATA, QUIT over Basics' SMTP connection (its whole-reply reader with the
// reply time-out on platform/process's clock, and its dot stuffing). Every failure leaves
// "code:text" in GetLastError, the text from the library's string table. A message whose
// addresses, names, subject or mailer name hold a line break is refused before MAIL; a
// server that closes the connection or stays silent is reported, never taken as a reply.

#include "Nvx/Dll/NvxMailMessage.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <memory>

class NvxSmtpConnection;

class NVX_API CNvxSmtp : public CObject {
  DECLARE_DYNCREATE(CNvxSmtp)
 public:
  enum eReplyKind { SMTP_REPLY_OK = 0, SMTP_REPLY_READY = 1, SMTP_REPLY_START_INPUT = 2, SMTP_REPLY_CLOSING = 3 };
  struct RESPONSE_CODE {
    UINT nResponse;
    UINT nErrorText;
  };
  static const RESPONSE_CODE s_ResponseTable[4];

  CNvxSmtp(CString server, UINT port);
  CNvxSmtp(const CNvxSmtp&) = delete;
  CNvxSmtp& operator=(const CNvxSmtp&) = delete;
  ~CNvxSmtp() override;

  virtual BOOL Connect();
  virtual BOOL Disconnect();
  virtual BOOL SendMailMessage(CNvxMailMessage* message);
  virtual CString Server();
  virtual BOOL Server(CString server);
  virtual UINT Port();
  virtual BOOL Port(UINT port);
  virtual BOOL Connected();
  virtual CString GetLastError();

 protected:
  CNvxSmtp();
  virtual void PrepareHeader(CString& header);
  // Ends the body with CR LF and doubles the dot that begins a line.
  virtual void PrepareBody(CString& body);
  virtual BOOL TransmitMailMessage(CNvxMailMessage* message);
  virtual BOOL GetResponse(UINT kind);
  virtual void SetError(UINT textId, UINT code);

 private:
  void SendText(const CString& text);
  void CloseSocket();

  CString reply_;
  CString server_;
  UINT port_ = 25;
  BOOL connected_ = FALSE;
  CString lastError_ = "OK";
  std::unique_ptr<NvxSmtpConnection> socket_;
};
