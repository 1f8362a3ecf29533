/*
 * Checks how a toolbar resource is parsed and paired with its bitmap strip, and how image lists
 * are filled from bitmaps with a mask. CNvxToolbarBmp reads the item IDs and the strip first;
 * icons can be extracted only after CreateImageList has cut the strip into images. Adding to a
 * list returns the index of the first new image or -1, so the tests check the count next to it to
 * see what a failed call left behind.
 */
#include "Nvx/Dll/NvxImageList.h"
#include "Nvx/Dll/NvxToolbarBmp.h"

#include "Nvx/Dll/tests/PictureFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using nvxtest::kPictures;

HINSTANCE Module() {
  using platform::ui::ResourceType;
  HINSTANCE module = platform::ui::resourceModule("NvxToolbarTest");
  module->addResource(ResourceType::Toolbar, 300, nvxtest::PictureBytes("toolbar-100-0-101.bin"));
  module->addResource(ResourceType::Bitmap, 300, nvxtest::PictureBytes("toolbar-strip-32x15.bmp"));
  module->addResource(ResourceType::Bitmap, 301, nvxtest::PictureBytes("colour-5x6.bmp"));
  module->addResource(ResourceType::Bitmap, 303, nvxtest::PictureBytes("mono-7x3.bmp"));
  module->addResource(ResourceType::Bitmap, 310, nvxtest::PictureBytes("strip-64x16.bmp"));
  // A toolbar that claims more items than it holds.
  module->addResource(ResourceType::Toolbar, 320, {1, 0, 16, 0, 15, 0, 9, 0, 100, 0});
  return module;
}

TEST(NvxToolbarBmp, TheBlobGivesItemsButtonsAndSizes) {
  // The blob was written with Python's struct: "<4H" 1, 16, 15, 3 then "<3H" 100, 0, 101.
  const std::vector<std::uint8_t> blob = nvxtest::PictureBytes("toolbar-100-0-101.bin");
  const std::vector<std::uint8_t> expected = {1, 0, 16, 0, 15, 0, 3, 0, 100, 0, 0, 0, 101, 0};
  ASSERT_EQ(expected, blob);
  CNvxToolbarBmp toolbar(Module(), 300);
  EXPECT_EQ(3u, toolbar.IdCount());
  EXPECT_EQ(2u, toolbar.ButtonCount());
  EXPECT_EQ(CSize(16, 15), toolbar.ImageSize());
  // The button is 7 pixels larger than its image each way: 16 + 7 = 23 and 15 + 7 = 22.
  EXPECT_EQ(CSize(23, 22), toolbar.ButtonSize());
  ASSERT_NE(nullptr, toolbar.IdVector());
  EXPECT_EQ((std::vector<UINT>{100, 0, 101}), *toolbar.IdVector());
  EXPECT_EQ(32, toolbar.Bitmap().GetWidth());
  // Starts with an unrelated ID to show that loading replaces the contents: 3 entries afterwards,
  // not 4.
  std::vector<UINT> ids = {7};
  EXPECT_TRUE(CNvxToolbarBmp::LoadVectorOfIDs(Module(), 300, ids));
  EXPECT_EQ(3u, ids.size());
}

TEST(NvxToolbarBmp, ImageIndicesCountButtonsOnly) {
  CNvxToolbarBmp toolbar(Module(), 300);
  EXPECT_EQ(0, toolbar.ImageIndex(100));
  EXPECT_EQ(1, toolbar.ImageIndex(101));  // the separator before it has no image
  EXPECT_EQ(-1, toolbar.ImageIndex(102));
  // 0 marks a separator, so it has no image index although it is among the IDs.
  EXPECT_EQ(-1, toolbar.ImageIndex(0u));
  EXPECT_EQ(nullptr, toolbar.ExtractIcon(101u));  // no image list yet
  ASSERT_TRUE(toolbar.CreateImageList(ILC_COLOR32 | ILC_MASK, RGB(255, 0, 255)));
  EXPECT_EQ(2, toolbar.ImageList().GetImageCount());
  HICON icon = toolbar.ExtractIcon(101u);
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(qRgb(0, 0, 255), icon->image.pixel(3, 3));  // the second image of the strip
  // The extracted icon belongs to the caller, who must destroy it.
  DestroyIcon(icon);
  EXPECT_EQ(nullptr, toolbar.ExtractIcon(102u));
}

