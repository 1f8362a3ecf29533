#pragma once
// The variable flags (dialog 208 "标志"): a check list of the profile's flags (the
// defaults a new variable starts with) or of one variable's own flags. OK sets each
// flag to its tick; with 2073 ticked the profile's list is also written to Dralo.ini. In
// a variable's sheet 2073 and its group 2074 are hidden, and a variable of an integer,
// string or character type is offered only the flags valid for every type.

#include <QPointer>

#include "format/editor/DraloFlagsReportView.h"
#include "maker/uxk002/PropertyPageEx.h"

namespace format {
class CDraloEditVar;
class CDraloProfFlags;
}  // namespace format

class CDraloVariableFlagsPage : public CPropertyPageEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 208 };
  enum : int { IDC_PLACE_HOLDER = 2068, IDC_APPLY_TO_ALL = 2073, IDC_APPLY_GROUP = 2074 };

  CDraloVariableFlagsPage();
  ~CDraloVariableFlagsPage() override;

  // A null variable changes nothing.
  void SetVariable(format::CDraloEditVar* variable);
  void SetShowApply(int show) { m_bShowApply = show; }
  void OnApplyToAll() { m_bApplyToAll = !m_bApplyToAll; }
  void OnOK() override;

  CDraloFlagsReportView* Report() const { return m_pReport.data(); }

  QPointer<CDraloFlagsReportView> m_pReport;
  int m_bApplyToAll = 0;
  format::CDraloProfFlags* m_pFlags = nullptr;
  int m_bShowApply = 1;
  format::CDraloEditVar* m_pVariable = nullptr;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
};
