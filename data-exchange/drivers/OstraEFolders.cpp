// COstraE on the UI thread: tree paths, the merge of an instrument folder into the tree,
// rename, new folder, file information and the accepted targets.

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "data-exchange/drivers/InstrumentNames.h"
#include "data-exchange/drivers/LibraryWaits.h"
#include "data-exchange/drivers/OstraE.h"
#include "platform/text/Gbk.h"

#include <algorithm>
#include <cctype>
#include <deque>

namespace drivers {

namespace {

// The limit is inclusive: dirPath lets a converted path of 63 characters through to the library
// and refuses one of 64. It is measured on the library form, so the port and medium names of a
// tree path do not count.
constexpr std::size_t kLongestDirPath = 63;
constexpr std::size_t kLongestInfoPath = 259;
// Given to folder nodes in place of an image number; file nodes get theirs from windows.fileIcon.
constexpr int kImageCallback = -1;

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Gives the empty string when there is no separator, so a bare name has no parent folder. The
// helper of the transfer code, upToLastBackslash, returns the whole path in that case.
std::string upTo(const std::string& path, std::size_t slash) {
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string trimRight(const char* field) {
  std::string s = field;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The library path a directory call gets, or a box naming a path that does not fit.
bool dirPath(const std::string& path, std::string& library, LibraryPathRule rule) {
  // The rule's result is ignored on purpose of the callers: a path already in library form
  // ("A:\DATA") does not start with "COM", comes back unchanged and is used as it is.
  library = path;
  rule(library);
  if (library.size() <= kLongestDirPath) return true;
  ShowErrorWithDetail(312, 901, 312, library);
  return false;
}

}  // namespace

namespace {

// Splits a tree path into the medium's node text and the rest; false for no tree path.
bool splitTreePath(const std::string& path, std::string& medium, std::string& rest) {
  if (path.size() < 3 || platform::text::asciiUpper(path.substr(0, 3)) != "COM") return false;
  // Engine text: 乗's second byte 0x5C is no separator.
  const std::size_t first = platform::text::gbkFindFirstOf(path, "\\");
  // For "COM3: OstraE\Memory Card\DATA\X" afterPort is "Memory Card\DATA\X", medium "Memory Card"
  // and rest "DATA\X". A path that names only the port leaves both texts empty and still counts as
  // a tree path.
  const std::string afterPort = first == std::string::npos ? std::string() : path.substr(first + 1);
  const std::size_t second = platform::text::gbkFindFirstOf(afterPort, "\\");
  medium = afterPort.substr(0, second);
  rest = second == std::string::npos ? std::string() : afterPort.substr(second + 1);
  return true;
}

}  // namespace

int TreePathToInstrumentPath(std::string& path) {
  std::string medium, rest;
  if (!splitTreePath(path, medium, rest)) return 0;
  if (medium == text(287)) {
    // A path that ends at the medium's node has an empty rest and becomes the root "A:\", with its
    // backslash. ConfirmDeleteItem recognises a whole medium by just this three-character form.
    path = "A:\\" + rest;
    return 1;
  }
  if (medium == text(288)) {
    path = "C:\\" + rest;
    return 1;
  }
  path = rest;
  return 0;
}

int TreePathToCardPath(std::string& path) {
  std::string medium, rest;
  if (!splitTreePath(path, medium, rest)) return 0;
  // The internal memory is treated like an unknown medium here: only the rest is left in path and
  // the result is 0.
  path = medium == text(287) ? "A:\\" + rest : rest;
  return medium == text(287) ? 1 : 0;
}

std::string MakeEntryName(const FIL_DSTAT& entry) {
  // The record's name and extension are fields padded with blanks: "JOB1    " and "TSK" give
  // "JOB1.TSK". An entry with a blank extension gets no dot, so a folder "DATA" stays "DATA".
  std::string name = trimRight(entry.name);
  const std::string ext = trimRight(entry.ext);
  if (!ext.empty()) name += "." + ext;
  return name;
}

void SortEntries(std::vector<FIL_DSTAT>& entries) {
  struct Keyed {
    bool file;
    std::string name;
    std::size_t listed;
  };
  // Only these small keys are sorted. The index in listed finds each record again afterwards, so
  // the records are copied once, in their final order.
  std::vector<Keyed> keys;
  keys.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string name = MakeEntryName(entries[i]);
    if (name == "." || name == "..") continue;
    keys.push_back({(entries[i].attribute & FIL_ATTR_DIRECTORY) == 0, std::move(name), i});
  }
  // Folder "ZED" comes before file "ABC", because the kind decides before the name.
  // RefreshInstrumentFolder walks the tree's children alongside this order, so a change here also
  // changes how the merge matches nodes.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
    return a.file != b.file ? !a.file : a.name < b.name;
  });
  std::vector<FIL_DSTAT> sorted;
  sorted.reserve(keys.size());
  for (const Keyed& key : keys) sorted.push_back(entries[key.listed]);
  entries = std::move(sorted);
}

