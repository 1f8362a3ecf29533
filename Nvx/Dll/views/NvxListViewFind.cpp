/*
 * Drives a list view's search from the request down to the row walk. Single steps and the select
 * or check actions all end in FindNextScreenItem, which tests rows one by one and keeps its place
 * in the view's focus and in m_nLastFound. The shared m_bRestart decides whether a walk begins at
 * an end of the list or at the focused row. SetListView and then ShowFindDialog must come first:
 * without a view and a dialog, FindNext and the marking calls return at once. The flags and the
 * text are kept in the view's profile section.
 */
#include "Nvx/Dll/views/NvxListViewFind.h"

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewFindDialog.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"

IMPLEMENT_DYNCREATE(CNvxListViewFind, CObject)

namespace {

constexpr UINT kNone = static_cast<UINT>(-1);

const char kSearchFromBeginning[] = "SearchFromBeginning";
const char kMatchWord[] = "MatchWord";
const char kMatchCase[] = "MatchCase";
const char kSearchAll[] = "SearchAll";
const char kSearchString[] = "SearchString";

// Takes a stored flag only when it is exactly 0 or 1; an entry such as 7 leaves current unchanged.
BOOL flagFromProfile(const CString& section, const char* entry, BOOL current, int defaultValue) {
  const int value = static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(section, entry, defaultValue));
  return value == 0 || value == 1 ? value : current;
}

}  // namespace

CNvxListViewFind::CNvxListViewFind() = default;

CNvxListViewFind::~CNvxListViewFind() {
  // The dialog belongs to this object and goes with it; the view is only referenced.
  delete m_pFindDialog;
  m_pFindDialog = nullptr;
  m_pListView = nullptr;
}

// The record is created at the first call and handed out by reference, so the dialog's handlers
// change the very criteria the walk reads.
CNvxListViewFind::CSearchCrit& CNvxListViewFind::StaticSearchCrit() {
  static CSearchCrit crit;
  return crit;
}

CNvxListViewListCtrl& CNvxListViewFind::ListCtrl() { return m_pListView->GetListCtrl(); }

void CNvxListViewFind::ShowFindDialog(BOOL modal, UINT column) {
  if (!m_pListView) return;
  if (column == kNone) column = 0;
  if (!m_pFindDialog) m_pFindDialog = new CNvxListViewFindDialog(m_pListView, this);
  CSearchCrit& crit = StaticSearchCrit();
  crit.m_nCol = column;
  crit.m_bRestart = TRUE;
  crit.m_bFromBeginning = TRUE;
  m_nLastFound = kNone;
  if (modal) {
    m_pFindDialog->DoModal(NvxGetNvxResourceHandle());
    return;
  }
  // The destructor deletes the dialog object, so it must outlive its window.
  m_pFindDialog->AutoDelete(FALSE);
  // An open dialog is only brought back. Loading here would replace the criteria in use with the
  // stored ones.
  if (m_pFindDialog->IsDialogWindow()) {
    RestoreFindDialog(TRUE);
    return;
  }
  // Must precede Create, because OnInitDialog fills the controls from these criteria. The loaded
  // m_bFromBeginning replaces the TRUE set above, while the column, which is not stored, stays as
  // given.
  LoadCustomProperties();
  m_pFindDialog->Create(NvxGetNvxResourceHandle(), CNvxListViewFindDialog::IDD, m_pListView->window());
}

void CNvxListViewFind::HideFindDialog() {
  if (m_pFindDialog && m_pFindDialog->IsDialogWindow() && m_pFindDialog->isVisible())
    CNvxViewExtensions::HidePopupWnd(m_pFindDialog);
}

void CNvxListViewFind::RestoreFindDialog(BOOL activate) {
  if (m_pFindDialog && m_pFindDialog->IsDialogWindow()) CNvxViewExtensions::RestorePopupWnd(m_pFindDialog, activate);
}

void CNvxListViewFind::FindNext(BOOL next) {
  if (!m_pListView || !m_pFindDialog) return;
  CSearchCrit& crit = StaticSearchCrit();
  crit.m_bForward = next;
  const UINT found = FindNextMatching(crit);
  // Written before the flag changes: the INI keeps the choice the step ran with.
  StoreCustomProperties();
  // After a hit the search counts as under way and the flag drops; after a miss it is set again.
  crit.m_bFromBeginning = found == kNone;
}

void CNvxListViewFind::MessageBoxNotFound(BOOL nothingFound) {
  const UINT id = nothingFound ? IDS_NOTHING_FOUND : IDS_NO_MORE_FOUND;
  CString text;
  NvxLoadString(NvxGetNvxResourceHandle(), id, text);
  platform::prompt::Message message;
  message.text = platform::text::gbkToUtf8(text);
  message.stringId = id;
  platform::prompt::show(message);
}

BOOL CNvxListViewFind::RowMatches(const CSearchCrit& crit, UINT row) const {
  // A column of kNone falls through to the whole-row test, even with m_bSearchAll off.
  if (!crit.m_bSearchAll && crit.m_nCol != kNone) return m_pListView->ItemColumnMatches(row, crit.m_nCol, crit.m_strSearch);
  return m_pListView->ItemMatches(row, crit.m_strSearch) != kNone;
}

