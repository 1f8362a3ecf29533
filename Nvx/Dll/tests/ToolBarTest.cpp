/*
 * Checks toolbars built from a toolbar resource and a bitmap strip, both before and after their
 * window exists. Module() registers the resources, and the fixture wraps a plain widget in a
 * RecordingHost that collects the messages posted to it. IDs and images loaded early must turn up
 * as actions and icons once Create is called.
 */
#include "Nvx/Dll/NvxToolBar.h"

#include "Nvx/Dll/tests/PictureFixtures.h"
#include "Nvx/Dll/tests/PictureListFixture.h"

#include <QAction>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// The toolbar and its strip share ID 300, since loading a toolbar fetches both by one number; 310
// is a strip without a toolbar.
HINSTANCE Module() {
  using platform::ui::ResourceType;
  HINSTANCE module = platform::ui::resourceModule("NvxToolBarTest");
  module->addResource(ResourceType::Toolbar, 300, nvxtest::PictureBytes("toolbar-100-0-101.bin"));
  module->addResource(ResourceType::Bitmap, 300, nvxtest::PictureBytes("toolbar-strip-32x15.bmp"));
  module->addResource(ResourceType::Bitmap, 310, nvxtest::PictureBytes("strip-64x16.bmp"));
  return module;
}

class ToolBarTest : public ::testing::Test {
 protected:
  ToolBarTest() {
    module = Module();
    host.resize(200, 100);
    hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
  }
  // Detaches while host still exists, as members are destroyed only after this body.
  ~ToolBarTest() override { hostWnd.UnsubclassWindow(); }

  HINSTANCE module = nullptr;
  QWidget host;
  RecordingHost hostWnd;
};

TEST_F(ToolBarTest, AToolbarLoadedBeforeItsWindowShowsItsButtonsOnceMade) {
  HINSTANCE before = platform::ui::AfxGetResourceHandle();
  CNvxToolBar toolbar(module, 300);
  EXPECT_EQ(before, platform::ui::AfxGetResourceHandle());
  EXPECT_EQ((std::vector<UINT>{100, 0, 101}), toolbar.GetItemIds());
  // Three items but two images: ID 0 is a separator and takes no picture from the strip.
  EXPECT_EQ(2u, toolbar.GetImages().size());
  ASSERT_TRUE(toolbar.Create(&hostWnd));
  ASSERT_NE(nullptr, toolbar.GetButton(100));
  ASSERT_NE(nullptr, toolbar.GetButton(101));
  EXPECT_EQ(3, toolbar.toolBar()->actions().size());
  EXPECT_TRUE(toolbar.toolBar()->actions()[1]->isSeparator());
  EXPECT_EQ(QSize(16, 15), toolbar.toolBar()->iconSize());
  toolbar.GetButton(101)->trigger();
  // The command is posted, not sent, so it arrives only when the event loop runs.
  QCoreApplication::processEvents();
  ASSERT_EQ(1u, hostWnd.posted.size());
  EXPECT_EQ(static_cast<UINT>(WM_COMMAND), hostWnd.posted[0].message);
  EXPECT_EQ(101u, hostWnd.posted[0].wParam);
}

TEST_F(ToolBarTest, ResourcesAreFoundByNumberNameAndLow16Bits) {
  const struct {
    const char* name;
    BOOL loaded;
  } names[] = {{"#300", TRUE}, {"#301", FALSE}, {"Toolbar", FALSE}, {"#", FALSE}, {"#300x", FALSE}};
  // Only # followed by digits alone counts as a number, so #300x fails. Whether or not loading
  // works, the global resource handle must be as before.
  for (const auto& c : names) {
    CNvxToolBar toolbar;
    HINSTANCE before = platform::ui::AfxGetResourceHandle();
    EXPECT_EQ(c.loaded, toolbar.LoadToolBar(module, c.name)) << c.name;
    EXPECT_EQ(before, platform::ui::AfxGetResourceHandle()) << c.name;
  }
  CNvxToolBar integer;
  // An integer ID passed in the pointer itself, as Win32 resource calls allow.
  EXPECT_TRUE(integer.LoadToolBar(module, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(300))));
  CNvxToolBar high;
  // 0x1012C & 0xFFFF = 0x12C = 300.
  EXPECT_TRUE(high.LoadToolBar(module, 0x1012Cu));
  // Another strip replaces the images on a live window.
  ASSERT_TRUE(high.Create(&hostWnd));
  EXPECT_TRUE(high.LoadBitmap(module, 310u));
  // The 64-pixel strip gives 64 / 16 = 4 images in place of the former two; a failed load then
  // leaves these four.
  EXPECT_EQ(4u, high.GetImages().size());
  EXPECT_FALSE(high.LoadBitmap(module, 999u));
  EXPECT_EQ(4u, high.GetImages().size());
}

TEST_F(ToolBarTest, AControlKeepsBitmapsAddedBeforeItsWindow) {
  CNvxToolBarCtrl control(2, module, 300);
  EXPECT_EQ(2, control.GetImageCount());
  // AddBitmap returns the index of the first new image: two were there, so 2, and 2 + 4 = 6 in
  // all.
  EXPECT_EQ(2, control.AddBitmap(4, module, 310));
  EXPECT_EQ(6, control.GetImageCount());
  EXPECT_EQ(-1, control.AddBitmap(2, module, 999));
  EXPECT_EQ(-1, control.AddBitmap(0, nullptr));
  ASSERT_TRUE(control.Create(&hostWnd, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), 9));
  EXPECT_EQ(QSize(16, 15), control.toolBar()->iconSize());
  EXPECT_TRUE(control.AddButton(100, 1));
  EXPECT_EQ(1, control.toolBar()->actions().size());
  // Forces the alpha bits on, so that only the colour is compared.
  EXPECT_EQ(qRgb(0, 0, 255), control.GetImages()[1].pixel(3, 3) | 0xFF000000);
}

}  // namespace
