#pragma once
// The name work of the file-name selection dialog apart from its window: names read from
// the file-name field (one plain name, or quoted names), the typed wildcard, default
// extensions within the path limit, names joined with their folder, and the field text of
// a list selection.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <unordered_set>
#include <vector>

// The longest path the dialog accepts, in bytes of GBK text.
inline constexpr int kNvxSelectFilenameMaxPath = 260;

// The names of the file-name field: a text not beginning with a double quote is one name
// (spaces inside kept); otherwise the quoted names, each trimmed, empty ones dropped. FALSE
// when no name results, or a quoted text is shorter than 3 characters or does not end with
// a double quote.
NVX_API BOOL NvxRetrieveFilenames(const CString& text, std::vector<CString>& names);
// "." + extension appended to each name without an extension, unless the name, the suffix
// and the prefix length would exceed the path limit.
NVX_API void NvxAddDefaultExtension(const CString& extension, int prefixLength, std::vector<CString>& names);
// The extension of a typed wildcard: the trimmed text longer than two characters and
// beginning with "*." gives the rest with leading white space removed ("txt", "*"); any
// other text "".
NVX_API CString NvxManualEnteredFilter(const CString& text);
// folder, a backslash (only when the folder does not end with one) and the name.
NVX_API CString NvxJoinFolderAndName(const CString& folder, const CString& name);
// Each name in double quotes followed by a space: the field text of a list selection.
NVX_API CString NvxQuotedSelectionText(const std::vector<CString>& names);
// The file-name field's text without the names in gone: a plain name goes when it is gone
// and else stays as typed; of quoted names the others stay, written as a selection writes
// them (nothing when none is left). A text that names none of them stays as it is.
NVX_API CString NvxFieldTextWithout(const CString& text, const std::unordered_set<CString>& gone);
// Names in double quotes separated by one space: a multiple choice written into an edit.
NVX_API CString NvxQuotedNamesText(const std::vector<CString>& names);
// White space removed on both sides (GBK-safe: multi-byte characters are never blank).
NVX_API CString NvxTrimBlank(const CString& text);
// A message text with its "%d" and "%s" replaced, in order, by the values (as text; the
// text is never used as a format); placeholders beyond the values stay as written.
NVX_API CString NvxFillPlaceholders(const CString& text, const std::vector<CString>& values);
