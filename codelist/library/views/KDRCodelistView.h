#pragma once
// CKDRCodelistView: the pane that lists every code list of the model with its name, author
// and date of change. Names and authors are edited in the grid; a name typed into the empty
// last row makes a code list; the property sheet adds, inserts and edits; the pane switches
// to the layer, code and all-code panes and exports the current code list to an
// interchange file.

#include "codelist/library/views/KDRCodelistSheet.h"
#include "codelist/library/views/KDRListView.h"
#include "platform/prompt/Question.h"

#include <optional>
#include <string>

class CKDRCodelistView : public CKDRListView {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 156 };
  enum : int { IDC_GRID = 1033 };

  explicit CKDRCodelistView(QWidget* parent = nullptr);
  ~CKDRCodelistView() override;

  CKDRCodelistSheet& GetSheet() { return m_Sheet; }
  KDRActiveElement GetSelectedItem(std::string& name) const override;

  void AddCodelistItem(const std::string& name) override;
  void DeleteCodelistItem(const std::string& name) override;
  void InsertCodelistItem() override;
  void UpdateCodelistItem(const std::string& oldName, const std::string& newName) override;
  void OnRightClick(short type, long col, long row, long x, long y) override;

  void OnAdd() override;
  void OnInsert() override;
  void OnDelete() override;
  void OnProperties() override;
  void OnGoToLayer();
  void OnGoToCode();
  void OnGoToAllCode();
  void OnExportCodelistToIvra();

 protected:
  void LayOutGrid() override;
  void FillSpreadSheet() override;
  std::vector<WidthColumn> WidthColumns() const override;
  // The modification date is the model's: shown, never typed over.
  std::vector<long> ReadOnlyColumns() const override { return {4}; }
  void SelectRowItem(const std::string& item, long row) override;
  void EditCell(long col, long row, short mode, bool changed) override;
  unsigned ItemMenu() const override;
  unsigned EmptyRowMenu() const override { return 176; }
  unsigned ContextMenuId() const override;
  bool KeysInsertDelete() const override;
  bool EnterIgnoresShift() const override { return true; }
  int OpenMessageBox(const platform::prompt::Question& question, unsigned text, unsigned caption, unsigned type);
  // The export file dialog; the chosen path as the engine text that leads back to it, none on
  // Cancel. A file no such text leads back to is refused in the dialog, before it asks to
  // replace the file.
  std::optional<std::string> AskIvraPath(const std::string& codelistName);
  // Says that the export stopped because the save it asked for did not happen.
  void SayNotExportedUnsaved();

 private:
  void RedrawAllCodelist();
  void UpdateCodelist(long row);
  void UpdateCodelistAuthor(long row);
  void WriteCodelistRow(long row, const std::string& name);
  template <typename View>
  void GoTo();

  CKDRCodelistSheet m_Sheet;
};
