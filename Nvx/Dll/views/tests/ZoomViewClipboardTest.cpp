// The zoom view's clipboard and drag and drop: the drag source's wait for the pointer to
// leave its start rectangle, the hooks in the order cut, copy, paste, drag and drop call
// them, the formats a copy puts on the clipboard, and the edit commands.
#include "Nvx/Dll/views/NvxZoomView.h"
#include "platform/ui/CommandTarget.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Source = CNvxZoomDragSource;

// The rectangle around (100, 100) is 97..103 with its right and bottom edges outside, so 97 and
// 102 still wait while 96 and 103 start the drag. Left or right buttons and Escape are judged
// before the position and cancel anywhere, while other keys and buttons count like a move.
TEST(NvxZoomDragSourceTest, TheDragWaitsUntilThePointerLeavesTheStartRectangle) {
  struct Input {
    Source::eInput input;
    CPoint at;
  };
  struct Case {
    const char* name;
    std::vector<Input> inputs;
    Source::eStep step;
  };
  const Case cases[] = {
      {"a move inside waits", {{Source::InputMove, {102, 102}}}, Source::StepWait},
      {"three to the left is still inside", {{Source::InputMove, {97, 97}}}, Source::StepWait},
      {"four to the left is outside", {{Source::InputMove, {96, 100}}}, Source::StepStart},
      {"three to the right is outside", {{Source::InputMove, {103, 100}}}, Source::StepStart},
      {"three down is outside", {{Source::InputMove, {100, 103}}}, Source::StepStart},
      {"a left or right button cancels", {{Source::InputLeftOrRightButton, {100, 100}}}, Source::StepCancel},
      {"a button cancels even outside", {{Source::InputLeftOrRightButton, {300, 300}}}, Source::StepCancel},
      {"Escape cancels", {{Source::InputEscape, {300, 300}}}, Source::StepCancel},
      {"another key outside starts", {{Source::InputOtherKey, {300, 300}}}, Source::StepStart},
      {"another key inside waits", {{Source::InputOtherKey, {101, 101}}}, Source::StepWait},
      {"the middle button outside starts", {{Source::InputOtherButton, {90, 90}}}, Source::StepStart},
      {"many moves inside never start",
       {{Source::InputMove, {101, 100}}, {Source::InputMove, {99, 102}}, {Source::InputMove, {102, 97}}},
       Source::StepWait},
      {"a cancelled wait stays cancelled", {{Source::InputEscape, {100, 100}}, {Source::InputMove, {300, 300}}}, Source::StepCancel},
      {"a started drag stays started",
       {{Source::InputMove, {300, 300}}, {Source::InputLeftOrRightButton, {300, 300}}},
       Source::StepStart},
  };
  for (const Case& c : cases) {
    // A fresh source for each row, because a decision is final: once Feed has answered start or
    // cancel, later input does not change it.
    Source source(Source::StartRectAround({100, 100}));
    Source::eStep step = Source::StepWait;
    for (const Input& in : c.inputs) step = source.Feed(in.input, in.at);
    EXPECT_EQ(c.step, step) << c.name;
    // DragStarted must agree with the last step, so it stays false for a cancelled wait as well as
    // for one still going on.
    EXPECT_EQ(c.step == Source::StepStart, source.DragStarted() != FALSE) << c.name;
  }
  EXPECT_EQ(CRect(97, 97, 103, 103), Source::StartRectAround({100, 100}));
  // Near the ends of int the rectangle is cut off instead of overflowing: x cannot pass INT_MAX
  // and y cannot pass INT_MIN, so both sides are 3 long instead of 6.
  EXPECT_EQ(CRect(INT_MAX - 3, INT_MIN, INT_MAX, INT_MIN + 3), Source::StartRectAround({INT_MAX, INT_MIN}))
      << "the rectangle is clamped at the ends of int";
}

