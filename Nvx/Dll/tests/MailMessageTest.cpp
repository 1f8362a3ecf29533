// The mail message: written addresses, recipient lists, the header lines, and the refusal of
// line breaks that would start header lines of their own.

#include "Nvx/Dll/NvxMailMessage.h"
#include "TimeTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Type = CNvxMailMessage::eRecipientTypes;

// Exposes the protected parser and checks.
class OpenMessage : public CNvxMailMessage {
 public:
  using CNvxMailMessage::CheckMailAddress;
  using CNvxMailMessage::MailAddressFromString;
};

struct ParseCase {
  const char* text;
  const char* name;
  const char* address;
};

TEST(NvxMailAddressTest, WrittenAddressesParseToNameAndMailbox) {
  const ParseCase cases[] = {
      {"Zhang San <zs@example.com>", "Zhang San", "zs@example.com"},
      {"   <zs@example.com>", "", "zs@example.com"},
      {"zs@example.com", "", "zs@example.com"},
      {" zs@example.com ", "", " zs@example.com "},
      {"Zhang <zs@example.com", "Zhang", "zs@example.com"},
      {"Zhang > zs", "Zhang", " zs"},
      {"", "", ""},
  };
  for (const ParseCase& c : cases) {
    const auto parsed = OpenMessage::MailAddressFromString(c.text);
    EXPECT_EQ(parsed.name, c.name) << c.text;
    EXPECT_EQ(parsed.address, c.address) << c.text;
  }
}

struct AddCase {
  const char* text;
  // Held as an int so that the table can also pass 3, which is no valid recipient type.
  int type;
  BOOL added;
};

TEST(NvxMailAddressTest, AddRecipientAcceptsOnlyCleanSingleLineAddresses) {
  // Names may hold neither quotes nor '@', and a mailbox no space. The check has to step through
  // GBK characters: 0x40 as a second byte is allowed, while the same byte standing alone is '@'. A
  // lone carriage return or line feed is refused like the pair.
  const AddCase cases[] = {
      {"zs@example.com", 0, TRUE},
      {"Zhang San <zs@example.com>", 1, TRUE},
      {"Zhang San zs@example.com", 0, FALSE},      // the space lands in the mailbox
      {"Zhang \"San\" <zs@example.com>", 0, FALSE},
      {"Zhang@Home <zs@example.com>", 0, FALSE},
      // GBK names: "测量", and "丂" (0x81 0x40) whose second byte is no '@'.
      {"\xB2\xE2\xC1\xBF <zs@example.com>", 0, TRUE},
      {"\x81\x40 <zs@example.com>", 0, TRUE},
      {"\xB2\xE2@ <zs@example.com>", 0, FALSE},
      {"zs@example.com", 3, FALSE},
      {"", 0, FALSE},
      {"zs@example.com\r\nRCPT TO:<x@y>", 0, FALSE},  // would start an SMTP command
      {"Zhang\r\nBcc: x@y <zs@example.com>", 2, FALSE},
      {"Zh\nang <zs@example.com>", 0, FALSE},
      {"zs@example.com\r", 2, FALSE},
  };
  for (const AddCase& c : cases) {
    // A new message for each case, so the count is exactly 1 or 0.
    CNvxMailMessage message;
    EXPECT_EQ(message.AddRecipient(c.text, static_cast<Type>(c.type)), c.added) << c.text;
    EXPECT_EQ(message.GetNumRecipients(), c.added ? 1u : 0u) << c.text;
  }
}

