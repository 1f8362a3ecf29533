#include "data-exchange/application/fileutil/IconCache.h"

#include <gtest/gtest.h>

#include <map>

namespace fileutil {
namespace {

class FakeIcons : public IconSource {
 public:
  IconHandle defaultIcon(const std::string& extension) override {
    ++defaultAsked;
    auto it = registered.find(extension);
    return it == registered.end() ? 0 : it->second;
  }
  IconHandle fileIcon(const std::string& path) override {
    ++fileAsked;
    auto it = programs.find(path);
    return it == programs.end() ? 0 : it->second;
  }
  std::map<std::string, IconHandle> registered{{"TXT", 41}};
  // "乗" is 0x81 0x5C in code page 936, "表" 0xB1 0xED.
  std::map<std::string, IconHandle> programs{{"C:\\TOOLS\\VEXA.EXE", 77}, {"C:\\TOOLS\\\x81\x5C.exe", 78}};
  int defaultAsked = 0, fileAsked = 0;
};

class FakeImages : public ImageList {
 public:
  int add(IconHandle icon) override {
    added.push_back(icon);
    return 9 + static_cast<int>(added.size());  // nine images come before
  }
  std::vector<IconHandle> added;
};

TEST(IconCache, FallBacksAndCaching) {
  FakeIcons icons;
  FakeImages images;
  std::unique_ptr<IconCache> cache;
  struct Case {
    const char* path;
    bool fromFile;
    int image;
  } cases[] = {
      {"C:\\Data\\a.txt", false, 9},                  // registered icon appended
      {"C:\\Data\\b.TXT", false, 9},                  // cached
      {"C:\\Data\\job.tesk", false, kDocumentImage},   // nothing registered
      {"C:\\Data\\job2.tesk", false, kDocumentImage},  // cached fall-back
      {"C:\\TOOLS\\MY.SETUP.EXE", true, kDocumentImage},
      {"C:\\TOOLS\\other.exe", false, kProgramImage},
      {"C:\\TOOLS\\other.exe", true, kProgramImage},   // the file has no icon
      {"C:\\TOOLS\\OTHER.EXE", true, kProgramImage},   // cached as 0
      {"C:\\TOOLS\\VEXA.EXE", true, 10},
      {"C:\\TOOLS\\vexa.exe", true, 10},
      {"C:\\TOOLS\\\x81\x5C.exe", true, 11},
      {"C:\\TOOLS\\\xB1\xED\x81\x5C.exe", true, kProgramImage},  // a program of its own name
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileIconIndex(&cache, icons, images, c.path, c.fromFile), c.image) << c.path;
  EXPECT_EQ(images.added, (std::vector<IconHandle>{41, 77, 78}));
  EXPECT_EQ(icons.fileAsked, 4);
  // A four-letter extension has an empty key: PathExtension gives no part of it.
  EXPECT_EQ(IconCacheFind(cache.get(), ""), 0);
  EXPECT_EQ(IconCacheFind(cache.get(), "TXT"), 9);
  EXPECT_EQ(IconCacheFind(cache.get(), "FRT"), -1);
  EXPECT_EQ(GetDefaultIcon(icons, "exe"), 0);
}

}  // namespace
}  // namespace fileutil
