// Dralo writes what it keeps at its end (the last active template into Dralo.ini, the pool's
// changes into pool.dat) while its main window closes, before the window goes: a file another
// program holds is waited for behind the wait window, whose Escape ends the wait, and the user
// is told in Dralo's language which file was not written, naming it by its drive path. The
// end of the program after the window has gone neither waits nor writes again.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "DraloFixture.h"
#include "format/editor/MainFrame.h"
#include "format/engine/FormatStringPool.h"
#include "format/engine/FrtFormatString.h"
#include "format/engine/tests/PoolFileContent.h"
#include "format/engine/tests/PoolLockHolder.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/Path.h"
#include "platform/process/Clock.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/ui/tests/EscapeOnWaitWindows.h"

namespace dralo::test {
namespace {

std::unique_ptr<FrtFormatString> Pooled(const char* name) {
  auto string = std::make_unique<FrtFormatString>();
  string->SetDescriptions({name, "", "Dralo", "Sunday, December 13, 2026", "OstraD_Basic"});
  string->SetKey({1, 1, 10, 0});
  string->SetText("P");
  return string;
}

// Dralo as a user leaves it: a new format bound to "OstraD_Basic" (the template its end
// writes into the profile) and a pooled string not saved yet.
class ExitWritesTest : public DraloAppTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Start());
    app_->OnFileNew();
    ASSERT_NE(app_->m_pCurrentTemplate, nullptr);
    ASSERT_NE(app_->m_pStringPool, nullptr);
    app_->m_pStringPool->Add(Pooled("Kept at the end"));
    poolPath_ = app_->m_pStringPool->GetFilePath();
  }
  // Alt+F4 on the main window, the new format's save question answered No.
  bool CloseMainWindow() {
    prompt_.queue(platform::prompt::Answer::No);
    return Frame().close();
  }
  std::string LastTemplate() const {
    return platform::profile::getString(suite_.profilePath(), "LastActiveTemplate", "Template", "");
  }
  bool PoolHoldsTheString() const { return format::test::PoolFileContent(poolPath_).count("Kept at the end") == 1; }
  // The program's end once its main window has gone, as main() runs it.
  void EndProgram() {
    app_->ExitInstance();
    stopped_ = true;
    app_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::string poolPath_;
};

struct HeldFile {
  const char* name;
  bool profileHeld;  // else the pool is held
  // The user gave up a save of the pool once already (Escape on its wait): the end waits
  // again, as visibly, instead of waiting silently or dropping the changes unasked.
  bool poolSaveGivenUpBefore;
  const char* told;  // how Dralo tells that the file was not written, naming it by its drive path
};

const HeldFile kHeldFiles[] = {
    {"Profile", true, false, "错误写入 Dralo.ini文件。\n无法锁定 C:\\suite\\Global\\Dralo.ini"},
    {"Pool", false, false, "不能保存字串池 C:\\suite\\pool.dat。\n无法锁定 C:\\suite\\pool.dat"},
    {"PoolAfterASaveGivenUp", false, true, "不能保存字串池 C:\\suite\\pool.dat。\n无法锁定 C:\\suite\\pool.dat"},
};

void PrintTo(const HeldFile& row, std::ostream* out) { *out << row.name; }

// The notices shown (the save question of the new format left out).
std::vector<std::string> Notices(const platform::prompt::ScriptedPrompt& prompt) {
  std::vector<std::string> texts;
  for (const platform::prompt::Message& message : prompt.shown())
    if (message.question == nullptr) texts.push_back(message.text);
  return texts;
}

class HeldExitWriteTest : public ExitWritesTest, public ::testing::WithParamInterface<HeldFile> {};

TEST_P(HeldExitWriteTest, IsWaitedForBehindTheWaitWindowWhoseEscapeEndsItAndTheUserIsTold) {
  const HeldFile& row = GetParam();
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped(clock);
  platform::fs::ScopedDrive drive{'C', platform::fs::directoryOf(suite_.suiteFolder())};
  const std::string heldPath = row.profileHeld ? suite_.profilePath() : poolPath_;
  const std::string before = ReadBytes(heldPath);
  format::test::PoolLockHolder held(heldPath);
  ASSERT_TRUE(held.holds());
  if (row.poolSaveGivenUpBefore) {
    EscapeOnWaitWindows user(clock, [&] { held.release(); });
    EXPECT_FALSE(app_->SaveStringPool(&Frame()));
    user.stop();
    ASSERT_EQ(user.escapes, 1);
    ASSERT_TRUE(app_->m_pStringPool->IsChanged());
  }
  prompt_.clear();
  {
    EscapeOnWaitWindows user(clock, [&] { held.release(); });
    EXPECT_TRUE(CloseMainWindow());
    user.stop();
    EXPECT_EQ(user.escapes, 1) << "no wait window, or Escape did not end it";
  }
  const std::vector<std::string> notices = Notices(prompt_);
  ASSERT_EQ(notices.size(), 1u) << "the file given up silently";
  EXPECT_EQ(notices[0].rfind(row.told, 0), 0u) << notices[0];
  EXPECT_EQ(notices[0].find(suite_.suiteFolder()), std::string::npos) << notices[0];
  // What was free was written as the window closed.
  if (row.profileHeld) EXPECT_TRUE(PoolHoldsTheString());
  else EXPECT_EQ(LastTemplate(), "OstraD_Basic");
  held.release();
  prompt_.clear();
  EndProgram();
  EXPECT_EQ(ReadBytes(heldPath), before) << "the program's end wrote the file after all";
  EXPECT_TRUE(prompt_.shown().empty()) << "the end said more once the window had gone";
}

INSTANTIATE_TEST_SUITE_P(ExitWrites, HeldExitWriteTest, ::testing::ValuesIn(kHeldFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExitWritesTest, FreeFilesHoldWhatTheEndWritesOnceTheMainWindowHasClosed) {
  prompt_.clear();
  EXPECT_TRUE(CloseMainWindow());
  EXPECT_EQ(LastTemplate(), "OstraD_Basic");
  EXPECT_TRUE(PoolHoldsTheString());
  EXPECT_TRUE(Notices(prompt_).empty());
}

}  // namespace
}  // namespace dralo::test