int SetInstrumentDir(const std::string& path, LibraryPathRule rule) {
  std::string library;
  // A refusal by the library shows no box here, unlike in RemoveInstrumentDir; only a path that is
  // too long does. The short circuit keeps such a path from reaching the library.
  return dirPath(path, library, rule) && FIL_SetCurrDir(library.c_str()) == 0 ? 1 : 0;
}

int RemoveInstrumentDir(const std::string& path, LibraryPathRule rule) {
  std::string library;
  if (!dirPath(path, library, rule)) return 0;
  const short status = FIL_RmDir(library.c_str());
  if (status == 0) return 1;
  ShowProtocolError(312, status);
  return 0;
}

short MakeInstrumentFolder(const std::string& path, LibraryPathRule rule) {
  std::string library;
  return dirPath(path, library, rule) ? FIL_MkDir(library.c_str()) : kFolderPathRefused;
}

int MakeInstrumentDir(const std::string& path, LibraryPathRule rule) {
  // Both a library status and kFolderPathRefused become 0. A caller that has to tell them apart
  // uses MakeInstrumentFolder.
  return MakeInstrumentFolder(path, rule) == 0 ? 1 : 0;
}

int COstraE::RefreshFolder(const std::string& dir, TreeItem node, int recurse) {
  return m_tree != nullptr ? RefreshInstrumentFolder(*this, *m_tree, *windows_, dir, node, recurse) : 0;
}

int RefreshInstrumentFolder(COstra& driver, DriverTree& tree, OstraEWindows& windows, const std::string& dir,
                            TreeItem node, int recurse) {
  // No path rule is applied, so dir must be a library path or a name relative to the instrument's
  // current folder. The recursion below uses the second form.
  if (FIL_SetCurrDir(dir.c_str()) != 0) return 0;
  std::vector<FIL_DSTAT> entries;
  FIL_DSTAT entry;
  short status = FIL_StartList("*.*", entry);
  // Status 3932 is accepted as a listing without entries: the loop below is skipped and the merge
  // then empties the node. Any other failure returns before the tree is touched, so the nodes
  // already shown stay.
  if (status != 0 && status != 3932) return 0;
  while (status == 0) {
    // A name that would break tree paths (a backslash) or PC paths never becomes a node.
    if (IsSafeEntryName(MakeEntryName(entry))) entries.push_back(entry);
    status = FIL_NextList(entry);
  }
  FIL_EndList();
  SortEntries(entries);

  // Folders are collected and entered only after this listing has ended and the merge is done,
  // since the nested call starts a listing of its own and changes the current folder.
  std::deque<TreeItem> descend;
  // This is a snapshot: nodes inserted below do not appear in it, so cursor moves over the old
  // children only.
  std::vector<TreeItem> kids = tree.children(node);
  std::size_t cursor = 0;
  TreeItem anchor = kNoItem;
  // One pass over both sequences. With children A, C, D and entries A, B, D: A is kept, B is
  // inserted after A, C is deleted when D is reached because it sorts before it, and D is kept.
  // The anchor is the last node kept or inserted in front of remaining old children, and the next
  // insertion goes after it.
  for (const FIL_DSTAT& e : entries) {
    const std::string name = MakeEntryName(e);
    const bool folder = (e.attribute & FIL_ATTR_DIRECTORY) != 0;
    while (cursor < kids.size() && tree.itemText(kids[cursor]) < name) tree.deleteItem(kids[cursor++]);
    if (cursor < kids.size() && tree.itemText(kids[cursor]) == name) {
      const TreeItem kept = kids[cursor++];
      if (!folder && !tree.children(kept).empty()) driver.ClearChildren(kept);
      if (folder && recurse) descend.push_back(kept);
      anchor = kept;
      continue;
    }
    const int image = folder ? kImageCallback : windows.fileIcon(name);
    const bool pastEnd = cursor >= kids.size();
    const TreeItem added =
        pastEnd ? tree.insertItem(node, name, image) : tree.insertItemAfter(node, anchor, name, image);
    tree.setItemData(added, folder ? tid::kCardFolder : tid::kCardFile);
    // A new folder is entered even when recurse is not set, because its node has no children yet.
    // A kept folder is entered only with recurse.
    if (folder) descend.push_back(added);
    if (!pastEnd) anchor = added;
  }
  // An anchor still unset with old children left means the listing gave no entries: each entry
  // either sets the anchor or finds the children used up. The node is then emptied in one call;
  // otherwise the leftovers are deleted one by one.
  if (cursor < kids.size() && anchor == kNoItem) {
    driver.ClearChildren(node);
  } else {
    while (cursor < kids.size()) tree.deleteItem(kids[cursor++]);
  }
  // The child's bare name is enough as its path while dir is the current folder. After a refreshed
  // child, ".." leads back to dir for the next one.
  for (TreeItem child : descend)
    if (RefreshInstrumentFolder(driver, tree, windows, tree.itemText(child), child, 1)) FIL_SetCurrDir("..");
  return 1;
}

