/*
 * Exercises the in-place list editor on a dialog that is really shown: adding, changing, deleting,
 * moving and dragging items, and the byte limit that all texts share. The fixture creates the
 * dialog, attaches a recording editor to its list and then shows it; the editor can be attached
 * only after Create, which builds the list. Tests send keys and mouse events to the list or to the
 * open edit field, then compare the list's texts and current row, the recorded events and the
 * prompts shown. The drag tests swap in a manual clock, so waiting times are exact steps.
 */
#include "codelist/library/dialogs/ListBoxEditorEx.h"
#include "DialogRun.h"
#include "maker/uxk002/DialogEx.h"
#include "platform/process/Clock.h"
#include "platform/prompt/ScriptedPrompt.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace {

constexpr int kList = 1019;

// The smallest dialog the editor can work on: one list, registered with SetControl so that
// GetDlgItem and AttachToListBox find it by its id. The Qt parent owns the layout and the list, so
// neither is deleted here.
class ListDialog : public CDialogEx {
 public:
  ListDialog() : CDialogEx(108, nullptr) {}
  QListWidget* list() const { return qobject_cast<QListWidget*>(GetDlgItem(kList)); }

 protected:
  void BuildTemplate() override {
    auto* layout = new QVBoxLayout(TemplateArea());
    auto* list = new QListWidget(TemplateArea());
    // Leaves free space under a short list; the double click at height 150 needs it to land below
    // the single row.
    list->setMinimumHeight(200);
    layout->addWidget(list);
    SetControl(kList, list);
  }
};

// Writes each notification down as one line of text. Added and changed items are noted by index
// and length in characters, so "added 2 246" is a text of 246 characters at row 2; a move keeps
// the text itself.
class RecordingEditor : public SECListBoxEditorEx {
 public:
  std::vector<std::string> events;
  void OnItemAdded(int index, const QString& text) override {
    events.push_back("added " + std::to_string(index) + " " + std::to_string(text.size()));
  }
  void OnItemMoved(int from, int to, const QString& text) override {
    events.push_back("moved " + std::to_string(from) + ">" + std::to_string(to) + " " + text.toStdString());
  }
  void OnItemTextChanged(int index, const QString&, const QString& text) override {
    events.push_back("changed " + std::to_string(index) + " " + std::to_string(text.size()));
  }
};

class ListBoxEditorTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the editor goes before the dialog whose list it is
  // attached to, and the prompt that catches the messages goes last.
  platform::prompt::ScriptedPrompt prompt;
  ListDialog dialog;
  RecordingEditor editor;
  // Belongs to the dialog; the fixture must not delete it.
  QListWidget* list = nullptr;

  void SetUp() override {
    ASSERT_TRUE(dialog.Create(108, nullptr));
    const QString mask(250, QLatin1Char('X'));
    ASSERT_TRUE(editor.AttachToListBox(&dialog, kList, &mask, -1, 0x3E));
    list = editor.GetListBox();
    ASSERT_NE(list, nullptr);
    dialog.show();
    // The mouse tests aim at item rectangles, which are reliable once the window has been laid out
    // and exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  }
  void TearDown() override { dialog.EndDialog(platform::ui::IDCANCEL); }

  // Puts the texts straight into the list, past the editor, so no event is recorded and no length
  // is checked.
  void fill(std::initializer_list<const char*> texts) {
    for (const char* text : texts) list->addItem(QString::fromUtf8(text));
  }
  QStringList texts() const {
    QStringList all;
    for (int i = 0; i < list->count(); ++i) all << list->item(i)->text();
    return all;
  }
  void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(target, k, modifiers);
  }
  // A point just above the lower edge of the row. A drop in the lower half puts the dragged item
  // after that row.
  QPoint lowerHalf(int row) const {
    const QRect r = list->visualItemRect(list->item(row));
    return {r.center().x(), r.bottom() - 1};
  }
  // Qt expects a move to carry no button of its own, with the held ones in buttons, while a press
  // or release names the button that changed. The event goes to the viewport, where a scroll area
  // gets its mouse input.
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, list->viewport()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &event);
  }
};

TEST_F(ListBoxEditorTest, RoomOfAllTextsIs255BytesWithSeparators) {
  fill({"ab", "cde"});
  // Each text counts its bytes and one separator: (2 + 1) + (3 + 1) = 7.
  EXPECT_EQ(editor.GetTotalTextLength(), 7);
  ASSERT_TRUE(editor.NewItem());
  ASSERT_NE(editor.GetEdit(), nullptr);
  kdrtest::typeText(editor.GetEdit(), QString(250, QLatin1Char('x')));
  EXPECT_EQ(editor.GetEditText().size(), 247);  // 255 - 8: the empty new item counts 1
  key(editor.GetEdit(), Qt::Key_Return);
  // 7 + 248 + 1 reaches 256: refused with the message, the item goes again.
  EXPECT_EQ(list->count(), 2);
  ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{61482});

  ASSERT_TRUE(editor.NewItem());
  // 246 bytes and a separator bring the 7 to 254, one below the total refused above.
  kdrtest::typeText(editor.GetEdit(), QString(246, QLatin1Char('y')));
  key(editor.GetEdit(), Qt::Key_Return);
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(editor.GetTotalTextLength(), 254);
  EXPECT_EQ(editor.events, std::vector<std::string>{"added 2 246"});
  EXPECT_FALSE(editor.NewItem());  // 254 + 1 is above 254
  // The refused NewItem shows a message as well, which makes two.
  EXPECT_EQ(prompt.shownIds().size(), 2u);
}

