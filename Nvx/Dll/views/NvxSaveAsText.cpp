/*
 * Turns cell texts into delimited lines and takes apart a string of file-type descriptions and
 * patterns. A line is built field by field, and the field code looks up the delimiter and its
 * replacement by the same file type number, so the two switches have to know the same values. No
 * state is kept between calls.
 */
#include "Nvx/Dll/views/NvxSaveAsText.h"

#include <cstring>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

CString NvxSaveAsDelimiter(UINT fileType) {
  switch (fileType) {
    case 1: return ",";
    case 2: return "\t";
    case 4: return " ";
    default: return CString();
  }
}

CString NvxSaveAsReplacement(UINT fileType) {
  switch (fileType) {
    case 1:
    case 2: return ";";
    case 4: return "_";
    default: return CString();
  }
}

CString NvxSaveAsField(const CString& text, UINT fileType) {
  // White space, the delimiters and line breaks are below 0x40, so none of them is ever
  // the trail byte of a GBK character: bytes can be compared one by one.
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && isSpace(text[first])) ++first;
  while (last > first && isSpace(text[last - 1])) --last;
  CString field = text.substr(first, last - first);
  const CString delimiter = NvxSaveAsDelimiter(fileType);
  const CString replacement = NvxSaveAsReplacement(fileType);
  // An unknown type has neither delimiter nor replacement. Leaving here keeps delimiter[0] and
  // replacement[0] from being read on empty strings, so such a field is only trimmed.
  if (delimiter.empty()) return field;
  for (char& c : field)
    if (c == delimiter[0] || c == '\r' || c == '\n') c = replacement[0];
  return field;
}

CString NvxSaveAsLine(const std::vector<CString>& texts, UINT fileType) {
  const CString delimiter = NvxSaveAsDelimiter(fileType);
  CString line;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) line += delimiter;
    line += NvxSaveAsField(texts[i], fileType);
  }
  line += "\r\n";
  return line;
}

NvxSaveAsFileTypes NvxParseSaveAsFileTypes(const CString& text) {
  NvxSaveAsFileTypes types;
  std::size_t at = 0;
  for (std::size_t i = 0; i < 3 && at < text.size(); ++i) {
    const std::size_t bar = text.find('|', at);
    // In "Text|*.txt||" the last bar gives a second pair with both parts empty, and the loop ends
    // there.
    if (bar == CString::npos) break;
    types.descriptions[i] = text.substr(at, bar - at);
    const std::size_t patternStart = bar + 1;
    const std::size_t next = text.find('|', patternStart);
    const CString pattern = text.substr(patternStart, next == CString::npos ? CString::npos : next - patternStart);
    // A bare "*." is too short to lose its prefix and stays as it is, while "*.csv" becomes "csv".
    types.extensions[i] = pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0 ? pattern.substr(2) : pattern;
    if (next == CString::npos) break;
    at = next + 1;
  }
  return types;
}
