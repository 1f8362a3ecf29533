#pragma once
// CNvxMapiSendMail: hands a message (recipients, subject, body, files to attach) to the
// user's mail program. The desktop's mail hand-off is xdg-email (xdg-utils), found on PATH
// and started from an argument vector, never through a shell: the recipients, subject and
// body travel in one percent-encoded mailto: URI (so no text can become an option), each
// attachment as "--attach" and its path. The switch "MAPI" of section "MAIL" in win.ini
// (the Windows folder) turns the hand-off on. The records and result codes keep the Simple
// MAPI layout and numbers callers know; xdg-email's exit codes are mapped onto them.

#include "Nvx/Dll/NvxMailMessage.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <vector>

enum : unsigned long {
  SUCCESS_SUCCESS = 0,
  MAPI_USER_ABORT = 1,
  MAPI_E_FAILURE = 2,
  MAPI_E_LOGIN_FAILURE = 3,
  MAPI_E_INSUFFICIENT_MEMORY = 5,
  MAPI_E_TOO_MANY_SESSIONS = 8,
  MAPI_E_TOO_MANY_FILES = 9,
  MAPI_E_TOO_MANY_RECIPIENTS = 10,
  MAPI_E_ATTACHMENT_NOT_FOUND = 11,
  MAPI_E_ATTACHMENT_OPEN_FAILURE = 12,
  MAPI_E_UNKNOWN_RECIPIENT = 14,
  MAPI_E_BAD_RECIPTYPE = 15,
  MAPI_E_TEXT_TOO_LARGE = 18,
  MAPI_E_INVALID_SESSION = 19,
  MAPI_E_AMBIGUOUS_RECIPIENT = 21,
  MAPI_E_INVALID_RECIPS = 25,
};
enum : unsigned long { MAPI_ORIG = 0, MAPI_TO = 1, MAPI_CC = 2, MAPI_BCC = 3 };
enum : unsigned long { MAPI_LOGON_UI = 0x1, MAPI_DIALOG = 0x8 };

struct MapiRecipDesc {
  unsigned long ulReserved = 0;
  unsigned long ulRecipClass = 0;
  char* lpszName = nullptr;
  char* lpszAddress = nullptr;
  unsigned long ulEIDSize = 0;
  void* lpEntryID = nullptr;
};

struct MapiFileDesc {
  unsigned long ulReserved = 0;
  unsigned long flFlags = 0;
  unsigned long nPosition = 0;
  char* lpszPathName = nullptr;
  char* lpszFileName = nullptr;
  void* lpFileType = nullptr;
};

struct MapiMessage {
  unsigned long ulReserved = 0;
  char* lpszSubject = nullptr;
  char* lpszNoteText = nullptr;
  char* lpszMessageType = nullptr;
  char* lpszDateReceived = nullptr;
  char* lpszConversationID = nullptr;
  unsigned long flFlags = 0;
  MapiRecipDesc* lpOriginator = nullptr;
  unsigned long nRecipCount = 0;
  MapiRecipDesc* lpRecips = nullptr;
  unsigned long nFileCount = 0;
  MapiFileDesc* lpFiles = nullptr;
};

class NVX_API CNvxMapiSendMail : public CObject {
  DECLARE_DYNCREATE(CNvxMapiSendMail)
 public:
  using MAIL_ADDRESS = NvxMailHelper::MAIL_ADDRESS;
  // The text returned for calls that are not bound (26144: "One or more unspecified errors
  // occurred.").
  static constexpr unsigned long kNotBound = 26144;

  // Available when win.ini's MAIL/MAPI is not 0 and xdg-email is on PATH; nothing started.
  CNvxMapiSendMail();
  CNvxMapiSendMail(const CNvxMapiSendMail&) = delete;
  CNvxMapiSendMail& operator=(const CNvxMapiSendMail&) = delete;
  ~CNvxMapiSendMail() override;

  BOOL MapiAvailable() const { return available_; }
  // Binds the hand-off program; 0 when not available.
  BOOL InitializeMapiLib();
  // Starts xdg-email for the message and waits for it; its exit mapped to a MAPI code.
  unsigned long SendMail(unsigned long session, HWND parent, MapiMessage* message, unsigned long flags);
  // The desktop hand-off has no sessions: SUCCESS_SUCCESS (session 0) once bound.
  unsigned long Logon(unsigned long uiParam, char* profileName, char* password, unsigned long flags,
                      unsigned long* session);
  unsigned long Logoff(unsigned long session, unsigned long uiParam, unsigned long flags);
  unsigned long SendMailEx(HWND parent, const std::vector<MAIL_ADDRESS>* to, const std::vector<MAIL_ADDRESS>* cc,
                           const std::vector<MAIL_ADDRESS>* bcc, const CString& subject, const CString& body,
                           const std::vector<CString>* attachments, unsigned long flags, unsigned long session);
  // TRUE when handed over or cancelled by the user; other failures are shown with their text.
  BOOL Send(const std::vector<MAIL_ADDRESS>* to, const std::vector<MAIL_ADDRESS>* cc,
            const std::vector<MAIL_ADDRESS>* bcc, const CString& subject, const CString& body,
            const std::vector<CString>* attachments, unsigned long flags, unsigned long session);

  static void GetMAPISendMailErrorString(unsigned long code, CString& text);
  static void GetMAPILogonErrorString(unsigned long code, CString& text);
  static void GetMAPILogoffErrorString(unsigned long code, CString& text);

  // The argument vector SendMail gives xdg-email (GBK texts turned into UTF-8).
  static std::vector<std::string> XdgEmailArguments(const MapiMessage& message);
  // The MAPI code of an xdg-email exit code.
  static unsigned long MapiCodeOfExit(int exitCode);

 private:
  BOOL available_ = FALSE;
  std::string program_;  // the bound xdg-email; empty until InitializeMapiLib
};
