/*
 * Connects the find dialog's controls to the search criteria shared by all list views.
 * OnInitDialog fills the controls from the criteria, and from then on each change is written
 * straight back, usually with m_bRestart set so that the next step begins at an end of the list.
 * The buttons hand the work to the CNvxListViewFind object, which reads the same record, so there
 * is no separate step to apply the input. A modal dialog closes after one action, a modeless one
 * stays open for more.
 */
#include "Nvx/Dll/views/NvxListViewFindDialog.h"

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxListCtrlTexts.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "platform/text/Gbk.h"
#include "platform/text/qt/QtText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr UINT kNone = static_cast<UINT>(-1);
constexpr WORD kButtonClicked = 0;  // BN_CLICKED

}  // namespace

CNvxListViewFindDialog::CNvxListViewFindDialog(CNvxListView* view, CNvxListViewFind* find)
    : CNvxDialog(IDD, view), m_pListView(view), m_pFind(find) {}

// Neither the view nor the find object is owned, so the pointers are only cleared.
CNvxListViewFindDialog::~CNvxListViewFindDialog() {
  m_pListView = nullptr;
  m_pFind = nullptr;
}

CNvxListViewListCtrl& CNvxListViewFindDialog::ListCtrl() { return m_pListView->GetListCtrl(); }

bool CNvxListViewFindDialog::OnInitDialog() {
  CNvxDialog::OnInitDialog();
  // A control that is absent or of another type gives a null pointer here, so the code below tests
  // each one before using it.
  m_editSearch = qobject_cast<QLineEdit*>(GetDlgItem(IDC_SEARCH));
  m_chkMatchWord = qobject_cast<QCheckBox*>(GetDlgItem(IDC_MATCH_WORD));
  m_chkMatchCase = qobject_cast<QCheckBox*>(GetDlgItem(IDC_MATCH_CASE));
  m_btnCheckAll = qobject_cast<QPushButton*>(GetDlgItem(IDC_CHECK_ALL));
  m_btnAddToChecked = qobject_cast<QPushButton*>(GetDlgItem(IDC_ADD_TO_CHECKED));
  m_btnSelectAll = qobject_cast<QPushButton*>(GetDlgItem(IDC_SELECT_ALL));
  m_btnAddToSelection = qobject_cast<QPushButton*>(GetDlgItem(IDC_ADD_TO_SELECTION));
  m_btnFindNext = qobject_cast<QPushButton*>(GetDlgItem(IDC_FIND_NEXT));
  m_btnFindPrev = qobject_cast<QPushButton*>(GetDlgItem(IDC_FIND_PREV));
  m_radFromBeginning = qobject_cast<QRadioButton*>(GetDlgItem(IDC_FROM_BEGINNING));
  m_radFromFocused = qobject_cast<QRadioButton*>(GetDlgItem(IDC_FROM_FOCUSED));
  // The column box is a member attached to its control, and this has to happen before FillColumns
  // adds entries to it.
  m_cmbColumn.SubclassDlgItem(IDC_COLUMN, DialogWnd());

  CNvxListViewFind::CSearchCrit& crit = SearchCrit();
  crit.m_bRestart = TRUE;
  if (m_editSearch) {
    // The text is set before the signal is connected, so filling the field does not count as an
    // edit.
    m_editSearch->setText(platform::text::fromGbk(crit.m_strSearch));
    connect(m_editSearch, &QLineEdit::textChanged, this, [this] { OnSearchStringChange(); });
  }
  if (m_chkMatchWord) {
    m_chkMatchWord->setChecked(crit.m_bMatchWord != FALSE);
    connect(m_chkMatchWord, &QCheckBox::clicked, this, [this] { OnMatchWord(); });
  }
  if (m_chkMatchCase) {
    m_chkMatchCase->setChecked(crit.m_bMatchCase != FALSE);
    connect(m_chkMatchCase, &QCheckBox::clicked, this, [this] { OnMatchCase(); });
  }
  // The two buttons are used only as a pair, so OnSearchFrom can rely on m_radFromBeginning being
  // there.
  if (m_radFromBeginning && m_radFromFocused) {
    m_radFromBeginning->setChecked(crit.m_bFromBeginning != FALSE);
    m_radFromFocused->setChecked(crit.m_bFromBeginning == FALSE);
    connect(m_radFromBeginning, &QRadioButton::clicked, this, [this] { OnSearchFrom(); });
    connect(m_radFromFocused, &QRadioButton::clicked, this, [this] { OnSearchFrom(); });
  }
  FillColumns();
  if (!m_pListView->ShowCheckboxes()) {
    for (QPushButton* button : {m_btnCheckAll, m_btnAddToChecked}) {
      if (!button) continue;
      button->setEnabled(false);
      button->hide();
    }
  }
  EnableDisable();
  return true;
}