TEST(NvxMailAddressTest, MultipleRecipientsAreCutAtCommasUntrimmed) {
  CNvxMailMessage message;
  EXPECT_TRUE(message.AddMultipleRecipients("a@example.com,b@example.com", CNvxMailMessage::RECIPIENT_TO));
  EXPECT_EQ(message.GetNumRecipientsTo(), 2u);
  CNvxMailMessage spaced;
  // The part after the comma keeps its leading space, which makes the mailbox invalid. That
  // recipient is skipped, yet the call still returns TRUE, so callers have to compare the count to
  // notice.
  EXPECT_TRUE(spaced.AddMultipleRecipients("a@example.com, b@example.com", CNvxMailMessage::RECIPIENT_CC));
  EXPECT_EQ(spaced.GetNumRecipientsCc(), 1u);
  EXPECT_EQ(spaced.GetNumRecipients(), 1u);
}

TEST(NvxMailAddressTest, RecipientAndDeleteStayInsideTheList) {
  CNvxMailMessage message;
  CString address = "untouched";
  CString name = "untouched";
  EXPECT_FALSE(message.DeleteRecipient(0, CNvxMailMessage::RECIPIENT_TO));
  ASSERT_TRUE(message.AddRecipient("A <a@example.com>", CNvxMailMessage::RECIPIENT_BCC));
  ASSERT_TRUE(message.AddRecipient("b@example.com", CNvxMailMessage::RECIPIENT_BCC));
  // Index 2 is one past the end of two recipients. On failure the output strings keep their
  // earlier contents.
  EXPECT_FALSE(message.Recipient(address, name, 2, CNvxMailMessage::RECIPIENT_BCC));
  EXPECT_EQ(address, "untouched");
  EXPECT_FALSE(message.Recipient(address, name, 0, static_cast<Type>(7)));
  ASSERT_TRUE(message.DeleteRecipient(0, CNvxMailMessage::RECIPIENT_BCC));
  ASSERT_TRUE(message.Recipient(address, name, 0, CNvxMailMessage::RECIPIENT_BCC));
  EXPECT_EQ(address, "b@example.com");
  EXPECT_EQ(name, "");
  EXPECT_EQ(message.GetNumRecipientsBcc(), 1u);
}

TEST(NvxMailAddressTest, TheMailerDefaultReachesOnlyLaterMessages) {
  const CString old = CNvxMailMessage::MailerNameDefault();
  CNvxMailMessage before;
  // The default is shared by the class and copied into a message when it is constructed, so the
  // message created before keeps its own name.
  CNvxMailMessage::MailerNameDefault("Mailer A");
  CNvxMailMessage after;
  // Restored before the checks, because the shared default would otherwise carry over into the
  // header tests.
  CNvxMailMessage::MailerNameDefault(old.c_str());
  EXPECT_EQ(old, "NvxMail");
  EXPECT_EQ(before.MailerName(), "NvxMail");
  EXPECT_EQ(after.MailerName(), "Mailer A");
}

// The header's lines without the Date line (which holds the current time).
CString headerAfterDate(CNvxMailMessage& message) {
  // Expects the Date line first, since everything up to the first line end is cut off as that
  // line.
  const CString header = message.Header();
  EXPECT_EQ(header.rfind("Date: ", 0), 0u);
  return header.substr(header.find("\r\n") + 2);
}

TEST(NvxMailHeaderTest, LinesFollowTheFieldsThatAreSet) {
  CNvxMailMessage empty;
  // From, X-Mailer and Subject appear even when nothing is set, whereas Reply-To, To and Cc appear
  // only with a value.
  EXPECT_EQ(headerAfterDate(empty), "From: \"\" <>\r\nX-Mailer: NvxMail\r\nSubject: \r\n");

  CNvxMailMessage full;
  full.From("Office <office@example.com>");
  full.ReplyTo("desk@example.com");
  full.Subject("Levelling run 12");
  ASSERT_TRUE(full.AddRecipient("Li Si <ls@example.com>", CNvxMailMessage::RECIPIENT_TO));
  ASSERT_TRUE(full.AddRecipient("w@example.com", CNvxMailMessage::RECIPIENT_TO));
  ASSERT_TRUE(full.AddRecipient("Wang <wang@example.com>", CNvxMailMessage::RECIPIENT_CC));
  // The expected header has no trace of this recipient: blind copies must not be visible to the
  // others.
  ASSERT_TRUE(full.AddRecipient("hidden@example.com", CNvxMailMessage::RECIPIENT_BCC));
  EXPECT_EQ(headerAfterDate(full),
            "From: \"Office\" <office@example.com>\r\n"
            "Reply-To: \"\" <desk@example.com>\r\n"
            "To: \" Li Si\" <ls@example.com>,\" \" <w@example.com>\r\n"
            "Cc: Wang<wang@example.com>\r\n"
            "X-Mailer: NvxMail\r\n"
            "Subject: Levelling run 12\r\n");
}

