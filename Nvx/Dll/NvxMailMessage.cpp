/*
 * Holds the fields of one mail and turns them into its header text. Recipients are parsed from
 * written text, checked and put in one of three lists, while the sender, reply address, subject
 * and mailer name are stored as given. Header reads the fields back through the virtual getters,
 * so an overriding class changes what is written. HeaderFieldsAreSingleLines has to be asked
 * before the header is used, because the plain setters do not look for line breaks.
 */
#include "Nvx/Dll/NvxMailMessage.h"

#include "Nvx/Dll/NvxMailEncoding.h"
#include "platform/text/Gbk.h"

#include <algorithm>

namespace {

constexpr const char* kAddressSeparator = ",";
constexpr const char* kMailboxDelimiters = "<>";
constexpr const char* kNotInMailbox = " \"<>";
constexpr const char* kNotInName = "\"@<>";
constexpr const char* kLineBreaks = "\r\n";
// RFC 5322 date: English names whatever the locale (the time formatter works in the C
// locale) and the numeric zone.
constexpr const char* kDateFormat = "%a, %d %b %Y %H:%M:%S %z";

CString trimmed(const CString& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == CString::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool singleLine(const CString& text) { return text.find_first_of(kLineBreaks) == CString::npos; }

// The display name as the From line writes it: quoted ASCII, or RFC 2047 words.
CString quotedName(const CString& name, const char* afterQuote) {
  const CString word = NvxMailHeaderWord(name);
  // Printable ASCII comes back unchanged, so a difference means encoded words; these must stay
  // outside quotes, where RFC 2047 does not recognise them.
  if (word != name) return word;
  return "\"" + CString(afterQuote) + name + "\"";
}

}  // namespace

// The default is copied here, so changing it later affects new messages only.
CNvxMailMessage::CNvxMailMessage() : mailerName_(StaticMailerName()) {}

CNvxMailMessage::~CNvxMailMessage() = default;

CString& CNvxMailMessage::StaticMailerName() {
  // Created on first use, so static objects of other files can build messages during start-up.
  static CString name = "NvxMail";
  return name;
}

const CString& CNvxMailMessage::MailerNameDefault() { return StaticMailerName(); }

void CNvxMailMessage::MailerNameDefault(const char* name) { StaticMailerName() = name ? name : ""; }

CNvxMailMessage::MAIL_ADDRESS CNvxMailMessage::MailAddressFromString(const char* text) {
  const CString written = text ? text : "";
  MAIL_ADDRESS result;
  // A byte search is enough here: '<' and '>' lie below 0x40, where GBK trail bytes begin. "Name
  // <box>" splits at 5 into the name "Name" and the rest "box>", which is cut at 3 to "box".
  const size_t open = written.find_first_of(kMailboxDelimiters);
  if (open == CString::npos) {
    // Bare text is kept untrimmed, so a space around it makes CheckMailAddress refuse it.
    result.address = written;
    return result;
  }
  result.name = trimmed(written.substr(0, open));
  const CString rest = written.substr(open + 1);
  const size_t close = rest.find_first_of(kMailboxDelimiters);
  result.address = close == CString::npos ? rest : rest.substr(0, close);
  return result;
}

BOOL CNvxMailMessage::CheckMailAddress(MAIL_ADDRESS address) {
  if (address.address.empty()) return FALSE;
  if (address.address.find_first_of(kNotInMailbox) != CString::npos) return FALSE;
  // The name is GBK: a trail byte that looks like '@' (丂 is 0x81 0x40) is none.
  if (platform::text::gbkFindFirstOf(address.name, kNotInName) != CString::npos) return FALSE;
  return singleLine(address.address) && singleLine(address.name);
}

BOOL CNvxMailMessage::TransformMailAdress(MAIL_ADDRESS address) {
  CString& name = address.name;
  name.erase(std::remove_if(name.begin(), name.end(),
                            [](char c) { return CString(kNotInName).find(c) != CString::npos; }),
             name.end());
  return CheckMailAddress(address);
}

// Null for a value outside the enumeration, which a caller can pass by a cast; the result must be
// tested before use.
std::vector<CNvxMailMessage::MAIL_ADDRESS>* CNvxMailMessage::ListOf(eRecipientTypes type) {
  switch (type) {
    case RECIPIENT_TO: return &to_;
    case RECIPIENT_CC: return &cc_;
    case RECIPIENT_BCC: return &bcc_;
  }
  return nullptr;
}

BOOL CNvxMailMessage::AddRecipient(const char* address, eRecipientTypes type) {
  const MAIL_ADDRESS parsed = MailAddressFromString(address);
  if (!CheckMailAddress(parsed) || !TransformMailAdress(parsed)) return FALSE;
  std::vector<MAIL_ADDRESS>* list = ListOf(type);
  if (!list) return FALSE;
  list->push_back(parsed);
  return TRUE;
}

BOOL CNvxMailMessage::AddMultipleRecipients(const char* addresses, eRecipientTypes type) {
  CString rest = addresses ? addresses : "";
  // Each piece is judged alone and a refused one is skipped. "a,,b" adds a and b; in "a, b" the
  // second piece keeps its space and, as a bare mailbox, is refused.
  while (!rest.empty()) {
    const size_t comma = rest.find(kAddressSeparator);
    AddRecipient(rest.substr(0, comma).c_str(), type);
    rest = comma == CString::npos ? CString() : rest.substr(comma + 1);
  }
  return TRUE;
}

BOOL CNvxMailMessage::DeleteRecipient(UINT index, eRecipientTypes type) {
  std::vector<MAIL_ADDRESS>* list = ListOf(type);
  if (!list || index >= list->size()) return FALSE;
  // Later entries move down by one, so a loop that deletes by index should run backwards.
  list->erase(list->begin() + index);
  return TRUE;
}

BOOL CNvxMailMessage::Recipient(CString& address, CString& name, UINT index, eRecipientTypes type) {
  std::vector<MAIL_ADDRESS>* list = ListOf(type);
  // address and name keep their old values on FALSE.
  if (!list || index >= list->size()) return FALSE;
  address = (*list)[index].address;
  name = (*list)[index].name;
  return TRUE;
}

UINT CNvxMailMessage::GetNumRecipients() { return GetNumRecipientsBcc() + GetNumRecipientsCc() + GetNumRecipientsTo(); }
UINT CNvxMailMessage::GetNumRecipientsTo() { return static_cast<UINT>(to_.size()); }
UINT CNvxMailMessage::GetNumRecipientsCc() { return static_cast<UINT>(cc_.size()); }
UINT CNvxMailMessage::GetNumRecipientsBcc() { return static_cast<UINT>(bcc_.size()); }

const CString& CNvxMailMessage::MailerName() { return mailerName_; }
void CNvxMailMessage::MailerName(const char* name) { mailerName_ = name ? name : ""; }

CNvxMailMessage::MAIL_ADDRESS CNvxMailMessage::From() { return from_; }
void CNvxMailMessage::From(const char* address) { from_ = MailAddressFromString(address); }
void CNvxMailMessage::From(MAIL_ADDRESS address) { from_ = address; }

CNvxMailMessage::MAIL_ADDRESS CNvxMailMessage::ReplyTo() { return replyTo_; }
void CNvxMailMessage::ReplyTo(const char* address) { replyTo_ = MailAddressFromString(address); }
void CNvxMailMessage::ReplyTo(MAIL_ADDRESS address) { replyTo_ = address; }

const CString& CNvxMailMessage::Subject() { return subject_; }
void CNvxMailMessage::Subject(const char* subject) { subject_ = subject ? subject : ""; }

const CString CNvxMailMessage::Body() { return body_; }
void CNvxMailMessage::Body(const char* body) { body_ = body ? body : ""; }

// The body is left out, since it may hold many lines. The recipient lists are covered too, since
// CheckMailAddress is virtual and an override may accept more.
bool CNvxMailMessage::HeaderFieldsAreSingleLines() {
  for (const auto* list : {&to_, &cc_, &bcc_})
    for (const MAIL_ADDRESS& entry : *list)
      if (!singleLine(entry.address) || !singleLine(entry.name)) return false;
  for (const MAIL_ADDRESS& entry : {from_, replyTo_})
    if (!singleLine(entry.address) || !singleLine(entry.name)) return false;
  return singleLine(subject_) && singleLine(mailerName_);
}

// Bcc recipients are not written, so the other readers do not see them; the sending code has to
// take them from Recipient.
const CString CNvxMailMessage::Header() {
  // Taken anew on each call, so two headers of one message can carry different times.
  date_ = CNvxTime(CNvxTime::CurrentTime());
  CString header = "Date: " + date_.Format(CString(kDateFormat), 0) + "\r\n";
  const MAIL_ADDRESS from = From();
  header += "From: " + quotedName(from.name, "") + " <" + from.address + ">\r\n";
  const MAIL_ADDRESS replyTo = ReplyTo();
  if (!replyTo.address.empty())
    header += "Reply-To: " + quotedName(replyTo.name, "") + " <" + replyTo.address + ">\r\n";
  CString address;
  CString name;
  if (const UINT count = GetNumRecipientsTo(); count != 0) {
    header += "To: ";
    for (UINT i = 0; i < count; ++i) {
      Recipient(address, name, i, RECIPIENT_TO);
      header += (i ? "," : "") + quotedName(name, " ") + " <" + address + ">";
    }
    header += "\r\n";
  }
  if (const UINT count = GetNumRecipientsCc(); count != 0) {
    header += "Cc: ";
    for (UINT i = 0; i < count; ++i) {
      Recipient(address, name, i, RECIPIENT_CC);
      const CString word = NvxMailHeaderWord(name);
      // An encoded word must be set off by a blank from the "<" that follows.
      header += (i ? "," : "") + word + (word != name ? " <" : "<") + address + ">";
    }
    header += "\r\n";
  }
  header += "X-Mailer: " + NvxMailHeaderWord(MailerName()) + "\r\n";
  header += "Subject: " + NvxMailHeaderWord(Subject()) + "\r\n";
  return header;
}
