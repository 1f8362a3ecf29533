/*
 * Turns the text of a file-name field into a list of names and back again, using plain string work
 * that never looks at the disk. Splitting trims blanks and understands quotes. The quoting helpers
 * write text that the splitter can read back, and removing names from a field runs both directions
 * in turn.
 */
#include "Nvx/Dll/shell/NvxSelectFilenameNames.h"

#include "Nvx/Dll/NvxPaths.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

CString NvxTrimBlank(const CString& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && isBlank(text[first])) ++first;
  while (last > first && isBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Text without a leading quote is one name, inner spaces included: my file.txt stays whole.
// Otherwise only quoted parts count, so "a" b "c" gives a and c. On FALSE the list is empty.
BOOL NvxRetrieveFilenames(const CString& text, std::vector<CString>& names) {
  names.clear();
  const CString trimmed = NvxTrimBlank(text);
  if (trimmed.empty()) return FALSE;
  if (trimmed.front() != '"') {
    names.push_back(trimmed);
    return TRUE;
  }
  if (trimmed.size() < 3 || trimmed.back() != '"') return FALSE;
  bool open = false;
  CString current;
  for (const char c : trimmed) {
    if (c == '"') {
      if (open) {
        CString name = NvxTrimBlank(current);
        if (!name.empty()) names.push_back(name);
        current.clear();
      }
      open = !open;
    } else if (open) {
      current += c;
    }
  }
  return names.empty() ? FALSE : TRUE;
}

// A name that already has an extension is kept, so a.b gains nothing. prefixLength reserves room
// for the folder put in front later; a name that would pass the limit stays unextended.
void NvxAddDefaultExtension(const CString& extension, int prefixLength, std::vector<CString>& names) {
  const CString suffix = "." + extension;
  for (CString& name : names) {
    CString drive, directory, title, ext;
    NvxSplitPath(name, drive, directory, title, ext);
    if (!ext.empty()) continue;
    if (static_cast<long long>(name.size()) + static_cast<long long>(suffix.size()) + prefixLength >
        kNvxSelectFilenameMaxPath)
      continue;
    name += suffix;
  }
}

// "*.txt" gives "txt"; a bare "*." or text without that start gives an empty string.
CString NvxManualEnteredFilter(const CString& text) {
  const CString trimmed = NvxTrimBlank(text);
  if (trimmed.size() <= 2 || trimmed.compare(0, 2, "*.") != 0) return CString();
  std::size_t first = 2;
  while (first < trimmed.size() && isBlank(trimmed[first])) ++first;
  return trimmed.substr(first);
}

CString NvxJoinFolderAndName(const CString& folder, const CString& name) {
  CString joined = folder.empty() ? CString("\\") : folder;
  NvxEnsureTrailingBackslash(joined);
  return joined + name;
}

CString NvxQuotedSelectionText(const std::vector<CString>& names) {
  CString text;
  for (const CString& name : names) text += "\"" + name + "\" ";
  return text;
}

// Returns the text untouched, spacing included, unless a name really goes. A lone unquoted name
// that is gone empties the field.
CString NvxFieldTextWithout(const CString& text, const std::unordered_set<CString>& gone) {
  std::vector<CString> names;
  if (gone.empty() || !NvxRetrieveFilenames(text, names)) return text;
  std::vector<CString> kept;
  for (CString& name : names)
    if (!gone.count(name)) kept.push_back(std::move(name));
  if (kept.size() == names.size()) return text;
  if (NvxTrimBlank(text).front() != '"') return CString();
  return NvxQuotedSelectionText(kept);
}

CString NvxQuotedNamesText(const std::vector<CString>& names) {
  CString text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) text += " ";
    text += "\"" + names[i] + "\"";
  }
  return text;
}

// Both markers take the next value as text. Inserted values are not rescanned, so a "%s" inside a
// file name survives; markers beyond the last value stay as written.
CString NvxFillPlaceholders(const CString& text, const std::vector<CString>& values) {
  CString out;
  std::size_t used = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (used < values.size() && (text.compare(i, 2, "%d") == 0 || text.compare(i, 2, "%s") == 0)) {
      out += values[used++];
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}
