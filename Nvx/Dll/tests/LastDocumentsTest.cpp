/*
 * Checks the recent-document list from its stored INI text up to the menus that show it. A
 * document added to a list is written as an entry that ends in a break character, is read back
 * from there, and becomes a numbered text in a menu slot the caller has already created. The plain
 * fixture supplies an INI file in a temporary folder; the derived one adds a frame with a
 * displayed menu bar and a window inside it. In the menu tests the slots come first, then the call
 * that registers them with the list, then redrawing, prompts and command lookup.
 */
#include "Nvx/Dll/NvxLastDocuments.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Wnd.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Docs = std::vector<CString>;

class LastDocumentsTest : public testing::Test {
 protected:
  std::string ini() const { return dir.file("recent.ini"); }
  // Reads the raw entry, break character included, so a test can see what GetAllDocuments strips.
  // Entry numbers start at 1, and Doc_1 holds the newest document.
  CString stored(int n) const {
    return CNvxProfileEntries::ReadProfileString(ini(), "CNvxLastDocuments", "Doc_" + std::to_string(n), "");
  }
  // A GBK document naming a new file of the test folder (name UTF-8).
  CString makeFile(const std::string& name) const {
    // The file has to exist on disk because CheckAllDocuments drops documents whose file is
    // missing.
    dir.write(name, "x");
    return platform::text::toGbk(QString::fromStdString(dir.file(name)));
  }
  testsupport::TempDir dir;
};

TEST_F(LastDocumentsTest, AddingMovesToTheTopAndTheOldestFallsOff) {
  CNvxLastDocuments list(ini(), 4);
  // Each added document goes to the front, so adding D, B, A, C lists C, A, B, D.
  for (const char* d : {"D", "B", "A", "C"}) list.AddDocument(d);
  list.AddDocument("");
  EXPECT_EQ((Docs{"C", "A", "B", "D"}), list.GetAllDocuments());
  CNvxLastDocuments again(ini(), 4);
  for (const char* d : {"A", "B", "C", "D"}) again.AddDocument(d);
  EXPECT_EQ((Docs{"D", "C", "B", "A"}), again.GetAllDocuments());
  // C is already second in D, C, B, A. It moves to the front instead of being stored twice, and
  // the documents behind its old place stay where they were.
  again.AddDocument("C");
  EXPECT_EQ((Docs{"C", "D", "B", "A"}), again.GetAllDocuments());
  // The list is full at four documents, so E pushes the last one, A, out.
  again.AddDocument("E");
  EXPECT_EQ((Docs{"E", "C", "D", "B"}), again.GetAllDocuments());
  EXPECT_EQ("E;", stored(1));
}

TEST_F(LastDocumentsTest, FixedExampleOfTheOrder) {
  // Writes the entries A; to D; directly, so the starting order does not depend on AddDocument.
  for (int n = 1; n <= 4; ++n)
    CNvxProfileEntries::WriteProfileString(ini(), "CNvxLastDocuments", "Doc_" + std::to_string(n),
                                           std::string(1, static_cast<char>('A' + n - 1)) + ";");
  CNvxLastDocuments list(ini(), 4);
  list.AddDocument("C");
  EXPECT_EQ((Docs{"C", "A", "B", "D"}), list.GetAllDocuments());
  // Resets the file behind the back of the live list. The expected E, A, B, C shows that
  // AddDocument starts from the stored entries: an order remembered from the step before, C, A, B,
  // D, would have given E, C, A, B.
  for (int n = 1; n <= 4; ++n)
    CNvxProfileEntries::WriteProfileString(ini(), "CNvxLastDocuments", "Doc_" + std::to_string(n),
                                           std::string(1, static_cast<char>('A' + n - 1)) + ";");
  list.AddDocument("E");
  EXPECT_EQ((Docs{"E", "A", "B", "C"}), list.GetAllDocuments());
}

