// Deleting the current code list, also when the library throws; the reload and close
// questions with their texts.
#include "codelist/application/KdrCommands.h"
#include "codelist/library/model/CLException.h"
#include "codelist/library/model/CLObjectManager.h"
#include "platform/prompt/ScriptedPrompt.h"

#include <gtest/gtest.h>

namespace {

namespace prompt = platform::prompt;

// A manager whose current code list is a given file, throwing where a test says.
class ScriptedManager : public CCLObjectManager {
 public:
  // The switches choose which call throws; the counters tell a test how far the deletion got.
  bool throwOnDelete = false;
  bool throwOnSave = false;
  int deletes = 0;
  int saves = 0;
  std::string GetCurrentCodelistFilePath() override { return "/data/Strassen.crf"; }
  void DeleteCurrentCodelist() override {
    ++deletes;
    if (throwOnDelete) throw CCLObjectException(1, 3, "Strassen");
  }
  void SaveAllChangedCodelist() override {
    // Counted before the throw, so a save that fails still shows as attempted.
    ++saves;
    if (throwOnSave) throw CCLObjectException(1, 4, "Strassen");
  }
};

// Runs the deletion with no failure, with a failing delete and with a failing save. In all three
// the answer is Yes, the result is true and the path is handed back.
TEST(KdrCommandsTest, DeletingGivesThePathEvenWhenTheLibraryThrows) {
  struct Case {
    bool throwOnDelete;
    bool throwOnSave;
    // The expected number of saves: 0 when the delete throws, as the save is then not reached, and
    // 1 when the save itself throws.
    int saves;
  } cases[] = {{false, false, 1}, {true, false, 0}, {false, true, 1}};
  for (const Case& c : cases) {
    prompt::ScriptedPrompt answers;
    answers.queue(prompt::Answer::Yes);
    ScriptedManager manager;
    manager.throwOnDelete = c.throwOnDelete;
    manager.throwOnSave = c.throwOnSave;
    std::string removed;
    EXPECT_TRUE(kdrapp::DeleteCurrentCodelist(&manager, removed));
    EXPECT_EQ(removed, "/data/Strassen.crf");
    EXPECT_EQ(manager.deletes, 1);
    EXPECT_EQ(manager.saves, c.saves);
    // Only the first prompt is checked; the assertion guards the index into shown().
    ASSERT_FALSE(answers.shown().empty());
    EXPECT_EQ(answers.shown()[0].text, "删除代码块后不能恢复！\n继续吗？");
    EXPECT_EQ(answers.shown()[0].caption, "Delete Codelist ");
  }
}

// After No the manager is not asked to delete, and removed stays empty, so a caller has no path to
// act on.
TEST(KdrCommandsTest, NoKeepsTheCodeList) {
  prompt::ScriptedPrompt answers;
  answers.queue(prompt::Answer::No);
  ScriptedManager manager;
  std::string removed;
  EXPECT_FALSE(kdrapp::DeleteCurrentCodelist(&manager, removed));
  EXPECT_EQ(manager.deletes, 0);
  EXPECT_TRUE(removed.empty());
}

TEST(KdrCommandsTest, TheReloadAndCloseQuestions) {
  // One script serves all three questions: each answer is queued just before its call, and shown()
  // collects the prompts in call order.
  prompt::ScriptedPrompt answers;
  answers.queue(prompt::Answer::Yes);
  EXPECT_TRUE(kdrapp::AskReloadImported("/data/代码.crf"));
  answers.queue(prompt::Answer::Cancel);
  EXPECT_FALSE(kdrapp::ConfirmCloseWithoutSaving());
  answers.queue(prompt::Answer::Ok);
  EXPECT_TRUE(kdrapp::ConfirmCloseWithoutSaving());
  const auto shown = answers.shown();
  // Stops the test here if a prompt is missing, as the checks below index the list directly.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "/data/代码.crf\nT代码块已改变。\n您要重新加载它吗？");
  EXPECT_EQ(shown[0].caption, "重新加载代码块");
  EXPECT_EQ(shown[0].buttons(), prompt::Buttons::YesNo);
  EXPECT_EQ(shown[1].text, "改变的代码块不被保存！");
  EXPECT_EQ(shown[1].caption, "退出代码块");
  EXPECT_EQ(shown[1].buttons(), prompt::Buttons::OkCancel);
  EXPECT_EQ(shown[1].icon, prompt::Icon::Warning);
}

}  // namespace
