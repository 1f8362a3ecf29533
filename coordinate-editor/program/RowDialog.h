#pragma once
// CRowDialog ("Row"): which column groups of the grid are shown: X and Y, H, the code and
// attributes 1 to 8, as eleven check boxes.

#include "coordinate-editor/program/MirelView.h"
#include "platform/ui/Dialog.h"

class CRowDialog : public platform::ui::Dialog {
  Q_OBJECT

 public:
  enum : int { IDC_XY = 1004, IDC_H = 1005, IDC_CODE = 1006, IDC_ATTRIBUTE1 = 1007 };

  explicit CRowDialog(QWidget* parent = nullptr);
  void SetGroups(const mirel::ColumnGroups& groups);
  mirel::ColumnGroups Groups() const;

  int m_bAttribute[8] = {};
  int m_bCode = 1;
  int m_bXY = 1;
  int m_bH = 1;

 protected:
  void BuildTemplate() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
};
