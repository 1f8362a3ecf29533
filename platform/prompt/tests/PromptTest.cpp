#include "platform/prompt/Prompt.h"
#include "platform/prompt/ScriptedPrompt.h"

#include "platform/registry/AppProfile.h"
#include "platform/registry/Registry.h"
#include "platform/strings/StringTable.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace platform::prompt {
namespace {

// Enter presses the first button; nobody at all takes the answer that changes nothing.
TEST(UnansweredQuestion, NobodyToAskTakesTheSafeAnswerAndEnterTheFirstButton) {
  const struct {
    Buttons buttons;
    Answer enter;
    Answer unanswered;
  } cases[] = {
      {Buttons::Ok, Answer::Ok, Answer::Ok},
      {Buttons::OkCancel, Answer::Ok, Answer::Cancel},
      {Buttons::YesNo, Answer::Yes, Answer::No},
      {Buttons::YesNoCancel, Answer::Yes, Answer::Cancel},
      {Buttons::RetryCancel, Answer::Retry, Answer::Cancel},
      {Buttons::AbortRetryIgnore, Answer::Abort, Answer::Abort},
  };
  ASSERT_EQ(port(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    EXPECT_EQ(defaultAnswer(c.buttons), c.enter);
    EXPECT_EQ(safeAnswer(c.buttons), c.unanswered);
    EXPECT_EQ(show("unattended", "Test", c.buttons, Icon::Warning), c.unanswered);
    {
      ScriptedPrompt enter;
      EXPECT_EQ(show("scripted", "Test", c.buttons, Icon::Warning), c.enter);
    }
  }
}

TEST(UnansweredQuestion, AQuestionWhoseSafeAnswerIsYesSaysSo) {
  ASSERT_EQ(port(), nullptr);
  Message message;
  message.text = "Keep the instrument's settings?";
  message.buttons = Buttons::YesNo;
  EXPECT_EQ(show(message), Answer::No);
  message.unanswered = Answer::Yes;
  EXPECT_EQ(show(message), Answer::Yes);
}

// A question that makes its safe answer the default button: Enter gives that answer too.
TEST(UnansweredQuestion, EnterPressesTheDefaultButtonTheQuestionNames) {
  Message message;
  message.text = "Replace the file?";
  message.buttons = Buttons::YesNo;
  message.defaultButton = Answer::No;
  EXPECT_EQ(defaultAnswer(message), Answer::No);
  ScriptedPrompt enter;
  EXPECT_EQ(show(message), Answer::No);
}

TEST(PromptTest, ScriptedPromptRecordsAnswersInTurnAndUninstallsItself) {
  {
    ScriptedPrompt outer;
    {
      ScriptedPrompt script;
      EXPECT_EQ(port(), &script);
      script.queue(Answer::No);
      script.queue(Answer::Cancel);
      EXPECT_EQ(show("first", "Cap", Buttons::YesNo, Icon::Question), Answer::No);
      EXPECT_EQ(show("second", "", Buttons::OkCancel, Icon::None), Answer::Cancel);
      EXPECT_EQ(show("third", "", Buttons::RetryCancel, Icon::Error), Answer::Retry);
      const auto shown = script.shown();
      ASSERT_EQ(shown.size(), 3u);
      EXPECT_EQ(shown[0].text, "first");
      EXPECT_EQ(shown[0].caption, "Cap");
      EXPECT_EQ(shown[0].icon, Icon::Question);
      EXPECT_EQ(shown[2].buttons, Buttons::RetryCancel);
      script.clear();
      EXPECT_TRUE(script.shown().empty());
    }
    EXPECT_EQ(port(), &outer);
  }
  EXPECT_EQ(port(), nullptr);
}

TEST(PromptTest, TextsComeFromTheStringTableOrFromGbk) {
  static const strings::StringEntry entries[] = {{1010, "无法打开文件 %1"}, {61352, "致命错误"}};
  static const strings::StringTable table("PromptTestModule", entries);
  strings::registerTable(table);
  strings::setCurrentModule("PromptTestModule");

  ScriptedPrompt script;
  showId(1010, Buttons::OkCancel, Icon::Error);
  showId(4242);
  showGbk("\xD6\xD0\xCE\xC4", "\xB1\xEA\xCC\xE2", Buttons::Ok, Icon::Information);
  const auto shown = script.shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "无法打开文件 %1");
  EXPECT_EQ(shown[0].buttons, Buttons::OkCancel);
  EXPECT_EQ(shown[0].icon, Icon::Error);
  EXPECT_NE(shown[1].text.find("4242"), std::string::npos) << shown[1].text;
  EXPECT_EQ(script.shownIds(), (std::vector<unsigned>{1010, 4242, 0}));
  EXPECT_EQ(shown[2].text, "中文");
  EXPECT_EQ(shown[2].caption, "标题");
}

class SilencedMessageTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    registry::setProfileName("Kdr");
    registry::setRegistryKey(GetParam() ? "Terrak\\Gradia" : "");
  }
  void TearDown() override {
    registry::setRegistryKey("");
    registry::setProfileName("");
  }
  testsupport::ScopedRegistry registry;
};

TEST_P(SilencedMessageTest, SilencedAnswerIsKeptInTheProfileAndReturnedWithoutAsking) {
  Message warning;
  warning.text = "Changing the value type clears the default value.";
  warning.buttons = Buttons::OkCancel;
  warning.name = "KDR_ChangeValueTypeWarning";
  ScriptedPrompt script;

  script.queue(Answer::Ok, true);
  EXPECT_FALSE(isSilenced(warning.name));
  EXPECT_EQ(show(warning), Answer::Ok);
  EXPECT_TRUE(isSilenced(warning.name));
  EXPECT_EQ(registry::getProfileInt("MessageBox", warning.name, 0), static_cast<int>(Answer::Ok));

  script.queue(Answer::Cancel);
  EXPECT_EQ(show(warning), Answer::Ok);
  EXPECT_EQ(script.shown().size(), 1u);

  // An unnamed message cannot be silenced, whatever the reply says.
  Message plain = warning;
  plain.name.clear();
  script.clear();
  script.queue(Answer::Cancel, true);
  EXPECT_EQ(show(plain), Answer::Cancel);
  EXPECT_EQ(show(plain), Answer::Ok);

  clearSilenced(warning.name);
  EXPECT_FALSE(isSilenced(warning.name));
  script.queue(Answer::Cancel);
  EXPECT_EQ(show(warning), Answer::Cancel);
}

INSTANTIATE_TEST_SUITE_P(IniAndRegistry, SilencedMessageTest, ::testing::Bool());

}  // namespace
}  // namespace platform::prompt