TEST(NvxMailHeaderTest, GbkTextsBecomeEncodedWords) {
  CNvxMailMessage message;
  message.From("\xD5\xC5\xC8\xFD <zs@example.com>");  // 张三
  message.Subject("\xB2\xE2\xC1\xBF");                // 测量
  // The encoded word holds the Base64 of the GBK bytes: D5 C5 C8 FD becomes 1cXI/Q==. The name
  // then stands without the quotes that plain names get in this line.
  EXPECT_EQ(headerAfterDate(message),
            "From: =?GBK?B?1cXI/Q==?= <zs@example.com>\r\nX-Mailer: NvxMail\r\nSubject: =?GBK?B?suLBvw==?=\r\n");
}

TEST(NvxMailHeaderTest, TheDateLineIsEnglishWithANumericZone) {
  // Set before the header is built, since the offset at the end of the line depends on the zone.
  const ZoneSetting zone("Asia/Shanghai");
  CNvxMailMessage message;
  const CString header = message.Header();
  // "Date: " has 6 characters, so this cuts out the value between the field name and the line end.
  const CString date = header.substr(6, header.find("\r\n") - 6);
  // "Mon, 14 Dec 2026 15:04:05 +0800"
  ASSERT_EQ(date.size(), 31u) << date;
  EXPECT_NE(CString("MonTueWedThuFriSatSun").find(date.substr(0, 3)), CString::npos) << date;
  EXPECT_EQ(date.substr(date.size() - 6), " +0800") << date;
}

TEST(NvxMailHeaderTest, LineBreaksInHeaderFieldsAreFound) {
  struct Case {
    const char* from;
    const char* subject;
    const char* mailer;
    bool clean;
  };
  // The setters take these texts without complaint, so the check has to be asked before the header
  // is sent. The cases break the mailbox, the name, the subject and the mailer in turn, because
  // any one of them could start a line of its own.
  const Case cases[] = {
      {"a@example.com", "Run 12", "NvxMail", true},
      {"a@example.com\r\nRCPT TO:<x@y>", "Run 12", "NvxMail", false},
      {"A\nB <a@example.com>", "Run 12", "NvxMail", false},
      {"a@example.com", "Run 12\r\nBcc: x@y", "NvxMail", false},
      {"a@example.com", "Run 12", "Nvx\rMail", false},
  };
  for (const Case& c : cases) {
    CNvxMailMessage message;
    message.From(c.from);
    message.Subject(c.subject);
    message.MailerName(c.mailer);
    EXPECT_EQ(message.HeaderFieldsAreSingleLines(), c.clean) << c.from << c.subject << c.mailer;
  }
}

TEST(NvxMailHeaderTest, CopiesCarryEveryField) {
  CNvxMailMessage message;
  message.From("a@example.com");
  message.Body("text");
  ASSERT_TRUE(message.AddRecipient("b@example.com", CNvxMailMessage::RECIPIENT_CC));
  // Copying has to take the recipient lists along with the plain fields.
  CNvxMailMessage copy(message);
  EXPECT_EQ(copy.From().address, "a@example.com");
  EXPECT_EQ(copy.Body(), "text");
  EXPECT_EQ(copy.GetNumRecipientsCc(), 1u);
}

}  // namespace
