#pragma once
// CPropertyPageEx: the framework property page with picture edits, required fields, the
// sheet's OK state computed by OnEnableOk (again each time the page comes to the front)
// and child dialogs in the place of one of its controls.

#include "maker/uxk002/ChildDialogHost.h"
#include "maker/uxk002/PicEditHost.h"
#include "maker/uxk002/UavClient.h"
#include "platform/ui/MfcNames.h"
#include "platform/ui/PropertyPage.h"

class CPropertyPageEx : public platform::ui::PropertyPage,
                        public CPicEditHost,
                        public CChildDialogHost,
                        public CUavClient {
  Q_OBJECT

 public:
  explicit CPropertyPageEx(unsigned templateId = 0, unsigned captionId = 0) : PropertyPage(templateId, captionId) {}

  bool OnSetActive() override;

  // Wizard mode (CPropertySheetEx::SetWizardMode): -1 stays on the page, 0 goes to the
  // neighbouring page, any other value to the page with that template id.
  virtual int OnWizardBack() { return 0; }
  virtual int OnWizardNext() { return 0; }
  // False keeps the wizard open.
  virtual bool OnWizardFinish() { return true; }

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;
  platform::ui::ControlMap& PicControls() override { return Controls(); }
  QWidget* OkButtonOfHost() const override;
};
