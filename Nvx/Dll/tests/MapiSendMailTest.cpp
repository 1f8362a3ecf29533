// The mail hand-off to the desktop's mail program: the switch in win.ini, the argument
// vector given to xdg-email (a recording stand-in on PATH), its exit codes and their texts.

#include "Nvx/Dll/NvxMapiSendMail.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Address = NvxMailHelper::MAIL_ADDRESS;
using Args = std::vector<std::string>;

// A stand-in xdg-email that writes each argument on a line of the record file and ends
// with the exit code in FAKE_XDG_EXIT.
class MailHandOffTest : public ::testing::Test {
 protected:
  MailHandOffTest()
      : path_("PATH", dir_.path() + ":/usr/bin:/bin"), record_("FAKE_XDG_RECORD", dir_.file("record.txt")) {
    // The script appends, so several hand-offs in one test add up in the record. Without
    // FAKE_XDG_EXIT it ends with 0.
    const std::string program = dir_.write(
        "xdg-email", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$FAKE_XDG_RECORD\"\n"
                     "exit ${FAKE_XDG_EXIT:-0}\n");
    ::chmod(program.c_str(), 0755);
  }

  // Writes the MAPI entry of the MAIL section: 1 turns the hand-off on, 0 turns it off.
  void switchMapi(int value) { platform::profile::writeInt("win.ini", "MAIL", "MAPI", value); }
  // Splits the record at line ends. An argument holding a line break would come out as two, but
  // the mail body arrives percent-encoded and stays whole.
  Args recorded() {
    Args args;
    const std::string text = dir_.read("record.txt");
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      args.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return args;
  }
  // The script's redirection creates the record even when there are no arguments, so the file's
  // existence shows that the program ran.
  bool started() { return ::access(dir_.file("record.txt").c_str(), F_OK) == 0; }

  testsupport::ScopedRegistry registry_;
  testsupport::TempDir dir_;
  testsupport::ScopedEnv path_;
  testsupport::ScopedEnv record_;
  platform::prompt::ScriptedPrompt prompt_;
};

