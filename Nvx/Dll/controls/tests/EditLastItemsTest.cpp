// The last values of a text edit in the library profile, and the insert commands.

#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/controls/tests/EditFixture.h"
#include "Nvx/Dll/tests/CommandOutput.h"

#include <string>

namespace {

using EditLastItemsTest = EditFixture<CNvxEditString>;

// What crudini reads of an entry of the edit's section.
std::string entry(const std::string& file, const std::string& key) {
  // An independent program reads the file, so a mistake shared by the library's reader and writer
  // would still show. Error output is discarded, and an absent entry is expected to read as an
  // empty string.
  std::string value = commandOutput("crudini --get '" + file + "' 'TestDlg::CNvxEditString::1001' " + key + " 2>/dev/null");
  if (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// A value is stored with a closing semicolon, and a newer one moves it down: after "second" is
// left, "Doc_1" the value sits under Doc_2 the key.
TEST_F(EditLastItemsTest, LeavingAValidValueWritesItFirstUnderTheDialogsSection) {
  make();
  EXPECT_EQ("TestDlg::CNvxEditString::1001", edit.GetLastItemsSection());
  type("Doc_1");
  leave();
  EXPECT_EQ("Doc_1;", entry(profile(), "Doc_1"));
  focusEdit();
  key(Qt::Key_A, Qt::ControlModifier);
  type("second");
  leave();
  EXPECT_EQ("second;", entry(profile(), "Doc_1"));
  EXPECT_EQ("Doc_1;", entry(profile(), "Doc_2"));
}

// Ten values are kept. After v1 to v11 the newest is in Doc_1, v2 has moved to Doc_10 and v1 is
// gone. The two-character minimum just admits "v1" and keeps "x" out.
TEST_F(EditLastItemsTest, TheEleventhValueDropsTheOldestAndInvalidValuesStayOut) {
  edit.SetMinChars(2);
  make();
  for (int n = 1; n <= 11; ++n) {
    key(Qt::Key_A, Qt::ControlModifier);
    type(("v" + std::to_string(n)).c_str());
    leave();
    focusEdit();
  }
  key(Qt::Key_A, Qt::ControlModifier);
  type("x");  // too short
  leave();
  EXPECT_EQ("v11;", entry(profile(), "Doc_1"));
  EXPECT_EQ("v2;", entry(profile(), "Doc_10"));
  EXPECT_EQ("", entry(profile(), "Doc_11"));
  focusEdit();
  EXPECT_EQ(10u, edit.CanInsert());
}

// The semicolon also closes a stored entry, so a value that contains one must survive being
// written and read back.
TEST_F(EditLastItemsTest, SemicolonsDegreesAndChineseComeBackWhole) {
  // The literal is split after \xB0 because a hex escape would otherwise take the digits 30 as
  // part of itself.
  const char* values[] = {"a;b", "12\xC2\xB0" "30", "\xE5\x95\x8A\xE6\xB5\x8B\xE9\x87\x8F"};  // a;b, 12°30, 啊测量
  make();
  for (const char* value : values) {
    key(Qt::Key_A, Qt::ControlModifier);
    type(value);
    leave();
    focusEdit();
  }
  key(Qt::Key_A, Qt::ControlModifier);
  key(Qt::Key_Delete);
  // Index 0 is the value left most recently, so the values come back in reverse order.
  const char* expected[] = {values[2], values[1], values[0]};
  for (UINT n = 0; n < 3; ++n) {
    ASSERT_TRUE(edit.Insert(n));
    EXPECT_EQ(QString::fromUtf8(expected[n]), shown()) << n;
  }
}

TEST_F(EditLastItemsTest, InsertCommandsAreEnabledOnlyForExistingItems) {
  make();
  type("one");
  leave();
  focusEdit();
  type("two");
  leave();
  focusEdit();
  const UINT first = CNvxEdit::kInsertFirstCommand;
  EXPECT_TRUE(edit.IsCommandEnabled(first));
  EXPECT_TRUE(edit.IsCommandEnabled(first + 1));
  EXPECT_FALSE(edit.IsCommandEnabled(first + 2));
  EXPECT_FALSE(edit.IsCommandEnabled(first + 9));
  // The offset from the first command is the item's index. "two" was left last and holds index 0,
  // so index 1 gives "one".
  ASSERT_TRUE(edit.OnCommand(first + 1));
  EXPECT_EQ("one", shown());
  EXPECT_EQ(3, line()->cursorPosition());
  EXPECT_TRUE(edit.OnCommand(first + 5)) << "the command is the edit's";
  EXPECT_EQ(1, beeps.Count()) << "but an item that does not exist beeps";
}

TEST_F(EditLastItemsTest, TheContextMenuOffersTheItemsAndTheEditCommands) {
  make();
  type("kept");
  leave();
  focusEdit();
  QStringList texts;
  QStringList inserts;
  // The tracker receives the menu in place of showing it, and the null result means that nothing
  // was chosen.
  platform::ui::setMenuTracker([&](QMenu& menu, const QPoint&) -> QAction* {
    for (QAction* action : menu.actions()) {
      texts << action->text();
      if (action->menu())
        for (QAction* sub : action->menu()->actions()) inserts << sub->text();
    }
    return nullptr;
  });
  QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5));
  QApplication::sendEvent(line(), &request);
  // The tracker refers to local variables of this test, so it must be removed before they go out
  // of scope.
  platform::ui::setMenuTracker(nullptr);
  EXPECT_TRUE(texts.contains("Inserisci")) << texts.join("|").toStdString();
  EXPECT_TRUE(texts.contains("Undo\tCtrl+Z")) << texts.join("|").toStdString();
  EXPECT_TRUE(texts.contains("Select All\tCtrl+A")) << texts.join("|").toStdString();
  EXPECT_EQ(QStringList{"kept"}, inserts);
}

}  // namespace
