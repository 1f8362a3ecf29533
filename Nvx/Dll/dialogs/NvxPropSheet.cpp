/*
 * Drives a property sheet whose pages vote on OK and receive Apply in a fixed order, and which can
 * run as a wizard instead. Button removals are only recorded as flags before the run; DoModal
 * resets the initialised state and rewires Apply, OnInitDialog makes the page windows and posts a
 * message, and the handler of that message moves the buttons. That state also decides which calls
 * take effect: removals need it unset, renaming and HidePage need it set. Pages that are not
 * library pages get neither the document nor a vote on OK.
 */
#include "Nvx/Dll/dialogs/NvxPropSheet.h"

#include "Nvx/Dll/NvxInputControlContainer.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "Nvx/Dll/dialogs/NvxDlgToolBar.h"
#include "Nvx/Dll/dialogs/NvxPropPage.h"
#include "maker/qv32220/Qv32Windows.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Window.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

namespace ui = platform::ui;

CNvxPropSheet::CNvxPropSheet(const CString& caption, QWidget* parent, int selectPage)
    : CPropertySheet(platform::text::fromGbk(caption), parent, selectPage), m_wndSheet(this) {
  m_wndSheet.SubclassWindow(ui::windowHandle(this));
}

CNvxPropSheet::~CNvxPropSheet() {
  // Virtual calls stop at this class during destruction, so an OnUnsetDialogDocument override of a
  // derived sheet is not reached from here.
  UnsetDialogDocument();
  delete m_pToolbar;
  m_pToolbar = nullptr;
  m_wndSheet.UnsubclassWindow();
}

QPushButton* CNvxPropSheet::CancelButton() const { return qobject_cast<QPushButton*>(GetDlgItem(IDCANCEL)); }

void CNvxPropSheet::AddPage(CPropertyPage* page) {
  CPropertySheet::AddPage(page);
  if (m_pDialogDocument.IsEmpty()) return;
  if (auto* library = dynamic_cast<CNvxPropPage*>(page)) library->SetDialogDocument(m_pDialogDocument);
}

void CNvxPropSheet::SetDialogDocument(const CNvxPtrSmart<CNvxDocument>& document) {
  if (!m_pDialogDocument.IsEmpty() && m_pDialogDocument->Compare(document.Get())) return;
  // The pages give up the old document before they receive the new one.
  if (!m_pDialogDocument.IsEmpty()) UnsetDialogDocument();
  m_pDialogDocument = document;
  OnSetDialogDocument();
}

void CNvxPropSheet::UnsetDialogDocument() {
  if (m_pDialogDocument.IsEmpty()) return;
  // The member is emptied before the notification, so GetDialogDocument already returns an empty
  // pointer while the pages are told.
  m_pDialogDocument.Reset();
  OnUnsetDialogDocument();
}

void CNvxPropSheet::OnSetDialogDocument() {
  for (int index = 0; index < GetPageCount(); ++index)
    if (CNvxPropPage* page = LibraryPage(index)) page->SetDialogDocument(m_pDialogDocument);
}

void CNvxPropSheet::OnUnsetDialogDocument() {
  for (int index = 0; index < GetPageCount(); ++index)
    if (CNvxPropPage* page = LibraryPage(index)) page->UnsetDialogDocument();
}

void CNvxPropSheet::EnableToolbar(BOOL enable) {
  if (!enable) {
    delete m_pToolbar;
    m_pToolbar = nullptr;
    return;
  }
  // An existing toolbar object is kept, so a repeated CreateToolbar works on the same object.
  if (!m_pToolbar) m_pToolbar = new CNvxDlgToolBar(static_cast<CPropertySheet*>(this));
}

BOOL CNvxPropSheet::CreateToolbar(HINSTANCE module, UINT bitmapId, UINT controlId, DWORD style) {
  EnableToolbar(TRUE);
  if (!m_pToolbar) return FALSE;
  return m_pToolbar->Create(module, bitmapId, controlId, 0, style);
}

UINT CNvxPropSheet::GetNextFreeDlgItemID() {
  return static_cast<UINT>(Qv32GetNextFreeDlgItemID(ui::windowHandle(this)));
}