TEST_F(MailHandOffTest, WithoutTheSwitchNothingIsStarted) {
  // -1 stands for an entry that was not written. It has to come first, because writing 0 ends that
  // state.
  for (const int value : {-1, 0}) {
    if (value >= 0) switchMapi(value);
    CNvxMapiSendMail mail;
    EXPECT_FALSE(mail.MapiAvailable());
    EXPECT_FALSE(mail.InitializeMapiLib());
    // The recipient is a usable one, so the refusal comes from the switch and not from the
    // message.
    const std::vector<Address> to{{"", "ls@example.com"}};
    EXPECT_FALSE(mail.Send(&to, nullptr, nullptr, "s", "b", nullptr, 0, 0));
    EXPECT_EQ(mail.SendMail(0, nullptr, nullptr, 0), CNvxMapiSendMail::kNotBound);
    unsigned long session = 7;
    EXPECT_EQ(mail.Logon(0, nullptr, nullptr, 0, &session), CNvxMapiSendMail::kNotBound);
    EXPECT_EQ(mail.Logoff(0, 0, 0), CNvxMapiSendMail::kNotBound);
  }
  EXPECT_FALSE(started());
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(MailHandOffTest, WithoutTheProgramOnPathTheHandOffIsUnavailable) {
  switchMapi(1);
  // Replaces the fixture's PATH until the end of the test. The switch is on here, so availability
  // needs both the switch and the program.
  testsupport::ScopedEnv emptyPath("PATH", dir_.file("no-such-folder"));
  EXPECT_FALSE(CNvxMapiSendMail().MapiAvailable());
}

TEST_F(MailHandOffTest, RecipientsTravelInOneMailtoUriAndFilesAsAttachOptions) {
  switchMapi(1);
  CNvxMapiSendMail mail;
  ASSERT_TRUE(mail.MapiAvailable());
  // The display name does not reach the URI. An address like --help can't be read as an option,
  // because it follows mailto: in the same argument.
  const std::vector<Address> to{{"Li Si", "ls@example.com"}, {"", "--help"}};
  // The comma inside this address must become %2C, as a bare comma separates recipients.
  const std::vector<Address> cc{{"", "w,w@example.com"}};
  const std::vector<Address> bcc{{"", "hidden@example.com"}};
  const std::vector<CString> files{dir_.path() + "/jobs/run12.tesk", "-x.frt"};
  EXPECT_TRUE(mail.Send(&to, &cc, &bcc, "\xB2\xE2\xC1\xBF run", "a&b=c\r\n", &files, MAPI_DIALOG, 0));
  // A relative name is the file below the working folder, passed by its full path.
  const std::string relative = (std::filesystem::current_path() / "-x.frt").string();
  // Subject and body change from GBK to UTF-8 before they are escaped: B2 E2 becomes E6 B5 8B,
  // written %E6%B5%8B. The & and = of the body turn into %26 and %3D, otherwise they would start a
  // new field of the URI.
  EXPECT_EQ(recorded(), (Args{"--utf8", "--attach", dir_.path() + "/jobs/run12.tesk", "--attach", relative,
                              "mailto:ls%40example.com,--help?cc=w%2Cw%40example.com&bcc=hidden%40example.com"
                              "&subject=%E6%B5%8B%E9%87%8F%20run&body=a%26b%3Dc%0D%0A"}));
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(MailHandOffTest, AMessageWithoutRecipientsOrFilesIsStillHandedOver) {
  switchMapi(1);
  CNvxMapiSendMail mail;
  EXPECT_TRUE(mail.Send(nullptr, nullptr, nullptr, "", "", nullptr, 0, 0));
  // Empty fields are left out, and with none to write there is no question mark either.
  EXPECT_EQ(recorded(), (Args{"--utf8", "mailto:"}));
  MapiMessage message;
  MapiRecipDesc recipient;
  recipient.ulRecipClass = MAPI_TO;
  recipient.lpszAddress = const_cast<char*>("a b@example.com");
  message.nRecipCount = 1;
  message.lpRecips = &recipient;
  // Builds the arguments straight from a message structure without starting the program.
  EXPECT_EQ(CNvxMapiSendMail::XdgEmailArguments(message), (Args{"--utf8", "mailto:a%20b%40example.com"}));
}

// The program's exit code, what Send must return for it, and the text of the message box.
struct ExitCase {
  const char* exitCode;
  BOOL result;
  const char* shown;  // "" when no message box
};

TEST_F(MailHandOffTest, ExitCodesGiveTheirResultsAndTexts) {
  switchMapi(1);
  // 130 is what a shell reports for a program stopped by Ctrl+C (128 + 2). It counts as success
  // and shows nothing. Codes 1, 3 and 4 share the general text, and 2 and 5 have texts about the
  // attachment.
  const ExitCase cases[] = {
      {"0", TRUE, ""},
      {"130", TRUE, ""},  // the user broke the hand-off off
      {"1", FALSE, "One or more unspecified errors occurred."},
      {"2", FALSE, "The specified attachment was not found."},
      {"3", FALSE, "One or more unspecified errors occurred."},
      {"4", FALSE, "One or more unspecified errors occurred."},
      {"5", FALSE, "The specified attachment could not be opened."},
  };
  for (const ExitCase& c : cases) {
    testsupport::ScopedEnv exit("FAKE_XDG_EXIT", c.exitCode);
    // Boxes from the previous row would otherwise be counted for this one.
    prompt_.clear();
    CNvxMapiSendMail mail;
    // The file need not exist: the row with exit code 0 still gives TRUE, so the result rests on
    // the program's exit code.
    const std::vector<CString> files{"/x/run12.ivr"};
    EXPECT_EQ(mail.Send(nullptr, nullptr, nullptr, "s", "b", &files, 0, 0), c.result) << c.exitCode;
    const auto shown = prompt_.shown();
    if (*c.shown) {
      ASSERT_EQ(shown.size(), 1u) << c.exitCode;
      EXPECT_EQ(shown[0].text, c.shown);
    } else {
      EXPECT_TRUE(shown.empty()) << c.exitCode;
    }
  }
}

TEST_F(MailHandOffTest, ABoundHandOffHasNoSessionsToFail) {
  switchMapi(1);
  CNvxMapiSendMail mail;
  ASSERT_TRUE(mail.InitializeMapiLib());
  // A value other than 0 makes it visible that Logon writes the session.
  unsigned long session = 7;
  EXPECT_EQ(mail.Logon(0, nullptr, nullptr, 0, &session), SUCCESS_SUCCESS);
  EXPECT_EQ(session, 0u);
  EXPECT_EQ(mail.Logoff(session, 0, 0), SUCCESS_SUCCESS);
  // A null message fails with a code of its own once the hand-off is bound. Unbound, the same call
  // gives kNotBound.
  EXPECT_EQ(mail.SendMail(0, nullptr, nullptr, 0), MAPI_E_FAILURE);
}

// A result code and the string resource ids of the text expected from the SendMail, Logon and
// Logoff functions, in that order.
struct TextCase {
  unsigned long code;
  unsigned sendMail;
  unsigned logon;
  unsigned logoff;
};

TEST(NvxMapiErrorTextTest, EachCodeHasItsTextPerCall) {
  // 26144 is the general text for a code without one of its own in that call. Code 3, for example,
  // gives 26139 for SendMail and Logon but 26144 for Logoff, and code 8 has its own text for Logon
  // alone.
  const TextCase cases[] = {
      {1, 26145, 26145, 26144},  {2, 26144, 26144, 26144},  {3, 26139, 26139, 26144},  {5, 26137, 26137, 26137},
      {8, 26144, 26146, 26144},  {9, 26141, 26144, 26144},  {10, 26142, 26144, 26144}, {11, 26134, 26144, 26144},
      {12, 26135, 26144, 26144}, {14, 26143, 26144, 26144}, {15, 26136, 26144, 26144}, {18, 26140, 26144, 26144},
      {19, 26147, 26144, 26147}, {21, 26133, 26144, 26144}, {25, 26138, 26144, 26144}, {0, 26144, 26144, 26144},
      {26144, 26144, 26144, 26144},
  };
  // Loads the expected text from the library's own resources, so the table holds ids and doesn't
  // depend on the wording.
  auto text = [](unsigned id) {
    CString t;
    NvxLoadString(NvxGetNvxResourceHandle(), id, t);
    return t;
  };
  for (const TextCase& c : cases) {
    CString sendMail;
    CString logon;
    CString logoff;
    CNvxMapiSendMail::GetMAPISendMailErrorString(c.code, sendMail);
    CNvxMapiSendMail::GetMAPILogonErrorString(c.code, logon);
    CNvxMapiSendMail::GetMAPILogoffErrorString(c.code, logoff);
    EXPECT_EQ(sendMail, text(c.sendMail)) << c.code;
    EXPECT_EQ(logon, text(c.logon)) << c.code;
    EXPECT_EQ(logoff, text(c.logoff)) << c.code;
    // If the resource were missing, both sides of the comparisons above could be empty and still
    // agree.
    EXPECT_FALSE(sendMail.empty());
  }
}

}  // namespace
