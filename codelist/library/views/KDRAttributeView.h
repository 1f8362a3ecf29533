#pragma once
// CKDRAttributeView: the pane that lists the attributes of the current code, one row each,
// with name, attribute type, value type, value region and default value edited in the grid
// and the value list (choice list or range) edited in the attribute sheet's value page. A
// change of value type or region clears the value list and the default (after a question
// when there is something to lose); a default outside the attribute's bounds is refused.

#include "codelist/library/views/KDRAttributeSheet.h"
#include "codelist/library/views/KDRListView.h"

class CKDRAttributeView : public CKDRListView {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 103 };
  enum : int { IDC_GRID = 1003 };

  explicit CKDRAttributeView(QWidget* parent = nullptr);
  ~CKDRAttributeView() override;

  CKDRAttributeSheet& GetSheet() { return m_Sheet; }
  KDRActiveElement GetSelectedItem(std::string& name) const override;

  void AddAttributeItem(const std::string& name) override;
  void DeleteAttributeItem(const std::string& name) override;
  void InsertAttributeItem() override;
  void UpdateAttributeItem(const std::string& oldName, const std::string& newName) override;

  void OnClick(long col, long row) override;
  void OnRightClick(short type, long col, long row, long x, long y) override;
  void OnKeyPress(short& key) override;
  void OnContextMenu(const QPoint& point) override;
  void ProcessEnterKey() override;

  void OnAdd() override;
  void OnInsert() override;
  void OnDelete() override;
  void OnProperties() override;
  void OnGoToCode();

 protected:
  void LayOutGrid() override;
  void FillSpreadSheet() override;
  std::vector<WidthColumn> WidthColumns() const override;
  // Column 6 is the values button as column 1 is the properties button.
  std::vector<long> ButtonColumns() const override { return {1, 6}; }
  void SelectRowItem(const std::string& item, long row) override;
  void EditCell(long col, long row, short mode, bool changed) override;
  unsigned ItemMenu() const override { return 136; }
  unsigned EmptyRowMenu() const override { return 134; }
  // Asks a warning the user may switch off by name; true on OK.
  virtual bool AskWarning(const char* name, unsigned textId);

 private:
  void RedrawAllAttribute();
  void FillRow(long row, const std::string& name);
  void PrepareSpreadSheetDefaultColumn(long row);
  void UpdateAttribute(long row);
  void UpdateAttributeType(long row);
  void UpdateValueType(long row);
  void UpdateValueRegion(long row);
  void UpdateDefault(long row);
  // The question a change of region text current asks; 0 none.
  unsigned LossQuestion(const std::string& region, bool askForNoneDefault) const;
  void OpenValuesSheet(long row);

  CKDRAttributeSheet m_Sheet;
};
