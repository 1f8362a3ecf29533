#pragma once
// CKDRListView: what the four spreadsheet list views of code lists, layers and codes share
// on top of the form view: one grid adapter filling the pane, the grid's events (click,
// edit mode, right click, keys), the spread-flag echo, Enter actions, the pop-up menus of a
// right click and of the context key, column widths in the program's profile, printing
// the grid. Each view names its columns, its selection step, its edit step and menus.

#include "codelist/library/views/KDRFormView.h"
#include "codelist/library/views/KDRSpreadSheet.h"

#include <string>
#include <vector>

class CKDRListView : public CKDRFormView {
  Q_OBJECT

 public:
  // A data column whose width the profile keeps.
  struct WidthColumn {
    long col;
    const char* key;
    int defaultWidth;
  };

  CKDRListView(unsigned templateId, QWidget* parent);

  CKDRSpreadSheet& Sheet() const { return *sheet_; }
  // The form's first state: the grid's button columns take no typing, then the view's own
  // layout. A pane its stack hides lays out once the window is up, or as soon as it is shown,
  // filled, saved or printed before that: the first window waits only for the pane it shows.
  // A pane filled before its first update keeps the layout that fill made, and its rows.
  void OnInitialUpdate() override;
  // Lays out the grid first if it was never laid out; then fills it from the manager.
  void UpdateSpreadSheet() final;
  void AddCLObjectManager(CCLObjectManager& manager) override;
  bool TemplateCustomizing(const CKDRDefaultValues& defaults) override;
  // Lays out a pane not yet laid out first, so the widths saved are those the profile holds.
  void SaveColWidthes() override;
  void SetPrinter(QPrinter* printer) override { sheet_->SetPrinter(printer); }
  void PrintSpreadSheet() override;
  void ReleaseEditMode() override;
  void ProcessEnterKey() override;

  virtual void OnClick(long col, long row);
  void OnEditMode(long col, long row, short mode, bool changed);
  virtual void OnRightClick(short type, long col, long row, long x, long y);
  virtual void OnKeyDown(short& key, short shift);
  void OnKeyUp(short& key, short shift);
  virtual void OnKeyPress(short& key);
  // point in screen coordinates; (-1, -1) for the keyboard.
  virtual void OnContextMenu(const QPoint& point);

  virtual void OnAdd() = 0;
  virtual void OnInsert() = 0;
  virtual void OnDelete() = 0;
  virtual void OnProperties() = 0;

 protected:
  // The view's own part of the first state (headings, widths, counts).
  virtual void LayOutGrid() = 0;
  // The rows from the manager, for the superior item the tree has current.
  virtual void FillSpreadSheet() = 0;
  // The view's adapter (a member of the view) fills the pane and delivers its events here;
  // called once by the view's constructor.
  void AttachSheet(CKDRSpreadSheet& sheet);
  virtual std::vector<WidthColumn> WidthColumns() const = 0;
  // The columns whose click opens the row's properties (column 1): buttons, never typed into.
  virtual std::vector<long> ButtonColumns() const { return {1}; }
  // The data columns the view shows but never takes an edit of: locked.
  virtual std::vector<long> ReadOnlyColumns() const { return {}; }
  // Makes the item of row current (its level; the all-code view also its layer).
  virtual void SelectRowItem(const std::string& item, long row) = 0;
  // The view's edit step after the spread-flag step.
  virtual void EditCell(long col, long row, short mode, bool changed) = 0;
  virtual unsigned ItemMenu() const = 0;
  virtual unsigned EmptyRowMenu() const = 0;
  // 0: no context menu.
  virtual unsigned ContextMenuId() const { return EmptyRowMenu(); }
  // Whether Insert and Delete keys act; whether Enter acts whatever the shift state.
  virtual bool KeysInsertDelete() const { return true; }
  virtual bool EnterIgnoresShift() const { return false; }

  // The trimmed key text (column 2) of row.
  std::string RowItem(long row) const;
  void RestoreSavedSelection();
  // The widths of WidthColumns from the profile and the headings of row 0.
  void LoadColumnWidths();
  void SetHeading(long col, unsigned stringId);
  void EnsureColumn(long col);
  // Grid row and column counts from the adapter, then fit.
  void ApplyCounts();
  // The context menu shown (without ShowMenu's trimming and scaling).
  void ShowContextMenu(unsigned menuId, const QPoint& screenPoint);

  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void LayOutFirstState();
  void LayOutIfNotYet();
  CKDRSpreadSheet* sheet_ = nullptr;
  bool laidOut_ = false;
};
