#pragma once
// CFixPtView: the alignment editor. Two tables side by side, intersection points (".ipt")
// and main points (".hln"), each with its entry fields, open, save, add and delete; "=>"
// computes the main points from the intersection points. The cells hold GBK texts exactly
// as typed or read. File Open and Save act on the table the user last worked in, as its own
// buttons do; File Print prints both tables.

#include "platform/ui/ControlMap.h"
#include "road-alignment/app/TablesView.h"
#include "road-alignment/engine/AlignmentRecords.h"

#include <vector>

class QGroupBox;
class QHBoxLayout;
class QTableView;

namespace halvo {

class FittedColumns;

class CFixPtView : public TablesView {
  Q_OBJECT

 public:
  explicit CFixPtView(QWidget* parent = nullptr);
  ~CFixPtView() override;

  void OnInitialUpdate() override;
  QWidget* GetDlgItem(int id) const { return controls_.find(id); }
  const std::vector<RowCells>& rows(TableKind kind) const { return kind == TableKind::IntersectionPoints ? ip_ : mp_; }
  // A table changed since it was opened, saved or the view was made.
  bool HasUnsavedChanges() const { return ipChanged_ || mpChanged_; }

  void OnOpen(TableKind kind);
  void OnSave(TableKind kind);
  void OnAdd(TableKind kind);
  void OnDelete(TableKind kind);
  void OnRowClick(TableKind kind);
  void OnCompute();
  // The table the user last worked in (focus, a button of its own, or "=>" for the main points).
  TableKind CurrentTable() const { return current_; }

 protected:
  std::vector<PrintedTable> printedTables(const std::function<bool()>& goOn) const override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildControls();
  QTableView* table(TableKind kind) const;
  std::vector<RowCells>& rowsOf(TableKind kind) { return kind == TableKind::IntersectionPoints ? ip_ : mp_; }
  void setChanged(TableKind kind, bool changed);
  // The table's rows shown again; cellNeeds: its columns' widest cells, measured already.
  void showTable(TableKind kind, int selectedRow = -1, const std::vector<int>* cellNeeds = nullptr);
  // The two tables share the form's width by what their columns need (again on each resize).
  void shareWidth();
  // The entry fields as GBK texts; the index of the first one the table's file could not
  // hold (a character GBK lacks, or a number field holding no number by the reader's own
  // rule), else -1.
  int readEntries(TableKind kind, RowCells& cells) const;
  void writeEntries(TableKind kind, const RowCells& cells);
  void clearEntries(TableKind kind);
  int selectedRow(TableKind kind) const;

  platform::ui::ControlMap controls_;
  QHBoxLayout* layout_ = nullptr;
  QGroupBox* ipBox_ = nullptr;
  QGroupBox* mpBox_ = nullptr;
  FittedColumns* ipColumns_ = nullptr;
  FittedColumns* mpColumns_ = nullptr;
  std::vector<RowCells> ip_;
  std::vector<RowCells> mp_;
  // The file each table was read from or saved to last (its bytes); empty for none.
  std::string ipFile_;
  std::string mpFile_;
  bool ipChanged_ = false;
  bool mpChanged_ = false;
  TableKind current_ = TableKind::IntersectionPoints;
  QMetaObject::Connection focusWatch_;
};

}  // namespace halvo
