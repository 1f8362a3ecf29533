/*
 * Lists the boxes of a lookup table as rows with check boxes and writes check changes back to that
 * table. The tree calls GetKeysFromLookupTable with a key path; InsertItems then splits the keys
 * into levels, adds the rows and hides the level columns that would tell nothing. The table stays
 * the one source of the show state: rows ask it through ShowMessage, and OnCheckRealItem updates
 * it. Texts and columns are made in OnInitialUpdate, so rows are inserted only after that.
 */
#include "Nvx/Dll/views/NvxMessageBoxMngmtMsgsView.h"

#include "Nvx/Dll/NvxHeaderCtrlSort.h"
#include "Nvx/Dll/NvxMessageBox.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/views/NvxListViewListCtrl.h"
#include "platform/ui/MenuResource.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CNvxMessageBoxMngmtMsgsView, CNvxReportView)

namespace {

// The texts, in the order of the view's text slots.
constexpr UINT kTextIds[] = {26097, 26098, 26099, 26100, 26101, 26102, 26103, 26106,
                             26107, 26108, 26111, 26112, 26109, 26013, 26014};
// One width per real column, in the order of eRealCol; InsertColumns passes them beside two
// vectors of ColCount entries, so a new column needs a width here too.
constexpr UINT kColWidths[] = {20, 70, 70, 70, 70, 150, 100, 50};

// Menu 26262: one top-level entry per column; the first ("Show") holds the header, row and
// background menus, the row menu with "Show Message-Box" before the standard entries.
void registerColumnMenu() {
  // The initialiser of a function-local static runs once per process, so further views do not
  // register the menu again.
  static const bool registered = [] {
    namespace ui = platform::ui;
    const ui::MenuItem global = ui::menuCommand(0, "%GLOBAL");
    ui::registerMenu(CNvxMessageBoxMngmtMsgsView::IDR_COLUMNS,
                     {ui::menuPopup("Show", {ui::menuPopup("Column", {global}),
                                             ui::menuPopup("Item", {ui::menuCommand(CNvxMessageBoxMngmtMsgsView::ID_SHOW_MSGBOX,
                                                                                    "Show Message-Box"),
                                                                    ui::menuSeparator(), global}),
                                             ui::menuPopup("ItemBk", {global})}),
                      ui::menuCommand(1, "I"), ui::menuCommand(2, "II"), ui::menuCommand(3, "III"),
                      ui::menuCommand(4, "IV"), ui::menuCommand(5, "Message"), ui::menuCommand(6, "Default"),
                      ui::menuCommand(7, "Show \"Do not prompt in future\"")});
    return true;
  }();
  (void)registered;
}

}  // namespace

// Items -----------------------------------------------------------------------------------

CNvxMessageBoxMngmtMsgsView::CItem::CItem(CNvxMessageBoxMngmtMsgsView* pOwner, const CString& fullKey,
                                          const CString& level1, const CString& level2, const CString& level3,
                                          const CString& level4, const CString& message, const CString& answer,
                                          const CString& offersCheckBox)
    : CNvxReportViewItem(pOwner, FALSE, FALSE, FALSE, FALSE),
      m_texts{fullKey, level1, level2, level3, level4, message, answer, offersCheckBox} {}

CNvxMessageBoxMngmtMsgsView* CNvxMessageBoxMngmtMsgsView::CItem::Owner() const {
  return static_cast<CNvxMessageBoxMngmtMsgsView*>(CNvxReportViewItem::Owner());
}

// Asks the table at each call instead of keeping a flag in the row, so sorting and check marks
// follow changes made elsewhere. A missing owner, table or key counts as not shown.
BOOL CNvxMessageBoxMngmtMsgsView::CItem::ShowMessage() const {
  const CNvxMessageBoxMngmtMsgsView* owner = Owner();
  CNvxMessageBoxSettingsLookupTable::PERSISTENT_MSG msg;
  return owner && owner->m_pTable && owner->m_pTable->LookUpMessage(GetFullKey().c_str(), msg) && !msg.bDoNotPrompt;
}

