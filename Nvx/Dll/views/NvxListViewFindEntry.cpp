// The list view's side of the find: its matching hooks and the entry points that hand
// the search to its find object.

#include "Nvx/Dll/views/NvxListCtrlTexts.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewFindMatch.h"

namespace {

// Answers "no column matched" from ItemMatches and stands for "no particular column" when FindNext
// opens the dialog.
constexpr UINT kNone = static_cast<UINT>(-1);

}  // namespace

// The word and case flags come from the shared criteria, but the search text is the caller's
// argument.
BOOL CNvxListView::ItemColumnMatches(UINT row, UINT column, const CString& search) const {
  const CNvxListViewFind::CSearchCrit& crit = CNvxListViewFind::SearchCrit();
  const CString text = NvxListCellText(*m_pListCtrl, static_cast<int>(row), static_cast<int>(column));
  return ItemStringMatches(crit.m_bMatchWord, crit.m_bMatchCase, search, text);
}

// Gives the leftmost matching column. Test the answer against kNone, not for truth: a hit in
// column 0 is 0.
UINT CNvxListView::ItemMatches(UINT row, const CString& search) const {
  const UINT count = GetColumns();
  for (UINT column = 0; column < count; ++column)
    if (ItemColumnMatches(row, column, search)) return column;
  return kNone;
}

BOOL CNvxListView::ItemStringMatches(BOOL matchWord, BOOL matchCase, const CString& search, const CString& text) const {
  return NvxItemStringMatches(matchWord, matchCase, search, text);
}

CNvxListViewFind& CNvxListView::Find() {
  // The find object is made on first use, from the runtime class if one is set. An object of
  // another type is deleted and a plain CNvxListViewFind takes its place, so the reference is
  // valid either way.
  if (!m_pFind) {
    CObject* made = m_pFindClass ? m_pFindClass->CreateObject() : nullptr;
    m_pFind = dynamic_cast<CNvxListViewFind*>(made);
    if (!m_pFind) {
      delete made;
      m_pFind = new CNvxListViewFind;
    }
    m_pFind->SetListView(this);
  }
  return *m_pFind;
}

void CNvxListView::ShowFindDialog(UINT column) { Find().ShowFindDialog(ParentIsDialog(), column); }

void CNvxListView::HideFindDialog() {
  // Goes past Find() so that hiding does not create a find object.
  if (m_pFind) m_pFind->HideFindDialog();
}

void CNvxListView::RestoreFindDialog(BOOL activate) {
  if (m_pFind) m_pFind->RestoreFindDialog(activate);
}

void CNvxListView::FindNext(BOOL next) {
  const bool made = m_pFind != nullptr;
  if (made && !CNvxListViewFind::SearchCrit().m_strSearch.empty())
    m_pFind->FindNext(next);
  else
    ShowFindDialog(kNone);
}