// The mapping from effects to Qt actions works on a set of flags, so copy and move together give
// both actions. In the other direction a link action has no counterpart here and becomes no
// effect.
TEST(NvxZoomDragSourceTest, DropEffectsAndQtActionsCorrespond) {
  EXPECT_EQ(Qt::DropActions(Qt::IgnoreAction), NvxDropActionsOf(DROPEFFECT_NONE));
  EXPECT_EQ(Qt::DropActions(Qt::CopyAction), NvxDropActionsOf(DROPEFFECT_COPY));
  EXPECT_EQ(Qt::CopyAction | Qt::MoveAction, NvxDropActionsOf(DROPEFFECT_COPY | DROPEFFECT_MOVE));
  EXPECT_EQ(DWORD(DROPEFFECT_COPY), NvxDropEffectOf(Qt::CopyAction));
  EXPECT_EQ(DWORD(DROPEFFECT_MOVE), NvxDropEffectOf(Qt::MoveAction));
  EXPECT_EQ(DWORD(DROPEFFECT_NONE), NvxDropEffectOf(Qt::LinkAction));
}

// A zoom view whose hooks write what they were called with into a log.
class HookView : public CNvxZoomView {
 public:
  BOOL CutAllowed() const override { return cutAllowed; }
  BOOL CacheClipboardData(QMimeData* data) override {
    log.push_back("cache");
    // A refusal leaves the data object empty, so text on the clipboard or in a drag proves that
    // the hook both ran and agreed.
    if (cache) data->setText("A1.tesk");
    return cache;
  }
  void DeletedCuttedData() override { log.push_back("deleted"); }
  BOOL PasteClipboardData(const QMimeData* data, CPoint* point, DWORD* effect) override {
    std::string entry = "paste " + data->text().toStdString();
    // Null and given pointers are logged differently, since a paste command passes neither a point
    // nor an effect while a drop passes both.
    entry += point ? " at " + std::to_string(point->x) + "," + std::to_string(point->y) : " no point";
    entry += effect ? " effect " + std::to_string(*effect) : " no effect";
    log.push_back(entry);
    return pasteResult;
  }
  BOOL DropDataObjectAcceptable(const QMimeData* data, BOOL move) override {
    log.push_back("acceptable " + data->text().toStdString() + (move ? " move" : " copy"));
    return acceptable;
  }
  BOOL PasteClipboardAcceptable() override { return pasteAcceptable; }
  // Stands in for the real drag, which would block in Qt's drag loop until the user lets go. The
  // override owns the data object and has to delete it.
  void ExecDrag(QMimeData* data, DWORD effects) override {
    log.push_back("drag " + data->text().toStdString() + " effects " + std::to_string(effects));
    delete data;
  }

  bool cache = true;
  BOOL cutAllowed = FALSE;
  BOOL acceptable = FALSE;
  BOOL pasteAcceptable = FALSE;
  BOOL pasteResult = TRUE;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// gtest builds a new fixture for each TEST_F, so view settings do not leak between tests, but they
// do carry over between the rows of a loop inside one test.
class ZoomClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.resize(300, 200);
    view.show();
    // The clipboard is shared by the whole application. This known text lets a test tell a
    // clipboard that was left alone from one that was written.
    QApplication::clipboard()->setText("before");
  }
  QString clipboardText() const { return QApplication::clipboard()->mimeData()->text(); }
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button) {
    // Qt wants both the button that caused the event and the buttons held afterwards. The second
    // is set for a press only, since after a release nothing is held and the moves here are made
    // without a button.
    QMouseEvent event(type, at, view.mapToGlobal(at), button, type == QEvent::MouseButtonPress ? button : Qt::NoButton,
                      Qt::NoModifier);
    // sendEvent handles the event before it returns, so the log can be read on the next line.
    QApplication::sendEvent(&view, &event);
  }

  HookView view;
};

