#pragma once
// What a refresh of a drive's nodes reads from the disk, read in one go so that it can run
// off the window's thread: the listing of every folder whose node is open, and for every
// closed folder node whether the folder has anything to show. The pane then merges its
// nodes with it on the window's thread, touching only the entries that changed: what the
// merge looks up per node (an entry by its name, the text its node shows) is prepared here,
// so that the window's thread does no more than compare for an unchanged folder.

#include "data-exchange/application/explorer/DriveListing.h"

#include <QString>
#include <functional>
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

// One kind of a listing's entries (its folders or its files) as the merge reads them.
struct ListedKind {
  std::unordered_map<std::string, std::size_t> indexOf;  // an entry's place by its name
  std::vector<QString> shown;                            // the text its node shows, by place
};

struct LookedFolder {
  FolderListing listing;
  ListedKind folders;
  ListedKind files;
};

struct FolderLook {
  std::unordered_map<std::string, LookedFolder> listings;  // by opened folder
  std::unordered_map<std::string, bool> hasSubItems;       // by closed folder
};

FolderLook lookAtFolders(const FolderLookRequest& request);

// Whether a name is one of the listing's: a name in GBK bytes beside its UTF-8 twin is shown
// marked.
std::function<bool(const std::string&)> spellings(const FolderListing& listing);

}  // namespace explorer
