#pragma once
// CKDRAllCodeView: the pane that lists every code of the current code list, layer after
// layer. Since the user picks no layer here, the pane makes the layer of the code it works
// on current first; a new code goes into the layer "Default".

#include "codelist/library/views/KDRCodePane.h"

class CKDRAllCodeView : public CKDRCodePane {
  Q_OBJECT

 public:
  explicit CKDRAllCodeView(QWidget* parent = nullptr);

  // Clipboard operations on the grid's selected text; no command is bound to them. Each
  // does nothing on row 0 or in the button column.
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnUpdateCopy(platform::ui::CmdUI& ui);
  void OnUpdateCut(platform::ui::CmdUI& ui);
  void OnUpdatePaste(platform::ui::CmdUI& ui);

 protected:
  bool OnButtonOrHeading() const;
  std::vector<WidthColumn> WidthColumns() const override;
  std::uint32_t SuperiorIdOf(CKDRTreeView& tree) const override;
  void RedrawAllCode() override;
  void SelectCodeLayer(const std::string& code) override;
  bool PrepareLayerForNewCode(bool reportAndStop) override;
  bool HeadingRowHeight() const override { return true; }
  unsigned ItemMenu() const override;
  unsigned EmptyRowMenu() const override;
};