TEST_F(LastDocumentsTest, LineFeedsChinesePathsAndBreakCharactersComeBackWhole) {
  CNvxLastDocuments list(ini(), 4);
  // The last character of the name is 0xB0 0xA1 in GBK, and 0xB0 is also the byte that stands for
  // a line feed in a stored value. Reading must therefore tell a lead byte from a lone 0xB0, or
  // the path would come back with a line feed in it.
  const CString chinese = platform::text::toGbk(QString::fromUtf8("C:\\测量\\啊.tesk"));
  ASSERT_NE(CString::npos, chinese.find("\xB0\xA1")) << "the fixture holds 0xB0 as a lead byte";
  list.AddDocument("two\nlines");
  list.AddDocument(chinese);
  // The path contains the break character itself. It survives because a stored value is cut at its
  // last break, not at its first.
  list.AddDocument("C:\\a;b.tesk");
  EXPECT_EQ((Docs{"C:\\a;b.tesk", chinese, "two\nlines"}), list.GetAllDocuments());
  EXPECT_EQ("two\xB0lines;", stored(3)) << "a line feed is stored as 0xB0";
  // Finding the document again needs the stored form and the given path to compare equal,
  // double-byte characters included; otherwise the list would grow to four entries.
  list.AddDocument(chinese);
  EXPECT_EQ((Docs{chinese, "C:\\a;b.tesk", "two\nlines"}), list.GetAllDocuments()) << "found again, moved up";
}

// Serves both directions: the first table reads value as stored text and expects document, while
// the second passes a document as value and expects its stored form in document.
struct StoredCase {
  const char* value;
  const char* document;
};

TEST(LastDocumentsFormTest, StoredValuesReadAsTheirDocuments) {
  // The document is what stands before the last break, so "doc;more text" gives "doc" and a value
  // without a break gives nothing. 0xB0 counts as a line feed when an ASCII byte follows, as in
  // "line\xB0feed", but as half of a character when 0xA1 follows. In "\xB0\xA1\xB0x;" both
  // readings occur side by side.
  const StoredCase cases[] = {
      {"plain;", "plain"},
      {"no break", ""},
      {"doc;more text", "doc"},
      {"C:\\a;b.tesk;", "C:\\a;b.tesk"},
      {"line\xB0" "feed;", "line\nfeed"},
      {"end\xB0;", "end\n"},
      {"\xB0\xA1\xB0" "x;", "\xB0\xA1\nx"},
      {";", ""},
      {"", ""},
  };
  for (const StoredCase& c : cases) EXPECT_EQ(c.document, NvxLastDocumentOfStoredValue(c.value, ';')) << c.value;
}

TEST(LastDocumentsFormTest, OnlyBytesBelow32AreBlankedAndTheBreakIsAlwaysAppended) {
  // Bytes have to be compared as unsigned: GBK bytes such as 0xB2 are negative in a signed char
  // and would be blanked as being below 32. 0x1F becomes a space while 0x7F stays. "x;y" gets a
  // second break, which lets the reader cut at the last one and recover the inner one.
  const StoredCase cases[] = {
      {"a\tb", "a b;"},
      {"a\nb", "a\xB0" "b;"},
      {"\x1F\x7F", " \x7F;"},
      {"\xB2\xE2\xC1\xBF", "\xB2\xE2\xC1\xBF;"},
      {"x;y", "x;y;"},
  };
  for (const StoredCase& c : cases) EXPECT_EQ(c.document, NvxLastDocumentStoredForm(c.value, ';')) << c.value;
}

TEST(LastDocumentsFormTest, MenuTextsAreNumberedAndCut) {
  const CString seventy(70, 'p');
  // The limit of 64 covers the number as well: "&1  " takes 4 characters, leaving 60 of the path,
  // and " ..." is added beyond the limit.
  EXPECT_EQ("&1  " + seventy.substr(0, 60) + " ...", NvxLastDocumentMenuText(0, 2, seventy, 64));
  EXPECT_EQ("&2  short", NvxLastDocumentMenuText(1, 2, "short", 64));
  const CString chinese = "&1 \xB2\xE2\xC1\xBF";
  // The limit of 6 would fall inside the second character: 3 bytes of number and 2 of the first
  // character make 5, and byte 6 is only a lead byte. The cut therefore moves back to 5.
  EXPECT_EQ("&1 \xB2\xE2 ...", NvxLastDocumentMenuText(0, 1, "\xB2\xE2\xC1\xBF", 6)) << "whole characters only";
}

TEST_F(LastDocumentsTest, CheckingDropsMissingFilesAndKeepsAWholeListUntouched) {
  const CString first = makeFile("one.tesk");
  const CString chinese = makeFile("测量啊.tesk");
  CNvxLastDocuments list(ini(), 4);
  list.AddDocument(first);
  // dir.file only names a path here; no file is written, so this entry is the one to be dropped.
  list.AddDocument(dir.file("gone.tesk"));
  list.AddDocument(chinese);
  EXPECT_EQ((Docs{chinese, first}), list.CheckAllDocuments());
  // After the drop the remaining documents are written back without a gap, so the second document
  // moves from Doc_3 to Doc_2 and Doc_3 is cleared.
  EXPECT_EQ(chinese + ";", stored(1));
  EXPECT_EQ(first + ";", stored(2));
  EXPECT_EQ("", stored(3));
  // The text behind the break works as a marker. It is not part of the document, so rewriting the
  // entry would lose it, and finding it afterwards proves that the entry was left alone.
  CNvxProfileEntries::WriteProfileString(ini(), "CNvxLastDocuments", "Doc_2", first + ";kept");
  EXPECT_EQ((Docs{chinese, first}), list.CheckAllDocuments());
  EXPECT_EQ(first + ";kept", stored(2)) << "nothing dropped, nothing rewritten";
}