// The data is cached first, and a refusal there stops everything: nothing is deleted, no drag
// begins and the clipboard keeps its text. For a drag the cut permission does not delete anything
// by itself but widens the offered effects from 1 (copy) to 3 (copy and move). A drag without a
// start point runs at once and returns FALSE.
TEST_F(ZoomClipboardTest, CutCopyAndDragCallTheHooksInOrder) {
  struct Case {
    const char* name;
    bool cache;
    BOOL cutAllowed;
    BOOL cut, drag;
    BOOL result;
    Log log;
    const char* clipboard;
  };
  const Case cases[] = {
      {"copy", true, FALSE, FALSE, FALSE, TRUE, {"cache"}, "A1.tesk"},
      {"cut", true, TRUE, TRUE, FALSE, TRUE, {"cache", "deleted"}, "A1.tesk"},
      {"refused cut", false, TRUE, TRUE, FALSE, FALSE, {"cache"}, "before"},
      {"drag that may copy", true, FALSE, FALSE, TRUE, FALSE, {"cache", "drag A1.tesk effects 1"}, "before"},
      {"drag that may move", true, TRUE, FALSE, TRUE, FALSE, {"cache", "drag A1.tesk effects 3"}, "before"},
      {"refused drag", false, TRUE, FALSE, TRUE, FALSE, {"cache"}, "before"},
  };
  for (const Case& c : cases) {
    QApplication::clipboard()->setText("before");
    view.log.clear();
    view.cache = c.cache;
    view.cutAllowed = c.cutAllowed;
    EXPECT_EQ(c.result, view.DoCutCopy(c.cut, c.drag, nullptr)) << c.name;
    EXPECT_EQ(c.log, view.log) << c.name;
    EXPECT_EQ(QString(c.clipboard), clipboardText()) << c.name;
  }
}

// With a start point DoCutCopy caches the data, returns FALSE and leaves the drag pending until
// the pointer leaves 47..53 around (50, 50). The move to (53, 50) is therefore the first one
// outside. After a cancel the later move to (80, 80) must not start anything, so the log stays at
// the single cache call.
TEST_F(ZoomClipboardTest, ADragFromAPointWaitsForThePointerToLeaveItsRectangle) {
  struct Step {
    QEvent::Type type;  // a mouse event, or QEvent::KeyPress for Escape
    QPoint at;
    Qt::MouseButton button;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Log log;
    bool stillWaiting;
  };
  const Case cases[] = {
      {"moves inside wait",
       {{QEvent::MouseMove, {52, 52}, Qt::NoButton}, {QEvent::MouseMove, {47, 48}, Qt::NoButton}},
       {"cache"},
       true},
      {"a move outside drags",
       {{QEvent::MouseMove, {52, 52}, Qt::NoButton}, {QEvent::MouseMove, {53, 50}, Qt::NoButton}},
       {"cache", "drag A1.tesk effects 1"},
       false},
      {"the button's release cancels",
       {{QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton}, {QEvent::MouseMove, {80, 80}, Qt::NoButton}},
       {"cache"},
       false},
      {"the right button cancels",
       {{QEvent::MouseButtonPress, {51, 51}, Qt::RightButton}, {QEvent::MouseMove, {80, 80}, Qt::NoButton}},
       {"cache"},
       false},
      {"Escape cancels",
       {{QEvent::KeyPress, {}, Qt::NoButton}, {QEvent::MouseMove, {80, 80}, Qt::NoButton}},
       {"cache"},
       false},
  };
  for (const Case& c : cases) {
    view.log.clear();
    CPoint start(50, 50);
    EXPECT_FALSE(view.DoCutCopy(FALSE, TRUE, &start)) << c.name;
    EXPECT_TRUE(view.DragPending()) << c.name;
    for (const Step& s : c.steps) {
      // Qt delivers keys through another event type than the mouse, so a KeyPress step stands for
      // Escape and ignores its point and button.
      if (s.type == QEvent::KeyPress) QTest::keyClick(&view, Qt::Key_Escape);
      else mouse(s.type, s.at, s.button);
    }
    EXPECT_EQ(c.log, view.log) << c.name;
    EXPECT_EQ(c.stillWaiting, view.DragPending() != FALSE) << c.name;
    // End any wait left so the next case starts clean.
    QTest::keyClick(&view, Qt::Key_Escape);
  }
}

