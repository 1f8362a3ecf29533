// The maker's image loader: one entry that makes a bitmap from a picture file of any format
// Qt reads (JPEG, PNG, GIF, ICO, bitmap files). The path is ANSI text (GBK); the file is read
// only when it is a regular file of at most 64 MiB. The DC and the flag word are not used.

#include "platform/fs/AtomicSave.h"
#include "platform/fs/Path.h"
#include "platform/fs/FileFromText.h"
#include "platform/ui/Gdi.h"

#include <QImage>

#include <string>

extern "C" __attribute__((visibility("default"))) HBITMAP FreeImage_CreateBitmapFromFile(HDC, const char* path,
                                                                                         unsigned) {
  if (!path || !*path) return nullptr;
  // The file the text names (platform/fs FileFromText.h): a drive path, a folder or name in GBK
  // bytes by those bytes.
  const std::filesystem::path file = platform::fs::pathOfGbkText(path);
  if (file.empty()) return nullptr;
  std::string bytes;
  if (!platform::fs::readFile(file.native(), bytes, std::size_t{64} << 20)) return nullptr;
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))) return nullptr;
  // The bitmap outlives this library: a plain object the caller deletes with DeleteObject.
  auto* bitmap = new HBITMAP__;
  bitmap->image = image.convertToFormat(QImage::Format_RGB32);
  return bitmap;
}
