#pragma once
// The name work of the customised file dialog, apart from its window: filter extensions,
// titles and extensions of a specification, the remembered folder and file type, the
// multi-selection limit, the paths of a multiple selection, the names typed into the field
// (folder parts, hidden extensions, the save dialog's default extension) and the alias
// tables that show other names for files. Paths are GBK text with drive letters (the drive
// map of platform/fs); the file tests go through Nvx/Dll/NvxPaths.h.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

// The most files one dialog hands out.
inline constexpr int kNvxCustomFileMaxFiles = 4096;

// The entries of a filter given as description, pattern, description, pattern ...
// separated by NUL (or '|') characters, up to the empty pair that ends it.
NVX_API std::vector<std::pair<CString, CString>> NvxCustomFileFilterEntries(const CString& filter);
// The first extension of every pattern of a filter given as description, pattern,
// description, pattern ... separated by NUL (or '|') characters: the text after the
// pattern's first two characters up to its first ';' ("*.txt;*.log" gives "txt").
NVX_API void NvxCustomFileAllExtensions(const CString& filter, std::vector<CString>& extensions);
// The text after the last '.', without a trailing '"'; empty without '.'.
NVX_API CString NvxCustomFileExtension(const CString& specification);
// The text before the last '.', or the whole text.
NVX_API CString NvxCustomFileTitle(const CString& specification);

// The remembered folder, or its nearest existing parent; empty when none of them exists.
NVX_API CString NvxCustomFileResolveFolder(const CString& stored);
// The 1-based filter index: a stored 0-based type above 0 and below the number of entries
// selects that entry; anything else keeps the caller's index.
NVX_API int NvxCustomFileFilterIndex(int storedType, int entries, int callerIndex);
// The multi-selection limit: negative or above 4096 gives 4096, 0 gives 1.
NVX_API int NvxCustomFileMaxFiles(int requested);
// The folder to remember for a chosen path: a multiple selection naming an existing folder
// keeps it (with a trailing backslash), anything else is cut after its last backslash;
// nothing for a path without one.
NVX_API std::optional<CString> NvxCustomFileFolderToStore(const CString& path, BOOL multiSelect);

// The path of name number position (1-based) of a specification of quoted names (or of
// one unquoted name); position moves on, to 0 after the last name.
NVX_API CString NvxCustomFileNextPath(const CString& drive, const CString& folder, const CString& specification,
                                      int& position);
// The same over the names of a specification split once (NvxCustomFileNames): a walk over
// many names splits it once, not once a name.
NVX_API std::vector<CString> NvxCustomFileNames(const CString& specification);
NVX_API CString NvxCustomFileNextPath(const CString& drive, const CString& folder, const std::vector<CString>& names,
                                      int& position);

// Where the dialog stands and what the field holds.
struct NVX_API NvxCustomFileState {
  CString drive;        // "C:"
  CString folder;       // "\data\sub\"
  CString specification;
  CString rememberedExtension;  // without dot
  CString lastDerived;          // the last specification the dialog made itself
};

// A text typed into the field: a drive part takes drive and folder, a folder part is taken
// against the current folder ("..\other\a.txt" in \data\sub\ gives \data\other\, one that
// starts with a backslash counts from the drive's root); the name and extension become the
// specification and the extension is remembered.
NVX_API void NvxCustomFileTakeTypedName(NvxCustomFileState& state, const CString& text);
// Completion of a name typed without the extension the shell hides, when no such file
// exists: the remembered extension, else the first filter extension with a file, else any
// file of that title. TRUE when the specification changed.
NVX_API BOOL NvxCustomFileCompleteHiddenExtension(NvxCustomFileState& state, const std::vector<CString>& filterExtensions);
// The save dialog's default extension: a title without extension that names no folder gets
// "." and the selected filter's first extension (not "*"); the completed specification, or
// nothing when the name stays.
NVX_API std::optional<CString> NvxCustomFileSaveName(const NvxCustomFileState& state,
                                                     const std::vector<CString>& filterExtensions, int filterIndex);

// Alias names a derived dialog gives files, and the names they stand for.
class NVX_API CNvxCustomFileAliases {
 public:
  void Clear();
  // An alias for the shell's item text of the file at path.
  void Add(const CString& alias, const CString& itemText, const CString& path);
  bool InUse() const { return !m_nameToAlias.empty(); }
  bool IsAlias(const CString& text) const { return m_aliasToName.count(text) != 0; }
  std::optional<CString> AliasOfName(const CString& itemText) const;
  std::optional<CString> AliasOfPath(const CString& path) const;
  std::optional<CString> PathOfAlias(const CString& alias) const;
  // The field text that shows aliases for the names of text (one name or several quoted
  // ones); nothing when no name of it has an alias.
  std::optional<CString> FieldTextFor(const CString& text) const;
  // The actual names of the aliases in text (several quoted, separated by blanks); the
  // text itself when it names no alias.
  CString NamesFor(const CString& text) const;

 private:
  std::map<CString, CString> m_aliasToName, m_aliasToPath, m_nameToAlias, m_pathToAlias, m_aliasToExtension;
  std::vector<CString> m_aliasExtensions;
};
