#pragma once
// The folder primitives the drive view and the folder tree share: native folder listings
// that follow no link (a link to a folder is not a folder here), the test whether a folder
// has anything to show, the names a user may give an item, and a rename that never
// replaces an existing name. Paths here are native; names are the bytes on disk (UTF-8).

#include "Nvx/Dll/NvxResource.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct NvxFolderEntry {
  std::string name;
  bool bFolder = false;  // a real folder (a link to one is not)
  bool bHidden = false;  // the name starts with a dot
  bool bLink = false;    // a symbolic link (to whatever, or dangling)
};

// A real folder, not a link to one.
NVX_API bool NvxIsRealFolder(const std::string& native);
// A symbolic link (the link itself, whatever it points to).
NVX_API bool NvxIsSymbolicLink(const std::string& native);
// The entries of a folder ("." and ".." never, nor names holding a backslash, which the
// drive-letter form cannot address), unsorted; nullopt when it cannot be read.
// Non-folders only with bNonFolders, hidden entries only with bHidden.
NVX_API std::optional<std::vector<NvxFolderEntry>> NvxListFolderEntries(const std::string& native, bool bNonFolders,
                                                                        bool bHidden);
// The entry name of the folder native as NvxListFolderEntries would list it now; nullopt
// when it would not (gone, hidden, a file in a folder-only listing, a name with a backslash).
NVX_API std::optional<NvxFolderEntry> NvxFolderEntryOf(const std::string& native, const std::string& name,
                                                       bool bNonFolders, bool bHidden);
// The names of the real folders in a folder, hidden ones included.
NVX_API std::optional<std::vector<std::string>> NvxListFolders(const std::string& native);
// The same, asking goOn after each entry read: false stops the listing, which then gives
// nullopt (a listing that is stopped is given up whole).
NVX_API std::optional<std::vector<std::string>> NvxListFolders(const std::string& native,
                                                               const std::function<bool()>& goOn);
// Whether the folder holds a folder (or, with bNonFoldersToo, anything) the listings above
// show; hidden entries count like any other, a name holding a backslash does not. FALSE
// when it cannot be read. Entry types are the listing's: no status call per entry (one only
// where the file system leaves a type unknown), and the reading stops at the first folder.
NVX_API bool NvxFolderHasSomethingToDisplay(const std::string& native, bool bNonFoldersToo);
// The same, reading at most maxEntries entries: NotYet when they decide nothing, so that a
// big folder of files can be left to a worker.
enum class NvxFolderAnswer { Yes, No, NotYet };
NVX_API NvxFolderAnswer NvxFolderHasSomethingToDisplayWithin(const std::string& native, bool bNonFoldersToo,
                                                             std::size_t maxEntries);
// What the listings and tests above have read on the calling thread so far: entries, and
// status calls for entries of unknown type. The cost of an operation is the difference.
struct NvxFolderReads {
  std::size_t entries = 0;
  std::size_t statusCalls = 0;
};
NVX_API NvxFolderReads NvxFolderReadsOnThisThread();
// A name the user may give an item: not empty, no '/', '\' or NUL, not "." or "..".
NVX_API bool NvxIsPlainItemName(const std::string& name);
// Renames from to to (native paths) through platform/fs's one move: an existing to is never
// replaced, also when it appears between a test and the move; a file this or another program
// holds stays. False with errno set (EEXIST: the name is taken).
NVX_API bool NvxRenameNoReplace(const std::string& fromNative, const std::string& toNative);
// Makes a new folder in the folder native named baseName, or "baseName (2)", "(3)" ... when
// taken (mkdir decides, so a name taken between a test and the making is never lost); the
// name made, nullopt when none could be.
NVX_API std::optional<std::string> NvxMakeNewFolder(const std::string& native, const std::string& baseName);
