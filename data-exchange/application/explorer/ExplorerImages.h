#pragma once
// The image list all explorer trees of the process share (nine fixed images, then file
// icons as they are first needed) and the icon source behind it: the desktop icon theme's
// icon for a file type, found through the file name's MIME type. Programs on Linux carry
// no icon of their own, so a program file always shows the default program image.

#include "data-exchange/application/fileutil/IconCache.h"

#include <QIcon>
#include <memory>
#include <string>
#include <vector>

namespace explorer {

enum Image : int {
  kImageClosedFolder = 0,
  kImageOpenFolder = 1,
  kImageCdRom = 2,
  kImageRemote = 3,
  kImageDrive = 4,
  kImageDocument = 5,
  kImagePort = 6,
  kImageProgram = 7,
  kImageNoCard = 8,
  kImageCallback = -1,
};

class ExplorerImages : public fileutil::ImageList, public fileutil::IconSource {
 public:
  // Made with the nine fixed images on first use.
  static ExplorerImages& shared();

  int add(fileutil::IconHandle icon) override;
  fileutil::IconHandle defaultIcon(const std::string& extension) override;
  fileutil::IconHandle fileIcon(const std::string& path) override;

  QIcon icon(int index) const;
  int count() const { return static_cast<int>(images_.size()); }
  // The image of a file node (GetFileIconIndex on the shared cache).
  int fileImage(const std::string& path, bool fromFile);
  // The cache goes with the last view; the images stay.
  void freeCache() { cache_.reset(); }

 private:
  ExplorerImages();
  std::vector<QIcon> images_;
  std::vector<QIcon> found_;  // icons handed out by the source, by handle - 1
  std::unique_ptr<fileutil::IconCache> cache_;
};

}  // namespace explorer
