#include "Nvx/Dll/NvxLastDocuments.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "platform/text/qt/QtText.h"
#include "tools/testsupport/TestSupport.h"

#include <QString>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using Docs = std::vector<CString>;

class LastDocumentsTest : public testing::Test {
 protected:
  std::string ini() const { return dir.file("recent.ini"); }
  CString stored(int n) const {
    return CNvxProfileEntries::ReadProfileString(ini(), "CNvxLastDocuments", "Doc_" + std::to_string(n), "");
  }
  // A GBK document naming a new file of the test folder (name UTF-8).
  CString makeFile(const std::string& name) const {
    dir.write(name, "x");
    return platform::text::toGbk(QString::fromStdString(dir.file(name)));
  }
  testsupport::TempDir dir;
};

TEST_F(LastDocumentsTest, AddingMovesToTheTopAndTheOldestFallsOff) {
  CNvxLastDocuments list(ini(), 4);
  for (const char* d : {"D", "B", "A", "C"}) list.AddDocument(d);
  list.AddDocument("");
  EXPECT_EQ((Docs{"C", "A", "B", "D"}), list.GetAllDocuments());
  CNvxLastDocuments again(ini(), 4);
  for (const char* d : {"A", "B", "C", "D"}) again.AddDocument(d);
  EXPECT_EQ((Docs{"D", "C", "B", "A"}), again.GetAllDocuments());
  again.AddDocument("C");
  EXPECT_EQ((Docs{"C", "D", "B", "A"}), again.GetAllDocuments());
  again.AddDocument("E");
  EXPECT_EQ((Docs{"E", "C", "D", "B"}), again.GetAllDocuments());
  EXPECT_EQ("E;", stored(1));
}

TEST_F(LastDocumentsTest, FixedExampleOfTheOrder) {
  for (int n = 1; n <= 4; ++n)
    CNvxProfileEntries::WriteProfileString(ini(), "CNvxLastDocuments", "Doc_" + std::to_string(n),
                                           std::string(1, static_cast<char>('A' + n - 1)) + ";");
  CNvxLastDocuments list(ini(), 4);
  list.AddDocument("C");
  EXPECT_EQ((Docs{"C", "A", "B", "D"}), list.GetAllDocuments());
  for (int n = 1; n <= 4; ++n)
    CNvxProfileEntries::WriteProfileString(ini(), "CNvxLastDocuments", "Doc_" + std::to_string(n),
                                           std::string(1, static_cast<char>('A' + n - 1)) + ";");
  list.AddDocument("E");
  EXPECT_EQ((Docs{"E", "A", "B", "C"}), list.GetAllDocuments());
}

TEST_F(LastDocumentsTest, LineFeedsChinesePathsAndBreakCharactersComeBackWhole) {
  CNvxLastDocuments list(ini(), 4);
  const CString chinese = platform::text::toGbk(QString::fromUtf8("C:\\测量\\啊.tesk"));
  ASSERT_NE(CString::npos, chinese.find("\xB0\xA1")) << "the fixture holds 0xB0 as a lead byte";
  list.AddDocument("two\nlines");
  list.AddDocument(chinese);
  list.AddDocument("C:\\a;b.tesk");
  EXPECT_EQ((Docs{"C:\\a;b.tesk", chinese, "two\nlines"}), list.GetAllDocuments());
  EXPECT_EQ("two\xB0lines;", stored(3)) << "a line feed is stored as 0xB0";
  list.AddDocument(chinese);
  EXPECT_EQ((Docs{chinese, "C:\\a;b.tesk", "two\nlines"}), list.GetAllDocuments()) << "found again, moved up";
}

struct StoredCase {
  const char* value;
  const char* document;
};

