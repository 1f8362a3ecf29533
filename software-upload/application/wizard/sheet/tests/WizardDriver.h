#pragma once
// Drives the install wizard's sheet as a user would, for widget tests: Next, Back, a box or
// option by id, a folder typed into the active directory page with its lines selected.

#include "software-upload/application/wizard/sheet/DirectoryPage.h"
#include "software-upload/application/wizard/sheet/InstWizardPropertySheet.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <stdexcept>
#include <string>

namespace fenlo::wizardtest {

inline CInstWizardDirectoryPage& directoryPage(CInstWizardPropertySheet& sheet) {
  auto* page = qobject_cast<CInstWizardDirectoryPage*>(sheet.ActivePage());
  if (page == nullptr) throw std::runtime_error("the active page is no directory page");
  return *page;
}
inline void next(CInstWizardPropertySheet& sheet) { sheet.NextButton()->click(); }
inline void back(CInstWizardPropertySheet& sheet) { sheet.BackButton()->click(); }
// Types the folder into the active directory page and selects every line (or the first).
inline void choose(CInstWizardPropertySheet& sheet, const std::string& folder, bool everyLine = false) {
  CInstWizardDirectoryPage& page = directoryPage(sheet);
  page.DirectoryEdit()->setText(QString::fromStdString(folder));
  QListWidget* list = page.List();
  for (int i = 0; i < list->count() && (everyLine || i < 1); ++i) list->item(i)->setSelected(true);
}
inline QStringList lines(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}
// Sets the active page's box or option of that id (false when the page has none).
inline bool check(CInstWizardPropertySheet& sheet, int id, bool on = true) {
  auto* box = qobject_cast<QAbstractButton*>(sheet.ActivePage()->GetDlgItem(id));
  if (box == nullptr) return false;
  if (box->isChecked() != on) box->click();
  return true;
}

}  // namespace fenlo::wizardtest
