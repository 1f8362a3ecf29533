/*
 * Checks the profile and template texts handed out by the suite helpers, first as raw bytes and
 * then as loaded objects. The load test writes both into a scratch suite, loads the profile and
 * the template manager through one shared reader, and requires that no message appears. It then
 * walks templates, their applications, formats and variables, and looks up each variable code in
 * its template's pool. The order matters: the manager takes over the reader, so later profile
 * checks rest on what the profile kept for itself.
 */
#include <gtest/gtest.h>

#include "DraloSuiteFolders.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/FTPoolVariable.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/IniFile.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/text/Codepage.h"

namespace format {
namespace {

TEST(ShippedDraloFiles, AreGbkTextWithCrLfLineEnds) {
  for (const std::string& bytes : {test::shippedProfile(), test::shippedTemplates()}) {
    ASSERT_FALSE(bytes.empty());
    // The last line must be ended too; the emptiness check above comes first because an empty text
    // has no last two bytes to take.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (std::size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', lf + 1))
      ASSERT_EQ(bytes[lf - 1], '\r') << "at byte " << lf;
    // A question mark counts as a character that did not convert, so the files may not contain a
    // literal one either.
    EXPECT_EQ(platform::text::gbkToUtf8(bytes).find('?'), std::string::npos);
  }
}

// The editor's start-up: the profile is read whole, then the template manager replaces the
// shared reader's content with the templates.
TEST(ShippedDraloFiles, LoadInStartUpOrderWithoutAnyMessage) {
  test::DraloSuiteFolders folders;
  folders.writeProfile(test::shippedProfile());
  folders.writeTemplates(test::shippedTemplates());
  // Set up before either load so that a message from the profile or from the templates would be
  // recorded.
  platform::prompt::ScriptedPrompt prompt;
  CIniFile reader;

  CDraloProfile profile(reader);
  ASSERT_TRUE(profile.Load());
  CFormatTemplateManager manager(reader);
  // The profile's sections have already left the shared reader at this point, before the templates
  // are loaded.
  EXPECT_EQ(reader.FindSection("UNITS"), nullptr);
  ASSERT_TRUE(manager.Load());
  EXPECT_TRUE(prompt.shownIds().empty());
  EXPECT_TRUE(profile.IsValid()) << profile.GetErrorText();
  EXPECT_TRUE(manager.IsValid()) << manager.GetErrorText();

  EXPECT_EQ(profile.GetDefaultSettings()->m_scanFFloat.m_nLength, -1);
  for (const char* type : {"Linear", "Angular", "Temperature", "Pressure"})
    EXPECT_FALSE(profile.GetSelectedUnitValue(type).empty()) << type;

  CFormatTemplate* basic = manager.FindTemplate("OstraD_Basic");
  ASSERT_NE(basic, nullptr);
  EXPECT_GT(basic->GetFormatStringCount(), 0);
  // The Next calls take no position, so each level of this walk is continued through its own
  // parent: manager, template, then format.
  for (CFormatTemplate* t = manager.GetFirstTemplate(); t; t = manager.GetNextTemplate()) {
    EXPECT_TRUE(t->IsValid()) << t->GetName() << t->GetErrorText();
    for (CFTAppl* application = t->GetFirstApplication(); application; application = t->GetNextApplication())
      EXPECT_TRUE(application->IsValid()) << application->GetSection();
    for (CFTFormat* definition = t->GetFirstFormat(); definition; definition = t->GetNextFormat()) {
      EXPECT_TRUE(definition->IsValid()) << definition->GetSection();
      for (CFTVariable* variable = definition->GetFirstVariable(); variable; variable = definition->GetNextVariable())
        EXPECT_NE(t->FindPoolVariable(variable->GetCode()), nullptr) << t->GetName() << " " << variable->GetCode();
    }
  }
  // The variables the edit model gives the angle unit 12 are in the pool as angles.
  for (int code : {21, 22, 24, 609, 631, 632, 633, 634, 655, 658, 901, 953}) {
    CFTPoolVariable* variable = manager.FindPoolVariable(code);
    ASSERT_NE(variable, nullptr) << code;
    EXPECT_EQ(variable->GetUnitType(), 1) << code;
  }
  // These two checks belong together: "S" is found at index 2, and the unit at that same index
  // carries code 12.
  EXPECT_EQ(profile.GetUnitIndex("Angular", "S"), 2);
  EXPECT_EQ(profile.FindUnitType("Angular")->GetUnits()[2]->GetCode(), 12);
}

}  // namespace
}  // namespace format
