#pragma once
// CKDRLayerView: the pane that lists the layers of the current code list by name. Layers
// are renamed and created in the grid and through the layer dialog; the pane switches to
// the code-list and code panes.

#include "codelist/library/views/KDRLayerSheet.h"
#include "codelist/library/views/KDRListView.h"

class CKDRLayerView : public CKDRListView {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 101 };
  enum : int { IDC_GRID = 1000 };

  explicit CKDRLayerView(QWidget* parent = nullptr);
  ~CKDRLayerView() override;

  CKDRLayerSheet& GetSheet() { return m_Sheet; }
  KDRActiveElement GetSelectedItem(std::string& name) const override;

  void AddLayerItem(const std::string& name) override;
  void DeleteLayerItem(const std::string& name) override;
  void InsertLayerItem() override;
  void UpdateLayerItem(const std::string& oldName, const std::string& newName) override;

  void OnAdd() override;
  void OnInsert() override;
  void OnDelete() override;
  void OnProperties() override;
  void OnGoToCodelist();
  void OnGoToCode();

 protected:
  void LayOutGrid() override;
  void FillSpreadSheet() override;
  std::vector<WidthColumn> WidthColumns() const override { return {{2, "LayerName", 30}}; }
  void SelectRowItem(const std::string& item, long row) override;
  void EditCell(long col, long row, short mode, bool changed) override;
  unsigned ItemMenu() const override { return 146; }
  unsigned EmptyRowMenu() const override { return 148; }

 private:
  void RedrawAllLayer();

  CKDRLayerSheet m_Sheet;
};
