/*
 * Works out names, folders and filters for a file dialog, apart from any window. A typed text is
 * first split into the state's drive, folder and specification; completing a hidden extension and
 * building a save name then start from those three joined, so the folder must be set before they
 * run. Beyond a text's first byte, separators are searched with the gbk functions, because the
 * second byte of a character can equal a backslash. The alias class keeps lookups in both
 * directions between aliases and real names or paths.
 */
#include "Nvx/Dll/dialogs/NvxCustomFileNames.h"

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/NvxStrings.h"
#include "platform/fs/FindFile.h"
#include "platform/text/Gbk.h"

#include <algorithm>
#include <string_view>

namespace {

// Separators are searched as characters of their own: 乗 (0x81 0x5C) holds none.
constexpr std::string_view kSeparators = "\\/";

// Only for the first byte of a text, which always starts a character.
bool isSeparator(char c) { return c == '\\' || c == '/'; }

CString withoutDot(const CString& extension) {
  return !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
}

// "\data\sub\..\other\" -> "\data\other\"; ".." never climbs above the root.
CString canonicalFolder(const CString& folder) {
  // Empty parts and "." drop out, so doubled separators collapse, and a ".." with nothing left to
  // remove is ignored. A result with parts ends in a backslash, so a name can be appended
  // directly.
  std::vector<CString> parts;
  for (std::size_t start = 0; start <= folder.size();) {
    const std::size_t separator = platform::text::gbkFindFirstOf(folder, kSeparators, start);
    const std::size_t end = separator == CString::npos ? folder.size() : separator;
    const CString part = folder.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  CString result = !folder.empty() && isSeparator(folder[0]) ? "\\" : "";
  for (const CString& p : parts) result += p + "\\";
  return result;
}

// The list is never empty: a text without tokens, even the empty text, counts as one name.
std::vector<CString> namesOf(const CString& text) {
  std::vector<CString> tokens;
  NvxExtractTokens(text, tokens);
  if (tokens.empty()) tokens.push_back(text);
  return tokens;
}

// The first file of pattern (the name typed, "." and an extension or "*") whose name is longer
// than the name typed: a completion adds an extension. "b.tesk.*" also matches b.tesk itself
// (as the Windows search does), which is no completion: a b.tesk the name typed did not lead
// to (another folder's, or one of two it could name) is never taken for it.
std::optional<CString> firstCompletion(const CString& pattern, const CString& typedName) {
  WIN32_FIND_DATAA data{};
  platform::fs::FindHandle search = NvxDirectoryFind(pattern, &data);
  if (search == platform::fs::kInvalidFindHandle) return std::nullopt;
  std::optional<CString> found;
  // The first longer name ends the loop through its condition, not by a return, so the search
  // handle is still closed below.
  do {
    const CString name(data.cFileName);
    if (name.size() > typedName.size()) found = name;
  } while (!found && platform::fs::FindNextFileA(search, &data));
  platform::fs::FindClose(search);
  return found;
}

}  // namespace

std::vector<std::pair<CString, CString>> NvxCustomFileFilterEntries(const CString& filter) {
  std::vector<CString> fields;
  CString field;
  for (char c : filter) {
    if (c == '\0' || c == '|') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field needs no closing separator: "Text|*.txt" gives one entry. A description left
  // without a pattern is dropped, because the loop below takes complete pairs only.
  if (!field.empty()) fields.push_back(field);
  std::vector<std::pair<CString, CString>> entries;
  for (std::size_t i = 1; i < fields.size(); i += 2) {
    if (fields[i - 1].empty() && fields[i].empty()) break;
    entries.emplace_back(fields[i - 1], fields[i]);
  }
  return entries;
}

void NvxCustomFileAllExtensions(const CString& filter, std::vector<CString>& extensions) {
  extensions.clear();
  // Each entry adds one extension, even an empty one, so position i belongs to filter index i + 1,
  // as NvxCustomFileSaveName expects. "*.*" gives "*"; a bare "*" gives an empty text.
  for (const auto& [description, pattern] : NvxCustomFileFilterEntries(filter)) {
    const CString rest = pattern.size() > 2 ? pattern.substr(2) : CString();
    extensions.push_back(rest.substr(0, rest.find(';')));
  }
}

CString NvxCustomFileExtension(const CString& specification) {
  // A plain byte search is enough here: the second byte of a GBK character is 0x40 or above, and
  // '.' is 0x2E.
  const std::size_t dot = specification.rfind('.');
  if (dot == CString::npos) return {};
  CString extension = specification.substr(dot + 1);
  if (!extension.empty() && extension.back() == '"') extension.pop_back();
  return extension;
}

CString NvxCustomFileTitle(const CString& specification) {
  return specification.substr(0, specification.rfind('.'));
}

CString NvxCustomFileResolveFolder(const CString& stored) {
  if (stored.empty()) return {};
  CString path = stored;
  NvxEnsureTrailingBackslash(path);
  CString drive, folder, title, extension;
  NvxSplitPath(path, drive, folder, title, extension);
  // Climbs one folder per pass: "\data\sub\" loses its last backslash, the one at 5 is found and
  // "\data\" remains. The next pass finds one at 0 and empties the folder, which ends the loop;
  // then the drive alone is tested.
  while (!NvxPathExists(drive + folder) && !folder.empty()) {
    CString cut = folder;
    if (platform::text::gbkFindLastOf(cut, kSeparators) == cut.size() - 1) cut.pop_back();
    const std::size_t last = platform::text::gbkFindLastOf(cut, kSeparators);
    folder = last == CString::npos || last == 0 ? CString() : cut.substr(0, last + 1);
  }
  path = drive + folder;
  return !path.empty() && NvxPathExists(path) ? path : CString();
}

int NvxCustomFileFilterIndex(int storedType, int entries, int callerIndex) {
  return storedType > 0 && storedType < entries ? storedType + 1 : callerIndex;
}

int NvxCustomFileMaxFiles(int requested) {
  if (requested < 0 || requested > kNvxCustomFileMaxFiles) return kNvxCustomFileMaxFiles;
  return std::max(requested, 1);
}

std::optional<CString> NvxCustomFileFolderToStore(const CString& path, BOOL multiSelect) {
  if (multiSelect && NvxDirectoryExist(path)) {
    CString folder = path;
    NvxEnsureTrailingBackslash(folder);
    return folder;
  }
  const std::size_t last = platform::text::gbkFindLastOf(path, kSeparators);
  if (last == CString::npos) return std::nullopt;
  return path.substr(0, last + 1);
}

std::vector<CString> NvxCustomFileNames(const CString& specification) { return namesOf(specification); }

CString NvxCustomFileNextPath(const CString& drive, const CString& folder, const CString& specification,
                              int& position) {
  return NvxCustomFileNextPath(drive, folder, namesOf(specification), position);
}

// A walk starts with position 1 and stops at 0: with three names it moves from 1 to 2, to 3, to 0.
// A position outside the list, or an empty list, gives drive and folder without a name and sets
// position to 0.
CString NvxCustomFileNextPath(const CString& drive, const CString& folder, const std::vector<CString>& names,
                              int& position) {
  const int count = static_cast<int>(names.size());
  const CString name = position >= 1 && position <= count ? names[static_cast<std::size_t>(position - 1)] : CString();
  position = position >= 1 && position < count ? position + 1 : 0;
  return drive + folder + name;
}

void NvxCustomFileTakeTypedName(NvxCustomFileState& state, const CString& text) {
  state.specification = text;
  CString drive, folder, title, extension;
  NvxSplitPath(text, drive, folder, title, extension);
  if (!drive.empty() || !folder.empty()) {
    if (!drive.empty()) {
      state.drive = drive;
      // A drive typed without a folder ("D:") means its root; the folder held so far belonged to
      // the previous drive.
      state.folder = canonicalFolder(folder.empty() ? CString("\\") : folder);
    } else if (isSeparator(folder[0])) {
      state.folder = canonicalFolder(folder);
    } else {
      state.folder = canonicalFolder(state.folder + folder);
    }
    state.specification = title + extension;
    // A typed path replaces the remembered extension even with an empty one, while a bare name
    // without extension, below, leaves the earlier one in place.
    state.rememberedExtension = withoutDot(extension);
    return;
  }
  const CString typedExtension = NvxCustomFileExtension(text);
  if (!typedExtension.empty()) state.rememberedExtension = typedExtension;
}

BOOL NvxCustomFileCompleteHiddenExtension(NvxCustomFileState& state, const std::vector<CString>& filterExtensions) {
  if (state.specification.empty()) return FALSE;
  const CString base = state.drive + state.folder + state.specification;
  // The remembered extension goes first: "report" with "txt" remembered tests for "report.txt" in
  // the state's folder.
  if (!state.rememberedExtension.empty() && NvxFileFind(base + "." + state.rememberedExtension)) {
    state.specification += "." + state.rememberedExtension;
    state.lastDerived = state.specification;
    return TRUE;
  }
  if (!filterExtensions.empty()) {
    for (const CString& extension : filterExtensions) {
      if (extension.empty()) continue;
      if (std::optional<CString> found = firstCompletion(base + "." + extension, state.specification)) {
        state.specification = *found;
        state.lastDerived = *found;
        state.rememberedExtension = extension;
        return TRUE;
      }
    }
    // With filter extensions given, a name that fits none of them stays as typed. The search over
    // any extension below runs only when the list is empty.
    return FALSE;
  }
  if (std::optional<CString> found = firstCompletion(base + ".*", state.specification)) {
    state.specification = *found;
    state.lastDerived = *found;
    state.rememberedExtension = NvxCustomFileExtension(*found);
    return TRUE;
  }
  return FALSE;
}

// The state is not changed; the caller gets the completed name. "report" with index 2 over "txt"
// and "csv" gives "report.csv". An empty name, an existing folder, a name with an extension, an
// index outside the list or a wildcard extension gives nothing.
std::optional<CString> NvxCustomFileSaveName(const NvxCustomFileState& state,
                                             const std::vector<CString>& filterExtensions, int filterIndex) {
  const CString path = state.drive + state.folder + state.specification;
  if (state.specification.empty() || NvxDirectoryExist(path)) return std::nullopt;
  CString drive, folder, title, extension;
  NvxSplitPath(path, drive, folder, title, extension);
  if (title.empty() || !extension.empty()) return std::nullopt;
  if (filterIndex < 1 || filterIndex > static_cast<int>(filterExtensions.size())) return std::nullopt;
  const CString& wanted = filterExtensions[static_cast<std::size_t>(filterIndex - 1)];
  if (wanted.empty() || wanted.find_first_of("*?") != CString::npos) return std::nullopt;
  return state.specification + "." + wanted;
}

void CNvxCustomFileAliases::Clear() {
  m_aliasToName.clear();
  m_aliasToPath.clear();
  m_nameToAlias.clear();
  m_pathToAlias.clear();
  m_aliasToExtension.clear();
  m_aliasExtensions.clear();
}

// When an alias, item text or path is given again, its entry takes the latest value. Extensions
// are kept here with their dot, unlike the state's remembered extension.
void CNvxCustomFileAliases::Add(const CString& alias, const CString& itemText, const CString& path) {
  m_aliasToName[alias] = itemText;
  m_aliasToPath[alias] = path;
  m_nameToAlias[itemText] = alias;
  m_pathToAlias[path] = alias;
  const std::size_t dot = itemText.rfind('.');
  // A text without a dot, or with its last dot in front as in ".profile", has no extension that
  // could be hidden, so only its full text finds the alias.
  if (dot == CString::npos || dot == 0) return;
  const CString extension = itemText.substr(dot);
  if (std::find(m_aliasExtensions.begin(), m_aliasExtensions.end(), extension) == m_aliasExtensions.end())
    m_aliasExtensions.push_back(extension);
  m_aliasToExtension[alias] = extension;
}

std::optional<CString> CNvxCustomFileAliases::AliasOfName(const CString& itemText) const {
  const auto found = m_nameToAlias.find(itemText);
  return found == m_nameToAlias.end() ? std::nullopt : std::optional<CString>(found->second);
}

std::optional<CString> CNvxCustomFileAliases::AliasOfPath(const CString& path) const {
  const auto found = m_pathToAlias.find(path);
  return found == m_pathToAlias.end() ? std::nullopt : std::optional<CString>(found->second);
}

std::optional<CString> CNvxCustomFileAliases::PathOfAlias(const CString& alias) const {
  const auto found = m_aliasToPath.find(alias);
  return found == m_aliasToPath.end() ? std::nullopt : std::optional<CString>(found->second);
}

std::optional<CString> CNvxCustomFileAliases::FieldTextFor(const CString& text) const {
  const std::vector<CString> names = namesOf(text);
  if (names.size() == 1) {
    if (text.empty()) return std::nullopt;
    if (std::optional<CString> alias = AliasOfName(text)) return alias;
    // The field may hold a name without its hidden extension: "report" is tried as "report.txt"
    // and so on, in the order in which Add first met the extensions. The first alias recorded with
    // that same extension wins.
    for (const CString& extension : m_aliasExtensions) {
      const std::optional<CString> alias = AliasOfName(text + extension);
      if (!alias) continue;
      const auto aliasExtension = m_aliasToExtension.find(*alias);
      if (aliasExtension != m_aliasToExtension.end() && aliasExtension->second == extension) return alias;
    }
    return std::nullopt;
  }
  // Names without an alias are left out, and each alias is quoted so that blanks inside it do not
  // split it.
  CString shown;
  for (const CString& name : names) {
    const std::optional<CString> alias = AliasOfName(name);
    if (!alias) continue;
    if (!shown.empty()) shown += ' ';
    shown += '"' + *alias + '"';
  }
  return shown.empty() ? std::nullopt : std::optional<CString>(shown);
}

CString CNvxCustomFileAliases::NamesFor(const CString& text) const {
  const std::vector<CString> tokens = namesOf(text);
  CString names;
  for (const CString& token : tokens) {
    const auto found = m_aliasToName.find(token);
    if (found == m_aliasToName.end()) continue;
    if (!names.empty()) names += ' ';
    // The quotes depend on the number of tokens, not of aliases found: one alias among two tokens
    // still comes out quoted, and the other token is dropped.
    names += tokens.size() > 1 ? '"' + found->second + '"' : found->second;
  }
  return names.empty() ? text : names;
}
