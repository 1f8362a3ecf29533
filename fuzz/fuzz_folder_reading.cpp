// A folder on a medium as platform/fs lists it and as the folder tree reads its subfolders.
// Each line of the input makes one entry: its first byte picks the kind (folder, file, FIFO,
// link to a folder, dangling link, link to itself, folder holding a folder, a file, a folder
// whose name holds a backslash or a link to a folder), the rest is the name's bytes (GBK,
// 0x5C inside a name, dot names). Promises: every listed entry is one that was made, each
// once, "." and ".." never, with the type lstat gives; a name looked up alone is the listed
// entry; the question "has it a folder?", also stopped after a number of entries, agrees
// with the listing; the tree's reading gives the listed folders, each openable exactly when
// it holds a folder the listing shows.

#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/views/NvxSubfolderReading.h"
#include "fuzz/FuzzWorkspace.h"
#include "platform/fs/FolderListing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxEntries = 16;

enum class Kind {
  Folder,
  File,
  Fifo,
  LinkToFolder,
  DanglingLink,
  SelfLink,
  FolderOfFolder,
  FolderOfFile,
  FolderOfBackslashFolder,  // its one folder's name holds a backslash
  FolderOfLink,             // its one entry links to a folder
};
constexpr int kKinds = 10;

struct Made {
  std::string name;
  Kind kind;
};

bool makeFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool make(const std::string& folder, const std::string& name, Kind kind) {
  const std::string path = folder + "/" + name;
  switch (kind) {
    case Kind::Folder: return ::mkdir(path.c_str(), 0700) == 0;
    case Kind::File: return makeFile(path);
    case Kind::Fifo: return ::mkfifo(path.c_str(), 0600) == 0;
    case Kind::LinkToFolder: return ::symlink(folder.c_str(), path.c_str()) == 0;
    case Kind::DanglingLink: return ::symlink((folder + "/\x01gone").c_str(), path.c_str()) == 0;
    case Kind::SelfLink: return ::symlink(name.c_str(), path.c_str()) == 0;
    case Kind::FolderOfFolder:
      return ::mkdir(path.c_str(), 0700) == 0 && ::mkdir((path + "/" + name).c_str(), 0700) == 0;
    case Kind::FolderOfFile: return ::mkdir(path.c_str(), 0700) == 0 && makeFile(path + "/" + name);
    case Kind::FolderOfBackslashFolder:
      return ::mkdir(path.c_str(), 0700) == 0 && ::mkdir((path + "/\\" + name).c_str(), 0700) == 0;
    case Kind::FolderOfLink:
      return ::mkdir(path.c_str(), 0700) == 0 && ::symlink(folder.c_str(), (path + "/" + name).c_str()) == 0;
  }
  return false;
}

std::vector<Made> makeEntries(const std::string& folder, std::string_view text) {
  std::vector<Made> made;
  std::size_t start = 0;
  while (start < text.size() && made.size() < kMaxEntries) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.size() < 2) continue;
    const std::string name(line.substr(1));
    if (name == "." || name == ".." || name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
      continue;
    const Kind kind = static_cast<Kind>(static_cast<unsigned char>(line[0]) % kKinds);
    if (make(folder, name, kind)) made.push_back({name, kind});
  }
  return made;
}

bool sameEntry(const platform::fs::FolderEntry& a, const platform::fs::FolderEntry& b) {
  return a.name == b.name && a.folder == b.folder && a.link == b.link && a.hidden == b.hidden;
}

// Every entry once, one made here, typed as lstat (and, for a followed link, stat) sees it.
void checkListing(const std::string& folder, const std::vector<Made>& made, platform::fs::Links links) {
  const auto entries = platform::fs::listFolder(folder, links);
  fuzz::require(entries.has_value(), "a folder made here can be listed");
  std::set<std::string> seen;
  for (const platform::fs::FolderEntry& entry : *entries) {
    fuzz::require(entry.name != "." && entry.name != "..", "\".\" and \"..\" are never listed");
    fuzz::require(seen.insert(entry.name).second, "nothing is listed twice");
    fuzz::require(std::any_of(made.begin(), made.end(), [&](const Made& m) { return m.name == entry.name; }),
                  "every listed entry is one that exists");
    const std::string path = folder + "/" + entry.name;
    struct stat own {};
    fuzz::require(::lstat(path.c_str(), &own) == 0, "a listed entry is there");
    fuzz::require(entry.link == S_ISLNK(own.st_mode), "a listed entry is a link exactly when lstat says so");
    struct stat target {};
    const bool folderType = links == platform::fs::Links::Followed
                                ? ::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)
                                : S_ISDIR(own.st_mode);
    fuzz::require(entry.folder == folderType, "a listed entry is a folder exactly when its status says so");
    fuzz::require(entry.hidden == (entry.name[0] == '.'), "a dot name is hidden");
    const auto alone = platform::fs::folderEntryOf(folder, entry.name, links);
    fuzz::require(alone && sameEntry(*alone, entry), "a listed name looked up alone is the listed entry");
  }
  fuzz::require(seen.size() == made.size(), "every entry made is listed");
}

bool holdsListedFolder(const std::string& native) {
  const auto folders = NvxListFolders(native);
  return folders && !folders->empty();
}

bool holdsListedEntry(const std::string& native) {
  const auto entries = NvxListFolderEntries(native, true, true);
  return entries && !entries->empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = fuzz::emptyFolder("medium");
  const std::vector<Made> made = makeEntries(folder, fuzz::asText(data, size));

  checkListing(folder, made, platform::fs::Links::Kept);
  checkListing(folder, made, platform::fs::Links::Followed);

  fuzz::require(NvxFolderHasSomethingToDisplay(folder, false) == holdsListedFolder(folder),
                "a folder holds a folder exactly when its listing shows one");
  fuzz::require(NvxFolderHasSomethingToDisplay(folder, true) == holdsListedEntry(folder),
                "a folder holds something exactly when its listing shows an entry");

  // The question stopped after n entries answers as the listing does, or not yet while
  // entries are left.
  for (const bool nonFoldersToo : {false, true}) {
    const bool holds = nonFoldersToo ? holdsListedEntry(folder) : holdsListedFolder(folder);
    for (std::size_t n = 0; n <= made.size() + 1; ++n) {
      const NvxFolderAnswer answer = NvxFolderHasSomethingToDisplayWithin(folder, nonFoldersToo, n);
      fuzz::require(answer != NvxFolderAnswer::Yes || holds, "an early Yes is a listed entry");
      fuzz::require(answer != NvxFolderAnswer::No || !holds, "an early No leaves no listed entry");
      fuzz::require(answer != NvxFolderAnswer::NotYet || n <= made.size(), "an answer comes once the end is read");
    }
  }

  const auto folders = NvxListFolders(folder);
  fuzz::require(folders.has_value(), "a folder made here lists its folders");
  const auto subfolders = NvxReadSubfolders(nullptr, "C:\\", folder);
  fuzz::require(subfolders.has_value(), "the tree reads a folder made here");
  fuzz::require(subfolders->size() == folders->size(), "the tree reads every listed folder once");
  for (const NvxSubfolder& subfolder : *subfolders) {
    fuzz::require(std::count(folders->begin(), folders->end(), subfolder.name) == 1,
                  "the tree reads only listed folders");
    const std::string native = folder + "/" + subfolder.name;
    fuzz::require(NvxIsRealFolder(native), "the tree reads real folders, not links");
    fuzz::require(subfolder.bOpenable == holdsListedFolder(native),
                  "a subfolder offers to open exactly when it holds a listed folder");
  }
  return 0;
}
