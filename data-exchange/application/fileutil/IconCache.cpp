/*
 * Chooses the image index of a file, with programs cached by upper-case file name and other files
 * by extension. The cache is searched first; on a miss the icon source is asked, a found icon is
 * appended to the image list, and the outcome is stored. A stored 0 means that no icon was found:
 * it reads back as the fall-back image, and the source is not asked again.
 */
#include "data-exchange/application/fileutil/IconCache.h"

#include "data-exchange/application/fileutil/PathNames.h"

#include <cctype>

namespace fileutil {

namespace {

std::string upper(std::string s) {
  // toupper is undefined for negative values, which bytes above 0x7F can be as plain char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

int IconCacheFind(const IconCache* first, const std::string& key) {
  for (const IconCache* node = first; node != nullptr; node = node->next.get())
    if (node->key == key) return node->image;
  return -1;
}

// Appends without looking for the key. IconCacheFind stops at the first match, so a second node
// with the same key would never be seen; callers search first.
void IconCacheAdd(std::unique_ptr<IconCache>* head, const std::string& key, int image) {
  std::unique_ptr<IconCache>* slot = head;
  while (*slot) slot = &(*slot)->next;
  *slot = std::make_unique<IconCache>();
  (*slot)->image = image;
  (*slot)->key = key;
}

IconHandle GetDefaultIcon(IconSource& source, const std::string& extension) {
  const std::string ext = upper(extension);
  if (ext == "EXE") return 0;
  return source.defaultIcon(ext);
}

int GetFileIconIndex(std::unique_ptr<IconCache>* cache, IconSource& source, ImageList& images,
                     const std::string& path, bool fromFile) {
  // The folder is dropped, so programs of the same name in different folders share one cache
  // entry.
  const std::string name = upper(PathFindSeparator(path) != std::string::npos ? PathFileName(path) : path);
  if (MatchExtension(name, "EXE")) {
    const int cached = IconCacheFind(cache->get(), name);
    if (cached >= 0) return cached == 0 ? kProgramImage : cached;
    // Nothing is stored here, so a later call with fromFile set can still load the program's own
    // icon.
    if (!fromFile) return kProgramImage;
    int result = kProgramImage;
    int stored = 0;
    if (IconHandle icon = source.fileIcon(path)) {
      // add returns the new count: when it gives 9, the new icon is image 8.
      result = images.add(icon) - 1;
      stored = result;
    }
    IconCacheAdd(cache, name, stored);
    return result;
  }
  const std::string key = PathExtension(name);
  const int cached = IconCacheFind(cache->get(), key);
  if (cached >= 0) return cached == 0 ? kDocumentImage : cached;
  int result = kDocumentImage;
  int stored = 0;
  if (IconHandle icon = GetDefaultIcon(source, key)) {
    result = images.add(icon) - 1;
    stored = result;
  }
  IconCacheAdd(cache, key, stored);
  return result;
}

}  // namespace fileutil
