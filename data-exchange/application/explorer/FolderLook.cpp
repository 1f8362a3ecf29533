#include "data-exchange/application/explorer/FolderLook.h"

namespace explorer {

FolderLook lookAtFolders(const FolderLookRequest& request) {
  FolderLook look;
  for (const std::string& folder : request.opened)
    look.listings.emplace(folder, listFolder(folder, request.showFiles, request.filter));
  for (const std::string& folder : request.closed)
    look.hasSubItems.emplace(folder, hasSubItems(folder, request.showFiles, request.filter));
  return look;
}

}  // namespace explorer