void CNvxPropSheet::RemoveContextHelpButton(BOOL remove) {
  if (!m_bInitialized) m_bRemoveContextHelp = remove;
}

void CNvxPropSheet::ApplyContextHelpButton() {
  // Done while the window is being created, because Qt hides a visible widget when its window
  // flags change.
  setWindowFlag(Qt::WindowContextHelpButtonHint, !m_bRemoveContextHelp);
}

int CNvxPropSheet::OnCreate() {
  ApplyContextHelpButton();
  return CPropertySheet::OnCreate();
}

void CNvxPropSheet::OnNcLButtonDown(UINT hitTest) { m_bHelpState = hitTest == static_cast<UINT>(HTHELP); }

CNvxPropPage* CNvxPropSheet::LibraryPage(int index) const { return dynamic_cast<CNvxPropPage*>(GetPage(index)); }

void CNvxPropSheet::RemoveOKButton(BOOL remove) {
  // accept and EnableOkButton also read the removal flags, so a change after the buttons are
  // placed would make behaviour and display disagree.
  if (!m_bInitialized && !m_bWizard) m_bRemoveOK = remove;
}

void CNvxPropSheet::RemoveCancelButton(BOOL remove) {
  if (!m_bInitialized && !m_bWizard) m_bRemoveCancel = remove;
}

void CNvxPropSheet::RemoveApplyButton(BOOL remove) {
  if (!m_bInitialized && !m_bWizard) m_bRemoveApply = remove;
}

void CNvxPropSheet::RenameOKButton(const CString& text) {
  if (m_bInitialized && !m_bWizard) OkButton()->setText(platform::text::fromGbk(text));
}

void CNvxPropSheet::RenameCancelButton(const CString& text) {
  if (m_bInitialized && !m_bWizard) CancelButton()->setText(platform::text::fromGbk(text));
}

void CNvxPropSheet::RenameApplyButton(const CString& text) {
  if (m_bInitialized && !m_bWizard) ApplyButton()->setText(platform::text::fromGbk(text));
}

void CNvxPropSheet::SetWizardMode() {
  if (m_bWizard) return;
  // OnInitDialog hides OK and Apply by this flag, so the mode has to be set before the run. It is
  // set even when no button box is found; the wizard button pointers then stay null, which is why
  // they are tested before use.
  m_bWizard = TRUE;
  auto* box = qobject_cast<QDialogButtonBox*>(OkButton()->parentWidget());
  if (!box) return;
  m_pBack = box->addButton(QStringLiteral("< Back"), QDialogButtonBox::ActionRole);
  m_pNext = box->addButton(QStringLiteral("Next >"), QDialogButtonBox::ActionRole);
  m_pFinish = box->addButton(QStringLiteral("Finish"), QDialogButtonBox::ActionRole);
  AddControl(ID_WIZBACK, m_pBack);
  AddControl(ID_WIZNEXT, m_pNext);
  AddControl(ID_WIZFINISH, m_pFinish);
  connect(m_pBack, &QPushButton::clicked, this, [this] { SetActivePage(WizardStep(-1)); });
  connect(m_pNext, &QPushButton::clicked, this, [this] { OnWizardNext(); });
  connect(m_pFinish, &QPushButton::clicked, this, [this] { accept(); });
}

QPushButton* CNvxPropSheet::WizardButton(UINT id) const {
  switch (id) {
    case ID_WIZBACK: return m_pBack;
    case ID_WIZNEXT: return m_pNext;
    case ID_WIZFINISH: return m_pFinish;
    default: return nullptr;
  }
}

int CNvxPropSheet::WizardStep(int step) const {
  // Hidden pages are stepped over. With pages 0 to 3, page 1 hidden and page 2 active, step -1
  // tries 1, skips it and returns 0; from page 0 the loop does not start and the result is -1.
  for (int index = GetActiveIndex() + step; index >= 0 && index < GetPageCount(); index += step)
    if (!IsPageHidden(index)) return index;
  return -1;
}

