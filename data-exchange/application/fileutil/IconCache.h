#pragma once
// The icons of file nodes: which image of the explorer's image list shows a file, found
// through an icon-source port (the registered icon of an extension, a program's own icon)
// and cached per extension or program name. Images 5 (document) and 7 (program) are the
// fall-backs.

#include <memory>
#include <string>

namespace fileutil {

inline constexpr int kDocumentImage = 5;
inline constexpr int kProgramImage = 7;

using IconHandle = int;  // 0: no icon

class IconSource {
 public:
  virtual ~IconSource() = default;
  // The small icon registered for an upper-case extension without dot; 0 when none.
  virtual IconHandle defaultIcon(const std::string& extension) = 0;
  // The first small icon inside a program file; 0 when none.
  virtual IconHandle fileIcon(const std::string& path) = 0;
};

class ImageList {
 public:
  virtual ~ImageList() = default;
  // Appends the icon; returns the new image count.
  virtual int add(IconHandle icon) = 0;
};

struct IconCache {
  int image = 0;
  std::string key;
  std::unique_ptr<IconCache> next;
};

int IconCacheFind(const IconCache* first, const std::string& key);
void IconCacheAdd(std::unique_ptr<IconCache>* head, const std::string& key, int image);
IconHandle GetDefaultIcon(IconSource& source, const std::string& extension);
int GetFileIconIndex(std::unique_ptr<IconCache>* cache, IconSource& source, ImageList& images,
                     const std::string& path, bool fromFile);

}  // namespace fileutil