// Returns the next matching row in the current direction, or kNone. With 6 rows and matches at 2
// and 4, a forward restart walks from 0 and stops at 2. The next call sees focus and m_nLastFound
// both at 2, begins at 3 and stops at 4; one more begins at 5 and returns kNone.
UINT CNvxListViewFind::FindNextScreenItem(CSearchCrit& crit, BOOL showMessage) {
  if (!m_pListView || crit.m_strSearch.empty()) return kNone;
  const UINT count = m_pListView->GetItemCount();
  if (count == 0) return kNone;
  // Rows are walked as signed numbers: a backward step from row 0 ends the walk at once.
  long long start = -1;
  bool startOver = crit.m_bRestart != FALSE;
  if (!startOver) {
    const UINT focused = m_pListView->GetFocusedItem();
    start = focused == kNone ? -1 : static_cast<long long>(focused);
    // Steps past the row just found, which would match again and hold the search in place. A row
    // focused by other means since then is tested itself.
    if (focused != kNone && focused == m_nLastFound) start += crit.m_bForward ? 1 : -1;
    if (focused == kNone) startOver = true;
  }
  if (startOver) {
    start = crit.m_bForward ? 0 : static_cast<long long>(count) - 1;
    // The end row takes the focus before the walk, so a restart without a hit leaves the focus
    // there.
    m_pListView->FocusItem(static_cast<UINT>(start), TRUE);
    m_nLastFound = static_cast<UINT>(start);
  }
  const long long step = crit.m_bForward ? 1 : -1;
  for (long long row = start; row >= 0 && row < static_cast<long long>(count); row += step) {
    if (!RowMatches(crit, static_cast<UINT>(row))) continue;
    // Clearing the flag lets the next call go on from this row, and makes a later miss report that
    // no more was found instead of nothing at all.
    crit.m_bRestart = FALSE;
    m_pListView->FocusItem(static_cast<UINT>(row), TRUE);
    m_nLastFound = static_cast<UINT>(row);
    return m_nLastFound;
  }
  if (showMessage) MessageBoxNotFound(crit.m_bRestart);
  return kNone;
}

UINT CNvxListViewFind::FindNextMatching(CSearchCrit& crit) {
  if (!m_pFindDialog) return kNone;
  const UINT row = FindNextScreenItem(crit, TRUE);
  if (row != kNone) {
    m_pListView->EnsureItemVisible(row, kNone);
    m_pListView->SetItemSelection(row, TRUE);
  }
  return row;
}

// Repeats the single step from row 0 until it misses. It ends because each hit moves both the
// focus and m_nLastFound, so the following walk begins one row further down; the final miss is
// expected and shows no message.
void CNvxListViewFind::CollectMatching(CSearchCrit& crit, std::vector<UINT>& rows) {
  crit.m_bFromBeginning = TRUE;
  crit.m_bForward = TRUE;
  crit.m_bRestart = TRUE;
  for (UINT row = FindNextScreenItem(crit, FALSE); row != kNone; row = FindNextScreenItem(crit, FALSE))
    rows.push_back(row);
}

void CNvxListViewFind::SelectAllMatching(CSearchCrit& crit, BOOL add) {
  MarkAllMatching(crit, [this, add](const std::vector<UINT>& rows) {
    // The old selection is dropped only here, inside the callback, so a search without hits leaves
    // it untouched.
    if (!add) m_pListView->SelectAllItems(FALSE, TRUE, FALSE);
    m_pListView->SelectItems(rows, TRUE, TRUE, FALSE);
  });
}

void CNvxListViewFind::CheckAllMatching(CSearchCrit& crit, BOOL add) {
  MarkAllMatching(crit, [this, add](const std::vector<UINT>& rows) {
    if (!add) m_pListView->CheckAllItems(FALSE, TRUE);
    m_pListView->CheckItems(rows, TRUE, TRUE);
  });
}

void CNvxListViewFind::MarkAllMatching(CSearchCrit& crit, const std::function<void(const std::vector<UINT>&)>& mark) {
  if (!m_pListView || !m_pFindDialog) return;
  std::vector<UINT> rows;
  CollectMatching(crit, rows);
  if (rows.empty()) {
    MessageBoxNotFound(TRUE);
  } else {
    mark(rows);
    m_pListView->EnsureItemVisible(rows.front(), kNone);
  }
  // Collecting leaves the flag off and m_nLastFound on the last hit. Setting it makes the next
  // step begin at an end of the list again.
  crit.m_bRestart = TRUE;
}

void CNvxListViewFind::LoadCustomProperties() {
  if (!m_pListView) return;
  const CString section = m_pListView->InifileSection();
  CSearchCrit& crit = StaticSearchCrit();
  crit.m_bFromBeginning = flagFromProfile(section, kSearchFromBeginning, crit.m_bFromBeginning, 1);
  crit.m_bMatchWord = flagFromProfile(section, kMatchWord, crit.m_bMatchWord, 0);
  crit.m_bMatchCase = flagFromProfile(section, kMatchCase, crit.m_bMatchCase, 0);
  crit.m_bSearchAll = flagFromProfile(section, kSearchAll, crit.m_bSearchAll, 0);
  crit.m_strSearch = CNvxProfileEntries::ReadNvxProfileString(section, kSearchString, "");
}

// Flags are written as 0 or 1 because flagFromProfile accepts nothing else. Column, direction and
// restart state are not kept.
void CNvxListViewFind::StoreCustomProperties() {
  if (!m_pListView) return;
  const CString section = m_pListView->InifileSection();
  const CSearchCrit& crit = StaticSearchCrit();
  CNvxProfileEntries::WriteNvxProfileInt(section, kSearchFromBeginning, crit.m_bFromBeginning ? 1 : 0);
  CNvxProfileEntries::WriteNvxProfileInt(section, kMatchWord, crit.m_bMatchWord ? 1 : 0);
  CNvxProfileEntries::WriteNvxProfileInt(section, kMatchCase, crit.m_bMatchCase ? 1 : 0);
  CNvxProfileEntries::WriteNvxProfileInt(section, kSearchAll, crit.m_bSearchAll ? 1 : 0);
  CNvxProfileEntries::WriteNvxProfileString(section, kSearchString, crit.m_strSearch);
}