// Each entry carries its column number as its value, so the choice does not depend on its position
// in the box. Titles are cut to a length of 260.
void CNvxListViewFindDialog::FillColumns() {
  CNvxListViewFind::CSearchCrit& crit = SearchCrit();
  m_cmbColumn.ResetContent();
  m_cmbColumn.AddString(kAllColumns, NvxGetNvxResourceHandle(), IDS_ALL_COLUMNS);
  std::vector<CNvxListView::COL_ORDER> columns;
  const UINT count = m_pListView->GetColumns(columns);
  for (const CNvxListView::COL_ORDER& column : columns)
    m_cmbColumn.AddString(static_cast<long>(column.column),
                          platform::text::gbkLeft(NvxListColumnTitle(ListCtrl(), static_cast<int>(column.column)), 260));
  // The criteria may come from another view: column 7 in a view with 5 columns is out of range, so
  // the search falls back to all columns.
  if (crit.m_nCol == kNone || crit.m_nCol >= count) crit.m_bSearchAll = TRUE;
  m_cmbColumn.SetLong(crit.m_bSearchAll ? kAllColumns : static_cast<long>(crit.m_nCol));
}

// Without a search text there is nothing to find, so all six action buttons are off.
void CNvxListViewFindDialog::EnableDisable() {
  const bool on = !SearchCrit().m_strSearch.empty();
  for (QPushButton* button :
       {m_btnFindNext, m_btnFindPrev, m_btnSelectAll, m_btnAddToSelection, m_btnCheckAll, m_btnAddToChecked})
    if (button) button->setEnabled(on);
  // The loop above may just have enabled the two check buttons, so a view without checkboxes has
  // to turn them off again afterwards.
  if (!m_pListView->ShowCheckboxes())
    for (QPushButton* button : {m_btnCheckAll, m_btnAddToChecked})
      if (button) button->setEnabled(false);
}

void CNvxListViewFindDialog::OnCancel() {
  if (Modeless()) {
    // Stored before the window goes, because the next modeless ShowFindDialog creates a new window
    // and loads the criteria from the profile again.
    if (m_pFind) m_pFind->StoreCustomProperties();
    DestroyDialogWindow();
    return;
  }
  CNvxDialog::OnCancel();
}

// Restarts the search only when the choice really changes; picking the current entry again leaves
// the search where it is.
void CNvxListViewFindDialog::OnComboBoxSelChange(UINT controlId) {
  if (controlId != IDC_COLUMN) return;
  CNvxListViewFind::CSearchCrit& crit = SearchCrit();
  const long value = m_cmbColumn.GetLong();
  if (value == kAllColumns) {
    if (!crit.m_bSearchAll) {
      // With kNone as the column, a later pick of a single column differs from m_nCol and is taken
      // as a change.
      crit.m_nCol = kNone;
      crit.m_bRestart = TRUE;
      crit.m_bSearchAll = TRUE;
    }
  } else if (static_cast<UINT>(value) != crit.m_nCol) {
    crit.m_nCol = static_cast<UINT>(value);
    crit.m_bRestart = TRUE;
    crit.m_bSearchAll = FALSE;
  }
}

