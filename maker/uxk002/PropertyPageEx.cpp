/*
 * Drives the sheet's OK button from the page's picture edits, and calls CreateChildren before the
 * framework's own page initialisation.
 */
#include "maker/uxk002/PropertyPageEx.h"

#include "platform/ui/MessageBoxType.h"
#include "platform/ui/PropertySheet.h"

bool CPropertyPageEx::OnInitDialog() {
  CreateChildren(ExchangeId() ? GetDlgItem(ExchangeId()) : nullptr, this);
  bool result = PropertyPage::OnInitDialog();
  EnableOkButton();
  return result;
}

bool CPropertyPageEx::OnSetActive() {
  bool result = PropertyPage::OnSetActive();
  EnableOkButton();
  return result;
}

void CPropertyPageEx::OnDestroy() { ForgetChildren(); }

QWidget* CPropertyPageEx::OkButtonOfHost() const {
  // Without a sheet this is null and EnableOkButton does nothing.
  return Sheet() ? Sheet()->GetDlgItem(platform::ui::IDOK) : nullptr;
}
