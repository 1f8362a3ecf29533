#pragma once
// The units of the format (dialog 205 "单位"): header placeholders "#W", "#L", "#T" and
// "#P", each one of the profile's units of its type, or the instrument's own units ("0"
// in all four) while "使用仪器单位" (2075) is ticked. A format with any code the profile
// does not know opens in instrument-units mode, so the page never mixes the two. With
// 2073 ticked and the format's own units chosen, OK also makes them the profile's
// selected units.

#include <QComboBox>

#include "format/editor/FormatHeaderPage.h"

class CFormatUnitsPage : public CFormatHeaderPage {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 205 };
  enum : int {
    IDC_ANGULAR = 2042,
    IDC_LINEAR = 2043,
    IDC_TEMPERATURE = 2045,
    IDC_PRESSURE = 2047,
    IDC_INSTRUMENT_UNITS = 2075,
  };

  CFormatUnitsPage();
  ~CFormatUnitsPage() override;

  // Handler of 2075.
  void OnInstrumentUnits();
  void OnOK() override;

  format::CDraloProfile* m_pProfile = nullptr;
  // Non-zero while the format uses units chosen from the profile's lists.
  int m_bOwnUnits = 0;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  QComboBox* List(int id) const { return qobject_cast<QComboBox*>(GetDlgItem(id)); }
  void LoadLists(platform::ui::DataExchange& dx);
  void StoreLists(platform::ui::DataExchange& dx);
  void EnableLists();
};
