#pragma once
// The output conversion defaults of the profile (dialog 206 "输出"), which a new output
// variable starts from. The page edits the floating-point defaults, the fullest set, in
// memory at every exchange; OK copies them to the integer, string and character defaults
// and, with "作用于每一格式" (2073) ticked, writes all four to Dralo.ini.

#include "maker/uxk002/PropertyPageEx.h"

class QComboBox;

namespace format {
class CDraloPrintFDefChar;
class CDraloPrintFDefFloat;
class CDraloPrintFDefInteger;
class CDraloPrintFDefStrings;
class CDraloProfDefault;
}  // namespace format

class CDraloExportDefaultsPage : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 206 };
  enum : int {
    IDC_ALIGN = 2032,
    IDC_REPRESENTATION = 2033,
    IDC_SIGN = 2034,
    IDC_WIDTH = 2035,
    IDC_PRECISION = 2036,
    IDC_FILL = 2037,
    IDC_ALTERNATE = 2038,
    IDC_APPLY_TO_ALL = 2073,
  };

  CDraloExportDefaultsPage();
  ~CDraloExportDefaultsPage() override;

  void OnApplyToAll() { m_bApplyToAll = !m_bApplyToAll; }
  // Selection end of 2032: the fill character applies only to right alignment.
  void OnAlignmentChanged();
  void OnOK() override;

  int m_nWidth = -1;
  int m_nPrecision = 0;
  format::CDraloProfDefault* m_pDefaults = nullptr;
  format::CDraloPrintFDefFloat* m_pFloatDefaults = nullptr;
  format::CDraloPrintFDefInteger* m_pIntegerDefaults = nullptr;
  format::CDraloPrintFDefStrings* m_pStringDefaults = nullptr;
  format::CDraloPrintFDefChar* m_pCharDefaults = nullptr;
  int m_bApplyToAll = 0;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void Bind();
  QComboBox* Box(int id) const;
};
