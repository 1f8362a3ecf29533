#pragma once
// The three pages of the install wizard that steer: the choice page (system firmware or
// other software), the software page (six boxes choosing the detail pages and their slots)
// and the summary page (what will be loaded; Finish).

#include "software-upload/application/wizard/sheet/InstWizardPage.h"

#include <array>

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;

namespace fenlo {

class CInstWizardPageMain : public CInstWizardPage {
  Q_OBJECT

 public:
  enum ControlId : int { kSystemFirmware = 1178, kOtherSoftware = 1179 };
  explicit CInstWizardPageMain(CInstWizardPropertySheet& sheet);
  void OnSetActive() override;
  void OnWizardNext() override;
  void OnWizardBack() override {}

 private:
  QRadioButton* firmware_;
  QRadioButton* other_;
  int systemFirmwareChoice_ = 1;
};

class CInstWizardPageOtherSensorSoftware : public CInstWizardPage {
  Q_OBJECT

 public:
  // The boxes from top to bottom, with their slots.
  enum ControlId : int {
    kLanguage = 1184, kEdm = 1185, kKrex = 1186, kSqr = 1189, kApplications = 1187, kConfiguration = 1188
  };
  explicit CInstWizardPageOtherSensorSoftware(CInstWizardPropertySheet& sheet);
  void OnSetActive() override;
  void OnWizardNext() override;
  void OnWizardBack() override;

 private:
  std::array<QCheckBox*, 6> boxes_{};  // slot order
};

class CInstWizardPageSelection : public CInstWizardPage {
  Q_OBJECT

 public:
  enum ControlId : int { kSummary = 1202 };
  explicit CInstWizardPageSelection(CInstWizardPropertySheet& sheet);
  void OnInitDialog() override { UpdateSummary(); }
  void OnSetActive() override;
  void OnWizardNext() override {}
  void OnWizardBack() override;
  void UpdateSummary();

 private:
  QPlainTextEdit* summary_;
};

}  // namespace fenlo
