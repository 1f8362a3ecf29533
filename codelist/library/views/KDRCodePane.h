#pragma once
// CKDRCodePane: what the code pane (the codes of one layer) and the all-code pane (every
// code of the code list) share: code, short cut, description and object type in columns 2
// to 5 edited in the grid, the point rule of templates 2000 to 2998, a code typed into the
// empty row with the attributes the model adds to it, the code dialog for add, insert and
// properties, and the switches to the other panes. The two panes differ in which layer a
// row's code lives in and where a new code goes.

#include "codelist/library/views/KDRCodeSheet.h"
#include "codelist/library/views/KDRListView.h"

#include <memory>

class CKDRCodePane : public CKDRListView {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 102 };
  enum : int { IDC_GRID = 1002 };

  explicit CKDRCodePane(QWidget* parent = nullptr);
  ~CKDRCodePane() override;

  CKDRCodeSheet& GetSheet() { return m_Sheet; }
  KDRActiveElement GetSelectedItem(std::string& name) const override;

  void AddCodeItem(const std::string& code) override;
  void DeleteCodeItem(const std::string& code) override;
  void InsertCodeItem() override;
  void UpdateCodeItem(const std::string& oldCode, const std::string& newCode) override;

  void OnAdd() override;
  void OnInsert() override;
  void OnDelete() override;
  void OnProperties() override;
  void OnGoToLayer();
  void OnGoToCodelist();
  void OnGoToAttribute();
  void OnGoToInfo() { OnGoToAttribute(); }

 protected:
  void LayOutGrid() override;
  void FillSpreadSheet() override;
  // The tree's id of what this pane lists.
  virtual std::uint32_t SuperiorIdOf(CKDRTreeView& tree) const = 0;
  virtual void RedrawAllCode() = 0;
  // Makes the layer of a row's code current before the code (the all-code pane).
  virtual void SelectCodeLayer(const std::string& code) { (void)code; }
  // Makes the layer a new code goes into current; false ends the command.
  virtual bool PrepareLayerForNewCode(bool reportAndStop) { (void)reportAndStop; return true; }
  virtual bool HeadingRowHeight() const { return false; }

  void SelectRowItem(const std::string& item, long row) override;
  void EditCell(long col, long row, short mode, bool changed) override;
  // One code's row from the model (index in the current layer).
  void FillCodeRow(long row, unsigned index);
  // A full redraw: BeginCodeRows, the codes of one or more layers, FinishLastRow, inside one
  // bulk update of the grid.
  void BeginCodeRows();
  void AppendCurrentLayerCodes();
  void FinishLastRow();
  void SetComboboxCodeObjectTypes(long row);

  CKDRCodeSheet m_Sheet;

 private:
  std::string PointText() const;
  bool PointRuleTemplate() const;
  void EditShortCut(long row);
  void EditObjectType(long row);
  void EditCodeId(long row);
  void FillFromCurrentCode(long row);
};
