#pragma once
// CNvxMailMessage: one plain e-mail (sender, reply address, To/Cc/Bcc lists, subject, body,
// the sending program's name) and the RFC 822 header the SMTP client sends in front of the
// body. Written addresses are "name <mailbox>" or a bare mailbox; a line break in an address
// or name is refused, since it would start a header line or an SMTP command of its own.
// Header texts that are not ASCII (GBK names, subject) are written as RFC 2047 words.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/NvxTime.h"

#include <vector>

namespace NvxMailHelper {
struct MAIL_ADDRESS {
  CString name;
  CString address;
};
}  // namespace NvxMailHelper

class NVX_API CNvxMailMessage {
 public:
  enum eRecipientTypes : int { RECIPIENT_TO = 0, RECIPIENT_CC = 1, RECIPIENT_BCC = 2 };
  using MAIL_ADDRESS = NvxMailHelper::MAIL_ADDRESS;

  CNvxMailMessage();
  CNvxMailMessage(const CNvxMailMessage& other) = default;
  CNvxMailMessage& operator=(const CNvxMailMessage& other) = default;
  virtual ~CNvxMailMessage();

  virtual BOOL AddRecipient(const char* address, eRecipientTypes type);
  // Cuts at every "," and adds each piece untrimmed; always 1.
  virtual BOOL AddMultipleRecipients(const char* addresses, eRecipientTypes type);
  virtual BOOL DeleteRecipient(UINT index, eRecipientTypes type);
  virtual BOOL Recipient(CString& address, CString& name, UINT index, eRecipientTypes type);
  virtual UINT GetNumRecipients();
  virtual UINT GetNumRecipientsTo();
  virtual UINT GetNumRecipientsCc();
  virtual UINT GetNumRecipientsBcc();
  virtual const CString& MailerName();
  virtual void MailerName(const char* name);
  virtual MAIL_ADDRESS From();
  virtual void From(const char* address);
  virtual void From(MAIL_ADDRESS address);
  virtual MAIL_ADDRESS ReplyTo();
  virtual void ReplyTo(const char* address);
  virtual void ReplyTo(MAIL_ADDRESS address);
  // Date (now, English names, numeric zone), From, Reply-To, To, Cc, X-Mailer, Subject.
  virtual const CString Header();
  virtual const CString& Subject();
  virtual void Subject(const char* subject);
  virtual const CString Body();
  virtual void Body(const char* body);

  static const CString& MailerNameDefault();
  static void MailerNameDefault(const char* name);

  // True when no address, name, subject or mailer name holds CR or LF (what the SMTP client
  // checks before MAIL).
  bool HeaderFieldsAreSingleLines();

 protected:
  virtual BOOL CheckMailAddress(MAIL_ADDRESS address);
  virtual BOOL TransformMailAdress(MAIL_ADDRESS address);
  static CString& StaticMailerName();
  static MAIL_ADDRESS MailAddressFromString(const char* text);

 private:
  std::vector<MAIL_ADDRESS>* ListOf(eRecipientTypes type);

  std::vector<MAIL_ADDRESS> to_;
  std::vector<MAIL_ADDRESS> cc_;
  std::vector<MAIL_ADDRESS> bcc_;
  CString mailerName_;
  MAIL_ADDRESS from_;
  MAIL_ADDRESS replyTo_;
  CNvxTime date_;
  CString subject_;
  CString body_;
};
