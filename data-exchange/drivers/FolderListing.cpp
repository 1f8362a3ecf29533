/*
 * Reads an instrument folder into a nested listing, then merges that listing into the tree in a
 * separate step. The read moves the library's current folder as it descends and touches no tree;
 * the merge makes no listing calls and keeps the nodes whose names are still listed.
 * RefreshInstrumentFolder runs both in turn on the calling thread.
 */
#include "data-exchange/drivers/FolderListing.h"

#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/InstrumentNames.h"
#include "data-exchange/drivers/LibraryWaits.h"

#include <deque>

namespace drivers {

namespace {

constexpr int kImageCallback = -1;

bool isFolder(const FIL_DSTAT& entry) { return (entry.attribute & FIL_ATTR_DIRECTORY) != 0; }

}  // namespace

FolderListing ReadInstrumentFolder(const std::string& dir, int recurse, const std::set<std::string>& shown) {
  FolderListing listing;
  listing.status = FIL_SetCurrDir(dir.c_str());
  if (listing.status != 0) return listing;
  FIL_DSTAT entry;
  short status = FIL_StartList("*.*", entry);
  // Status 3932 also passes: the loop below is then skipped and the folder counts as listed but
  // empty.
  if (status != 0 && status != 3932) {
    listing.status = status;
    return listing;
  }
  while (status == 0) {
    // A name that would break tree paths (a backslash) or PC paths never becomes a node.
    if (IsSafeEntryName(MakeEntryName(entry))) listing.entries.push_back(entry);
    status = FIL_NextList(entry);
  }
  FIL_EndList();
  SortEntries(listing.entries);
  // Subfolders are read only after FIL_EndList has closed this folder's list. Each is entered by
  // its bare name, relative to the current folder. A new subfolder is read to its full depth even
  // when recurse is 0.
  for (const FIL_DSTAT& e : listing.entries) {
    const std::string name = MakeEntryName(e);
    if (!isFolder(e) || (!recurse && shown.count(name) != 0)) continue;
    FolderListing& inner = listing.folders[name] = ReadInstrumentFolder(name, 1);
    if (inner.status == 0) FIL_SetCurrDir("..");
    if (ListingAbandoned(inner)) break;
  }
  return listing;
}

// A Cancel inside a subfolder stays in that inner status while the outer one is 0, so the whole
// nest is searched.
bool ListingAbandoned(const FolderListing& listing) {
  if (WasAbandoned(listing.status)) return true;
  for (const auto& folder : listing.folders)
    if (ListingAbandoned(folder.second)) return true;
  return false;
}

bool MemoriesListing::abandoned() const {
  return WasAbandoned(mediumStatus) || ListingAbandoned(card) || ListingAbandoned(code);
}

std::set<std::string> ShownNames(const DriverTree& tree, TreeItem node) {
  std::set<std::string> names;
  for (TreeItem child : tree.children(node)) names.insert(tree.itemText(child));
  return names;
}

// A one-pass merge that relies on entries and children both ascending by name. With children A, C,
// D and entries B, C, it deletes A, inserts B before C, keeps C and deletes D.
int ApplyFolderListing(COstra& driver, DriverTree& tree, OstraEWindows& windows, const FolderListing& listing,
                       TreeItem node, int recurse) {
  if (listing.status != 0) return 0;
  std::deque<TreeItem> descend;
  std::vector<TreeItem> kids = tree.children(node);
  std::size_t cursor = 0;
  TreeItem anchor = kNoItem;
  for (const FIL_DSTAT& e : listing.entries) {
    const std::string name = MakeEntryName(e);
    const bool folder = isFolder(e);
    while (cursor < kids.size() && tree.itemText(kids[cursor]) < name) tree.deleteItem(kids[cursor++]);
    if (cursor < kids.size() && tree.itemText(kids[cursor]) == name) {
      const TreeItem kept = kids[cursor++];
      if (!folder && !tree.children(kept).empty()) driver.ClearChildren(kept);
      if (folder && recurse) descend.push_back(kept);
      // The anchor is the last node placed, behind which the next new sibling goes; while it is
      // kNoItem, an insert goes to the front.
      anchor = kept;
      continue;
    }
    const int image = folder ? kImageCallback : windows.fileIcon(name);
    // Once the old children are used up, new nodes are simply appended, and the anchor is no
    // longer needed.
    const bool pastEnd = cursor >= kids.size();
    const TreeItem added =
        pastEnd ? tree.insertItem(node, name, image) : tree.insertItemAfter(node, anchor, name, image);
    tree.setItemData(added, folder ? tid::kCardFolder : tid::kCardFile);
    if (folder) descend.push_back(added);
    if (!pastEnd) anchor = added;
  }
  // Holds only for an empty listing: while old children remain, each entry handled sets the
  // anchor.
  if (cursor < kids.size() && anchor == kNoItem) {
    driver.ClearChildren(node);
  } else {
    while (cursor < kids.size()) tree.deleteItem(kids[cursor++]);
  }
  for (TreeItem child : descend) {
    const auto inner = listing.folders.find(tree.itemText(child));
    // A subfolder without a listing, as after a read that was broken off, keeps its node and
    // children unchanged.
    if (inner != listing.folders.end()) ApplyFolderListing(driver, tree, windows, inner->second, child, 1);
  }
  return 1;
}

int RefreshInstrumentFolder(COstra& driver, DriverTree& tree, OstraEWindows& windows, const std::string& dir,
                            TreeItem node, int recurse) {
  const FolderListing listing =
      ReadInstrumentFolder(dir, recurse, recurse ? std::set<std::string>{} : ShownNames(tree, node));
  return ApplyFolderListing(driver, tree, windows, listing, node, recurse);
}

}  // namespace drivers
