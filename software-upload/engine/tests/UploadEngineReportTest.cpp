/*
 * Checks how the engine turns its last return code into a message box, with no instrument
 * attached. The tests write lastReturnCode directly, call ReportError or ReportIfError and read
 * back what the scripted prompt was asked to show. A progress sink that notes the message count
 * when the window closes proves the order of the two. The last test checks that recovery mode,
 * chosen when the engine is built, turns a code into success.
 */
#include "software-upload/engine/ReturnCodeTexts.h"
#include "software-upload/engine/UploadEngine.h"

#include "platform/prompt/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace upload {
namespace {

using platform::prompt::ScriptedPrompt;

struct CodeCase {
  int code;
  std::string message;
};

// Codes 2048 and 2568 share this text, as 3104 and 3109 share the next one.
const std::string kPending = "Return Code: LDR_PENDING\n上载已在进行中";
const std::string kNotOpen =
    "Return Code: 端口没打开\n\nThe requested COM-port has not been opened\nThis may be caused by an "
    "application error";

TEST(UploadEngineReportError, EveryKnownCodeAndAnUnknownOneShowTheirTexts) {
  // 1234 has no text of its own, so the fallback puts the number itself into the message.
  const std::vector<CodeCase> cases = {
      {16, "Return Code: RC_LOW_POWER\n电池电量太低。\n请使用电量至少\n为3/4电量的电池。"},
      {2048, kPending},
      {2049, "Return Code: LDR_PRGM_OCC\n已达到最大允许的应用软件数!\n请先删除目前不必要的应用软件后再上载。"},
      {2052, "Return Code: LDR_ALREADY_EXIST\n仪器中已存在要上载的文件！"},
      {2054, "Return Code: LDR_SIZE_ERROR\n传输的字节数错！"},
      {2055, "Return Code: LDR_MEM_ERROR\n内存不足!\n请先删除不必要的软件\n并确认一下内存。"},
      {2056, "Return Code: LDR_PRGM_NOT_EXIST\n您在上载应用软件之前\n上载文本文件！"},
      {2060, "Return Code: LDR_FUNC_OCC\n达到最大的功能数！"},
      {2061, "Return Code: LDR_RUN_ERROR\n不能上载应用软件！"},
      {2063, "Return Code: LDR_OBJ_TYPE_ERROR\n上载的文件格式未知！"},
      {2067, "Return Code: \n软件版本与\nOstra系统版本不符合。"},
      {2568, kPending},
      {3081,
       "Return Code: Unknown RPS, procedure ID invalid\nFunction called is not implemented on your "
       "sensor.\nYou may have tried to upload a file created for a different instrument-class"},
      {3103, "Return Code: 端口不可用\n\n检查端口设置及关闭所有与端口有关的软件"},
      {3104, kNotOpen},
      {3105, "Return Code: 不能找到Ostra\n\n检查一下是否选择了正确的Ostra仪器\n及与计算的连接是否正确。"},
      {3109, kNotOpen},
      {1234,
       "Return Code: Unhandled Linkor error - 1234\nAn unhandled error occurred during "
       "communication.\nIf this error continues, please refer to your Linkor manual."},
  };
  // A fresh prompt per code keeps the count at one. A wrong count ends the whole test, because
  // shown[0] might not exist; a wrong text is recorded and the next code follows.
  for (const CodeCase& c : cases) {
    ScriptedPrompt prompt;
    CUploadEngine engine(1, false);
    engine.lastReturnCode = c.code;
    engine.ReportError("COM_OpenConnection");
    const auto shown = prompt.shown();
    ASSERT_EQ(shown.size(), 1u) << c.code;
    EXPECT_EQ(shown[0].text, c.message) << c.code;
    EXPECT_EQ(shown[0].caption, "COM_OpenConnection");
    EXPECT_EQ(shown[0].icon, platform::prompt::Icon::Warning);
    EXPECT_EQ(shown[0].buttons(), platform::prompt::Buttons::Ok);
  }
}

// Closes the window and notes how many messages had been shown by then.
class ClosingSink : public IProgressSink {
 public:
  explicit ClosingSink(const ScriptedPrompt& prompt) : prompt_(prompt) {}
  // 99 means that the window was never closed; a start value of 0 would look like a close before
  // the first message.
  std::size_t shownAtClose = 99;
  void openWindow() override {}
  void closeWindow() override { shownAtClose = prompt_.shown().size(); }
  void setProgress(int, const std::string&) override {}
  void stepProgress(int) override {}
  void enableCancel(bool) override {}
  void showPanel(ProgressPanel, bool) override {}
  void setCaption(const std::string&) override {}
  void update() override {}
  void pumpOneMessage() override {}

 private:
  const ScriptedPrompt& prompt_;
};

TEST(UploadEngineReportError, NoCodeShowsNothingAndLeavesTheWindowOpen) {
  ScriptedPrompt prompt;
  ClosingSink sink(prompt);
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 19200, 1, "");
  engine.SetProgressSink(&sink);
  engine.OpenProgressWindow();
  // lastReturnCode still has the value the engine starts with, which counts as no error.
  engine.ReportError("LDR_DelPrgm");
  EXPECT_EQ(engine.ReportIfError("LDR_DelPrgm"), 0);
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_TRUE(engine.IsProgressWindowOpen());
}

TEST(UploadEngineReportError, ReportIfErrorClosesTheWindowBeforeTheMessage) {
  ScriptedPrompt prompt;
  ClosingSink sink(prompt);
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 19200, 1, "");
  engine.SetProgressSink(&sink);
  engine.OpenProgressWindow();
  engine.lastReturnCode = 2055;
  EXPECT_EQ(engine.ReportIfError("LDR_Open"), 1);
  // The count is 0 at closing and 1 afterwards, so the window goes first; the other order would
  // have noted 1.
  EXPECT_EQ(sink.shownAtClose, 0u);
  EXPECT_FALSE(engine.IsProgressWindowOpen());
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].caption, "LDR_Open");
}

TEST(UploadEngineFilterRecovery, OnlyRecoveryModeTurnsCodesIntoSuccess) {
  std::int16_t code = 3105;
  // The code is changed in place. The two engines differ only in the second constructor argument,
  // and 3105 is still intact when the recovery engine gets it.
  CUploadEngine(1, false).FilterRecovery(code);
  EXPECT_EQ(code, 3105);
  CUploadEngine(1, true).FilterRecovery(code);
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace upload