TEST_F(LastDocumentsTest, RemovingClosesTheGaps) {
  CNvxLastDocuments list(ini(), 4);
  for (const char* d : {"D", "C", "B", "A"}) list.AddDocument(d);
  // TRUE compares with the document as read, FALSE with the whole stored value including its
  // break. That is why "C" with FALSE removes nothing below, while "C;" does.
  list.RemoveDocument("B", TRUE);
  EXPECT_EQ((Docs{"A", "C", "D"}), list.GetAllDocuments());
  list.RemoveDocument("C", FALSE);
  EXPECT_EQ((Docs{"A", "C", "D"}), list.GetAllDocuments()) << "the whole value is \"C;\"";
  list.RemoveDocument("C;", FALSE);
  EXPECT_EQ((Docs{"A", "D"}), list.GetAllDocuments());
  list.RemoveAllDocuments();
  EXPECT_TRUE(list.GetAllDocuments().empty());
}

TEST_F(LastDocumentsTest, PopupMenuSlotsCommandsAndLength) {
  CNvxLastDocuments list(ini(), 4);
  // Zero is not taken over as a length; the limit stays at 64.
  EXPECT_EQ(0u, list.SetMenuItemLength(0));
  EXPECT_EQ(64u, list.GetMenuItemLength());
  // 3 characters of drive and 67 of name make 70, long enough to be cut at 64.
  const CString longPath = "C:\\" + CString(67, 'q');
  ASSERT_EQ(70u, longPath.size());
  list.AddDocument("B.tesk");
  list.AddDocument(longPath);
  CMenu bar, recent;
  bar.CreateMenu();
  recent.CreatePopupMenu();
  for (UINT id : {500u, 501u, 502u}) recent.AppendMenu(MF_STRING, id, "slot");
  bar.AppendMenu(MF_STRING, 1, "Open");
  // Detach hands the popup to the bar, so the local CMenu no longer destroys it when it goes out
  // of scope.
  bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(recent.Detach()), "Recent");
  // Position of "Recent" in the bar, counted from 0.
  int position = 1;
  EXPECT_EQ(0, list.CreateLastDocItem(&position, &bar));
  EXPECT_EQ(3u, list.GetMaximumCount()) << "lowered to the submenu's items";
  EXPECT_TRUE(list.ModifyLastDocItem(0, &bar));
  CMenu* sub = bar.GetSubMenu(1);
  ASSERT_EQ(2, sub->GetMenuItemCount()) << "the slot without a document is removed";
  std::string text;
  sub->GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ("&1  " + longPath.substr(0, 60) + " ...", text);
  EXPECT_EQ(68u, text.size()) << "64 characters and \" ...\"";
  MSG message;
  // Slots are matched to documents by command: 500 is the newest document and 501 the second. 502
  // was a slot but has no document, and 999 is no slot; both give an empty result.
  message.wParam = 501;
  EXPECT_EQ("B.tesk", list.GetCurrentDocument(&message));
  message.wParam = 502;
  EXPECT_EQ("", list.GetCurrentDocument(0, &message)) << "a slot beyond the stored documents";
  message.wParam = 999;
  EXPECT_EQ("", list.GetCurrentDocument(&message));
  // Only one item has been registered, with index 0, so index 4 is refused.
  EXPECT_FALSE(list.ModifyLastDocItem(4, &bar));
  // Position 0 is "Open", a plain command without a popup to hold slots.
  int noSubmenu = 0;
  EXPECT_EQ(-1, list.CreateLastDocItem(&noSubmenu, &bar));
}

