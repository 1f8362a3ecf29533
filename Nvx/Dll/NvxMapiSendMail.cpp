/*
 * Sends mail through the desktop's mail program behind an interface shaped like MAPI. Send takes
 * C++ lists, SendMailEx lays them out as MAPI structures, and SendMail turns these into arguments
 * for xdg-email, runs it and translates its exit code back into a MAPI code. InitializeMapiLib has
 * to find the program first: until then SendMail, Logon and Logoff return kNotBound. There is no
 * real session; texts arrive in GBK and leave as UTF-8.
 */
#include "Nvx/Dll/NvxMapiSendMail.h"

#include "Nvx/Dll/NvxMailEncoding.h"
#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxStringIds.h"
#include "platform/fs/AnsiPath.h"
#include "platform/process/Launch.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "platform/fs/FileFromText.h"

#include <map>

IMPLEMENT_DYNCREATE(CNvxMapiSendMail, CObject)

namespace {

constexpr const char* kHandOffProgram = "xdg-email";
// 128 + SIGINT: the user broke the hand-off off (run() reports a child ended by a signal so).
constexpr int kInterruptedExit = 130;

using CodeTexts = std::map<unsigned long, UINT>;

const CodeTexts kSendMailTexts = {
    {MAPI_USER_ABORT, IDS_NVX_MAPI_USER_ABORT},
    {MAPI_E_LOGIN_FAILURE, IDS_NVX_MAPI_LOGIN_FAILURE},
    {MAPI_E_INSUFFICIENT_MEMORY, IDS_NVX_MAPI_INSUFFICIENT_MEMORY},
    {MAPI_E_TOO_MANY_FILES, IDS_NVX_MAPI_TOO_MANY_FILES},
    {MAPI_E_TOO_MANY_RECIPIENTS, IDS_NVX_MAPI_TOO_MANY_RECIPIENTS},
    {MAPI_E_ATTACHMENT_NOT_FOUND, IDS_NVX_MAPI_ATTACHMENT_NOT_FOUND},
    {MAPI_E_ATTACHMENT_OPEN_FAILURE, IDS_NVX_MAPI_ATTACHMENT_OPEN_FAILURE},
    {MAPI_E_UNKNOWN_RECIPIENT, IDS_NVX_MAPI_UNKNOWN_RECIPIENT},
    {MAPI_E_BAD_RECIPTYPE, IDS_NVX_MAPI_BAD_RECIPIENT_TYPE},
    {MAPI_E_TEXT_TOO_LARGE, IDS_NVX_MAPI_TEXT_TOO_LARGE},
    {MAPI_E_INVALID_SESSION, IDS_NVX_MAPI_INVALID_SESSION},
    {MAPI_E_AMBIGUOUS_RECIPIENT, IDS_NVX_MAPI_AMBIGUOUS_RECIPIENT},
    {MAPI_E_INVALID_RECIPS, IDS_NVX_MAPI_INVALID_RECIPIENTS},
};
const CodeTexts kLogonTexts = {
    {MAPI_USER_ABORT, IDS_NVX_MAPI_USER_ABORT},
    {MAPI_E_LOGIN_FAILURE, IDS_NVX_MAPI_LOGIN_FAILURE},
    {MAPI_E_INSUFFICIENT_MEMORY, IDS_NVX_MAPI_INSUFFICIENT_MEMORY},
    {MAPI_E_TOO_MANY_SESSIONS, IDS_NVX_MAPI_TOO_MANY_SESSIONS},
};
const CodeTexts kLogoffTexts = {
    {MAPI_E_INSUFFICIENT_MEMORY, IDS_NVX_MAPI_INSUFFICIENT_MEMORY},
    {MAPI_E_INVALID_SESSION, IDS_NVX_MAPI_INVALID_SESSION},
};

// A code the table lacks, such as MAPI_E_INVALID_SESSION in kLogonTexts, is given the general
// failure text.
void textOf(const CodeTexts& table, unsigned long code, CString& text) {
  const auto found = table.find(code);
  NvxLoadString(NvxGetNvxResourceHandle(), found == table.end() ? IDS_NVX_MAPI_FAILURE : found->second, text);
}

CString safe(const char* text) { return text ? text : ""; }

// One query field of the mailto: URI ("&name=value"), empty when value is.
CString field(const char* name, const CString& utf8) {
  // field("subject", "a b") gives "&subject=a%20b"; the encoding keeps an "&" in the value from
  // starting a new field.
  return utf8.empty() ? CString() : CString("&") + name + "=" + NvxMailPercentEncode(utf8);
}

}  // namespace

