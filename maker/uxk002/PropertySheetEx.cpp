/*
 * Turns a property sheet into a wizard by adding three buttons to its button box and hiding the
 * sheet's own controls. Clicks and accept() end in the same three handlers, which ask the active
 * page and pass its answer to moveTo or end the dialog. back_ doubles as the mode flag, so
 * SetWizardButtons has no effect until SetWizardMode has run.
 */
#include "maker/uxk002/PropertySheetEx.h"

#include "maker/uxk002/PropertyPageEx.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabBar>

namespace {

// Null for a page of another class; the handlers then act as if it had answered 0, or agreed to
// finish.
CPropertyPageEx* pageEx(platform::ui::PropertyPage* page) { return dynamic_cast<CPropertyPageEx*>(page); }

}  // namespace

void CPropertySheetEx::FitPage() { adjustSize(); }

void CPropertySheetEx::SetWizardMode() {
  if (IsWizardMode()) return;
  auto* box = qobject_cast<QDialogButtonBox*>(OkButton()->parentWidget());
  back_ = new QPushButton(tr("< &Back"));
  next_ = new QPushButton(tr("&Next >"));
  finish_ = new QPushButton(tr("Finish"));
  for (QPushButton* button : {back_, next_, finish_}) {
    // An auto-default button would take Enter for itself while it has the focus.
    button->setAutoDefault(false);
    box->addButton(button, QDialogButtonBox::ActionRole);
  }
  // The box shows every button again when one is added: hide the sheet's own ones after.
  GetTabControl()->hide();
  OkButton()->hide();
  HelpButton()->hide();
  SetApplyButtonShown(false);
  AddControl(ID_WIZBACK, back_);
  AddControl(ID_WIZNEXT, next_);
  AddControl(ID_WIZFINISH, finish_);
  connect(back_, &QPushButton::clicked, this, [this] { wizardBack(); });
  connect(next_, &QPushButton::clicked, this, [this] { wizardNext(); });
  connect(finish_, &QPushButton::clicked, this, [this] { wizardFinish(); });
  SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

void CPropertySheetEx::SetWizardButtons(unsigned flags) {
  if (!IsWizardMode()) return;
  const bool finishShown = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  back_->setEnabled((flags & PSWIZB_BACK) != 0);
  next_->setVisible(!finishShown);
  next_->setEnabled(!finishShown && (flags & PSWIZB_NEXT) != 0);
  finish_->setVisible(finishShown);
  finish_->setEnabled((flags & PSWIZB_FINISH) != 0);
}

// In wizard mode the base accept() is not reached, so with neither button usable the sheet stays
// open.
void CPropertySheetEx::accept() {
  if (!IsWizardMode()) {
    PropertySheet::accept();
  } else if (finish_->isVisible() && finish_->isEnabled()) {
    wizardFinish();
  } else if (next_->isVisible() && next_->isEnabled()) {
    wizardNext();
  }
}

void CPropertySheetEx::wizardBack() {
  if (!back_->isEnabled()) return;
  CPropertyPageEx* page = pageEx(GetActivePage());
  moveTo(page ? page->OnWizardBack() : 0, -1);
}

void CPropertySheetEx::wizardNext() {
  if (!next_->isVisible() || !next_->isEnabled()) return;
  CPropertyPageEx* page = pageEx(GetActivePage());
  moveTo(page ? page->OnWizardNext() : 0, 1);
}

void CPropertySheetEx::wizardFinish() {
  if (!finish_->isVisible() || !finish_->isEnabled() || !isVisible()) return;
  CPropertyPageEx* page = pageEx(GetActivePage());
  if (page && !page->OnWizardFinish()) return;
  EndDialog(ID_WIZFINISH);
}

void CPropertySheetEx::moveTo(int answer, int step) {
  if (answer == -1 || !isVisible()) return;  // stays, or the handler ended the sheet
  if (answer == 0) {
    // From page 1 with step 1 and page 2 hidden this lands on page 3; with no shown page left in
    // that direction nothing moves.
    for (int index = GetActiveIndex() + step; index >= 0 && index < GetPageCount(); index += step)
      if (!IsPageHidden(index)) {
        SetActivePage(index);
        return;
      }
    return;
  }
  // Hidden pages are not skipped here, and an id that no page has leaves the sheet where it is.
  for (int index = 0; index < GetPageCount(); ++index)
    if (GetPage(index) && static_cast<int>(GetPage(index)->templateId()) == answer) {
      SetActivePage(index);
      return;
    }
}