BOOL CNvxListViewFindDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The high word holds the notification code and the low word the control's id. Anything but a
  // click on one of the six action buttons goes to the base class.
  if (HIWORD(wParam) == kButtonClicked) {
    switch (LOWORD(wParam)) {
      case IDC_FIND_NEXT: OnFindNextClicked(); return TRUE;
      case IDC_FIND_PREV: OnFindPrevClicked(); return TRUE;
      case IDC_SELECT_ALL: OnSelectAllClicked(); return TRUE;
      case IDC_ADD_TO_SELECTION: OnAddToSelectionClicked(); return TRUE;
      case IDC_CHECK_ALL: OnCheckAllClicked(); return TRUE;
      case IDC_ADD_TO_CHECKED: OnAddToCheckedClicked(); return TRUE;
      default: break;
    }
  }
  return CNvxDialog::OnCommand(wParam, lParam);
}

void CNvxListViewFindDialog::EndIfModal() {
  // A modal dialog ends with result 1 whether or not a row was found.
  if (!Modeless()) EndDialog(1);
}

void CNvxListViewFindDialog::OnFindNextClicked() {
  if (m_pFind) m_pFind->FindNext(TRUE);
  EndIfModal();
}

void CNvxListViewFindDialog::OnFindPrevClicked() {
  if (m_pFind) m_pFind->FindNext(FALSE);
  EndIfModal();
}

void CNvxListViewFindDialog::OnSelectAllClicked() {
  // The shared record itself is passed, so the forward direction and the restart flag set while
  // collecting remain in it afterwards.
  if (m_pFind) m_pFind->SelectAllMatching(SearchCrit(), FALSE);
  EndIfModal();
}

void CNvxListViewFindDialog::OnAddToSelectionClicked() {
  if (m_pFind) m_pFind->SelectAllMatching(SearchCrit(), TRUE);
  EndIfModal();
}

void CNvxListViewFindDialog::OnCheckAllClicked() {
  if (m_pFind) m_pFind->CheckAllMatching(SearchCrit(), FALSE);
  EndIfModal();
}

void CNvxListViewFindDialog::OnAddToCheckedClicked() {
  if (m_pFind) m_pFind->CheckAllMatching(SearchCrit(), TRUE);
  EndIfModal();
}

void CNvxListViewFindDialog::OnMatchWord() {
  SearchCrit().m_bMatchWord = m_chkMatchWord->isChecked();
  // Rows already passed may match under the changed setting, so the search starts over.
  SearchCrit().m_bRestart = TRUE;
}

void CNvxListViewFindDialog::OnMatchCase() {
  SearchCrit().m_bMatchCase = m_chkMatchCase->isChecked();
  SearchCrit().m_bRestart = TRUE;
}

// Choosing the focused row clears m_bRestart: with row 4 focused and not the last one found, the
// next step tests row 4 first. Choosing the beginning sets the flag again.
void CNvxListViewFindDialog::OnSearchFrom() {
  CNvxListViewFind::CSearchCrit& crit = SearchCrit();
  const BOOL fromBeginning = m_radFromBeginning->isChecked();
  // The comparison is with the criteria, not with the button's earlier state. FindNext clears
  // m_bFromBeginning after a hit, so clicking the already marked beginning button then counts as a
  // change and restarts the search.
  if (fromBeginning == crit.m_bFromBeginning) return;
  crit.m_bFromBeginning = fromBeginning;
  crit.m_bRestart = crit.m_bFromBeginning;
}

void CNvxListViewFindDialog::OnSearchStringChange() {
  // Runs at each edit of the field. The criteria hold GBK text, so the field's Unicode text is
  // converted here, the reverse of what OnInitDialog does.
  SearchCrit().m_strSearch = platform::text::toGbk(m_editSearch->text());
  SearchCrit().m_bRestart = TRUE;
  // Comes after the text is stored, since the buttons' state is taken from the criteria and not
  // from the field.
  EnableDisable();
}
