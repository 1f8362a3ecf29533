/*
 * Edits the message box settings on a copy and commits them on OK. The entry points store the
 * filter before the dialog is built, because OnInitDialog reads it when it passes the copy's
 * address to the explorer view. The view works on m_table directly, so OnOK has nothing to collect
 * from it.
 */
#include "Nvx/Dll/views/NvxMessageBoxMngmtDialog.h"

#include "Nvx/Dll/NvxMessageBox.h"
#include "Nvx/Dll/views/NvxMessageBoxMngmtMsgsView.h"
#include "Nvx/Dll/views/NvxMessageBoxMngmtView.h"

IMPLEMENT_DYNCREATE(CNvxMessageBoxMngmtDialog, CNvxDialog)

namespace {
constexpr UINT kShow = 5;  // SW_SHOW
}  // namespace

CNvxMessageBoxMngmtDialog::CNvxMessageBoxMngmtDialog() : CNvxDialog(IDD, nullptr) {}

CNvxMessageBoxMngmtDialog::~CNvxMessageBoxMngmtDialog() = default;

int CNvxMessageBoxMngmtDialog::DoModal(BOOL bOnlyHeld) {
  m_bOnlyHeld = bOnlyHeld;
  return CNvxDialog::DoModal(NvxGetNvxResourceHandle());
}

BOOL CNvxMessageBoxMngmtDialog::CreateModeless(BOOL bOnlyHeld, QWidget* parent) {
  m_bOnlyHeld = bOnlyHeld;
  return Create(NvxGetNvxResourceHandle(), parent);
}

CNvxMessageBoxMngmtMsgsView* CNvxMessageBoxMngmtDialog::GetMsgsView() const {
  return m_pView ? m_pView->GetMsgsView() : nullptr;
}

bool CNvxMessageBoxMngmtDialog::OnInitDialog() {
  CNvxDialog::OnInitDialog();
  auto* view = new CNvxMessageBoxMngmtView;
  m_pView = view;
  m_table = *CNvxMessageBox::GetMessageBoxTable();
  // Taken after the copy and before anything is listed: the held filter tests this state, so a box
  // stays listed after its check mark changes.
  m_table.HoldOrgValues();
  view->SetLookupTable(&m_table, m_bOnlyHeld);
  // The view's window first, then it takes the frame's place (and its initial update).
  QWidget* frame = GetDlgItem(IDC_VIEW);
  const QRect area = frame ? frame->geometry() : QRect();
  // QRect::right() is the last pixel inside, while CRect's right edge lies outside: left 10 and
  // width 100 give 109, so 110 is passed.
  view->Create(nullptr, WS_CHILD, CRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1), this, IDC_VIEW);
  view->ExchangeDlgItem(this, IDC_VIEW, TRUE, kShow, CNvxPtrSmart<CNvxDocument>());
  if (QWidget* control = GetDlgItem(IDC_VIEW)) control->setFocus();
  return false;
}

void CNvxMessageBoxMngmtDialog::OnOK() {
  CNvxMessageBoxSettingsLookupTable* table = CNvxMessageBox::GetMessageBoxTable();
  *table = m_table;
  table->WriteIniFile();
  CNvxDialog::OnOK();
}
