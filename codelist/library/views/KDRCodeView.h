#pragma once
// CKDRCodeView: the pane that lists the codes of the current layer. It prints through a
// print view (the whole current code list), not through its own grid.

#include "codelist/library/views/KDRCodePane.h"

class CKDRCodeView : public CKDRCodePane {
  Q_OBJECT

 public:
  explicit CKDRCodeView(QWidget* parent = nullptr) : CKDRCodePane(parent) {}

  bool OnPreparePrinting(platform::ui::PrintInfo& info) override;

 protected:
  std::vector<WidthColumn> WidthColumns() const override;
  std::uint32_t SuperiorIdOf(CKDRTreeView& tree) const override;
  void RedrawAllCode() override;
  unsigned ItemMenu() const override { return 140; }
  unsigned EmptyRowMenu() const override { return 143; }
};
