// The "数据" merge for every selection kind, with and without an object manager and with
// "AttrNameEditOn" on and off; the bar without a merge mark stays as it is.
#include "codelist/application/KdrIds.h"
#include "codelist/application/KdrMenus.h"
#include "codelist/library/views/KDRTreeMenus.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::ui::MenuItem;

// "[a b] c - d": a popup's entries in brackets, a separator as "-".
std::string describe(const std::vector<MenuItem>& items) {
  std::string text;
  for (const MenuItem& entry : items) {
    if (!text.empty()) text += ' ';
    if (entry.separator())
      text += '-';
    else if (!entry.subItems.empty())
      text += '[' + describe(entry.subItems) + ']';
    else
      text += std::to_string(entry.id);
  }
  return text;
}

// The library's menus are loaded too, after the program's as in the program (its first tree
// loads them): some of them have the program's ids.
std::vector<MenuItem> documentBar() {
  kdrapp::RegisterMenus();
  kdr::registerTreeMenus();
  return *kdrapp::ProgramMenu(kdrapp::IDR_KDRTYPE);
}

// The merged popup and its position's text.
std::string merged(int kind, std::optional<kdrapp::ManagerState> manager) {
  std::vector<MenuItem> bar = documentBar();
  EXPECT_TRUE(kdrapp::MergeDataPopup(bar, kind, manager));
  EXPECT_EQ(bar.size(), documentBar().size());
  EXPECT_EQ(bar[3].text, QString::fromUtf8("数据"));
  EXPECT_EQ(bar[4].id, static_cast<int>(kdrapp::ID_MERGE_MARK));
  return describe(bar[3].subItems);
}

TEST(KdrMenusTest, EachSelectionKindMergesItsPopupWithoutTheLayerSwitch) {
  const kdrapp::ManagerState on{true};
  struct Case {
    int kind;
    const char* popup;
  } cases[] = {
      {1, "[33017] 33018 - 33019"},
      {2, "[33020] 33018 - 33019"},
      {3, "[33017 33020] 33031 33021 - 33022"},
      {4, "[33020 33026] 33030 33024 - 33025"},
      {5, "33026 33029 33027 - 33028"},
      {6, "33018 - 33019"},
      {7, "33018 - 33019"},
      {8, "[33017] 33031 33021 - 33022"},
      {9, "[33020] 33030 33024 - 33025"},
      {10, "33026 33029 33027 - 33028"},
      {-1, "33001 33002"},
      {0, "33001 33002"},
      {11, "33001 33002"},
  };
  for (const Case& c : cases) {
    const std::string popup = merged(c.kind, on);
    EXPECT_EQ(popup, c.popup) << "kind " << c.kind;
    EXPECT_EQ(popup.find("33042"), std::string::npos) << "kind " << c.kind;
  }
}

TEST(KdrMenusTest, WithoutAttributeNameEditingOnlyTheAttributesPropertiesRemain) {
  const kdrapp::ManagerState off{false};
  struct Case {
    int kind;
    const char* popup;
  } cases[] = {
      {5, "33028"}, {10, "33028"}, {4, "[33020] 33030 33024 - 33025"}, {9, "[33020] 33030 33024 - 33025"},
      {1, "[33017] 33018 - 33019"}, {-1, "33001 33002"},
  };
  for (const Case& c : cases) EXPECT_EQ(merged(c.kind, off), c.popup) << "kind " << c.kind;
}

TEST(KdrMenusTest, WithoutAnObjectManagerThePopupIsTheWholeMenu) {
  struct Case {
    int kind;
    const char* popup;
  } cases[] = {
      {1, "[33017] 33018 - 33019 33042"},
      {6, "[33017] 33018 - 33019 33042"},
      {8, "[33017 33020] 33031 33021 - 33022 33042"},
      {5, "33026 33029 33027 - 33028 33042"},
      {-1, "33001 33002"},
  };
  for (const Case& c : cases) EXPECT_EQ(merged(c.kind, std::nullopt), c.popup) << "kind " << c.kind;
}

TEST(KdrMenusTest, TheBarWithoutADocumentHasNoMergeMark) {
  kdrapp::RegisterMenus();
  std::vector<MenuItem> bar = *kdrapp::ProgramMenu(kdrapp::IDR_MAINFRAME);
  const std::string before = describe(bar);
  EXPECT_FALSE(kdrapp::MergeDataPopup(bar, 3, kdrapp::ManagerState{}));
  EXPECT_EQ(describe(bar), before);
  EXPECT_EQ(bar[2].text, QString::fromUtf8("数据"));
  EXPECT_TRUE(bar[2].subItems.empty());
}

}  // namespace