BOOL CNvxMessageBoxMngmtMsgsView::CItem::OnGetItemText(UINT, UINT nRealCol, CString& text) {
  // Handled before the array access because m_texts[0] holds the full key, which must not appear
  // in the "Show" column.
  if (nRealCol == ColShow) {
    text.clear();
    return TRUE;
  }
  if (nRealCol < ColCount) {
    text = m_texts[nRealCol];
    return TRUE;
  }
  return FALSE;
}

int CNvxMessageBoxMngmtMsgsView::CItem::OnCompareItem(const CNvxReportViewItem* pOther, UINT nRealCol) const {
  const auto* other = dynamic_cast<const CItem*>(pOther);
  return other ? OnCompareItem(other, nRealCol) : 0;
}

int CNvxMessageBoxMngmtMsgsView::CItem::OnCompareItem(const CItem* pOther, UINT nRealCol) const {
  if (nRealCol == ColShow) return Compare(ShowMessage() ? 1 : 0, pOther->ShowMessage() ? 1 : 0);
  if (nRealCol >= ColCount) return 0;
  // Sorting by level I, rows A/x and A/b tie on "A" and are decided by level II, so b comes before
  // x. Column 0 has returned above, so the full key is never compared.
  for (UINT field = nRealCol; field < ColCount; ++field)
    if (const int result = Compare(m_texts[field].c_str(), pOther->m_texts[field].c_str())) return result;
  return 0;
}

// The view --------------------------------------------------------------------------------

CNvxMessageBoxMngmtMsgsView::CNvxMessageBoxMngmtMsgsView()
    : CNvxReportView(RUNTIME_CLASS(CNvxListViewListCtrl), RUNTIME_CLASS(CNvxHeaderCtrlSort)) {
  registerColumnMenu();
  HeaderMenu(1, 0);
  AutoRestore(0);
  SerializeColOrder(FALSE);
  SerializeColWidthAndHidden(FALSE);
  ShowCheckboxes(TRUE);
  OnCommand(static_cast<int>(ID_SHOW_MSGBOX), [this] { OnCmdShowMsgBox(); });
  OnUpdateCommand(static_cast<int>(ID_SHOW_MSGBOX), [this](CCmdUI& ui) { OnCmdUpdateShowMsgBox(ui); });
}

// The table belongs to the caller; the view drops its pointer and deletes nothing.
CNvxMessageBoxMngmtMsgsView::~CNvxMessageBoxMngmtMsgsView() { m_pTable = nullptr; }

void CNvxMessageBoxMngmtMsgsView::OnInitialUpdate() {
  CNvxReportView::OnInitialUpdate();
  // Slot i takes kTextIds[i], so that array and eText must keep the same order and length. The
  // texts are loaded before InsertItems, which copies them into the rows.
  for (std::size_t i = 0; i < TextCount; ++i) NvxLoadString(NvxGetNvxResourceHandle(), kTextIds[i], m_texts[i]);
  InsertColumns();
  if (m_pTable && IsInitialUpdateDone()) InsertItems();
  AutoArrangeColumns(TRUE);
}

CString CNvxMessageBoxMngmtMsgsView::OnGetPrintTitle() {
  std::string title;
  NvxLoadString(NvxGetNvxResourceHandle(), IDS_PRINT_TITLE, title);
  return title;
}

void CNvxMessageBoxMngmtMsgsView::GetKeysFromLookupTable(CNvxMessageBoxSettingsLookupTable* pTable, BOOL bOnlyHeld,
                                                         const CString& prefix, UINT nLevels) {
  // The negations compare the flags as truth values, so 1 and 2 count as equal. Since only the
  // pointer is compared, changed contents of the same table do not cause a new listing.
  if (pTable == m_pTable && !bOnlyHeld == !m_bOnlyHeld && prefix == m_strPrefix && nLevels == m_nLevels) return;
  m_pTable = pTable;
  m_bOnlyHeld = bOnlyHeld;
  m_strPrefix = prefix;
  m_nLevels = nLevels;
  CleanupRealItems(TRUE);
  if (m_pTable && IsInitialUpdateDone()) InsertItems();
}

