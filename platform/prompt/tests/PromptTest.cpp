/*
 * Checks how questions and notices are answered in three situations: with no port installed, with
 * a scripted reply, and with a port whose queue is empty. The first tests need port() to be null
 * at the start, so every ScriptedPrompt here lives in a local scope. Later tests follow message
 * texts from a string table or GBK bytes into the recorded messages, and a silenced answer through
 * the profile and back, once for each profile store.
 */
#include "platform/prompt/Prompt.h"
#include "platform/prompt/ScriptedPrompt.h"

#include "platform/registry/AppProfile.h"
#include "platform/registry/Registry.h"
#include "platform/strings/StringTable.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace platform::prompt {
namespace {

// The fifth argument is the button Enter presses. It may differ from the answer taken when nobody
// is there: here Enter means Yes, while an unattended run gets No.
TERRAK_QUESTION(kKeepSettings, "PromptTest", "keepSettings", YesNo, Yes, System);
TERRAK_QUESTION(kReplaceFile, "PromptTest", "replaceFile", YesNo, No, Suite);
TERRAK_QUESTION(kCloseUnsaved, "PromptTest", "closeUnsaved", OkCancel, Cancel, System);
TERRAK_QUESTION(kChangeValueType, "PromptTest", "changeValueType", OkCancel, Ok, System);
TERRAK_QUESTION(kSaveChanges, "PromptTest", "saveChanges", YesNoCancel, Yes, System);
TERRAK_QUESTION(kRetryRead, "PromptTest", "retryRead", RetryCancel, Retry, System);
TERRAK_QUESTION(kReadError, "PromptTest", "readError", AbortRetryIgnore, Ignore, System);

// Enter presses the button the question states, whichever it is; nobody at all takes the
// answer that changes nothing.
TEST(UnansweredQuestion, EnterPressesTheStatedDefaultAndNobodyTakesTheSafeAnswer) {
  // Pairs each question with the answer expected when no port is installed. The Enter answer is
  // not repeated here, since the question itself carries it in its enter field.
  const struct {
    const Question& question;
    Answer unanswered;
  } cases[] = {
      {kKeepSettings, Answer::No},   {kReplaceFile, Answer::No}, {kCloseUnsaved, Answer::Cancel},
      {kSaveChanges, Answer::Cancel}, {kRetryRead, Answer::Cancel}, {kReadError, Answer::Abort},
  };
  ASSERT_EQ(port(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question.id);
    EXPECT_EQ(safeAnswer(c.question.buttons), c.unanswered);
    // This must run before the ScriptedPrompt below exists, while there is still no port. That
    // prompt ends with the loop body, so the next question starts without a port again.
    EXPECT_EQ(ask(c.question, "unattended", "Test", Icon::Warning), c.unanswered);
    ScriptedPrompt enter;
    EXPECT_EQ(ask(c.question, "scripted", "Test", Icon::Warning), c.question.enter);
    EXPECT_EQ(enter.shown().at(0).buttons(), c.question.buttons);
  }
}

TEST(UnansweredQuestion, ANoticeHasOneOkButtonWhichEnterPresses) {
  ASSERT_EQ(port(), nullptr);
  EXPECT_EQ(show("unattended", "Test", Icon::Information), Answer::Ok);
  ScriptedPrompt enter;
  EXPECT_EQ(show("scripted", "Test", Icon::Information), Answer::Ok);
  EXPECT_EQ(enter.shown().at(0).buttons(), Buttons::Ok);
  EXPECT_EQ(defaultAnswer(enter.shown().at(0)), Answer::Ok);
}

TEST(UnansweredQuestion, AQuestionWhoseSafeAnswerIsYesSaysSo) {
  ASSERT_EQ(port(), nullptr);
  Message message;
  message.text = "Keep the instrument's settings?";
  message.question = &kKeepSettings;
  EXPECT_EQ(show(message), Answer::No);
  // The message's own unanswered value overrides the safe answer of its buttons, which for YesNo
  // is No.
  message.unanswered = Answer::Yes;
  EXPECT_EQ(show(message), Answer::Yes);
}

TEST(PromptTest, ScriptedPromptRecordsAnswersInTurnAndUninstallsItself) {
  {
    ScriptedPrompt outer;
    {
      ScriptedPrompt script;
      EXPECT_EQ(port(), &script);
      script.queue(Answer::No);
      script.queue(Answer::Cancel);
      EXPECT_EQ(ask(kKeepSettings, "first", "Cap", Icon::Question), Answer::No);
      EXPECT_EQ(ask(kCloseUnsaved, "second", "", Icon::None), Answer::Cancel);
      // The two queued replies are used up by now, so the third question gets its Enter answer,
      // Retry.
      EXPECT_EQ(ask(kRetryRead, "third", "", Icon::Error), Answer::Retry);
      const auto shown = script.shown();
      ASSERT_EQ(shown.size(), 3u);
      EXPECT_EQ(shown[0].text, "first");
      EXPECT_EQ(shown[0].caption, "Cap");
      EXPECT_EQ(shown[0].icon, Icon::Question);
      EXPECT_EQ(shown[2].buttons(), Buttons::RetryCancel);
      script.clear();
      EXPECT_TRUE(script.shown().empty());
    }
    // Ending the inner prompt puts back the port it found, the outer prompt, rather than null.
    EXPECT_EQ(port(), &outer);
  }
  EXPECT_EQ(port(), nullptr);
}

TEST(PromptTest, TextsComeFromTheStringTableOrFromGbk) {
  // Static storage keeps the table and its entries alive after the test body, because the
  // registration is not undone here.
  static const strings::StringEntry entries[] = {{1010, "无法打开文件 %1"}, {61352, "致命错误"}};
  static const strings::StringTable table("PromptTestModule", entries);
  strings::registerTable(table);
  strings::setCurrentModule("PromptTestModule");

  ScriptedPrompt script;
  askId(kCloseUnsaved, 1010, Icon::Error);
  showId(4242);
  showGbk("\xD6\xD0\xCE\xC4", "\xB1\xEA\xCC\xE2", Icon::Information);
  const auto shown = script.shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "无法打开文件 %1");
  EXPECT_EQ(shown[0].buttons(), Buttons::OkCancel);
  EXPECT_EQ(shown[0].icon, Icon::Error);
  // An id without a table entry still gives the user a text, and that text contains the number.
  EXPECT_NE(shown[1].text.find("4242"), std::string::npos) << shown[1].text;
  // A message given directly as text has no string id and is recorded with 0.
  EXPECT_EQ(script.shownIds(), (std::vector<unsigned>{1010, 4242, 0}));
  EXPECT_EQ(shown[2].text, "中文");
  EXPECT_EQ(shown[2].caption, "标题");
}

