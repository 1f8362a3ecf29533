/*
 * Exercises the module list, the string search order and the resource map. Modules live as long as
 * the process and cannot be removed, so each test uses module names of its own to keep its
 * resources apart from the others'.
 */
#include "platform/ui/winapi/ResourceModule.h"

#include "WinapiFirstStrings.h"
#include "WinapiSecondStrings.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

TEST(ResourceModuleTest, StringsComeFromTheCurrentModuleThenAlongTheLoadedOnes) {
  WinapiFirstStrings();
  WinapiSecondStrings();
  HINSTANCE first = resourceModule("WinapiFirst", "/suite/WinapiFirst.so");
  HINSTANCE second = resourceModule("WinapiSecond");
  // Asking again without a file gives the same handle and leaves the file name as it was.
  EXPECT_EQ(first, resourceModule("WinapiFirst"));
  EXPECT_EQ("/suite/WinapiFirst.so", GetModuleFileName(first));

  AfxSetResourceHandle(second);
  EXPECT_EQ(second, AfxGetResourceHandle());
  std::string text = "kept";
  EXPECT_TRUE(AfxLoadString(26001, text));
  EXPECT_EQ("in both, second", text);
  EXPECT_TRUE(AfxLoadString(26000, text));  // only the first module has it
  EXPECT_EQ("first only", text);
  text = "kept";
  // The text is written only on a hit, so the marker survives a search through all modules.
  EXPECT_FALSE(AfxLoadString(26999, text));
  EXPECT_EQ("kept", text);

  // Id 26001 is in both tables, so changing the current module changes which text wins.
  AfxSetResourceHandle(first);
  EXPECT_TRUE(AfxLoadString(26001, text));
  EXPECT_EQ("in both, first", text);
}

TEST(ResourceModuleTest, ResourcesByTypeAndId) {
  HINSTANCE module = resourceModule("WinapiResources");
  module->addResource(ResourceType::Toolbar, 7, {1, 0, 16, 0});
  ASSERT_NE(nullptr, module->findResource(ResourceType::Toolbar, 7));
  EXPECT_EQ(4u, module->findResource(ResourceType::Toolbar, 7)->size());
  // Type and id form the key together: toolbar 7 does not answer for bitmap 7.
  EXPECT_EQ(nullptr, module->findResource(ResourceType::Bitmap, 7));
  EXPECT_EQ(nullptr, module->findResource(ResourceType::Toolbar, 8));
}

TEST(ResourceModuleTest, TheFirstResourceOfATypeIsItsLowestId) {
  HINSTANCE module = resourceModule("WinapiFirstResources");
  unsigned id = 99;
  EXPECT_FALSE(module->firstResourceId(ResourceType::Icon, id));
  EXPECT_EQ(99u, id);
  // Menu 3 and toolbar 5 have lower ids than both icons and sort on either side of them, so the
  // search must pass the menu and not run on to the toolbar.
  module->addResource(ResourceType::Menu, 3, {1});
  module->addResource(ResourceType::Icon, 40, {1});
  module->addResource(ResourceType::Icon, 12, {1});
  module->addResource(ResourceType::Toolbar, 5, {1});
  ASSERT_TRUE(module->firstResourceId(ResourceType::Icon, id));
  EXPECT_EQ(12u, id);
  // With no bitmap held, the search lands on icon 12 and the type comparison rejects it.
  EXPECT_FALSE(module->firstResourceId(ResourceType::Bitmap, id));
}

}  // namespace
