/*
 * Checks the exact wording of the message boxes and questions the drivers show, and the value each
 * call returns for the answer. A ScriptedPrompt stands in for the user: it hands out queued
 * answers and records the text and caption of what was shown, which the tests then compare. The
 * last test sends one PC path through several questions and boxes to see that they name its folder
 * alike.
 */
#include "data-exchange/drivers/DriverBoxes.h"

#include "data-exchange/drivers/DriverPaths.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/ReceiveTarget.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace drivers {
namespace {

TEST(DriverBoxes, ConversionErrorsByCode) {
  // The return value tells the caller whether the program has to close: of these codes only 2
  // gives 1. Code 99 shows the general text used for a code without its own.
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
    // A new prompt for each code keeps shown()[0] the box of that code.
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
  // One No is queued, so the first question returns 0; the later ones find nothing queued and
  // return 1, matching the Yes in the declaration of kGoOn.
  prompt.queue(platform::prompt::Answer::No);
  EXPECT_EQ(AskYesNo(kGoOn, 366, 365, 302), 0);
  // A second text id of 0 leaves out the second line and puts the line break in front of the
  // first; a caption id of 0 gives an empty caption.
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

// A file received into the folder 测量 in GBK bytes, beside its empty UTF-8 twin, is named by
// every question and box about it as the drive tree names the folder, with its "(GBK)" mark;
// the file in the twin carries none.
TEST(DriverBoxes, TheQuestionsAboutAPcFileMarkItsFolderInGbkBytesBesideItsTwin) {
  const auto replaceQuestion = [](const std::string& shown) {
    return shown + "\n\nFile does already exist. Should it be replaced?";
  };
  testsupport::TempDir pc;
  platform::fs::ScopedDrive drive{'C', pc.path()};
  // The same two characters in two encodings are different byte strings, so the PC folder holds
  // two directories that would read alike without the mark.
  const std::string gbk = "\xB2\xE2\xC1\xBF", utf8 = "\xE6\xB5\x8B\xE9\x87\x8F";  // 测量
  const struct {
    const char* question;
    std::function<std::string(const std::string& drivePath, platform::prompt::ScriptedPrompt& prompt)> askedText;
    std::function<std::string(const std::string& shown)> expected;
  } questions[] = {
      {"replace",
       [](const std::string& path, platform::prompt::ScriptedPrompt& prompt) {
         AskReplaceFile(path);
         return prompt.shown().at(0).text;
       },
       replaceQuestion},
      {"overwrite or append",
       [](const std::string& path, platform::prompt::ScriptedPrompt&) {
         // This text comes back in GBK, while the expected strings are UTF-8, so it is converted
         // before the comparison.
         return platform::text::gbkToUtf8(ReplaceQuestionFor(path));
       },
       replaceQuestion},
      {"a disk error", [](const std::string& path, platform::prompt::ScriptedPrompt&) {
         return FileErrorInDriveForm(path, "No space left on device");
       },
       [](const std::string& shown) { return shown + ": No space left on device"; }},
      {"a folder refused as the named file", [](const std::string& path, platform::prompt::ScriptedPrompt& prompt) {
         RefuseFolderIntoNamedFile("JOBS", path);
         return prompt.shown().at(0).text;
       },
       [](const std::string& shown) {
         return textUtf8(905) + "\n" + textUtf8(906) + "\nJOBS\n" + shown;
       }},
  };
  const struct {
    std::string folder;
    std::string shown;
  } files[] = {{gbk, "C:\\" + utf8 + " (GBK)\\JOB1.mdt"}, {utf8, "C:\\" + utf8 + "\\JOB1.mdt"}};
  pc.write(gbk + "/JOB1.mdt", "x");
  // Creates the twin folder without a JOB1.mdt of its own.
  pc.write(utf8 + "/keep.txt", "x");
  for (const auto& file : files) {
    // The twin gets its JOB1.mdt only when its own turn comes, so in the first round the file
    // exists in the GBK folder alone. The order of files matters for this.
    if (file.folder == utf8) pc.write(utf8 + "/JOB1.mdt", "x");
    for (const auto& question : questions) {
      SCOPED_TRACE(std::string(question.question) + ": " + file.shown);
      platform::prompt::ScriptedPrompt prompt;
      EXPECT_EQ(question.askedText("C:\\" + file.folder + "\\JOB1.mdt", prompt), question.expected(file.shown));
    }
  }
}

}  // namespace
}  // namespace drivers
