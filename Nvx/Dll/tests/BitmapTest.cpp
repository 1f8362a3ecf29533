/*
 * Loads pictures into CNvxBitmap from files and from module resources and checks size, centre
 * offsets and single pixels. Bitmap files are read directly, while a JPEG first goes to a loader
 * library opened at run time and falls back to another reader. The library's path is global, so
 * LoaderPath sets it for one scope, and CountingLoader puts a counting fake there to show whether
 * it was asked.
 */
#include "Nvx/Dll/NvxBitmap.h"
#include "Nvx/Dll/NvxImageLoader.h"
#include "platform/text/GbkPath.h"
#include "tools/testsupport/TestSupport.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include "Nvx/Dll/tests/PictureFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using nvxtest::kPictures;

// Points the image loader at a library for one test, and back at the default afterwards.
class LoaderPath {
 public:
  // Sets one path for the whole process, so two of these must not overlap in one test: the inner
  // one's end would bring back the default.
  explicit LoaderPath(const std::string& path) { nvx::setImageLoaderPath(path); }
  ~LoaderPath() { nvx::setImageLoaderPath({}); }
};

// The counting fake, held open so that its count survives the loader's dlclose.
class CountingLoader {
 public:
  // The handle held here keeps the library in memory while the code under test opens and closes
  // it, so calls() reads the same counter.
  CountingLoader() : handle_(dlopen(COUNTING_IMAGE_LOADER, RTLD_NOW)), path_(COUNTING_IMAGE_LOADER) {}
  ~CountingLoader() {
    if (handle_) dlclose(handle_);
  }
  int calls() const {
    auto count = reinterpret_cast<int (*)()>(dlsym(handle_, "countingImageLoaderCalls"));
    // -1 marks a missing symbol, which no expected count can equal.
    return count ? count() : -1;
  }
  bool ok() const { return handle_ != nullptr; }

 private:
  void* handle_;
  LoaderPath path_;
};

TEST(NvxBitmapFile, ABitmapFileLoadsWithoutTheImageLoader) {
  CountingLoader loader;
  ASSERT_TRUE(loader.ok());
  CNvxBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap((kPictures + "colour-5x6.bmp").c_str()));
  EXPECT_EQ(0, loader.calls());
  EXPECT_EQ(5, bitmap.GetWidth());
  EXPECT_EQ(6, bitmap.GetHeight());
  // The offsets are half the size with halves rounded to the even number: 5 gives 2 from 2.5 and 6
  // gives 3. The 7x3 picture further down gives 4 from 3.5 and 2 from 1.5.
  EXPECT_EQ(2, bitmap.GetXOffset());
  EXPECT_EQ(3, bitmap.GetYOffset());
  EXPECT_EQ(qRgb(255, 0, 0), bitmap.image()->pixel(0, 0));
  EXPECT_EQ(qRgb(0, 0, 255), bitmap.image()->pixel(4, 5));
}

TEST(NvxBitmapFile, AJpegGoesToTheImageLoaderAndThenToTheThirdReader) {
  CountingLoader loader;
  CNvxBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap((kPictures + "halves-16x8.jpg").c_str()));
  // The fake was asked once, and the picture still loads through the reader after it.
  EXPECT_EQ(1, loader.calls());
  EXPECT_EQ(16, bitmap.GetWidth());
}

TEST(NvxBitmapFile, AJpegLoadsThroughTheMakersLoaderOrWithoutIt) {
  for (const std::string& library : {std::string(NVIX100_LIBRARY), std::string("/nonexistent/Nvix100.so")}) {
    LoaderPath path(library);
    CNvxBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap((kPictures + "halves-16x8.jpg").c_str())) << library;
    EXPECT_EQ(16, bitmap.GetWidth());
    EXPECT_EQ(8, bitmap.GetHeight());
    // Both points lie well inside their halves, away from the border at 8, and the limits are
    // loose because JPEG does not keep exact colours.
    const QRgb left = bitmap.image()->pixel(2, 4), right = bitmap.image()->pixel(13, 4);
    EXPECT_GT(qRed(left), 200) << library;
    EXPECT_LT(qGreen(left), 80) << library;
    EXPECT_GT(qGreen(right), 200) << library;
  }
  LoaderPath real(NVIX100_LIBRARY);
  HBITMAP direct = nvx::loadWithImageLoader(nullptr, (kPictures + "halves-16x8.jpg").c_str());
  ASSERT_NE(nullptr, direct);
  EXPECT_EQ(16, direct->image.width());
  // The loader hands the bitmap over to its caller, who deletes it.
  DeleteObject(direct);
  EXPECT_EQ(nullptr, nvx::loadWithImageLoader(nullptr, (kPictures + "missing.jpg").c_str()));
}

TEST(NvxBitmapFile, AMissingFileKeepsTheOldBitmap) {
  CNvxBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap((kPictures + "colour-5x6.bmp").c_str()));
  // A file that cannot be loaded leaves the handle and the size as they were; the new picture
  // takes over only after it has been read.
  const HBITMAP before = bitmap.GetSafeHandle();
  EXPECT_FALSE(bitmap.LoadBitmap((kPictures + "missing.bmp").c_str()));
  EXPECT_FALSE(bitmap.LoadBitmap(""));
  EXPECT_FALSE(bitmap.LoadBitmap(static_cast<const char*>(nullptr)));
  EXPECT_EQ(before, bitmap.GetSafeHandle());
  EXPECT_EQ(5, bitmap.GetWidth());
}

