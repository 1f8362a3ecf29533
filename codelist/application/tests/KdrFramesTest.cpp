// The main frame: the bar without a document keeps its plain "数据" entry, closing with a
// code-list window asks first, the template pane is empty without a window.
#include "codelist/application/KdrFrames.h"
#include "codelist/application/KdrIds.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/View.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>

namespace {

// Checks how the main frame's menu bar and its closing depend on whether a child window is open.
// Each test builds its own frame after the fixture has registered the menus. Questions go to the
// fixture's scripted prompt, so a test queues the answer before the call that asks and reads the
// question back afterwards.
class KdrFramesTest : public testing::Test {
 protected:
  KdrFramesTest() {
    platform::registry::setProfileName("Kdr");
    kdrapp::RegisterMenus();
  }
  CChildFrame* addWindow(CMainFrame& frame) {
    auto* child = new CChildFrame();
    child->SetView(new platform::ui::View(), nullptr);
    frame.MdiArea()->addSubWindow(child);
    child->show();
    // The child is made active explicitly and pending events are run, because the tests read the
    // active window and its bar straight afterwards.
    frame.MdiArea()->setActiveSubWindow(child);
    QApplication::processEvents();
    return child;
  }
  static QStringList barTexts(CMainFrame& frame) {
    QStringList texts;
    for (QAction* entry : frame.menuBar()->actions()) texts << entry->text();
    return texts;
  }

  // Members are built before the constructor's body runs, so the profile name and menus are set
  // with this already in place.
  testsupport::ScopedRegistry registry_;
  platform::prompt::ScriptedPrompt prompt_;
};

TEST_F(KdrFramesTest, WithoutAWindowTheBarKeepsItsPlainDataEntryAndClosesAtOnce) {
  auto* frame = new CMainFrame();
  // With this attribute set, close() would schedule a deletion on top of the explicit delete
  // below.
  frame->setAttribute(Qt::WA_DeleteOnClose, false);
  frame->show();
  EXPECT_EQ(barTexts(*frame), (QStringList{"(&F)文件", "查看", "数据", "帮助"}));
  EXPECT_TRUE(frame->close());
  EXPECT_TRUE(prompt_.shown().empty());
  delete frame;
}

TEST_F(KdrFramesTest, ClosingWithACodeListWindowAsksFirst) {
  CMainFrame frame;
  frame.show();
  addWindow(frame);
  ASSERT_NE(frame.MDIGetActive(), nullptr);
  EXPECT_EQ(barTexts(frame).size(), 7) << "the document's bar";
  prompt_.queue(platform::prompt::Answer::Cancel);
  EXPECT_FALSE(frame.close());
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].text, "改变的代码块不被保存！");
  EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 1);
  prompt_.queue(platform::prompt::Answer::Ok);
  EXPECT_TRUE(frame.close());
  // The prompt's record accumulates: one question from the cancelled close, plus one from this
  // close, makes two.
  EXPECT_EQ(prompt_.shown().size(), 2u);
  QApplication::processEvents();
  EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
}

TEST_F(KdrFramesTest, AWindowWithoutATreeOrListPaneMergesTheNothingSelectedPopup) {
  CMainFrame frame;
  frame.show();
  CChildFrame* child = addWindow(frame);
  EXPECT_EQ(child->GetSelectedItemKind(), -1);
  EXPECT_EQ(child->GetCLObjectManager(), nullptr);
  frame.OnInitMenu();
  const auto& bar = frame.MenuBarItems();
  // Guards the index 3 used below.
  ASSERT_GE(bar.size(), 4u);
  ASSERT_EQ(bar[3].subItems.size(), 2u);
  EXPECT_EQ(bar[3].subItems[0].id, static_cast<int>(kdrapp::ID_IMPORT));
  EXPECT_EQ(bar[3].text, QString::fromUtf8("数据"));
}

}  // namespace
