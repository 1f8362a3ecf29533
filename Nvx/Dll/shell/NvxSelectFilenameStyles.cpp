/*
 * Parses filter strings into the dialog's file types and writes a file type back as list text. The
 * caller passes each pair from NvxExtractFileTypes through NvxExtractFilters, then gives both
 * results to NvxFileTypeOfPair. Both extractors clear their output first, so earlier pairs never
 * mix with new ones.
 */
#include "Nvx/Dll/shell/NvxSelectFilenameStyles.h"

namespace {

constexpr UINT kAllFilesText = 26241;

}  // namespace

NVX_SELECT_FILENAME_STYLES::NVX_SELECT_FILENAME_STYLES()
    : bShowHidden(NvxShellHelper::GetWindowExplorerShowHiddenFiles()) {}

void NVX_SELECT_FILENAME_STYLES::AddAllFilesFilter() {
  NVX_SELECT_FILENAME_FILTER all;
  NvxLoadString(NvxGetNvxResourceHandle(), kAllFilesText, all.strDescription);
  aFilters.push_back(all);
}

UINT NvxExtractFileTypes(const CString& text, std::vector<NVX_PAIR_STRING>& pairs) {
  pairs.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t first = text.find('|', start);
    if (first == CString::npos) break;
    // A description without a second "|" is dropped. In "A|*.txt||" the first pair ends at index
    // 7, the search resumes at 8 and finds only one more "|", so the closing bar adds no empty
    // type.
    const std::size_t second = text.find('|', first + 1);
    if (second == CString::npos) break;
    pairs.push_back({text.substr(start, first - start), text.substr(first + 1, second - first - 1)});
    start = second + 1;
  }
  return static_cast<UINT>(pairs.size());
}

UINT NvxExtractFilters(const CString& text, std::vector<NVX_PAIR_STRING>& pairs) {
  pairs.clear();
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t dot = text.find('.', start);
    if (dot == CString::npos) break;
    std::size_t end = text.find(';', dot + 1);
    if (end == CString::npos) end = text.size();
    // "*.tar.gz;*.c" gives ("*", "tar.gz") and ("*", "c"): later dots stay in the extension part.
    pairs.push_back({text.substr(start, dot - start), text.substr(dot + 1, end - dot - 1)});
    start = end + 1;
  }
  return static_cast<UINT>(pairs.size());
}

NVX_SELECT_FILENAME_FILTER NvxFileTypeOfPair(const NVX_PAIR_STRING& pair,
                                             const std::vector<NVX_PAIR_STRING>& patterns) {
  NVX_SELECT_FILENAME_FILTER type;
  type.strDescription = pair.strFirst;
  type.bShowPatterns = 0;
  for (const NVX_PAIR_STRING& pattern : patterns) type.aPatterns.push_back({pattern.strFirst, pattern.strSecond});
  // "*.txt" alone sets "txt"; "*.*" or "*.c;*.h" leaves the default empty, since no single
  // extension follows from them.
  if (type.aPatterns.size() == 1 && type.aPatterns.front().strExt != "*")
    type.strDefaultExt = type.aPatterns.front().strExt;
  return type;
}

CString NvxFilterText(const NvxShellHelper::FILTER& filter) {
  return filter.strExt.empty() ? filter.strName : filter.strName + "." + filter.strExt;
}

CString NvxFileTypeText(const NVX_SELECT_FILENAME_FILTER& type) {
  CString text = type.strDescription;
  if (!type.bShowPatterns) return text;
  text += " (";
  if (type.aPatterns.empty()) {
    text += "*.*";
  } else {
    for (std::size_t i = 0; i < type.aPatterns.size(); ++i) {
      if (i) text += ";";
      text += NvxFilterText(type.aPatterns[i]);
    }
  }
  return text + ")";
}
