/*
 * Reads the folders of a request and builds the look-ups for them: each opened folder is listed,
 * its names are gathered, and its folders and files are then prepared against those names. Closed
 * folders get only a yes or no.
 */
#include "data-exchange/application/explorer/FolderLook.h"

#include "platform/text/qt/QtText.h"

#include <memory>
#include <unordered_set>

namespace explorer {

namespace {

void prepare(ListedKind& kind, const std::vector<ListedEntry>& entries,
             const std::function<bool(const std::string&)>& spelt) {
  kind.indexOf.reserve(entries.size());
  kind.shown.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Place i is the same in entries, indexOf and shown, so an index found by name fits both
    // vectors.
    kind.indexOf.emplace(entries[i].name, i);
    kind.shown.push_back(platform::text::shownFileNameBeside(entries[i].name, spelt));
  }
}

}  // namespace

std::function<bool(const std::string&)> spellings(const FolderListing& listing) {
  // The returned function shares ownership of the set, so it stays usable after the listing is
  // gone. Folders and files go into one set, as a file's twin may be a folder.
  auto names = std::make_shared<std::unordered_set<std::string>>();
  for (const ListedEntry& entry : listing.folders) names->insert(entry.name);
  for (const ListedEntry& entry : listing.files) names->insert(entry.name);
  return [names](const std::string& name) { return names->count(name) != 0; };
}

FolderLook lookAtFolders(const FolderLookRequest& request) {
  FolderLook look;
  for (const std::string& folder : request.opened) {
    LookedFolder& looked = look.listings[folder];
    looked.listing = listFolder(folder, request.showFiles, request.filter);
    const auto spelt = spellings(looked.listing);
    prepare(looked.folders, looked.listing.folders, spelt);
    prepare(looked.files, looked.listing.files, spelt);
  }
  for (const std::string& folder : request.closed)
    look.hasSubItems.emplace(folder, hasSubItems(folder, request.showFiles, request.filter));
  return look;
}

}  // namespace explorer