void CNvxPropSheet::OnWizardNext() { SetActivePage(WizardStep(1)); }

void CNvxPropSheet::SetWizardButtons(DWORD flags) {
  if (!m_bWizard) return;
  m_bWizardBack = (flags & PSWIZB_BACK) ? TRUE : FALSE;
  m_bWizardNext = (flags & PSWIZB_NEXT) ? TRUE : FALSE;
  // Either finish flag ties Finish to the verdict on OK. Flags 0x5 (back and finish) enable Back,
  // disable Next and leave Finish to EnableOkButton; flags 0x3 enable Back and Next and disable
  // Finish.
  m_bWizardFinishByOk = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) ? TRUE : FALSE;
  if (m_bWizardFinishByOk) {
    EnableOkButton();
    return;
  }
  if (m_pBack) m_pBack->setEnabled(m_bWizardBack);
  if (m_pNext) m_pNext->setEnabled(m_bWizardNext);
  if (m_pFinish) m_pFinish->setEnabled(false);
}

BOOL CNvxPropSheet::OnEnableOkButton(BOOL quiet) {
  for (int index = 0; index < GetPageCount(); ++index) {
    CNvxPropPage* page = LibraryPage(index);
    // A page without a window has no vote, and a hidden page cannot block OK.
    if (!page || !page->IsWindowCreated() || IsPageHidden(index)) continue;
    // The first refusal ends the loop, so with quiet FALSE only one page explains itself.
    if (!page->OnEnableOkButton(quiet)) return FALSE;
  }
  return TRUE;
}

BOOL CNvxPropSheet::EnableOkButton() {
  // Asked quietly, since this also runs on changes in the pages, when no text or page switch is
  // wanted. In a wizard whose Finish does not follow OK, the verdict is returned and no button
  // changes.
  const BOOL ok = OnEnableOkButton(TRUE);
  if (!m_bWizard) {
    OkButton()->setEnabled(ok != FALSE);
    if (!m_bRemoveApply && GetPage(0)) GetPage(0)->SetModified(ok != FALSE);
  } else if (m_bWizardFinishByOk) {
    if (m_pBack) m_pBack->setEnabled(m_bWizardBack);
    if (m_pNext) m_pNext->setEnabled(m_bWizardNext);
    if (m_pFinish) m_pFinish->setEnabled(ok != FALSE);
  }
  return ok;
}

BOOL CNvxPropSheet::HidePage(UINT page, BOOL hide) {
  // A negative number arrives as a very large UINT and fails the range test, so the cast below
  // stays within the page indexes.
  if (m_bWizard || !m_bInitialized || page >= static_cast<UINT>(GetPageCount())) return FALSE;
  const int index = static_cast<int>(page);
  if (hide) {
    if (!IsPageHidden(index)) SetPageHidden(index, true);
    return TRUE;
  }
  if (!IsPageHidden(index)) return FALSE;
  SetPageHidden(index, false);
  return TRUE;
}

// The initialised state is cleared at the start of each run. The disconnect also drops the
// connection made by an earlier run; without it, one click would apply twice in the second run.
int CNvxPropSheet::DoModal() {
  m_bModeless = FALSE;
  m_bInitialized = FALSE;
  // Apply is the library's own: the framework's handling is replaced.
  disconnect(ApplyButton(), &QPushButton::clicked, this, nullptr);
  connect(ApplyButton(), &QPushButton::clicked, this, [this] { OnApplyClicked(); });
  return CPropertySheet::DoModal();
}

bool CNvxPropSheet::OnInitDialog() {
  const bool result = CPropertySheet::OnInitDialog();
  if (m_bWizard) {
    OkButton()->hide();
    ApplyButton()->hide();
  }
  // Every page window is made once, then the first page comes back to the front.
  const int active = GetActiveIndex();
  // Activating a page makes its window. Without this walk, a page the user had not yet visited
  // would be left out of the verdict on OK.
  for (int index = 0; index < GetPageCount(); ++index)
    if (!IsPageHidden(index)) SetActivePage(index);
  SetActivePage(active);
  m_bInitialized = TRUE;
  // Posted so that RemoveButtons runs after this initialisation has returned, when the buttons
  // have the places it reads.
  ui::PostMessage(m_wndSheet.GetSafeHwnd(), WM_NVX_POST_INITDIALOG, 0, 0);
  return result;
}

