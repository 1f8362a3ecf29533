#pragma once
// The text of the list views' save-as files, as plain functions: fields trimmed and with
// their delimiter (and any line break) replaced, never quoted; lines of fields joined by the
// delimiter and ended by CR LF; no byte-order mark. File types: 1 comma-delimited (csv),
// 2 tab-delimited (txt), 4 blank-delimited (prn).

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <array>
#include <vector>

// The delimiter of a file type ("," tab blank); empty for another value.
NVX_API CString NvxSaveAsDelimiter(UINT fileType);
// What replaces the delimiter, CR and LF inside a field (";" ";" "_"); empty otherwise.
NVX_API CString NvxSaveAsReplacement(UINT fileType);
// One field: white space at both ends removed, the delimiter, CR and LF replaced.
NVX_API CString NvxSaveAsField(const CString& text, UINT fileType);
// One line: the fields made as above, the delimiter before every field but the first, CR LF.
NVX_API CString NvxSaveAsLine(const std::vector<CString>& texts, UINT fileType);

// The file types of the string "description|*.ext|description|*.ext|...||": description and
// extension (without "*.") of the first three pairs, empty where the string ends early.
struct NvxSaveAsFileTypes {
  std::array<CString, 3> descriptions;
  std::array<CString, 3> extensions;
};
NVX_API NvxSaveAsFileTypes NvxParseSaveAsFileTypes(const CString& text);
