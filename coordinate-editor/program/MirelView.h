#pragma once
// CMirelView: the points of one document in a spreadsheet grid, one row per point and
// thirteen columns (point number, X, Y, H, code, attributes 1 to 8). Every cell the user
// leaves is written back into the document at once; the view keeps its own "changed" flag,
// sorts by a clicked heading, inserts and deletes rows, moves rows through the clipboard by
// way of a second grid that is never shown, checks the data, shows and hides column groups,
// shows the coordinates in the display unit and prints the list.
//
// The grids read their cells from the document's points (PointCells.h): filling a grid is
// giving it its row count and formats, and a list of 100,000 points costs the grid no text
// of its own. Rows come and go in blocks inside one bulk update of the grid.

#include "coordinate-editor/points/PointRecord.h"
#include "coordinate-editor/points/UnitSettings.h"
#include "coordinate-editor/program/PointCells.h"
#include "coordinate-editor/program/ProgramSettings.h"
#include "platform/grid/SpreadSheet.h"
#include "platform/ui/View.h"

#include <array>
#include <string>
#include <vector>

class CMirelDoc;

namespace mirel {
// The Row dialog's choices: shown groups X and Y, H, code, attributes 1 to 8.
struct ColumnGroups {
  bool xy = true;
  bool h = true;
  bool code = true;
  std::array<bool, 8> attributes{};
};
}  // namespace mirel

class CMirelView : public platform::ui::View {
  Q_OBJECT

 public:
  static constexpr double kColumnWidth = 15.0;
  static constexpr double kNarrowRowNumbers = 4.5;
  static constexpr double kWideRowNumbers = 7.5;
  static constexpr long kWideFrom = 1000;
  // An insertion of this many rows makes the points' larger array off the window's thread.
  static constexpr long kRowsGrownOffWindowThread = 10000;
  // The coordinates go to the clipboard with this many decimals.
  static constexpr int kStageDecimals = 5;

  CMirelView();
  ~CMirelView() override;

  CMirelDoc* GetDocument() const;
  void OnInitialUpdate() override;
  void OnUpdate(platform::ui::View* sender, long hint, QObject* hintObject) override;
  bool OnPreparePrinting(platform::ui::PrintInfo& info) override;
  void OnBeginPrinting(QPainter& painter, platform::ui::PrintInfo& info) override;
  void OnPrepareDC(QPainter& painter, platform::ui::PrintInfo* info) override;
  void OnPrint(QPainter& painter, platform::ui::PrintInfo& info) override;
  virtual void RefillGrid();
  virtual void ApplyUnitSettings();

  // Writes back the cell being edited; whether the data changed since the last save.
  bool CommitAndIsModified();
  bool HasSavedAs() const { return m_bSavedAs; }
  // Save (newName false: to the file's name when its kind is 1, 2 or 3) or Save As.
  bool SavePoints(bool newName);

  void OnInsertRow();
  void OnDeleteSelectedRows();
  void OnCheckData();
  void OnSettings();
  void OnColumns();
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnFileSave();
  void OnFileSaveAs();

  // Grid events of the visible grid.
  void OnGridKeyDown(short& keyCode, short shift);
  void OnGridCellChanged(long col, long row);
  void OnGridClick(long col, long row);

  CSpreadSheet& Grid() { return *m_grid; }
  CSpreadSheet& StageGrid() { return *m_stageGrid; }
  long RowCount() const { return m_nRows; }
  long ShownColumns() const { return m_nShownCols; }
  bool IsChanged() const { return m_bChanged; }
  const mirel::UnitSettings& DisplayUnits() const { return m_unitSettings; }
  double DisplayFactor() const { return m_dFactor; }
  bool IsColumnShown(int column) const { return m_bShowCol[column - 1]; }
  // The status-bar texts: the unit's name and the resolution.
  QString UnitPaneText() const;
  QString ResolutionPaneText() const;
  // The bad rows of the data check (1-based), after writing back the cell being edited.
  std::vector<int> CheckPoints();
  int LinesPerPage() const { return m_nLinesPerPage; }
  int PageCount() const { return m_nPages; }

 protected:
  // The Settings and Row dialogs; false when cancelled. Tests answer them.
  virtual bool RunSettingsDialog(mirel::UnitSettings& settings);
  virtual bool RunRowDialog(mirel::ColumnGroups& groups);
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::vector<mirel::PointRecord>* Points() const;
  // Formats rows first to last of the visible or the staging grid, then applies the column
  // groups.
  void FormatRows(long first, long last, bool staging);
  void ApplyColumnFlags();
  void UpdateRowHeaderWidth();
  void AppendEmptyRow();
  // count empty rows and all-zero points before row (a current row of at least 1).
  // count empty rows before row; false when the user cancelled (nothing inserted).
  bool InsertEmptyRows(long row, long count);
  // Takes back what InsertEmptyRows(row, count) added.
  void RemoveEmptyRows(long row, long count);
  // The grid shows the document's points with the display's factor and decimals.
  void ShowPoints();
  void SetCellText(CSpreadSheet& grid, long col, long row, const QString& text);
  QString CellText(CSpreadSheet& grid, long col, long row);
  void MoveToNextCell();
  void UpdateStatusPanes();
  void StageRows();
  void CopyOrCut(short action);
  bool IsEditing() const { return m_grid->GetEditMode(); }
  std::string InvalidDataText(const std::vector<int>& rows) const;
  void PrintMetrics(QPainter* painter, QPrinter& printer);

  CSpreadSheet* m_grid;
  CSpreadSheet* m_stageGrid;
  mirel::PointCells m_cells;
  mirel::PointCells m_stagedCells;
  long m_nRows = 0;
  long m_nCols = mirel::kGridColumns;
  long m_nShownCols = 1;
  int m_nLineHeight = 0;
  int m_nPageHeight = 0;
  int m_nLinesPerPage = 1;
  int m_nPointCount = 0;
  int m_nPages = 1;
  int m_nPageWidth = 0;
  mirel::UnitSettings m_unitSettings;
  std::array<short, mirel::kGridColumns> m_sortOrder;
  double m_dFactor = 1.0;
  bool m_bChanged = false;
  bool m_bSavedAs = false;
  mirel::ColumnFlags m_bShowCol{};
};
