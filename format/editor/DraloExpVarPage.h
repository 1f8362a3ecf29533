#pragma once
// The conversion settings of one output variable (dialog 214 "设置"): alignment,
// representation, sign, width, precision, fill character, alternate format and unit. The
// page writes into the variable's edit model at every exchange; the editor decides on OK
// what to do with it. Widths and precisions are checked against the template's string
// length (StrLength) and a refused value keeps the page open.

#include "maker/uxk002/PropertyPageEx.h"

class QComboBox;

namespace format {
class CDraloEditVar;
class CDraloProfile;
}  // namespace format

class CDraloExpVarPage : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 214 };
  enum : int {
    IDC_ALIGN = 2005,
    IDC_REPRESENTATION = 2006,
    IDC_FILL = 2007,
    IDC_WIDTH = 2008,
    IDC_PRECISION = 2009,
    IDC_SIGN = 2010,
    IDC_ALTERNATE = 2011,
    IDC_NAME = 2016,
    IDC_UNIT = 2088,
    IDC_INSTRUMENT_UNIT = 2089,
    IDC_NO_UNIT = 2090,
  };
  static constexpr int kDefaultMaxWidth = 20;
  // The unit code that stands for the instrument's own unit.
  static constexpr int kInstrumentUnitCode = 1;

  CDraloExpVarPage();
  ~CDraloExpVarPage() override;

  // Takes the model when one is given, then its width (cut to the maximum) and precision.
  void Attach(format::CDraloEditVar* variable);
  // Selection end of 2005: the fill character applies only to right alignment.
  void OnAlignmentChanged();
  // Click on 2089.
  void OnInstrumentUnit();

  int m_nWidth = -1;
  int m_nPrecision = 0;
  format::CDraloEditVar* m_pEditVar = nullptr;
  int m_bUnitSelectable = 1;
  int m_bNoUnit = 0;
  format::CDraloProfile* m_pProfile = nullptr;
  int m_nMaxWidth = kDefaultMaxWidth;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  QComboBox* Box(int id) const;
  void FillUnits();
  void DisableByDataType();
  void Disable(std::initializer_list<int> ids);
  // A number edit: empty is none (-1), else a number from minimum to the maximum width.
  void ExchangeOptionalNumber(platform::ui::DataExchange& dx, int id, int& value, int minimum);
};