TEST_F(LastDocumentsTest, InlineMenuKeepsItsOwnCopyOfThePath) {
  CNvxLastDocuments list(ini(), 2);
  list.AddDocument("Y.tesk");
  list.AddDocument("X.tesk");
  CMenu bar, file;
  bar.CreateMenu();
  file.CreatePopupMenu();
  file.AppendMenu(MF_STRING, 1, "Open");
  file.AppendMenu(MF_STRING, 700, "r1");
  file.AppendMenu(MF_STRING, 701, "r2");
  bar.AppendMenu(MF_STRING, 2, "Help");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(file.Detach()), "File");
  {
    // A path lists the positions from the bar downwards and ends with -1; here it leads to the
    // popup at position 1.
    std::vector<int> path{1, -1};
    EXPECT_EQ(0u, list.CreateLastDocMenu(path.data(), &bar, FALSE));
    // Overwrites the caller's path, which is then freed at the closing brace. ModifyMenu can only
    // find the popup later if the list copied the path.
    path.assign({7, 7, 7});
  }
  CMenu* fileMenu = bar.GetSubMenu(1);
  fileMenu->RemoveMenu(700, MF_BYCOMMAND);
  fileMenu->RemoveMenu(701, MF_BYCOMMAND);
  list.ModifyMenu(&bar);
  // The four items are Open, a separator, X.tesk and Y.tesk.
  ASSERT_EQ(4, fileMenu->GetMenuItemCount()) << "appended again along the copied path";
  EXPECT_EQ(0u, fileMenu->GetMenuItemID(1)) << "separator before the first slot";
  std::string text;
  fileMenu->GetMenuString(2, text, MF_BYPOSITION);
  EXPECT_EQ("&1  X.tesk", text);
  int tooShort[] = {0, -1};
  EXPECT_EQ(static_cast<UINT>(-1), list.CreateLastDocMenu(tooShort, &bar, TRUE)) << "Help has no items";
}

TEST_F(LastDocumentsTest, PromptsAreComposedForTheHostsLookup) {
  CNvxLastDocuments list(ini(), 2);
  list.AddDocument("doc.tesk");
  CMenu menu, recent;
  menu.CreateMenu();
  recent.CreatePopupMenu();
  recent.AppendMenu(MF_STRING, 26013, "a");
  recent.AppendMenu(MF_STRING, 26014, "b");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(recent.Detach()), "Recent");
  // Prompts belong to registered slots, so this fails until CreateLastDocItem has run.
  EXPECT_FALSE(list.SetMenuPrompt(platform::ui::resourceModule("Nvx220"))) << "no items yet";
  int position = 0;
  list.CreateLastDocItem(&position, &menu);
  list.SetMenuPromptPrefix(0, "Open ");
  EXPECT_EQ("Open ", list.GetMenuPromptPrefix(0));
  EXPECT_EQ("", list.GetMenuPromptPrefix(5));
  EXPECT_TRUE(list.SetMenuPrompt(platform::ui::resourceModule("Nvx220"), 0, {"abcdef", "x"}));
  CString prompt;
  ASSERT_TRUE(list.GetMenuPrompt(26013, prompt));
  // The composed text starts with the prefix "Open ", and two characters of it remain.
  EXPECT_EQ("Op", prompt) << "cut to the length of the prompt it replaces (\"si\")";
  EXPECT_FALSE(list.GetMenuPrompt(1, prompt));
}

// A frame whose bar is the menu tree File (Open, two recent-file slots whose commands have
// prompts in the library module) and Recent (a popup of two slots), and a window inside it.
class LastDocumentsWindowTest : public LastDocumentsTest {
 protected:
  // Both popups are filled and detached before the bar takes them, and the bar is complete before
  // the frame gets it. The widget inside is a child of the frame, so the frame deletes it.
  void SetUp() override {
    owned = std::make_unique<platform::ui::MainFrame>(128, false);
    frame = owned.get();
    CMenu file, recent;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, 1, "Open");
    file.AppendMenu(MF_STRING, 26013, "r1");
    file.AppendMenu(MF_STRING, 26014, "r2");
    recent.CreatePopupMenu();
    recent.AppendMenu(MF_STRING, 26015, "p1");
    recent.AppendMenu(MF_STRING, 26016, "p2");
    bar.CreateMenu();
    bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(file.Detach()), "File");
    bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(recent.Detach()), "Recent");
    ASSERT_TRUE(frame->SetMenu(&bar));
    ASSERT_TRUE(inside.SubclassWindow(platform::ui::windowHandle(new QWidget(frame))));
  }
  // The texts the frame's bar shows in its menu at position ("-" for a separator).
  QStringList shown(int position) const {
    // Reads the Qt actions rather than the CMenu tree, so a test sees what the frame displays and
    // not just what the tree holds.
    QStringList texts;
    for (QAction* action : frame->menuBar()->actions().at(position)->menu()->actions())
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
  }
  bool barEntryEnabled(int position) const { return frame->menuBar()->actions().at(position)->isEnabled(); }

  HINSTANCE module = platform::ui::resourceModule("Nvx220");
  CMenu bar;
  std::unique_ptr<platform::ui::MainFrame> owned;  // until a test gives it to the application
  // Stays usable after owned has been released to the application, which shown and barEntryEnabled
  // rely on.
  platform::ui::MainFrame* frame = nullptr;
  CWnd inside;
};