void CNvxPropSheet::RemoveButtons() {
  if (m_bWizard || !(m_bRemoveApply || m_bRemoveCancel || m_bRemoveOK)) return;
  QPushButton* ok = OkButton();
  QPushButton* cancel = CancelButton();
  QPushButton* apply = ApplyButton();
  // The buttons keep the places set here.
  if (QWidget* box = ok->parentWidget(); box && box->layout()) box->layout()->setEnabled(false);
  // Both places are read before anything moves. With OK, Cancel and Apply at x 100, 200 and 300,
  // removing Apply puts OK at 200 and Cancel at 300; removing Cancel puts OK at 200; removing both
  // puts OK at 300. Removing only OK moves nothing.
  const QRect cancelPlace = cancel->geometry();
  const QRect applyPlace = apply->geometry();
  if (m_bRemoveApply) {
    apply->hide();
    if (m_bRemoveCancel && !m_bRemoveOK) ok->setGeometry(applyPlace);
    else if (!m_bRemoveCancel && m_bRemoveOK) cancel->setGeometry(applyPlace);
    else if (!m_bRemoveCancel && !m_bRemoveOK) {
      ok->setGeometry(cancelPlace);
      cancel->setGeometry(applyPlace);
    }
  }
  if (m_bRemoveCancel) {
    cancel->hide();
    if (!m_bRemoveApply) ok->setGeometry(cancelPlace);
  }
  if (m_bRemoveOK) ok->hide();
}

void CNvxPropSheet::OnApplyClicked() {
  if (!HandleApplyButton()) {
    // With the library's handling off, the active page can refuse to be left, and the first page
    // whose OnApply fails ends the round.
    if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive()) return;
    for (int index = 0; index < GetPageCount(); ++index)
      if (CPropertyPage* page = GetPage(index); page && page->IsWindowCreated() && !page->OnApply()) return;
    return;
  }
  OnApplyButtonClicked();
  CPropertyPage* active = GetActivePage();
  // With the library's handling on, results are ignored and a refusing page does not stop the
  // others. With pages 0 to 2 and page 1 active the order is 1, 0, 2; the test against active
  // keeps page 1 from applying twice.
  if (active) active->OnApply();
  for (int index = 0; index < GetPageCount(); ++index)
    if (CPropertyPage* page = GetPage(index); page && page != active && page->IsWindowCreated()) page->OnApply();
}

void CNvxPropSheet::accept() {
  // Finish of the wizard also arrives here, and the wizard test sends it to the framework's
  // accept.
  if (m_bRemoveOK && !m_bRemoveApply && !m_bWizard) {
    OnOkButtonClicked();
    OnApplyClicked();
    return;
  }
  CPropertySheet::accept();
}

void CNvxPropSheet::moveEvent(QMoveEvent* event) {
  if (m_bInitialized)
    for (int index = 0; index < GetPageCount(); ++index)
      if (CNvxPropPage* page = LibraryPage(index)) page->HideTooltip();
  CPropertySheet::moveEvent(event);
}

void CNvxPropSheet::keyPressEvent(QKeyEvent* event) {
  // Enter is OK also while OK is removed (then it applies).
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_bWizard) {
    accept();
    return;
  }
  CPropertySheet::keyPressEvent(event);
}

LRESULT CNvxPropSheet::CSheetWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NVX_POST_INITDIALOG && message != 0) {
    // The buttons are placed first, so an OnPostInitDialog override finds them where they will
    // stay.
    m_pSheet->RemoveButtons();
    m_pSheet->OnPostInitDialog();
    return 0;
  }
  // The press is only noted and then passed on, so the caption keeps its normal behaviour.
  if (message == WM_NCLBUTTONDOWN) m_pSheet->OnNcLButtonDown(static_cast<UINT>(wParam));
  return CWnd::WindowProc(message, wParam, lParam);
}