TEST_F(ListBoxEditorTest, ChineseTextCountsTwoBytesACharacter) {
  fill({"ab", "cde"});
  ASSERT_TRUE(editor.NewItem());
  // 130 characters would need 260 bytes, but 247 are free once the empty new item is counted.
  kdrtest::typeText(editor.GetEdit(), QString(130, QChar(0x4E2D)));
  EXPECT_EQ(editor.GetEditText().size(), 123);  // 246 of the 247 bytes, never half a character
  key(editor.GetEdit(), Qt::Key_Return);
  EXPECT_EQ(editor.GetTotalTextLength(), 254);
}

TEST_F(ListBoxEditorTest, AnEditedItemIsCutToTheRoomLeft) {
  fill({"ab"});
  list->addItem(QString(200, QLatin1Char('z')));
  list->setCurrentRow(0);
  ASSERT_TRUE(editor.EditSelectedItem());
  // The item's own old text does not count against it, just its separator and the other item's 201
  // bytes.
  editor.GetEdit()->setText(QString(100, QLatin1Char('q')));  // past the picture, as a paste could
  key(editor.GetEdit(), Qt::Key_Return);
  EXPECT_EQ(list->item(0)->text().size(), 53);  // 255 - (201 + 1)
  // 53 + 1 and 200 + 1 make 255. An edited item may use the room to the last byte, while a new
  // item reaching this same total is refused.
  EXPECT_EQ(editor.GetTotalTextLength(), 255);
  EXPECT_EQ(editor.events, std::vector<std::string>{"changed 0 53"});
}

TEST_F(ListBoxEditorTest, EscapeRemovesANewItemAndKeepsAnOldOne) {
  fill({"a", "b"});
  list->setCurrentRow(1);
  ASSERT_TRUE(editor.NewItem());
  kdrtest::typeText(editor.GetEdit(), "new");
  key(editor.GetEdit(), Qt::Key_Escape);
  EXPECT_EQ(texts(), (QStringList{"a", "b"}));
  // Escape also gives the selection back to the row that was current before NewItem.
  EXPECT_EQ(list->currentRow(), 1);
  list->setCurrentRow(0);
  key(list, Qt::Key_F2);  // F2 is not switched on by 0x3E
  EXPECT_EQ(editor.GetEdit(), nullptr);
  ASSERT_TRUE(editor.EditSelectedItem());
  kdrtest::typeText(editor.GetEdit(), "zz");
  key(editor.GetEdit(), Qt::Key_Escape);
  EXPECT_EQ(texts(), (QStringList{"a", "b"}));
  // Neither dropping a new item nor leaving an old one unchanged is reported.
  EXPECT_TRUE(editor.events.empty());
}