TEST(NvxBitmapFile, DamagedFilesFifosAndOversizedFilesFailCleanly) {
  testsupport::TempDir dir;
  const std::string cut = dir.path() + "/cut.bmp";
  std::vector<std::uint8_t> bytes = nvxtest::PictureBytes("colour-5x6.bmp");
  // The header still announces the full picture, but its last 10 bytes are missing.
  bytes.resize(bytes.size() - 10);
  std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                            static_cast<std::streamsize>(bytes.size()));
  const std::string fifo = dir.path() + "/pipe.bmp";
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  const std::string noise = dir.path() + "/noise.jpg";
  std::ofstream(noise) << "not a picture at all";
  const std::string huge = dir.path() + "/huge.bmp";
  std::filesystem::copy_file(kPictures + "colour-5x6.bmp", huge);
  // One byte over the limit behind an intact header and picture, so only the size check can refuse
  // it. The added part takes no real disk space.
  std::filesystem::resize_file(huge, CNvxBitmap::kMaxPictureBytes + 1);  // sparse
  LoaderPath path(NVIX100_LIBRARY);
  for (const std::string& file : {cut, fifo, noise, huge}) {
    // A new bitmap for each file, so the null handle proves that nothing was kept from the failed
    // load.
    CNvxBitmap bitmap;
    EXPECT_FALSE(bitmap.LoadBitmap(file.c_str())) << file;
    EXPECT_EQ(nullptr, bitmap.GetSafeHandle());
  }
}

TEST(NvxBitmapFile, AChinesePathLoads) {
  testsupport::TempDir dir;
  const std::filesystem::path target = std::filesystem::path(dir.path()) / "测量图片.bmp";
  std::filesystem::copy_file(kPictures + "colour-5x6.bmp", target);
  // LoadBitmap() takes GBK paths, while the file was created under its native name.
  const auto gbk = platform::text::gbkFromPath(target);
  ASSERT_TRUE(gbk);
  CNvxBitmap bitmap;
  EXPECT_TRUE(bitmap.LoadBitmap(gbk->c_str()));
}

TEST(NvxBitmapResource, AResourceLoadsAndASecondLoadReplacesIt) {
  HINSTANCE module = platform::ui::resourceModule("NvxBitmapTest");
  module->addResource(platform::ui::ResourceType::Bitmap, 7, nvxtest::PictureBytes("mono-7x3.bmp"));
  module->addResource(platform::ui::ResourceType::Bitmap, 8, nvxtest::PictureBytes("colour-5x6.bmp"));
  CNvxBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(module, 7));
  EXPECT_EQ(7, bitmap.GetWidth());
  EXPECT_EQ(4, bitmap.GetXOffset());
  EXPECT_EQ(2, bitmap.GetYOffset());
  ASSERT_TRUE(bitmap.LoadBitmap(module, 8));
  EXPECT_EQ(5, bitmap.GetWidth());
  // Unlike a missing file, a missing resource leaves the bitmap empty: the old picture is released
  // before the new one is looked up.
  EXPECT_FALSE(bitmap.LoadBitmap(module, 9));
  EXPECT_EQ(nullptr, bitmap.GetSafeHandle());
}

TEST(NvxBitmapColour, ReplacementChangesOneColourAndLeavesMonochromeBitmapsAlone) {
  HINSTANCE module = platform::ui::resourceModule("NvxBitmapTest");
  // Added again rather than taken from the test above, so this one also works when run alone.
  module->addResource(platform::ui::ResourceType::Bitmap, 7, nvxtest::PictureBytes("mono-7x3.bmp"));
  module->addResource(platform::ui::ResourceType::Bitmap, 8, nvxtest::PictureBytes("colour-5x6.bmp"));
  CNvxBitmap colour;
  ASSERT_TRUE(colour.LoadBitmap(module, 8));
  colour.ChangeColor(RGB(0, 255, 0), RGB(1, 2, 3), nullptr);
  // Only the pixel that was pure green changes; the red and blue corners keep their colour.
  EXPECT_EQ(qRgb(1, 2, 3), colour.image()->pixel(1, 1));
  EXPECT_EQ(qRgb(255, 0, 0), colour.image()->pixel(0, 0));
  EXPECT_EQ(qRgb(0, 0, 255), colour.image()->pixel(4, 5));

  CNvxBitmap mono;
  ASSERT_TRUE(mono.LoadBitmap(module, 7));
  ASSERT_EQ(QImage::Format_Mono, mono.image()->format());
  const QImage before = *mono.image();
  // Black to white would alter the black pixels if the call applied to monochrome pictures;
  // comparing with the copy shows that nothing moved.
  mono.ChangeColor(RGB(0, 0, 0), RGB(255, 255, 255), nullptr);
  EXPECT_EQ(before, *mono.image());
}

}  // namespace
