#include "codelist/application/KdrRecentFiles.h"
#include "platform/text/qt/QtText.h"

#include <QString>

namespace kdrapp {

void RemoveFromRecentFileList(platform::ui::RecentFileList& list, const std::string& path) {
  const QString wanted = platform::text::shownFileName(path);
  bool removed = false;
  for (int slot = 0; slot < static_cast<int>(list.Files().size()); ++slot)
    if (platform::text::shownFileName(list.Files()[slot]).compare(wanted, Qt::CaseInsensitive) == 0) {
      list.Remove(slot);
      removed = true;
    }
  if (removed) list.WriteList();
}

}  // namespace kdrapp