int RenameOnInstrument(const std::string& oldLibrary, const std::string& newLibrary, bool isFolder) {
  const std::size_t slash = platform::text::gbkFindLastOf(newLibrary, "\\");
  // The new name's folder becomes the current one, so that the "*.*" listing below shows the names
  // the new one could clash with.
  if (FIL_SetCurrDir(upTo(newLibrary, slash).c_str()) != 0) return -1;
  const std::string newName = slash == std::string::npos ? newLibrary : newLibrary.substr(slash + 1);
  FIL_DSTAT entry;
  short status = FIL_StartList("*.*", entry);
  if (status != 0 && status != 3932) return -1;
  bool exists = false;
  while (status == 0 && !exists) {
    exists = platform::text::asciiUpper(MakeEntryName(entry)) == platform::text::asciiUpper(newName);
    status = FIL_NextList(entry);
  }
  // The listing is ended before the rename, also when the search stopped early at a match.
  FIL_EndList();
  if (exists) return 3978;
  return isFolder ? FIL_RenDir(oldLibrary.c_str(), newLibrary.c_str()) : FIL_Rename(oldLibrary.c_str(), newLibrary.c_str());
}

void ShowRenameFailure(int status) {
  // A wait the user's Cancel ended is no failure to report.
  if (WasAbandoned(static_cast<short>(status))) return;
  // A negative status such as -1 (folder not entered or not listed) matches neither branch and
  // shows nothing.
  if (status == 3978) {
    ShowNameTaken();
  } else if (status > 0) {
    ShowProtocolError(312, static_cast<short>(status));
  }
}

int COstraE::Rename(const std::string& oldPath, const std::string& newPath, TreeItem item) {
  if (!CheckCanStart(oldPath)) return 0;
  m_sourceText = oldPath;
  std::string oldLibrary = oldPath, newLibrary = newPath;
  TreePathToInstrumentPath(oldLibrary);
  TreePathToInstrumentPath(newLibrary);
  const bool folder = m_tree != nullptr && (m_tree->itemData(item) & TID_FOLDER) != 0;
  // An instrument fallen silent makes each call wait its time-out: the calls wait off the
  // window's thread, and the wait window's Cancel ends them.
  constexpr int kNotConnected = -2;
  // The lambda's result carries three kinds of outcome: -2 for no connection, -1 or a positive
  // status from RenameOnInstrument, and 0 for success. kNotConnected must stay different from the
  // others, as it alone returns without ShowRenameFailure.
  const int status = RunLibraryCallsWithCancel(*windows_, [&] {
    if (!Connect(oldPath)) return kNotConnected;
    const int renamed = RenameOnInstrument(oldLibrary, newLibrary, folder);
    // A failed rename closes the connection here, within the cancellable wait. After a success it
    // stays open for RefreshTree and is closed after that.
    if (renamed != 0) CloseConnection();
    return renamed;
  });
  if (status == kNotConnected) return 0;
  if (status != 0) {
    ShowRenameFailure(status);
    return 0;
  }
  // The flag still holds the value of the last Transfer, so it is cleared before the refresh.
  m_moveFlag = 0;
  m_transferItem = item;
  RefreshTree(1, 0);
  CloseConnection();
  return 1;
}

int COstraE::CreateFolder(const std::string& path, TreeItem item) {
  if (!Connect(path)) return 0;
  m_moveFlag = 0;
  m_transferItem = item;
  // The refresh concerns the folder that holds the new one, so the last part of the path is cut
  // off.
  m_sourceText = upTo(path, fileutil::PathFindLastSeparator(path));
  const int r = MakeInstrumentDir(path) ? RefreshTree(1, 1) : 0;
  CloseConnection();
  return r;
}

