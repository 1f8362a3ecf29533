#pragma once
// CKDRAllCodeView: the pane that lists every code of the current code list, layer after
// layer. Since the user picks no layer here, the pane makes the layer of the code it works
// on current first; a new code goes into the layer "Default".

#include "codelist/library/views/KDRCodePane.h"

class CKDRAllCodeView : public CKDRCodePane {
  Q_OBJECT

 public:
  explicit CKDRAllCodeView(QWidget* parent = nullptr);

 protected:
  std::vector<WidthColumn> WidthColumns() const override;
  std::uint32_t SuperiorIdOf(CKDRTreeView& tree) const override;
  void RedrawAllCode() override;
  void SelectCodeLayer(const std::string& code) override;
  bool PrepareLayerForNewCode(bool reportAndStop) override;
  bool HeadingRowHeight() const override { return true; }
  unsigned ItemMenu() const override;
  unsigned EmptyRowMenu() const override;
};