// The same right click is sent twice. The first is consumed by the pending drag, and only the
// second reaches the zoom tool, which leaves its mode on a right button.
TEST_F(ZoomClipboardTest, InputTakenByAWaitingDragDoesNotReachTheTools) {
  view.SetZoomMode(CNvxZoomView::ZoomModeIn);
  CPoint start(50, 50);
  view.DoCutCopy(FALSE, TRUE, &start);
  mouse(QEvent::MouseButtonPress, {50, 50}, Qt::RightButton);
  EXPECT_FALSE(view.DragPending());
  EXPECT_EQ(CNvxZoomView::ZoomModeIn, view.GetZoomMode()) << "the button ended the wait, the tool never saw it";
  mouse(QEvent::MouseButtonPress, {50, 50}, Qt::RightButton);
  EXPECT_EQ(CNvxZoomView::ZoomModeNormal, view.GetZoomMode()) << "without a waiting drag the button leaves the tool";
}

// The copy command adds a picture to whatever the hook supplied, so it still succeeds when the
// hook refuses, unlike DoCutCopy called directly. The picture is two pixels smaller than the
// client in both directions, so a width of 2 leaves nothing to draw and the text goes out alone.
TEST_F(ZoomClipboardTest, CopyPutsTheViewsFormatsAndThePictureTogether) {
  struct Case {
    const char* name;
    int width, height;
    bool cache;
    bool text, picture;
  };
  const Case cases[] = {
      {"formats and picture", 300, 200, true, true, true},
      {"picture only when the view gives nothing", 300, 200, false, false, true},
      {"no picture of a client two pixels wide", 2, 100, true, true, false},
  };
  for (const Case& c : cases) {
    view.resize(c.width, c.height);
    view.cache = c.cache;
    view.log.clear();
    ASSERT_TRUE(view.RunCommand(platform::ui::ID_EDIT_COPY)) << c.name;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(nullptr, data) << c.name;
    EXPECT_EQ(Log{"cache"}, view.log) << c.name;
    // Without the hook's data no text may remain, not even that of the row before, which shows
    // that a copy replaces the whole content.
    EXPECT_EQ(c.text, data->hasText()) << c.name;
    if (c.text) EXPECT_EQ(QString("A1.tesk"), data->text()) << c.name;
    EXPECT_FALSE(data->text() == "before") << c.name << ": the clipboard was emptied first";
    ASSERT_EQ(c.picture, data->hasImage()) << c.name;
    if (c.picture) {
      const QImage image = qvariant_cast<QImage>(data->imageData());
      // The image may hold more pixels than the view has on a scaled display, so its size is
      // divided by the device pixel ratio before comparing.
      EXPECT_EQ(QSize(c.width - 2, c.height - 2), image.size() / image.devicePixelRatio()) << c.name;
    }
  }
}