TEST(NvxToolbarBmp, AMissingOrDamagedToolbarLeavesEveryAccessorAtZero) {
  // 399 is not registered, and 320 claims 9 items but holds one. Both must fail without leaving
  // half-read values.
  for (UINT id : {399u, 320u}) {
    CNvxToolbarBmp toolbar;
    EXPECT_FALSE(toolbar.LoadBitmap(Module(), id)) << id;
    EXPECT_EQ(nullptr, toolbar.IdVector());
    EXPECT_EQ(0u, toolbar.IdCount());
    EXPECT_EQ(0u, toolbar.ButtonCount());
    EXPECT_EQ(CSize(0, 0), toolbar.ImageSize());
    EXPECT_EQ(CSize(0, 0), toolbar.ButtonSize());
    EXPECT_EQ(-1, toolbar.ImageIndex(100));
    EXPECT_FALSE(toolbar.CreateImageList(ILC_COLOR32, 0ul));
  }
  std::vector<UINT> ids = {5};
  EXPECT_FALSE(CNvxToolbarBmp::LoadVectorOfIDs(Module(), 399, ids));
  // A failed load empties the vector instead of keeping the old 5.
  EXPECT_TRUE(ids.empty());
  CNvxToolbarBmp toolbar(Module(), 300);
  // A failed reload also drops the toolbar that was loaded before.
  EXPECT_FALSE(toolbar.LoadBitmap(Module(), 399));
  EXPECT_EQ(0u, toolbar.IdCount());
}

TEST(NvxImageList, ArraysStopAtTheFirstMissingIdAndKeepWhatCameBefore) {
  CNvxImageList list;
  ASSERT_TRUE(list.Create(5, 6, ILC_COLOR32, 4, 1));
  const UINT ids[] = {301, 302, 301};
  // 302 is not registered, so the call fails at the second ID, yet the image of the first 301
  // stays and the count is 1. A caller cannot take -1 to mean an unchanged list.
  EXPECT_EQ(-1, list.Add(3, Module(), ids, RGB(255, 0, 255)));
  EXPECT_EQ(1, list.GetImageCount());
  EXPECT_EQ(-1, list.Add(0, Module(), ids, RGB(255, 0, 255)));
  EXPECT_EQ(1, list.GetImageCount());
  const UINT good[] = {301, 301};
  // Returns 1, the index of the first of the two new images, not of the last.
  EXPECT_EQ(1, list.Add(2, Module(), good, RGB(255, 0, 255)));
  EXPECT_EQ(3, list.GetImageCount());
  // The type of the last argument decides its meaning: an unsigned int is the ID of a mask bitmap,
  // while RGB() gives a mask colour. Here the mask is missing before any image is added, so the
  // count stays at 3.
  EXPECT_EQ(-1, list.Add(2, Module(), good, 399u));  // the mask bitmap is missing
  EXPECT_EQ(3, list.GetImageCount());
}

TEST(NvxImageList, CreateFromAWholeBitmapHoldsOneImage) {
  CNvxImageList list;
  ASSERT_TRUE(list.Create(Module(), 310, ILC_COLOR32, 1, 1, RGB(255, 0, 255)));
  EXPECT_EQ(1, list.GetImageCount());
  // The bitmap is taken whole as one 64x16 image and not cut into squares; an index outside the
  // list gives a size of 0 by 0.
  EXPECT_EQ(CSize(64, 16), list.GetImageDimension(0));
  EXPECT_EQ(CSize(0, 0), list.GetImageDimension(-1));
  EXPECT_EQ(CSize(0, 0), list.GetImageDimension(1));
  CNvxImageList missing;
  EXPECT_FALSE(missing.Create(Module(), 399, ILC_COLOR32, 1, 1, 0ul));
  // The cast selects the overload that takes a bitmap pointer.
  EXPECT_FALSE(missing.Create(static_cast<CBitmap*>(nullptr), ILC_COLOR32, 1, 1, 0ul));
}

TEST(NvxImageList, MaskColourAndColourReplacement) {
  CNvxImageList list;
  ASSERT_TRUE(list.Create(5, 6, ILC_COLOR32 | ILC_MASK, 1, 1));
  EXPECT_EQ(0, list.Add(Module(), 301, RGB(0, 255, 0)));
  // Pixel (1, 1) is green, the mask colour, and becomes transparent; the red pixel (0, 0) keeps
  // its colour.
  EXPECT_EQ(0, qAlpha(list.image(0).pixel(1, 1)));
  EXPECT_EQ(qRgb(255, 0, 0), list.image(0).pixel(0, 0));
  // Green is replaced by (9, 9, 9) and the last colour, red, is now the mask, so the two pixels
  // swap roles.
  EXPECT_EQ(1, list.Add(Module(), 301, RGB(0, 255, 0), RGB(9, 9, 9), RGB(255, 0, 0)));
  EXPECT_EQ(qRgb(9, 9, 9), list.image(1).pixel(1, 1));
  EXPECT_EQ(0, qAlpha(list.image(1).pixel(0, 0)));
  EXPECT_EQ(-1, list.Add(Module(), 399, RGB(0, 0, 0)));
  // Index 2 also shows that the failed Add before it left no image behind.
  EXPECT_EQ(2, list.Add(Module(), 301, 301u));
}

}  // namespace