TEST_F(ListBoxEditorTest, AltUpAndDownMoveButNotPastTheEnds) {
  fill({"a", "b", "c"});
  list->setCurrentRow(0);
  key(list, Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(texts(), (QStringList{"a", "b", "c"}));
  key(list, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(texts(), (QStringList{"b", "a", "c"}));
  EXPECT_EQ(list->currentRow(), 1);
  list->setCurrentRow(2);
  key(list, Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(texts(), (QStringList{"b", "a", "c"}));
  // Deleting the last row moves the selection to the row that is now last.
  key(list, Qt::Key_Delete);
  EXPECT_EQ(texts(), (QStringList{"b", "a"}));
  EXPECT_EQ(list->currentRow(), 1);
  // Moves stopped at either end report nothing, and neither does the deletion.
  EXPECT_EQ(editor.events, std::vector<std::string>{"moved 0>1 a"});
}

TEST_F(ListBoxEditorTest, DoubleClicksAndClicksWhileEditing) {
  fill({"a"});
  // Far below the single row, so the double click starts a new item; on a row it edits that item,
  // as further down.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 150));
  ASSERT_NE(editor.GetEdit(), nullptr);
  EXPECT_EQ(list->count(), 2);
  // A click into the list while the new item is still empty removes it.
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(list->count(), 1);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  ASSERT_NE(editor.GetEdit(), nullptr);
  EXPECT_EQ(editor.GetEdit()->text(), "a");
  // Typing on the list opens the edit with that character.
  key(editor.GetEdit(), Qt::Key_Escape);
  // QTest sends Key_K without Shift as a small k, and that is all the edit holds.
  QTest::keyClick(list, Qt::Key_K);
  ASSERT_NE(editor.GetEdit(), nullptr);
  EXPECT_EQ(editor.GetEditText(), "k");
}

TEST_F(ListBoxEditorTest, CommandsReachTheEditorThroughItsDialog) {
  fill({"a", "b"});
  list->setCurrentRow(1);
  // The caller names just the dialog. The command finds the editor attached to its list and is
  // carried out before the call returns.
  SECListBoxEditorEx::SendToDescendants(&dialog, SECListBoxEditorEx::WM_LBE_MOVEITEMUP);
  EXPECT_EQ(texts(), (QStringList{"b", "a"}));
  SECListBoxEditorEx::SendToDescendants(&dialog, SECListBoxEditorEx::WM_LBE_NEWITEM);
  EXPECT_EQ(list->count(), 3);
  EXPECT_NE(editor.GetEdit(), nullptr);
}

TEST_F(ListBoxEditorTest, ADragNeedsDistanceAndTimeOnTheClock) {
  platform::process::ManualClock clock;
  // Declared after the clock, so the manual clock is taken out of use before it is destroyed.
  platform::process::ScopedClock scoped(clock);
  fill({"a", "b", "c", "d"});
  const QPoint start = list->visualItemRect(list->item(0)).center();
  // Moved at once: no drag.
  mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
  // The distance is long enough, but no time has passed on the clock.
  mouse(QEvent::MouseMove, lowerHalf(2), Qt::LeftButton);
  EXPECT_FALSE(editor.IsDragging());
  mouse(QEvent::MouseButtonRelease, lowerHalf(2), Qt::NoButton);
  EXPECT_EQ(texts(), (QStringList{"a", "b", "c", "d"}));
  // Held past 250 ms: item a goes after c.
  mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
  clock.advanceMs(260);
  mouse(QEvent::MouseMove, lowerHalf(2), Qt::LeftButton);
  EXPECT_TRUE(editor.IsDragging());
  kdrtest::saveShot(dialog, "list-editor-drag.png");
  mouse(QEvent::MouseButtonRelease, lowerHalf(2), Qt::NoButton);
  EXPECT_EQ(texts(), (QStringList{"b", "c", "a", "d"}));
  EXPECT_EQ(list->currentRow(), 2);
  // The target is the row where the item ends up: a, b, c, d becomes b, c, a, d, with a at row 2.
  EXPECT_EQ(editor.events.back(), "moved 0>2 a");
  // Escape cancels a drag.
  mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
  clock.advanceMs(260);
  mouse(QEvent::MouseMove, lowerHalf(3), Qt::LeftButton);
  // Without Escape the release would drop b, now at row 0, after d and give c, a, d, b.
  key(list, Qt::Key_Escape);
  mouse(QEvent::MouseButtonRelease, lowerHalf(3), Qt::NoButton);
  EXPECT_EQ(texts(), (QStringList{"b", "c", "a", "d"}));
}

TEST_F(ListBoxEditorTest, DragScrollsAboveAndBelowTheListOnTheClock) {
  platform::process::ManualClock clock;
  platform::process::ScopedClock scoped(clock);
  // Far more rows than fit, so the list has room to scroll.
  for (int i = 0; i < 60; ++i) list->addItem(QString::number(i));
  const QPoint start = list->visualItemRect(list->item(0)).center();
  mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
  clock.advanceMs(260);
  // Five pixels below the visible list, still with the button held, is where scrolling starts.
  mouse(QEvent::MouseMove, QPoint(start.x(), list->viewport()->height() + 5), Qt::LeftButton);
  ASSERT_TRUE(editor.IsDragging());
  const int top = list->verticalScrollBar()->value();
  clock.advanceMs(299);
  // The tick is called by hand, as advancing the manual clock runs no timer. A tick that comes too
  // early does nothing; the time on the clock decides.
  editor.OnDragTick();
  EXPECT_EQ(list->verticalScrollBar()->value(), top);  // not before 300 ms
  clock.advanceMs(1);
  editor.OnDragTick();
  const int once = list->verticalScrollBar()->value();
  EXPECT_GT(once, top);
  // The wait counts from the last step, so 249 ms is still too early and one more makes the 250.
  clock.advanceMs(249);
  editor.OnDragTick();
  EXPECT_EQ(list->verticalScrollBar()->value(), once);  // the next step after 250 ms
  clock.advanceMs(1);
  editor.OnDragTick();
  EXPECT_GT(list->verticalScrollBar()->value(), once);
  // Ends the drag while the manual clock is still in place.
  mouse(QEvent::MouseButtonRelease, QPoint(start.x(), list->viewport()->height() + 5), Qt::NoButton);
}

}  // namespace