class SilencedMessageTest : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the store: true sets a registry key, while false leaves it empty, which
  // selects the INI file.
  void SetUp() override {
    registry::setProfileName("Kdr");
    registry::setRegistryKey(GetParam() ? "Terrak\\Gradia" : "");
  }
  // Name and key are shared by the whole process, so they are cleared to keep them out of other
  // tests.
  void TearDown() override {
    registry::setRegistryKey("");
    registry::setProfileName("");
  }
  testsupport::ScopedRegistry registry;
};

TEST_P(SilencedMessageTest, SilencedAnswerIsKeptInTheProfileAndReturnedWithoutAsking) {
  Message warning;
  warning.text = "Changing the value type clears the default value.";
  warning.question = &kChangeValueType;
  warning.name = "KDR_ChangeValueTypeWarning";
  ScriptedPrompt script;

  script.queue(Answer::Ok, true);
  EXPECT_FALSE(isSilenced(warning.name));
  EXPECT_EQ(show(warning), Answer::Ok);
  EXPECT_TRUE(isSilenced(warning.name));
  EXPECT_EQ(registry::getProfileInt("MessageBox", warning.name, 0), static_cast<int>(Answer::Ok));

  // This Cancel stays in the queue, because a silenced message returns its stored Ok without
  // asking; the count of shown messages remains 1. The clear() below also drops it, or the unnamed
  // message would receive it first.
  script.queue(Answer::Cancel);
  EXPECT_EQ(show(warning), Answer::Ok);
  EXPECT_EQ(script.shown().size(), 1u);

  // An unnamed message cannot be silenced, whatever the reply says.
  Message plain = warning;
  plain.name.clear();
  script.clear();
  script.queue(Answer::Cancel, true);
  EXPECT_EQ(show(plain), Answer::Cancel);
  // The silence flag of the previous reply had no effect, so the message is asked again; with the
  // queue empty it gets the Enter answer, Ok.
  EXPECT_EQ(show(plain), Answer::Ok);

  clearSilenced(warning.name);
  EXPECT_FALSE(isSilenced(warning.name));
  script.queue(Answer::Cancel);
  EXPECT_EQ(show(warning), Answer::Cancel);
}

INSTANTIATE_TEST_SUITE_P(IniAndRegistry, SilencedMessageTest, ::testing::Bool());

}  // namespace
}  // namespace platform::prompt