void CNvxMessageBoxMngmtMsgsView::DoNotPromptInFutureAllMessages(BOOL b) {
  if (!m_pTable) return;
  m_pTable->DoNotPromptInFutureAllMessages(b);
  // The table keeps a box without OK shown when it has no answer of its own to give: each
  // check mark follows what the table now says (checking writes the same state back).
  for (UINT real = 0; real < GetRealItemCount(); ++real) {
    const auto* item = dynamic_cast<const CItem*>(GetRealItem(real));
    if (item) CheckRealItem(real, item->ShowMessage(), TRUE);
  }
}

void CNvxMessageBoxMngmtMsgsView::InsertColumns() {
  const std::vector<UINT> alignments(ColCount, 0);
  const std::vector<UINT> widths(std::begin(kColWidths), std::end(kColWidths));
  const std::vector<int> hidden(ColCount, 0);
  // The columns must exist before the captions can be set; without them the method ends here.
  if (!AddRealColsFromMenu(NvxGetNvxResourceHandle(), IDR_COLUMNS, &alignments, &widths, &hidden)) return;
  const CString captions[4] = {CNvxMessageBox::GetSub1Text(), CNvxMessageBox::GetSub2Text(),
                               CNvxMessageBox::GetSub3Text(), CNvxMessageBox::GetSub4Text()};
  for (UINT level = 0; level < 4; ++level) {
    // An empty caption leaves the menu's "I" to "IV" in place.
    if (captions[level].empty()) continue;
    if (CNvxReportViewCol* col = GetRealCol(ColLevel1 + level)) {
      col->SetLabel(captions[level]);
      RefreshRealColLabel(ColLevel1 + level);
    }
  }
}

// Builds the rows first, then the check marks, and last the column visibility, which needs the
// deepest level found. With m_nLevels 2 and a deepest level of 3, level columns 1 and 2 fail 2 > 3
// and 2 > 2, column 4 fails 3 >= 4, and only column 3 stays visible.
void CNvxMessageBoxMngmtMsgsView::InsertItems() {
  if (!m_pTable) return;
  CNvxWaitCursor wait(0);
  std::vector<CString> keys;
  m_pTable->GetMessageKeys(keys, m_strPrefix.c_str());
  UINT deepest = 0;
  for (const CString& key : keys) {
    CNvxMessageBoxSettingsLookupTable::PERSISTENT_MSG msg;
    // A key that cannot be looked up still gets a row, with its key but no texts. It passes by the
    // held filter and does not count towards the deepest level.
    if (!m_pTable->LookUpMessage(key.c_str(), msg)) {
      AddRealItem(new CItem(this, key, "", "", "", "", "", "", ""));
      continue;
    }
    // Tests the held state, not bDoNotPrompt, so a box the user has just checked is still listed
    // when another tree node is selected.
    if (m_bOnlyHeld && !msg.bHeldDoNotPrompt) continue;
    CString levels[4];
    CString rest = key;
    // Takes one level off the front per pass; a key with levels A and B fills two entries, the
    // other two stay empty, and the depth below becomes 2.
    for (CString& level : levels) {
      level = CNvxMessageBox::GetFirst(rest);
      rest = CNvxMessageBox::GetRest(rest);
    }
    // Four is the maximum, so once it is reached further keys need no counting.
    if (deepest < 4) {
      UINT depth = 0;
      for (UINT level = 0; level < 4; ++level)
        if (!levels[level].empty()) depth = level + 1;
      deepest = std::max(deepest, depth);
    }
    AddRealItem(new CItem(this, key, levels[0], levels[1], levels[2], levels[3], msg.strMessage,
                          GetTextForReturnValue(msg.nDefaultAnswer),
                          msg.bOfferCheckBox ? m_texts[TextOffered] : m_texts[TextNotOffered]));
  }
  DisplayRealItems(TRUE);
  // These marks only mirror the table. Without the suppression each one would reach
  // OnCheckRealItem and write its state back.
  SetSuppressCheckNotifications(TRUE);
  for (UINT real = 0; real < GetRealItemCount(); ++real) {
    const auto* item = dynamic_cast<const CItem*>(GetRealItem(real));
    if (item && item->ShowMessage()) CheckRealItem(real, TRUE, TRUE);
  }
  SetSuppressCheckNotifications(FALSE);
  // The levels the selected node fixes and the levels no key reaches are not shown.
  for (UINT k = 1; k <= 4; ++k) HideRealCol(k, !(m_nLevels > 4 - k && deepest >= k), TRUE);
  // Asked after the hiding above, since that can change which column stands at screen position 1.
  // The cast of -1 is the answer for no such column, and the rows then stay unsorted.
  const UINT sortCol = ScreenColToReal(1);
  if (sortCol != static_cast<UINT>(-1)) SortList(std::vector<SORT_STATE_REALCOL>{SORT_STATE_REALCOL{sortCol, TRUE}});
}

