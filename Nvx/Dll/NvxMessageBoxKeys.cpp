/*
 * Cleans up message keys and takes them apart. NvxMessageBoxCheckKey makes the plain path,
 * NvxMessageBoxTableKey the prefixed path with a closing slash, both from the same helpers. The
 * functions for the first part and the rest accept either form, because they drop the prefix
 * before splitting.
 */
#include "Nvx/Dll/NvxMessageBoxKeys.h"

#include "Nvx/Dll/NvxProfileEntries.h"
#include "platform/text/Gbk.h"

#include <algorithm>

namespace {

constexpr const char* kBlanks = " \t\r\n\v\f";

// GBK trail bytes start at 0x40: no blank or slash byte can be one.
void trim(CString& text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == CString::npos) {
    text.clear();
    return;
  }
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// In a text of slashes only the search gives npos, so everything is erased.
void stripLeadingSlashes(CString& text) { text.erase(0, text.find_first_not_of('/')); }

CString withoutPrefix(const CString& key) {
  CString text = NvxMessageBoxSlashes(key);
  const CString prefix = CNvxProfileEntries::MessageBoxDialogSettings();
  if (text.compare(0, prefix.size(), prefix) == 0) text.erase(0, prefix.size());
  return text;
}

}  // namespace

CString NvxMessageBoxSlashes(const CString& key) {
  CString text = key;
  for (std::size_t at = platform::text::gbkFindFirstOf(text, "\\"); at != CString::npos;
       at = platform::text::gbkFindFirstOf(text, "\\", at + 1))
    text[at] = '/';
  return text;
}

BOOL NvxMessageBoxCheckKey(CString& key) {
  trim(key);
  key = NvxMessageBoxSlashes(key);
  stripLeadingSlashes(key);
  while (!key.empty() && key.back() == '/') key.pop_back();
  if (key.find("//") != CString::npos) return FALSE;
  // "App\Group\Msg/" has become "App/Group/Msg" here: two slashes, three levels. An empty key
  // counts as one level and passes.
  return std::count(key.begin(), key.end(), '/') + 1 <= 4;
}

CString NvxMessageBoxTableKey(const CString& key) {
  CString text = NvxMessageBoxSlashes(key);
  if (text.empty()) return text;
  trim(text);
  stripLeadingSlashes(text);
  const CString prefix = CNvxProfileEntries::MessageBoxDialogSettings();
  // This test leaves a key already in table form unchanged.
  if (text.compare(0, prefix.size(), prefix) != 0) text = prefix + text;
  if (text.back() != '/') text += '/';
  return text;
}

CString NvxMessageBoxFirst(const CString& key) {
  const CString text = withoutPrefix(key);
  return text.substr(0, text.find('/'));
}

CString NvxMessageBoxRest(const CString& key) {
  const CString text = withoutPrefix(key);
  const std::size_t slash = text.find('/');
  // For "App/Msg/" the rest is "Msg/", closing slash included.
  return slash == CString::npos ? CString() : text.substr(slash + 1);
}
