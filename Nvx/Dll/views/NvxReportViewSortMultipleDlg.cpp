/*
 * Edits the sort state of a report view in three pairs of combo box and check box. Opening the
 * dialog fills each combo box with the shown columns and sets it from the view's current state.
 * Each entry carries its real column index as its long value, and that index is what gets
 * compared, validated and handed back. A changed choice clears the levels that depend on it and
 * then updates which controls are enabled. On OK the levels become a list of keys for the view to
 * sort by.
 */
#include "Nvx/Dll/views/NvxReportViewSortMultipleDlg.h"

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>

IMPLEMENT_DYNAMIC(CNvxReportViewSortMultipleDlg, CNvxDialogCV)

namespace {
constexpr UINT kNoSelectionText = 26008;
constexpr UINT kSameColumnTwice = 26092;
}  // namespace

CNvxReportViewSortMultipleDlg::CNvxReportViewSortMultipleDlg(CWnd* pParent, CNvxReportView* view)
    : CNvxDialogCV(kTemplateId, pParent ? pParent->widget() : nullptr), m_pReportView(view) {}

CNvxReportViewSortMultipleDlg::~CNvxReportViewSortMultipleDlg() { m_pReportView = nullptr; }

int CNvxReportViewSortMultipleDlg::DoModal() { return CNvxDialog::DoModal(NvxGetNvxResourceHandle()); }

// Null if the control is not there or is no button, so callers test the result.
QAbstractButton* CNvxReportViewSortMultipleDlg::Ascending(int k) const {
  return qobject_cast<QAbstractButton*>(
      platform::ui::widgetFromHandle(platform::ui::GetDlgItem(GetSafeHwnd(), static_cast<int>(kCheckIds[k]))));
}

bool CNvxReportViewSortMultipleDlg::OnInitDialog() {
  const bool answer = CNvxDialogCV::OnInitDialog();
  std::vector<CNvxReportView::SORT_STATE_REALCOL> state;
  if (m_pReportView) m_pReportView->GetSortState(state);
  for (int k = 0; k < 3; ++k) {
    CNvxComboBox& combo = m_cmbSort[k];
    // The combo box is attached only while it has no window yet; its entries are built anew each
    // time.
    if (!combo.GetSafeHwnd()) combo.SubclassWindow(platform::ui::GetDlgItem(GetSafeHwnd(), static_cast<int>(kComboIds[k])));
    combo.ResetContent();
    combo.AddString(kNoSelection, NvxGetNvxResourceHandle(), kNoSelectionText);
    for (UINT r = 0; m_pReportView && r < m_pReportView->GetRealColumns(); ++r) {
      const CNvxReportViewCol* col = m_pReportView->GetRealCol(r);
      if (!col->IsHidden() && !col->IsDeleted()) combo.AddString(static_cast<long>(r), col->GetLabel());
    }
    // A level beyond the current sort keys starts with no selection and ascending. With keys for
    // columns 4 and 2, the third level is such a one.
    const bool set = static_cast<std::size_t>(k) < state.size();
    combo.SetLong(set ? static_cast<long>(state[k].nRealCol) : kNoSelection);
    if (QAbstractButton* check = Ascending(k)) check->setChecked(set ? state[k].bAscending != FALSE : true);
  }
  EnableDisable();
  (void)answer;
  return false;
}

void CNvxReportViewSortMultipleDlg::OnComboBoxSelChange(UINT controlId) {
  if (controlId == kComboIds[0] && m_cmbSort[0].GetLong() == kNoSelection) {
    m_cmbSort[1].SetLong(kNoSelection);
    m_cmbSort[2].SetLong(kNoSelection);
  } else if (controlId == kComboIds[1] && m_cmbSort[1].GetLong() == kNoSelection) {
    m_cmbSort[2].SetLong(kNoSelection);
  }
  EnableDisable();
}

void CNvxReportViewSortMultipleDlg::EnableDisable() {
  // A level can be used only when the one above it holds a column, and a direction only when its
  // own level does.
  const auto holds = [this](int k) { return m_cmbSort[k].GetLong() != kNoSelection; };
  if (QWidget* second = m_cmbSort[1].widget()) second->setEnabled(holds(0));
  if (QWidget* third = m_cmbSort[2].widget()) third->setEnabled(holds(1));
  for (int k = 0; k < 3; ++k)
    if (QAbstractButton* check = Ascending(k)) check->setEnabled(holds(k));
}

CWnd* CNvxReportViewSortMultipleDlg::ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) {
  if (CWnd* reported = CNvxDialogCV::ValidateAllDlgCtrls(mode, command, errorId, message)) return reported;
  const long first = m_cmbSort[0].GetLong(), second = m_cmbSort[1].GetLong(), third = m_cmbSort[2].GetLong();
  CWnd* twice = nullptr;
  // Empty levels are never duplicates of each other. Columns 4,2,4 report the third combo box;
  // 4,4,4 reports the second, because it is tested first.
  if (second != kNoSelection && second == first)
    twice = &m_cmbSort[1];
  else if (third != kNoSelection && (third == second || third == first))
    twice = &m_cmbSort[2];
  if (twice) NvxLoadString(NvxGetNvxResourceHandle(), kSameColumnTwice, message);
  return twice;
}

void CNvxReportViewSortMultipleDlg::OnOK() {
  // The levels are read before the base class handles OK, so the sort below no longer needs the
  // controls.
  std::vector<CNvxReportView::SORT_STATE_REALCOL> state;
  for (int k = 0; k < 3; ++k) {
    const long column = m_cmbSort[k].GetLong();
    // Empty levels are left out; with all three empty the view gets an empty list of keys.
    if (column == kNoSelection || column < 0) continue;
    const QAbstractButton* check = Ascending(k);
    state.push_back({static_cast<UINT>(column), check && check->isChecked()});
  }
  CNvxDialogCV::OnOK();
  if (!m_pReportView) return;
  m_pReportView->SortList(state);
  if (m_pReportView->SerializeSortState()) m_pReportView->StoreSortState();
}