// Values 1 to 7, 10 and 11 are the Windows dialog results such as IDOK and IDTRYAGAIN; 101 to 104
// are further answers, of which 101 shares the text of 1. Others, such as 0 or 8, take the
// TextNone slot.
CString CNvxMessageBoxMngmtMsgsView::GetTextForReturnValue(int value) const {
  std::size_t slot = TextNone;
  switch (value) {
    case 1: slot = TextOk; break;
    case 2: slot = TextCancel; break;
    case 3: slot = TextAbort; break;
    case 4: slot = TextRetry; break;
    case 5: slot = TextIgnore; break;
    case 6: slot = TextYes; break;
    case 7: slot = TextNo; break;
    case 10: slot = TextTryAgain; break;
    case 11: slot = TextContinue; break;
    case 101: slot = TextOk; break;
    case 102: slot = TextYesAll; break;
    case 103: slot = TextNoAll; break;
    case 104: slot = TextIgnoreAll; break;
    default: break;
  }
  CString text = m_texts[slot];
  // Works on the copy, so "&Yes" gives "Yes" here while m_texts keeps its ampersand.
  text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
  return text;
}

void CNvxMessageBoxMngmtMsgsView::OnCheckRealItem(UINT nRealItem, UINT, BOOL bChecked) {
  if (!IsInitialUpdateDone() || !m_pTable) return;
  const auto* item = dynamic_cast<const CItem*>(GetRealItem(nRealItem));
  CNvxMessageBoxSettingsLookupTable::PERSISTENT_MSG msg;
  // The lookup also fills msg with the stored message, answer and flags, so the update below
  // changes bDoNotPrompt and hands the rest back as it was.
  if (!item || !m_pTable->LookUpMessage(item->GetFullKey().c_str(), msg)) return;
  msg.bDoNotPrompt = !bChecked;
  m_pTable->UpdateMessage(item->GetFullKey().c_str(), msg, FALSE);
}

void CNvxMessageBoxMngmtMsgsView::OnCmdShowMsgBox() {
  const CNvxReportViewItem* context = GetRealItem(GetContextRealItem());
  if (!context) return;
  // Fixed before the loop, because the context row may itself be selected and change on the way.
  // If it is unchecked, all selected rows end up checked, including those that already were.
  const BOOL show = !context->IsChecked();
  std::vector<UINT> selected;
  GetSelectedRealItems(selected);
  for (UINT real : selected) CheckRealItem(real, show, TRUE);
}

void CNvxMessageBoxMngmtMsgsView::OnCmdUpdateShowMsgBox(CCmdUI& ui) {
  const CNvxReportViewItem* context = GetRealItem(GetContextRealItem());
  // Without a context row the entry is shown unchecked.
  ui.SetCheck(context && context->IsChecked() ? 1 : 0);
}