TEST_F(LastDocumentsWindowTest, InlineSlotsInTheBarOfTheWindowsFrameAreRedrawnWithTheirPrompts) {
  CNvxLastDocuments list(ini(), 2);
  list.AddDocument("Y.tesk");
  list.AddDocument("X.tesk");
  int path[] = {0, -1};
  // The list gets a window inside the frame, not a menu, and has to find the bar through the frame
  // around it. With TRUE the documents are drawn at once.
  EXPECT_EQ(0u, list.CreateLastDocMenu(module, path, &inside, TRUE));
  EXPECT_EQ((QStringList{"Open", "-", "&1 X.tesk", "&2 Y.tesk"}), shown(0));
  CString prompt;
  EXPECT_TRUE(list.GetMenuPrompt(26013, prompt)) << "the prompts are composed with the module";
  list.AddDocument("Z.tesk");
  list.ModifyMenu(module, &inside);
  EXPECT_EQ((QStringList{"Open", "-", "&1  Z.tesk", "&2  X.tesk"}), shown(0));
  list.RemoveDocument("X.tesk", TRUE);
  // One document is left for two slots, so the second slot disappears.
  list.ModifyMenu(module, 0u, &inside);
  EXPECT_EQ((QStringList{"Open", "-", "&1  Z.tesk"}), shown(0));
}

TEST_F(LastDocumentsWindowTest, WithoutAWindowTheMainFramesBarIsEdited) {
  platform::ui::Application app("NvxLastDocumentsTest");
  // With a null window the list looks for the bar of the application's main window, so the frame
  // must be registered before ModifyMenu is called.
  app.SetMainWnd(owned.release());
  CNvxLastDocuments list(ini(), 2);
  list.AddDocument("doc.tesk");
  int position = 1;
  ASSERT_EQ(0, list.CreateLastDocItem(&position, frame->GetMenu()));
  list.ModifyMenu(module, 0u, nullptr);
  EXPECT_EQ((QStringList{"&1  doc.tesk"}), shown(1));
  EXPECT_TRUE(barEntryEnabled(1));
  list.RemoveAllDocuments();
  list.ModifyMenu(module, nullptr);
  EXPECT_FALSE(barEntryEnabled(1)) << "no documents grey the popup";
}

TEST_F(LastDocumentsWindowTest, AWindowWithoutAMenuTreeChangesNothing) {
  CNvxLastDocuments list(ini(), 2);
  list.AddDocument("doc.tesk");
  QWidget alone;
  CWnd aloneWnd;
  ASSERT_TRUE(aloneWnd.SubclassWindow(platform::ui::windowHandle(&alone)));
  platform::ui::MainFrame plain(129, false);
  // ShowMenuBar fills the bar without a CMenu tree, unlike SetMenu in the fixture, so there is
  // nothing for a path to lead through.
  plain.ShowMenuBar({platform::ui::menuPopup("File", {platform::ui::menuCommand(26013, "r1")})}, {});
  auto* plainChild = new QWidget(&plain);
  CWnd plainWnd;
  ASSERT_TRUE(plainWnd.SubclassWindow(platform::ui::windowHandle(plainChild)));
  int path[] = {0, -1};
  // Three ways to have no menu tree: a widget without a frame, a frame without a tree, and a null
  // window while no application holds a main frame.
  for (CWnd* window : {&aloneWnd, &plainWnd, static_cast<CWnd*>(nullptr)}) {
    EXPECT_EQ(static_cast<UINT>(-1), list.CreateLastDocMenu(module, path, window, TRUE));
    list.ModifyMenu(module, window);
  }
  CString prompt;
  EXPECT_FALSE(list.GetMenuPrompt(26013, prompt));
  ASSERT_EQ(1, plain.menuBar()->actions().size());
  EXPECT_EQ(QStringList{"r1"}, [&] {
    QStringList texts;
    for (QAction* action : plain.menuBar()->actions().at(0)->menu()->actions()) texts << action->text();
    return texts;
  }()) << "a bar without a menu tree is left alone";
}

}  // namespace
