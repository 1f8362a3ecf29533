// The shared start-up steps: the common-controls message, attaching under the program's
// name, and the project database check on a temporary office database.
#include "Components/OfficeDatabase/startup/OfficeProgramStartup.h"

#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// The outer quotation marks belong to the message itself, so the expected text carries them too.
constexpr const char* kMessage = "\"ComCtl32.Dll V%d.%d found.\n\nUpdate to V4.71 or higher,\nexecute 40comupd.exe.\"";

TEST(OfficeStartupCommonControls, AnOldVersionIsNamedInTheMessageAndEndsTheStartup) {
  platform::prompt::ScriptedPrompt prompt;
  // The flag alone decides the failure; the version word only supplies the "4.70" of the text.
  EXPECT_FALSE(office_startup::CommonControlsValid(false, (4u << 16) | 70u, kMessage));
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].text,
            "\"ComCtl32.Dll V4.70 found.\n\nUpdate to V4.71 or higher,\nexecute 40comupd.exe.\"");
  EXPECT_EQ(prompt.shown()[0].icon, platform::prompt::Icon::None);
  EXPECT_TRUE(office_startup::CommonControlsValid(true, office_startup::kLeastCommonControls, kMessage));
  // The count is still the 1 of the first call.
  EXPECT_EQ(prompt.shown().size(), 1u) << "a valid version shows nothing";
}

// Each test gets a new registry and prompt. The registry is declared first, so it is set up before
// the prompt and outlives it.
class OfficeStartupDatabase : public testing::Test {
 protected:
  testsupport::ScopedRegistry registry_;
  platform::prompt::ScriptedPrompt prompt_;
};

TEST_F(OfficeStartupDatabase, AProgramNameThatCannotBeADatabaseUserEndsTheStartup) {
  orvik::CApplicationInfo refused{"/opt/suite/CoordinateEditor", office_startup::kSuiteRegistryKey};
  EXPECT_FALSE(office_startup::AttachToOfficeDatabase(refused));
  // Both attachments use the same registry key and folder, so only the program's name can explain
  // the different answers; the earlier refusal must not block this one.
  orvik::CApplicationInfo mirel{"/opt/suite/Mirel", office_startup::kSuiteRegistryKey};
  EXPECT_TRUE(office_startup::AttachToOfficeDatabase(mirel));
}

TEST_F(OfficeStartupDatabase, TheProjectDatabaseOpensOnAFreshOfficeDatabase) {
  EXPECT_TRUE(office_startup::ProjectDatabaseOpens());
  // The answer alone would not show where the database was made, so the file is looked up as well.
  EXPECT_TRUE(std::filesystem::is_regular_file(registry_.windowsDir() +
                                               "/Corvex.OfficeDatabase/Database.Project/Project.db"));
}

TEST_F(OfficeStartupDatabase, AProjectDatabaseThatCannotBeMadeFailsTheCheck) {
  // A plain file where the project database's folder belongs.
  std::filesystem::create_directories(registry_.windowsDir() + "/Corvex.OfficeDatabase");
  // While a plain file has this name, no folder of the same name can be created, so the project
  // database has no place to go.
  std::FILE* blocker = std::fopen((registry_.windowsDir() + "/Corvex.OfficeDatabase/Database.Project").c_str(), "w");
  ASSERT_NE(blocker, nullptr);
  std::fclose(blocker);
  EXPECT_FALSE(office_startup::ProjectDatabaseOpens());
}

}  // namespace
