#pragma once
// An instrument folder's listing read in one go (its subfolders' listings inside it), so that
// the library calls can run off the window's thread and the tree is merged afterwards on it.

#include "data-exchange/drivers/OstraE.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace drivers {

struct FolderListing {
  // 0 when listed; else the status of the call that failed (the folder left as it is).
  short status = 0;
  // In the tree's order (SortEntries).
  std::vector<FIL_DSTAT> entries;
  // The listings of the subfolders read, by name.
  std::map<std::string, FolderListing> folders;
};

// What a full refresh of a protocol driver read: whether it connected, the card's check and
// the card's and the internal memory's listings.
struct MemoriesListing {
  bool connected = false;
  int medium = 0;
  short mediumStatus = 0;
  FolderListing card, code;
  // Whether a wait of it was ended by the user's Cancel.
  bool abandoned() const;
};

// Lists the instrument folder dir (library calls only, on any thread): each subfolder too
// when recurse is set, else only those whose names are not in shown (new to the tree).
FolderListing ReadInstrumentFolder(const std::string& dir, int recurse, const std::set<std::string>& shown = {});
// Whether a wait of the listing was ended by the user's Cancel.
bool ListingAbandoned(const FolderListing& listing);
// The names of node's children, for a listing that does not recurse.
std::set<std::string> ShownNames(const DriverTree& tree, TreeItem node);
// Merges listing into node's children (on the window's thread); FALSE when it was not listed.
int ApplyFolderListing(COstra& driver, DriverTree& tree, OstraEWindows& windows, const FolderListing& listing,
                       TreeItem node, int recurse);

}  // namespace drivers
