#pragma once
// What a refresh of a drive's nodes reads from the disk, read in one go so that it can run
// off the window's thread: the listing of every folder whose node is open, and for every
// closed folder node whether the folder has anything to show. The pane then merges its
// nodes with it on the window's thread, touching only the entries that changed.

#include "data-exchange/application/explorer/DriveListing.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace explorer {

struct FolderLookRequest {
  std::vector<std::string> opened;  // folders whose nodes show their entries
  std::vector<std::string> closed;  // folders whose nodes show at most an expand button
  bool showFiles = true;
  std::string filter = "*";
};

struct FolderLook {
  std::unordered_map<std::string, FolderListing> listings;  // by opened folder
  std::unordered_map<std::string, bool> hasSubItems;        // by closed folder
};

FolderLook lookAtFolders(const FolderLookRequest& request);

}  // namespace explorer
