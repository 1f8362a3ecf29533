/*
 * Lets a property sheet treat its validating pages as one form. Searches for an empty, invalid or
 * focus-blocking field ask the pages in the order PagesInOrder gives and stop at the first page
 * that reports one. The page found goes back through the page argument, and PageOf turns that
 * value into a page again when a text has to be shown there. A stored empty flag decides whether
 * OK is enabled, while accept, OnApplyClicked and OnWizardNext call ValidateCommand first and
 * reach the base class only when it returns zero.
 */
#include "Nvx/Dll/dialogs/NvxPropSheetCV.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/dialogs/NvxPropPage.h"
#include "platform/ui/Window.h"

#include <QMouseEvent>
#include <QPushButton>

namespace ui = platform::ui;

// The class lists CNvxPropSheet as its first base, so the sheet is fully constructed when
// SheetWnd() is evaluated for the container.
CNvxPropSheetCV::CNvxPropSheetCV(const CString& caption, QWidget* parent, int selectPage)
    : CNvxPropSheet(caption, parent, selectPage), CNvxInputControlContainer(SheetWnd()) {}

// Unhooks in the body, while both base classes still exist.
CNvxPropSheetCV::~CNvxPropSheetCV() { UnhookAllDlgCtrls(); }

std::vector<CNvxPropPageCV*> CNvxPropSheetCV::PagesInOrder() const {
  std::vector<CNvxPropPageCV*> pages;
  const int active = GetActiveIndex();
  auto take = [&](int index) {
    auto* page = dynamic_cast<CNvxPropPageCV*>(GetPage(index));
    // Pages of another class fail the cast above and drop out here, as do hidden pages and pages
    // without a window.
    if (page && page->IsWindowCreated() && !IsPageHidden(index)) pages.push_back(page);
  };
  // With page 2 active out of four the order is 2, 0, 1, 3. Without an active page (a negative
  // index) the loop below takes them all by index.
  if (active >= 0) take(active);
  for (int index = 0; index < GetPageCount(); ++index)
    if (index != active) take(index);
  return pages;
}

bool CNvxPropSheetCV::OnInitDialog() {
  const bool result = CNvxPropSheet::OnInitDialog();
  // Runs after the base initialisation, so controls hooked up to this point do not stay hooked;
  // the container is hooked last.
  UnhookAllDlgCtrls();
  HookContainer();
  return result;
}

void CNvxPropSheetCV::OnPostInitDialog() {
  // The sheet's own controls (buttons, tabs) are not hooked: the fields live on the
  // pages, whose containers report to this one.
  unsigned long page = 0;
  // Sets the flag and refreshes the button unconditionally. ReevaluateEmptyFields would return
  // early if the flag already matched, and the button would miss its first update.
  SetHasEmptyFields(GetFirstEmptyDlgItem(page) ? 1 : 0);
  EnableOkButton();
}

void CNvxPropSheetCV::ReevaluateEmptyFields() {
  unsigned long page = 0;
  const int empty = GetFirstEmptyDlgItem(page) ? 1 : 0;
  if (empty == HasEmptyFields()) return;
  SetHasEmptyFields(empty);
  EnableOkButton();
}

// Before initialisation the page is simply added. Later it is also activated briefly, because a
// page counts in the empty state only once its window exists; then the page that was active
// returns.
void CNvxPropSheetCV::AddPage(CPropertyPage* page) {
  if (!Initialized()) {
    CNvxPropSheet::AddPage(page);
    return;
  }
  const int active = GetActiveIndex();
  CNvxPropSheet::AddPage(page);
  // Empty-state notifications during the activation are ignored; the single evaluation at the end
  // covers them.
  m_bEmptyTrackingSuspended = 1;
  SetActivePage(page);
  m_bEmptyTrackingSuspended = 0;
  if (active >= 0) SetActivePage(active);
  ReevaluateEmptyFields();
}

void CNvxPropSheetCV::RemovePage(int page) {
  CNvxPropSheet::RemovePage(page);
  // The removed page may have held the last empty field, or have been the reason OK was disabled.
  if (Initialized()) ReevaluateEmptyFields();
}

// Goes through the index overload, so the empty state is evaluated here too.
void CNvxPropSheetCV::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

BOOL CNvxPropSheetCV::HidePage(UINT page, BOOL hide) {
  if (!CNvxPropSheet::HidePage(page, hide)) return FALSE;
  ReevaluateEmptyFields();
  return TRUE;
}

// Sets page only when a field is found; on a null result the caller's value is untouched.
CWnd* CNvxPropSheetCV::GetFirstEmptyDlgItem(unsigned long& page) {
  for (CNvxPropPageCV* candidate : PagesInOrder()) {
    unsigned long errorId = 0;
    if (CWnd* empty = candidate->GetFirstEmptyDlgItem(errorId)) {
      page = reinterpret_cast<unsigned long>(candidate);
      return empty;
    }
  }
  return nullptr;
}

