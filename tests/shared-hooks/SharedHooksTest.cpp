// The hooks a program installs at start-up reach the modules it loads: each module links its
// own copy of the static platform libraries, so a hook kept there would be installed for the
// program's own code only, and a message, a reason, a text chosen by the program's language or
// a profile wait made inside the module would go on without it.

#include "platform/profile/LockWait.h"
#include "platform/prompt/Reasons.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/strings/ProgramLanguage.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

using platform::prompt::Answer;

std::string markedReason(const std::string& reason) { return "<" + reason + ">"; }

class SharedHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    // RTLD_LOCAL, as the suite loads its modules.
    module_ = dlopen(HOOK_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
    show_ = reinterpret_cast<int (*)(const char*)>(dlsym(module_, "hookProbeShow"));
    reason_ = reinterpret_cast<void (*)(const char*, char*, std::size_t)>(dlsym(module_, "hookProbeReason"));
    hasLockWait_ = reinterpret_cast<bool (*)()>(dlsym(module_, "hookProbeHasLockWait"));
    inLanguage_ = reinterpret_cast<const char* (*)(const char*, const char*)>(dlsym(module_, "hookProbeInProgramLanguage"));
    ASSERT_TRUE(show_ && reason_ && hasLockWait_ && inLanguage_);
  }
  void TearDown() override {
    if (module_) dlclose(module_);
  }

  std::string reasonInModule(const char* reason) {
    char shown[256];
    reason_(reason, shown, sizeof shown);
    return shown;
  }

  void* module_ = nullptr;
  int (*show_)(const char*) = nullptr;
  void (*reason_)(const char*, char*, std::size_t) = nullptr;
  bool (*hasLockWait_)() = nullptr;
  const char* (*inLanguage_)(const char*, const char*) = nullptr;
};

TEST_F(SharedHooks, AModuleAsksThroughTheProgramsPort) {
  platform::prompt::ScriptedPrompt prompt;
  prompt.queue(Answer::Yes);

  EXPECT_EQ(show_("删除 测量.dat?"), static_cast<int>(Answer::Yes));
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].text, "删除 测量.dat?");
}

TEST_F(SharedHooks, AModuleShowsReasonsThroughTheProgramsTable) {
  platform::prompt::setReasonTable(&markedReason);
  const std::string shown = reasonInModule("it is a FIFO, not a regular file");
  platform::prompt::setReasonTable(nullptr);

  EXPECT_EQ(shown, "<it is a FIFO, not a regular file>");
  EXPECT_EQ(reasonInModule("it is a FIFO, not a regular file"), "it is a FIFO, not a regular file");
}

TEST_F(SharedHooks, AModuleChoosesItsTextsInTheProgramsLanguage) {
  using platform::strings::ResourceLanguage;
  platform::strings::SetProgramLanguage(ResourceLanguage::Chinese);
  const std::string chosen = inLanguage_("Replace it?", "替换它吗？");
  platform::strings::SetProgramLanguage(ResourceLanguage::English);

  EXPECT_EQ(chosen, "替换它吗？");
  EXPECT_EQ(std::string(inLanguage_("Replace it?", "替换它吗？")), "Replace it?");
}

TEST_F(SharedHooks, AModulesProfileWritesWaitThroughTheThreadsLockWait) {
  EXPECT_FALSE(hasLockWait_());
  {
    platform::profile::ScopedLockWait wait(
        [](const std::string&, const platform::profile::WaitForLock& waitForLock) { waitForLock([] { return true; }); });
    EXPECT_TRUE(hasLockWait_());
  }
  EXPECT_FALSE(hasLockWait_());
}

}  // namespace
