/*
 * Ties a page's controls to numeric ids through object names: SetControl(1181, button) names the
 * button "control-1181", and GetDlgItem searches the page's children for that name.
 */
#include "software-upload/application/wizard/sheet/InstWizardPage.h"

namespace fenlo {

namespace {

QString controlName(int id) { return QStringLiteral("control-%1").arg(id); }

}  // namespace

CInstWizardPage::CInstWizardPage(CInstWizardPropertySheet& sheet, wizard::WizardPage page, const QString& caption)
    : sheet_(sheet), page_(page), caption_(caption) {}

QWidget* CInstWizardPage::GetDlgItem(int id) const { return findChild<QWidget*>(controlName(id)); }

void CInstWizardPage::SetControl(int id, QWidget* control) { control->setObjectName(controlName(id)); }

}  // namespace fenlo