// Needs both a nonzero MAPI entry in the MAIL section of win.ini, which counts as 0 when missing,
// and xdg-email on the PATH.
CNvxMapiSendMail::CNvxMapiSendMail() {
  available_ = platform::profile::getInt("win.ini", "MAIL", "MAPI", 0) != 0 &&
               !platform::process::findOnPath(kHandOffProgram).empty();
}

CNvxMapiSendMail::~CNvxMapiSendMail() = default;

BOOL CNvxMapiSendMail::InitializeMapiLib() {
  if (!available_) return FALSE;
  if (program_.empty()) program_ = platform::process::findOnPath(kHandOffProgram);
  return program_.empty() ? FALSE : TRUE;
}

unsigned long CNvxMapiSendMail::MapiCodeOfExit(int exitCode) {
  switch (exitCode) {
    case 0: return SUCCESS_SUCCESS;
    case 2: return MAPI_E_ATTACHMENT_NOT_FOUND;     // a file does not exist
    case 5: return MAPI_E_ATTACHMENT_OPEN_FAILURE;  // no permission to read a file
    case kInterruptedExit: return MAPI_USER_ABORT;
    default: return MAPI_E_FAILURE;                 // syntax error, no mail program, action failed
  }
}

std::vector<std::string> CNvxMapiSendMail::XdgEmailArguments(const MapiMessage& message) {
  // Tells xdg-email that the arguments are UTF-8, which the GBK texts are converted to below.
  std::vector<std::string> args{"--utf8"};
  for (unsigned long i = 0; message.lpFiles && i < message.nFileCount; ++i) {
    args.push_back("--attach");
    args.push_back(platform::fs::pathOfGbkText(safe(message.lpFiles[i].lpszPathName)).native());
  }
  CString to;
  CString cc;
  CString bcc;
  for (unsigned long i = 0; message.lpRecips && i < message.nRecipCount; ++i) {
    const MapiRecipDesc& recipient = message.lpRecips[i];
    const CString address = NvxMailPercentEncode(platform::text::gbkToUtf8(safe(recipient.lpszAddress)));
    if (address.empty()) continue;
    // A class other than MAPI_CC and MAPI_BCC counts as To, so the recipient is not lost.
    CString* list = recipient.ulRecipClass == MAPI_CC ? &cc : recipient.ulRecipClass == MAPI_BCC ? &bcc : &to;
    // Percent-encoded commas would be part of an address: the lists join with "," itself.
    *list += (list->empty() ? "" : ",") + address;
  }
  CString query = (cc.empty() ? CString() : "&cc=" + cc) + (bcc.empty() ? CString() : "&bcc=" + bcc) +
                  field("subject", platform::text::gbkToUtf8(safe(message.lpszSubject))) +
                  field("body", platform::text::gbkToUtf8(safe(message.lpszNoteText)));
  // Every piece begins with "&"; the first one in use becomes the "?" that opens the query. To
  // "a", Cc "b" and subject "x y" give "mailto:a?cc=b&subject=x%20y".
  if (!query.empty()) query[0] = '?';
  args.push_back("mailto:" + to + query);
  return args;
}

unsigned long CNvxMapiSendMail::SendMail(unsigned long, HWND, MapiMessage* message, unsigned long) {
  if (program_.empty()) return kNotBound;
  if (!message) return MAPI_E_FAILURE;
  const platform::process::LaunchResult result = platform::process::run(program_, XdgEmailArguments(*message));
  // A false result with exit code 0 has to be caught here, since MapiCodeOfExit would report 0 as
  // success.
  if (!result && result.exitCode == 0) return MAPI_E_FAILURE;  // not started at all
  return MapiCodeOfExit(result.exitCode);
}

unsigned long CNvxMapiSendMail::Logon(unsigned long, char*, char*, unsigned long, unsigned long* session) {
  if (program_.empty()) return kNotBound;
  // No session exists, so the caller gets 0 as its handle.
  if (session) *session = 0;
  return SUCCESS_SUCCESS;
}

unsigned long CNvxMapiSendMail::Logoff(unsigned long, unsigned long, unsigned long) {
  return program_.empty() ? kNotBound : SUCCESS_SUCCESS;
}

