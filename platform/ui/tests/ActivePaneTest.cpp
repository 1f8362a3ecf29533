// Commands reach the pane the user is in: in a frame with two panes the view that gets the
// focus, by a click or by the keyboard, becomes the active view; and a program started
// through its document template initialises each pane once.

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace platform::ui;

constexpr int ID_ACT = 32771;

// A pane with a child that takes the focus, as a tree or list fills a real view.
class Pane : public View {
 public:
  // ran is captured as a pointer, so the list must outlive the pane.
  Pane(std::string name, std::vector<std::string>* ran) : name_(std::move(name)) {
    field = new QLineEdit(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(field);
    OnCommand(ID_ACT, [this, ran] { ran->push_back(name_); });
  }
  void OnInitialUpdate() override { ++initialUpdates; }

  QLineEdit* field = nullptr;
  int initialUpdates = 0;

 private:
  std::string name_;
};

class TwoPaneFrame : public MainFrame {
 public:
  explicit TwoPaneFrame(std::vector<std::string>* ran) : MainFrame(128, false), ran_(ran) {}
  // Puts two panes on one document in place of the factory's single view. The left one starts as
  // the active view, which the tests below rely on.
  void CreateClient(Document* document, const std::function<View*()>&) override {
    auto* splitter = new QSplitter(this);
    left = new Pane("left", ran_);
    right = new Pane("right", ran_);
    for (Pane* pane : {left, right}) {
      splitter->addWidget(pane);
      document->AddView(pane);
    }
    setCentralWidget(splitter);
    SetActiveView(left);
  }

  Pane* left = nullptr;
  Pane* right = nullptr;

 private:
  std::vector<std::string>* ran_;
};

class ActivePaneTest : public ::testing::Test {
 protected:
  // The view factory can answer null because TwoPaneFrame::CreateClient never calls it. The frame
  // factory stores the frame it makes, which is how the tests get at the panes.
  ActivePaneTest()
      : docTemplate_(DocTemplate::Kind::Single, 128, QStringLiteral("Probe"),
                     DocTemplate::Factories{[] { return new Document; }, [] { return nullptr; },
                                            [this] { return frame_ = new TwoPaneFrame(&ran_); }, {}}) {
    docTemplate_.OpenDocumentFile("", true);
  }

  // Runs the command and names the pane whose handler ran last. Clearing first keeps an entry from
  // an earlier call from passing for this one; "nobody" means that no pane of the frame took the
  // command.
  std::string act() {
    ran_.clear();
    frame_->ExecuteCommand(ID_ACT);
    return ran_.empty() ? std::string("nobody") : ran_.back();
  }

  std::vector<std::string> ran_;
  TwoPaneFrame* frame_ = nullptr;
  DocTemplate docTemplate_;
};

TEST_F(ActivePaneTest, EachPaneIsInitialisedOnceWhenTheTemplateOpensTheDocument) {
  ASSERT_NE(frame_, nullptr);
  // The exact count matters: 0 would be a pane left out, 2 a pane initialised twice.
  EXPECT_EQ(frame_->left->initialUpdates, 1);
  EXPECT_EQ(frame_->right->initialUpdates, 1);
}

TEST_F(ActivePaneTest, TheClickedPaneReceivesTheCommands) {
  // Fixes the starting point, so that a later "right" shows the effect of the click.
  ASSERT_EQ(act(), "left");
  QTest::mouseClick(frame_->right->field, Qt::LeftButton);
  EXPECT_EQ(frame_->GetActiveView(), frame_->right);
  EXPECT_EQ(act(), "right");
  QTest::mouseClick(frame_->left->field, Qt::LeftButton);
  EXPECT_EQ(act(), "left");
}

TEST_F(ActivePaneTest, ThePaneThatGetsTheKeyboardFocusReceivesTheCommands) {
  frame_->activateWindow();
  // In Qt a widget has the keyboard focus only while its window is active, so the focus steps
  // depend on this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
  frame_->right->field->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->right->field->hasFocus(); }));
  EXPECT_EQ(act(), "right");
  frame_->left->field->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->left->field->hasFocus(); }));
  EXPECT_EQ(act(), "left");
}

TEST_F(ActivePaneTest, AViewInAnotherWindowLeavesTheFramesActivePane) {
  // Declared before loose, so that it outlives the pane that writes to it.
  std::vector<std::string> elsewhere;
  Pane loose("loose", &elsewhere);
  loose.show();
  QTest::mouseClick(loose.field, Qt::LeftButton);
  EXPECT_EQ(frame_->GetActiveView(), frame_->left);
  // A command that went to loose would be recorded in elsewhere and leave ran_ empty, and act()
  // would answer "nobody".
  EXPECT_EQ(act(), "left");
}

}  // namespace
