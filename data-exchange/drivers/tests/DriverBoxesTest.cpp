#include "data-exchange/drivers/DriverBoxes.h"

#include "platform/prompt/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace drivers {
namespace {

TEST(DriverBoxes, ConversionErrorsByCode) {
  struct Case {
    int code;
    const char* text;
    const char* caption;
    int fatal;
  } cases[] = {
      {1, "Conversion Error:\nConversion aborted!", "Error", 0},
      {2, "Fatal hardware error (system error):\nVexa will be closed!", "Error", 1},
      {3, "Conversion Error:\nConversion not implemented!", "Error", 0},
      {4, "Error(s) occurred during conversion:\nAbort transform!", "Warning", 0},
      {5, "Conversion Error:\nBad units. Conversion aborted!", "Error", 0},
      {6, "Data error encountered:\nAbort transform!", "Warning", 0},
      {99, "Error\nCould not convert file.", "Error", 0},
  };
  for (const Case& c : cases) {
    platform::prompt::ScriptedPrompt prompt;
    EXPECT_EQ(ShowConversionError(c.code), c.fatal) << c.code;
    ASSERT_EQ(prompt.shown().size(), 1u) << c.code;
    EXPECT_EQ(prompt.shown()[0].text, c.text) << c.code;
    EXPECT_EQ(prompt.shown()[0].caption, c.caption) << c.code;
  }
}

TEST(DriverBoxes, QuestionsAndNamedErrors) {
  TERRAK_QUESTION(kGoOn, "VexaTest", "goOn", YesNo, Yes, System);
  platform::prompt::ScriptedPrompt prompt;
  prompt.queue(platform::prompt::Answer::No);
  EXPECT_EQ(AskYesNo(kGoOn, 366, 365, 302), 0);
  EXPECT_EQ(AskYesNo(kGoOn, 366, 0, 0), 1);
  EXPECT_EQ(AskYesNoWithName(kGoOn, 342, "JOB1", 365, 302), 1);
  EXPECT_EQ(AskYesNoWithName(kGoOn, 342, "JOB1", 0, 302), 1);
  ShowErrorWithName(312, 315, "D:\\a.tesk", 0);
  const auto shown = prompt.shown();
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].text, "Please enter a new job name!\nEnter a new name");
  EXPECT_EQ(shown[1].text, "\nPlease enter a new job name!");
  EXPECT_EQ(shown[1].caption, "");
  EXPECT_EQ(shown[2].text, "Job JOB1:\nEnter a new name");
  EXPECT_EQ(shown[3].text, "\nJobJOB1:");
  EXPECT_EQ(shown[4].text, "Error\nInvalid source file.D:\\a.tesk!");
}

}  // namespace
}  // namespace drivers