// A null list or null attachments means none. The structures hold writable char pointers, so the
// constant inputs are copied first and the pointers are taken from the copies.
unsigned long CNvxMapiSendMail::SendMailEx(HWND parent, const std::vector<MAIL_ADDRESS>* to,
                                          const std::vector<MAIL_ADDRESS>* cc, const std::vector<MAIL_ADDRESS>* bcc,
                                          const CString& subject, const CString& body,
                                          const std::vector<CString>* attachments, unsigned long flags,
                                          unsigned long session) {
  // The strings stay alive until the call returns.
  std::vector<CString> texts;
  std::vector<MapiFileDesc> files;
  std::vector<CString> paths;
  std::vector<CString> names;
  if (attachments) {
    paths = *attachments;
    names.reserve(paths.size());
    for (CString& path : paths) {
      CString drive;
      CString folder;
      CString title;
      CString extension;
      NvxSplitPath(path, drive, folder, title, extension);
      names.push_back(title + extension);
    }
    // A second pass, when both vectors are complete: growing a vector can move its strings and
    // leave earlier pointers stale.
    for (size_t i = 0; i < paths.size(); ++i) {
      MapiFileDesc file;
      // In MAPI this value means the attachment has no set place in the text.
      file.nPosition = static_cast<unsigned long>(-1);
      file.lpszPathName = paths[i].data();
      file.lpszFileName = names[i].data();
      files.push_back(file);
    }
  }
  // Two lists with matching indexes: classes[i] belongs to addresses[i]. With two To entries and
  // one Cc entry the classes are To, To, Cc.
  std::vector<MAIL_ADDRESS> addresses;
  std::vector<unsigned long> classes;
  for (const auto& [list, recipientClass] : {std::pair{to, MAPI_TO}, std::pair{cc, MAPI_CC}, std::pair{bcc, MAPI_BCC}}) {
    if (!list) continue;
    for (const MAIL_ADDRESS& address : *list) {
      addresses.push_back(address);
      classes.push_back(recipientClass);
    }
  }
  std::vector<MapiRecipDesc> recipients(addresses.size());
  for (size_t i = 0; i < addresses.size(); ++i) {
    recipients[i].ulRecipClass = classes[i];
    recipients[i].lpszName = addresses[i].name.data();
    recipients[i].lpszAddress = addresses[i].address.data();
  }
  CString subjectText = subject;
  CString bodyText = body;
  MapiMessage message;
  message.lpszSubject = subjectText.data();
  message.lpszNoteText = bodyText.data();
  if (!recipients.empty()) {
    message.nRecipCount = static_cast<unsigned long>(recipients.size());
    message.lpRecips = recipients.data();
  }
  if (attachments) {
    message.nFileCount = static_cast<unsigned long>(files.size());
    message.lpFiles = files.empty() ? nullptr : files.data();
  }
  // The pointers die with this function, which is enough because SendMail copies the texts into
  // arguments and has the exit code before it returns.
  return SendMail(session, parent, &message, flags);
}

// The call for a whole mail: it binds the program, sends, and shows a sending error itself. When
// mail is unavailable it returns FALSE without a message, so the caller must tell the user.
BOOL CNvxMapiSendMail::Send(const std::vector<MAIL_ADDRESS>* to, const std::vector<MAIL_ADDRESS>* cc,
                            const std::vector<MAIL_ADDRESS>* bcc, const CString& subject, const CString& body,
                            const std::vector<CString>* attachments, unsigned long flags, unsigned long session) {
  if (!available_) return FALSE;
  if (!InitializeMapiLib()) {
    // Gives up for this object: later calls end at the test above without searching the PATH
    // again.
    available_ = FALSE;
    return FALSE;
  }
  // xdg-email opens the mail program's own compose window and returns: no modal dialog of
  // ours to guard, whatever the flags ask.
  const unsigned long result = SendMailEx(nullptr, to, cc, bcc, subject, body, attachments, flags, session);
  // An abort is the user's own choice, so it counts as done and shows no error.
  if (result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT) return TRUE;
  CString text;
  GetMAPISendMailErrorString(result, text);
  platform::prompt::showGbk(text, "", platform::prompt::Icon::Error);
  return FALSE;
}

// Each operation has its own table, so a code can have its own text for one and the general text
// for another: MAPI_E_TOO_MANY_SESSIONS is known to logon only.
void CNvxMapiSendMail::GetMAPISendMailErrorString(unsigned long code, CString& text) { textOf(kSendMailTexts, code, text); }
void CNvxMapiSendMail::GetMAPILogonErrorString(unsigned long code, CString& text) { textOf(kLogonTexts, code, text); }
void CNvxMapiSendMail::GetMAPILogoffErrorString(unsigned long code, CString& text) { textOf(kLogoffTexts, code, text); }
