#pragma once
// One page of the install wizard's sheet: a widget of the sheet's stack whose handlers steer
// the flow themselves (they activate the next page through the sheet and set its buttons).
// OnInitDialog runs once, at the page's first activation, as a property page's window is
// made then.

#include "software-upload/application/wizard/WizardFlow.h"

#include <QString>
#include <QWidget>

namespace fenlo {

class CInstWizardPropertySheet;

class CInstWizardPage : public QWidget {
  Q_OBJECT

 public:
  CInstWizardPage(CInstWizardPropertySheet& sheet, wizard::WizardPage page, const QString& caption);

  wizard::WizardPage Kind() const { return page_; }
  const QString& Caption() const { return caption_; }
  // The control of the page's template with that id, or nullptr.
  QWidget* GetDlgItem(int id) const;

  virtual void OnInitDialog() {}
  virtual void OnSetActive() = 0;
  virtual void OnWizardNext() = 0;
  virtual void OnWizardBack() = 0;

  // Whether OnInitDialog has run.
  bool initialised = false;

 protected:
  void SetControl(int id, QWidget* control);
  CInstWizardPropertySheet& sheet_;

 private:
  wizard::WizardPage page_;
  QString caption_;
};

}  // namespace fenlo
