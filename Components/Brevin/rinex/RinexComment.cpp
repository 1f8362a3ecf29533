/*
 * Keeps text lines and file paths in two independent lists that share the same three helpers, so
 * both follow the same rules for null, index and empty entry.
 */
#include "Components/Brevin/rinex/RinexComment.h"

namespace {

HRESULT countOf(const std::vector<CString>& list, std::int32_t* count) {
  if (!count) return E_POINTER;
  *count = static_cast<std::int32_t>(list.size());
  return S_OK;
}

// Indexes start at 0; with two entries, 0 and 1 are valid and 2 is refused. A refused index leaves
// the caller's string unchanged.
HRESULT entryOf(const std::vector<CString>& list, std::int32_t index, CString& entry) {
  if (index < 0 || index >= static_cast<std::int32_t>(list.size())) return E_INVALIDARG;
  entry = list[static_cast<std::size_t>(index)];
  return S_OK;
}

// S_FALSE tells the caller that nothing was added, without being an error. Duplicates are kept, in
// the order of the calls.
HRESULT append(std::vector<CString>& list, const CString& entry) {
  if (entry.empty()) return S_FALSE;
  list.push_back(entry);
  return S_OK;
}

}  // namespace

HRESULT CRinexComment::get_Count(std::int32_t* count) { return countOf(texts_, count); }
HRESULT CRinexComment::get_Text(std::int32_t index, CString& text) { return entryOf(texts_, index, text); }
HRESULT CRinexComment::AddText(const CString& text) { return append(texts_, text); }
HRESULT CRinexComment::get_FileCount(std::int32_t* count) { return countOf(files_, count); }
HRESULT CRinexComment::get_File(std::int32_t index, CString& path) { return entryOf(files_, index, path); }
HRESULT CRinexComment::AddFile(const CString& path) { return append(files_, path); }

HRESULT CRinexComment::RemoveAll() {
  texts_.clear();
  files_.clear();
  return S_OK;
}