CWnd* CNvxPropSheetCV::ValidateAllDlgCtrls(int mode, int command, unsigned long& page, CString& message) {
  const std::vector<CNvxPropPageCV*> pages = PagesInOrder();
  for (size_t at = 0; at < pages.size(); ++at) {
    const bool active = pages[at] == GetActivePage();
    // Next concerns the active page alone. If that page is not a validating one, the first entry
    // is some other page and the loop ends with nothing checked; the break at the end of the loop
    // stops the walk after the active page has passed.
    if (!active && command == ID_WIZNEXT) break;
    unsigned long errorId = 0;
    if (CWnd* invalid = pages[at]->ValidateAllDlgCtrls(mode, command, errorId, message)) {
      page = reinterpret_cast<unsigned long>(pages[at]);
      return invalid;
    }
    if (command == ID_WIZNEXT) break;
  }
  return nullptr;
}

int CNvxPropSheetCV::FocusIsBlocked() {
  if (CNvxInputControlContainer::FocusIsBlocked()) return 1;
  for (CNvxPropPageCV* page : PagesInOrder())
    if (page->FocusIsBlocked()) return 1;
  return 0;
}

int CNvxPropSheetCV::OnDlgItemGainFocus(HWND control) {
  // The container can refuse the focus first; then the active page decides, and a page of another
  // class raises no objection.
  if (!CNvxInputControlContainer::OnDlgItemGainFocus(control)) return 0;
  auto* active = dynamic_cast<CNvxPropPageCV*>(GetActivePage());
  return active ? active->OnDlgItemGainFocus(control) : 1;
}

void CNvxPropSheetCV::OnDlgCtrlEmptyChanged(UINT, int) {
  if (m_bEmptyTrackingSuspended) return;
  ReevaluateEmptyFields();
}

void CNvxPropSheetCV::OnPrepareShowValidationText(HWND, UINT, unsigned long page, CString*) {
  // A value of zero names no page and leaves the active page alone.
  if (CNvxPropPageCV* owner = PageOf(page); owner && owner != GetActivePage()) SetActivePage(owner);
}

void CNvxPropSheetCV::OnShowValidationText(HWND window, UINT id, unsigned long page, CString* message) {
  CNvxPropPageCV* owner = PageOf(page);
  if (!owner) return;
  // Checked here as well, so the text appears on the front page even if no prepare call switched
  // to it.
  if (owner != GetActivePage()) SetActivePage(owner);
  owner->OnShowValidationText(window, id, page, message);
}

void CNvxPropSheetCV::OnEmptyFieldsChanged(int) { EnableOkButton(); }

BOOL CNvxPropSheetCV::OnEnableOkButton(BOOL quiet) {
  if (!HasEmptyFields()) return TRUE;
  // A quiet call only answers; the other form also switches page, shows the text and moves the
  // focus.
  if (quiet) return FALSE;
  unsigned long value = 0;
  CWnd* empty = GetFirstEmptyDlgItem(value);
  if (CNvxPropPageCV* page = PageOf(value); empty && page) {
    SetActivePage(page);
    page->ShowTextAt(empty->GetSafeHwnd(), NvxFieldMustNotBeEmptyText());
    if (QWidget* widget = empty->widget()) widget->setFocus(Qt::OtherFocusReason);
  }
  return FALSE;
}

void CNvxPropSheetCV::OnDisabledOkButtonClicked(UINT) {
  auto* active = dynamic_cast<CNvxPropPageCV*>(GetActivePage());
  if (active) {
    CString text;
    HWND current = active->GetWndTopmostFocus();
    const LRESULT state = current && ui::IsWindow(current)
                              ? ui::SendMessage(current, WM_NVX_INPUT_CONTROL_VALIDATE, reinterpret_cast<WPARAM>(&text), 0)
                              : 0;
    // The focused control answers first. Reply 0 lets the search go on, 1 means an empty field and
    // gets the standard text, and other values keep the text the control wrote.
    if (state == 1) text = NvxFieldMustNotBeEmptyText();
    if (state != 0) {
      active->ShowTextAt(current, text);
      return;
    }
    if (!active->OnEnableOkButton(FALSE)) return;
  }
  // The active page was asked above; the rest follow until one refuses and has shown its reason.
  for (CNvxPropPageCV* page : PagesInOrder())
    if (page != active && !page->OnEnableOkButton(FALSE)) return;
}

void CNvxPropSheetCV::mousePressEvent(QMouseEvent* event) {
  CNvxPropSheet::mousePressEvent(event);
  // Qt passes a mouse press on a disabled child on to its parent, so the sheet looks up which
  // button lies under the pointer. Enabled buttons handle their own clicks.
  QWidget* child = childAt(event->position().toPoint());
  if (!child || child->isEnabled() || !child->isVisible()) return;
  if (child == OkButton()) OnDisabledOkButtonClicked(IDOK);
  else if (child == ApplyButton()) OnDisabledOkButtonClicked(ID_APPLY_NOW);
  else if (child == WizardButton(ID_WIZFINISH)) OnDisabledOkButtonClicked(ID_WIZFINISH);
}

void CNvxPropSheetCV::accept() {
  // In a wizard the accepting button is Finish, so its command is the one validated.
  if (ValidateCommand(m_bWizard ? ID_WIZFINISH : IDOK)) return;
  CNvxPropSheet::accept();
}

void CNvxPropSheetCV::OnApplyClicked() {
  if (ValidateCommand(ID_APPLY_NOW)) return;
  CNvxPropSheet::OnApplyClicked();
}

void CNvxPropSheetCV::OnWizardNext() {
  if (ValidateCommand(ID_WIZNEXT)) return;
  CNvxPropSheet::OnWizardNext();
}