TEST(LastDocumentsFormTest, StoredValuesReadAsTheirDocuments) {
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
  EXPECT_EQ("&1  " + seventy.substr(0, 60) + " ...", NvxLastDocumentMenuText(0, 2, seventy, 64));
  EXPECT_EQ("&2  short", NvxLastDocumentMenuText(1, 2, "short", 64));
  const CString chinese = "&1 \xB2\xE2\xC1\xBF";
  EXPECT_EQ("&1 \xB2\xE2 ...", NvxLastDocumentMenuText(0, 1, "\xB2\xE2\xC1\xBF", 6)) << "whole characters only";
}

TEST_F(LastDocumentsTest, CheckingDropsMissingFilesAndKeepsAWholeListUntouched) {
  const CString first = makeFile("one.tesk");
  const CString chinese = makeFile("测量啊.tesk");
  CNvxLastDocuments list(ini(), 4);
  list.AddDocument(first);
  list.AddDocument(dir.file("gone.tesk"));
  list.AddDocument(chinese);
  EXPECT_EQ((Docs{chinese, first}), list.CheckAllDocuments());
  EXPECT_EQ(chinese + ";", stored(1));
  EXPECT_EQ(first + ";", stored(2));
  EXPECT_EQ("", stored(3));
  CNvxProfileEntries::WriteProfileString(ini(), "CNvxLastDocuments", "Doc_2", first + ";kept");
  EXPECT_EQ((Docs{chinese, first}), list.CheckAllDocuments());
  EXPECT_EQ(first + ";kept", stored(2)) << "nothing dropped, nothing rewritten";
}

TEST_F(LastDocumentsTest, RemovingClosesTheGaps) {
  CNvxLastDocuments list(ini(), 4);
  for (const char* d : {"D", "C", "B", "A"}) list.AddDocument(d);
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
  EXPECT_EQ(0u, list.SetMenuItemLength(0));
  EXPECT_EQ(64u, list.GetMenuItemLength());
  const CString longPath = "C:\\" + CString(67, 'q');
  ASSERT_EQ(70u, longPath.size());
  list.AddDocument("B.tesk");
  list.AddDocument(longPath);
  CMenu bar, recent;
  bar.CreateMenu();
  recent.CreatePopupMenu();
  for (UINT id : {500u, 501u, 502u}) recent.AppendMenu(MF_STRING, id, "slot");
  bar.AppendMenu(MF_STRING, 1, "Open");
  bar.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(recent.Detach()), "Recent");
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
  message.wParam = 501;
  EXPECT_EQ("B.tesk", list.GetCurrentDocument(&message));
  message.wParam = 502;
  EXPECT_EQ("", list.GetCurrentDocument(0, &message)) << "a slot beyond the stored documents";
  message.wParam = 999;
  EXPECT_EQ("", list.GetCurrentDocument(&message));
  EXPECT_FALSE(list.ModifyLastDocItem(4, &bar));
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
    std::vector<int> path{1, -1};
    EXPECT_EQ(0u, list.CreateLastDocMenu(path.data(), &bar, FALSE));
    path.assign({7, 7, 7});
  }
  CMenu* fileMenu = bar.GetSubMenu(1);
  fileMenu->RemoveMenu(700, MF_BYCOMMAND);
  fileMenu->RemoveMenu(701, MF_BYCOMMAND);
  list.ModifyMenu(&bar);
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
  EXPECT_FALSE(list.SetMenuPrompt(platform::ui::resourceModule("Nvx220"))) << "no items yet";
  int position = 0;
  list.CreateLastDocItem(&position, &menu);
  list.SetMenuPromptPrefix(0, "Open ");
  EXPECT_EQ("Open ", list.GetMenuPromptPrefix(0));
  EXPECT_EQ("", list.GetMenuPromptPrefix(5));
  EXPECT_TRUE(list.SetMenuPrompt(platform::ui::resourceModule("Nvx220"), 0, {"abcdef", "x"}));
  CString prompt;
  ASSERT_TRUE(list.GetMenuPrompt(26013, prompt));
  EXPECT_EQ("Op", prompt) << "cut to the length of the prompt it replaces (\"si\")";
  EXPECT_FALSE(list.GetMenuPrompt(1, prompt));
}

}  // namespace
