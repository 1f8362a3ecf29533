// The message table and the boxes and notes built from it.

#include "format/engine/ErrorMessage.h"
#include "format/engine/Utility.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/strings/StringTable.h"
#include "platform/text/Codepage.h"

#include "DraloStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(CErrorMessage, TableCarriesTheMessageTexts) {
  // The ids are sparse: 87 entries lie between 900 and 1257. The count catches an added or lost
  // entry that the samples below do not name.
  int count = 0;
  for (const auto& entry : DraloStrings().entries())
    if (entry.id >= 900 && entry.id <= 1257) ++count;
  EXPECT_EQ(count, 87);

  // The samples include both ends of the range and keep placeholders such as %s and %N unfilled.
  // They are written in UTF-8 and converted, because the table returns GBK.
  const struct { unsigned id; const char* text; } samples[] = {
      {900, "出错信息"},
      {1002, "格式模板错误:  Dralo.tpl 文件无模板"},
      {1107, "Format Error:\nMaximal number of variables exceeded. "},
      {1113, "不能保存格式文件.\n 错误:  %s 在 (行:%s)"},
      {1204, "无效的格式文件。\n在代码 %N处发现错误的文件名。"},
      {1252, "ComCtl32.Dll V%d.%d found.\n\nUpdate to V4.71 or higher,\nexecute 40comupd.exe."},
      {1257, "当前格式"},
  };
  for (const auto& sample : samples) {
    EXPECT_EQ(CUtility::LoadResString(sample.id), platform::text::utf8ToGbk(sample.text)) << sample.id;
  }
  // An id without an entry gives an empty string, not a failure.
  EXPECT_EQ(CUtility::LoadResString(1000), "");
}

TEST(CErrorMessage, EngineCodesHaveTheirTexts) {
  const struct { unsigned code; const char* text; } codes[] = {
      {0, "确认。"}, {2, "内存溢出。"}, {19, "无效的格式文件！"},
      {26, "内部缓冲溢出。"}, {30, "未定义错误 (请咨询！)"}};
  for (const auto& c : codes)
    EXPECT_EQ(platform::text::gbkToUtf8(CUtility::GetEngineMessage(c.code)), c.text) << c.code;
  // Codes without an expected text above must still have one, with no gap from 0 to 30.
  for (unsigned code = 0; code <= 30; ++code) EXPECT_FALSE(CUtility::GetEngineMessage(code).empty()) << code;
}

TEST(CErrorMessage, ShowUsesCaptionAndIconOfItsKind) {
  // Has to exist before Show is called, so that it records the boxes.
  platform::prompt::ScriptedPrompt prompt;
  CErrorMessage::Show(1201, true, "");
  // The extra text lands just before the closing line break: " 12" ends the box with ": 12". It is
  // passed as GBK, while the recorded texts are compared as UTF-8.
  CErrorMessage::Show(1206, false, platform::text::utf8ToGbk(" 12"));
  const auto shown = prompt.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "无效的格式文件。\n仪器名无效。\n");
  EXPECT_EQ(shown[0].caption, "出错信息");
  EXPECT_EQ(shown[0].icon, platform::prompt::Icon::Error);
  EXPECT_EQ(shown[0].buttons(), platform::prompt::Buttons::Ok);
  EXPECT_EQ(shown[0].stringId, 1201u);
  EXPECT_EQ(shown[1].text, "无效的格式文件。\n有无效的格式字串于行: 12\n");
  EXPECT_EQ(shown[1].caption, "警告信息");
  EXPECT_EQ(shown[1].icon, platform::prompt::Icon::Warning);
}

TEST(CErrorMessage, NotesNameSectionKeyAndWhatWasWrong) {
  // FTBaseTest expects these same layouts from GetErrorText, so a change to one has to be made
  // there too.
  EXPECT_EQ(CErrorMessage::MissingKeyText("Units", "Code1"), "\n\n[Units]\nCode1=");
  EXPECT_EQ(CErrorMessage::RangeText("Units", "Code1", 0, 999), "\n\n[Units]\nCode1= (Min >= 0 Max <= 999)");
  EXPECT_EQ(CErrorMessage::ListText("S", "K", "0,1"), "\n\n[S]\nK= [0,1]");
  EXPECT_EQ(CErrorMessage::ExpectedValueText("S", "K", "FRT"), "\n\n[S]\nK= (=FRT)");
  EXPECT_EQ(CErrorMessage::LengthText("S", "K", 8), "\n\n[S]\nK= (Length = 8)");
  // This note holds Chinese text in GBK and is converted first; the others are plain ASCII.
  EXPECT_EQ(platform::text::gbkToUtf8(CErrorMessage::WriteErrorText("S", "K")),
            "\n\n[S]\nK= (错误写入 Dralo.ini文件。)");
}

}  // namespace
