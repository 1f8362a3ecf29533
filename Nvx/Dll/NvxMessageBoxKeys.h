#pragma once
// The keys of the extended message box: slash-separated paths of up to four levels, kept in
// the settings table and the profile as "@NvxMessageBox/" + path + "/". Backslashes are
// separators only where they stand as characters of their own, never as the trail byte of
// a GBK character.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

// Every backslash character turned into a slash.
NVX_API CString NvxMessageBoxSlashes(const CString& key);
// The public normalisation: blanks trimmed, backslashes to slashes, leading and trailing
// slashes removed; FALSE when the key then holds "//" or more than four components.
NVX_API BOOL NvxMessageBoxCheckKey(CString& key);
// The table's normalisation: slashes, blanks trimmed, leading slashes removed, the prefix put
// in front and a closing slash appended; an empty key stays empty.
NVX_API CString NvxMessageBoxTableKey(const CString& key);
// The first path component (after the prefix, when the key has it) and the rest after it.
NVX_API CString NvxMessageBoxFirst(const CString& key);
NVX_API CString NvxMessageBoxRest(const CString& key);