// Cut and paste are enabled by exactly what their hooks answer, independently of each other, and
// copy stays enabled in the four combinations. The second half runs the commands themselves.
TEST_F(ZoomClipboardTest, CutAndPasteCommandsFollowTheirHooks) {
  struct Case {
    BOOL cutAllowed, pasteAcceptable;
  };
  const Case cases[] = {{FALSE, FALSE}, {TRUE, FALSE}, {FALSE, TRUE}, {TRUE, TRUE}};
  for (const Case& c : cases) {
    view.cutAllowed = c.cutAllowed;
    view.pasteAcceptable = c.pasteAcceptable;
    platform::ui::CmdUI cut(platform::ui::ID_EDIT_CUT), copy(platform::ui::ID_EDIT_COPY), paste(platform::ui::ID_EDIT_PASTE);
    ASSERT_TRUE(view.RunUpdate(cut));
    ASSERT_TRUE(view.RunUpdate(copy));
    ASSERT_TRUE(view.RunUpdate(paste));
    EXPECT_EQ(c.cutAllowed != FALSE, cut.enabled);
    EXPECT_TRUE(copy.enabled);
    EXPECT_EQ(c.pasteAcceptable != FALSE, paste.enabled);
  }
  // Nothing is asserted here: the step passes when the handler returns from a null argument.
  view.OnUpdateEditCut(nullptr);

  QApplication::clipboard()->setText("B2.tesk");
  view.log.clear();
  ASSERT_TRUE(view.RunCommand(platform::ui::ID_EDIT_PASTE));
  // The command reads the clipboard and has no place or effect to pass on.
  EXPECT_EQ(Log{"paste B2.tesk no point no effect"}, view.log);

  QMimeData given;
  given.setText("C3.tesk");
  CPoint at(4, 5);
  DWORD effect = DROPEFFECT_MOVE;
  view.log.clear();
  view.pasteResult = FALSE;
  // DoPaste hands the hook's answer back to its caller. The point and the effect reach the hook as
  // given, and effect 2 is DROPEFFECT_MOVE.
  EXPECT_FALSE(view.DoPaste(&given, &at, &effect));
  EXPECT_EQ(Log{"paste C3.tesk at 4,5 effect 2"}, view.log) << "a given data object is pasted, not the clipboard";

  view.log.clear();
  view.pasteResult = TRUE;
  // The cut permission is still TRUE from the last row of the loop above.
  ASSERT_TRUE(view.RunCommand(platform::ui::ID_EDIT_CUT));
  EXPECT_EQ((Log{"cache", "deleted"}), view.log);
  EXPECT_EQ(QString("A1.tesk"), clipboardText());
}

// The hook is asked on entering and again on moving, hence two identical entries before the paste.
// The drop itself does not ask again; its event is accepted only if the paste succeeds.
TEST_F(ZoomClipboardTest, TheDropTargetAsksTheHookAndPastesAtThePoint) {
  EXPECT_TRUE(view.acceptDrops()) << "the drop target is registered with the window";
  QMimeData data;
  data.setText("C3.tesk");
  struct Case {
    const char* name;
    BOOL acceptable, pasteResult;
    bool moveAccepted, dropAccepted;
    Log log;
  };
  const Case cases[] = {
      {"refused data", FALSE, TRUE, false, false, {"acceptable C3.tesk copy", "acceptable C3.tesk copy"}},
      {"accepted data",
       TRUE,
       TRUE,
       true,
       true,
       {"acceptable C3.tesk copy", "acceptable C3.tesk copy", "paste C3.tesk at 30,40 effect 1"}},
      {"a paste that fails",
       TRUE,
       FALSE,
       true,
       false,
       {"acceptable C3.tesk copy", "acceptable C3.tesk copy", "paste C3.tesk at 30,40 effect 1"}},
  };
  for (const Case& c : cases) {
    view.log.clear();
    view.acceptable = c.acceptable;
    view.pasteResult = c.pasteResult;
    // Copy and move are both offered and no modifier is held, and the view then settles on copy.
    // That is why the hook sees "copy" and the paste receives effect 1.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted()) << c.name << ": the moves must still come";
    QDragMoveEvent move(QPoint(30, 40), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &move);
    EXPECT_EQ(c.moveAccepted, move.isAccepted()) << c.name;
    if (c.moveAccepted) EXPECT_EQ(Qt::CopyAction, move.dropAction()) << c.name;
    // Qt sends no drop to a widget that refused the last move, so the test sends none either.
    if (c.moveAccepted) {
      QDropEvent drop(QPointF(30, 40), Qt::CopyAction | Qt::MoveAction, &data, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(&view, &drop);
      EXPECT_EQ(c.dropAccepted, drop.isAccepted()) << c.name;
    }
    EXPECT_EQ(c.log, view.log) << c.name;
  }
}

}  // namespace
