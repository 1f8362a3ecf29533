#pragma once
// The scale factors of the format (dialog 204 "比例因子"): header placeholders "&W", "&L",
// "&T" and "&P", each checked as a number between -999999999999999 and 999999999999999.
// With 2073 ticked, OK also makes the four texts the profile's default scale factors.

#include "format/editor/FormatHeaderPage.h"

class CFormatScalesPage : public CFormatHeaderPage {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 204 };
  enum : int { IDC_ANGULAR = 2044, IDC_LINEAR = 2045, IDC_TEMPERATURE = 2046, IDC_PRESSURE = 2047 };
  static constexpr double kMaxScale = 999999999999999.0;

  CFormatScalesPage();
  ~CFormatScalesPage() override;

  void OnOK() override;

  double m_dAngular = 0;
  double m_dLinear = 0;
  double m_dTemperature = 0;
  double m_dPressure = 0;

 protected:
  void BuildTemplate() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
};
