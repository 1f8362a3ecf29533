#pragma once
// CSettingsDialog ("Settings"): the display unit (only "m" is offered) and the precision
// 0.001, 0.0001 or 0.00001; OK stores both in the edited settings and in the profile.

#include "coordinate-editor/points/UnitSettings.h"
#include "maker/uxk002/DialogEx.h"

class QComboBox;

class CSettingsDialog : public CDialogEx {
  Q_OBJECT

 public:
  enum : int { IDC_UNITS = 1001, IDC_PRECISION = 1002 };

  CSettingsDialog(QWidget* parent, mirel::UnitSettings* settings);
  QComboBox* Units() const;
  QComboBox* Precision() const;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnSelChangeUnits();
  void FillDecimals();

 private:
  mirel::UnitSettings* m_pSettings;
};