void COstraE::ShowFileInfo(const std::string& path) {
  m_sourceText = path;
  std::string library = path;
  TreePathToInstrumentPath(library);
  if (library.size() > kLongestInfoPath) {
    ShowErrorWithDetail(312, 901, 312, library);
    return;
  }
  if (!OpenConnection()) return;
  FIL_DSTAT entry;
  // The listing call serves as a query for one entry: the full library path is the pattern, and
  // the first record found supplies the date, size and attributes.
  const short status = FIL_StartList(library.c_str(), entry);
  if (status != 0) {
    CloseConnection();
    ShowProtocolError(312, status);
    return;
  }
  FIL_EndList();
  // Everything needed is in entry now, so the connection is not held while the dialog is up.
  CloseConnection();

  FileInfo info;
  info.date = FormatEntryDate(entry.date, entry.time);
  const std::size_t slash = fileutil::PathFindLastSeparator(path);
  // For a folder the name, size and format stay empty and the location is its whole path.
  if ((entry.attribute & FIL_ATTR_DIRECTORY) != 0) {
    info.location = path;
    info.type = textUtf8(356);
  } else {
    info.name = slash == std::string::npos ? path : path.substr(slash + 1);
    info.location = upTo(path, slash);
    info.size = std::to_string(entry.size) + " " + textUtf8(354);
    // A plain byte search is enough for the dot, because 0x2E is never the second byte of a GBK
    // character. The backslash can be one, so it needs the GBK search.
    const std::size_t dot = library.rfind('.');
    const std::size_t libSlash = platform::text::gbkFindLastOf(library, "\\");
    // The dot must follow the last backslash: in "A:\V1.0\JOB" it belongs to the folder, and JOB
    // counts as having no extension.
    const bool hasExt = dot != std::string::npos && (libSlash == std::string::npos || dot > libSlash);
    const std::string ext = hasExt ? platform::text::asciiLower(library.substr(dot)) : std::string();
    info.format = textUtf8(314);
    if (!hasExt) {
      info.type = textUtf8(423);
    } else if (ext == text(392)) {
      info.type = textUtf8(420);
      info.format = textUtf8(351);
    } else if (ext == text(394)) {
      info.type = textUtf8(338) + "/" + textUtf8(420);
      info.format = textUtf8(352);
    } else if (ext == text(387)) {
      info.type = textUtf8(338);
      info.format = textUtf8(353);
    } else if (ext == text(389)) {
      info.type = textUtf8(344);
    } else if (ext == text(390)) {
      info.type = textUtf8(345);
    } else {
      // An extension without a branch of its own is shown in capitals without its dot: ".abc"
      // gives "ABC" followed by text 402.
      info.type = platform::text::asciiUpper(ext.substr(1)) + " " + textUtf8(402);
    }
  }
  windows_->showFileInfo(info);
}

int COstraE::IsAcceptedFile(const char* path, int kinds) {
  if (path == nullptr) return 0;
  const std::string p = path;
  // The comparison is case-sensitive, and a file directly at position 0 or without a separator has
  // no folder to judge and is refused below.
  if (!endsWith(p, ".Tesk")) return 0;
  const std::size_t slash = fileutil::PathFindLastSeparator(p);
  if (slash == std::string::npos || slash == 0) return 0;
  const std::string folder = p.substr(0, slash);
  // Only the end of the folder path is compared, so a folder "MYTesk" passes as well.
  // IsAcceptedFolder compares the whole last name instead.
  if (endsWith(folder, "Tesk") && (kinds & (kKindFixpoints | kKindMeasurements)) != 0) return 1;
  if (endsWith(folder, "CODE") && (kinds & kKindCodeLists) != 0) return 1;
  return 0;
}

int COstraE::IsAcceptedFolder(const char* path, int kinds) {
  if (path == nullptr) return 0;
  const std::string p = path;
  const std::size_t slash = fileutil::PathFindLastSeparator(p);
  // A path without a separator leaves last empty, which matches neither folder name.
  const std::string last = slash == std::string::npos ? std::string() : p.substr(slash + 1);
  if (last == "Tesk" && (kinds & (kKindFixpoints | kKindMeasurements)) != 0) return 1;
  if (last == "CODE" && (kinds & kKindCodeLists) != 0) return 1;
  return 0;
}

}  // namespace drivers
