#pragma once
// CKDRSpreadSheet: the adapter base over the hosted grid. It turns the grid's addressing
// (column, then row, then the cell's property) into cell operations, keeps the sheet's own
// column and row counts, appends and removes rows, and prepares printing from the code
// list's page setup. Texts cross here as code page 936 (engine text).

#include "platform/grid/SpreadSheet.h"

#include <string>

class CCLObjectManager;
class CCLPageSetup;

namespace kdr {

// A margin in the page setup's unit as the grid's twips: inches (a centimetre value divided
// by 2.54) times 1440, less the side's offset, truncated, never below 0.
long printMarginTwips(double margin, int unit, long offset);
inline constexpr long kLeftMarginOffset = 346;
inline constexpr long kRightMarginOffset = 397;
inline constexpr long kTopMarginOffset = 266;
inline constexpr long kBottomMarginOffset = 482;
// The header and footer markup of a page setup's texts (GBK).
std::string printHeaderMarkup(const std::string& header);
std::string printFooterMarkup(const std::string& footer);

}  // namespace kdr

class CKDRSpreadSheet : public CSpreadSheet {
  Q_OBJECT

 public:
  explicit CKDRSpreadSheet(QWidget* parent = nullptr) : CSpreadSheet(parent) {}

  virtual void Print();
  virtual bool SetPrintLayout();
  virtual long GetLastVisibleCol();
  virtual void SetColumnSetting(long col, short value);
  virtual void SetRowLock(long row, bool locked);
  virtual void SetCellEditMode(long col, long row, bool on);
  virtual void AddRow();
  virtual void FitToParent();
  virtual void ClearRow(long row);
  virtual void RemoveLastRow();
  // Takes row out: the rows after it move up with their texts and formats, then the last row
  // goes as RemoveLastRow takes it (the same rows and texts as moving each following row's
  // texts up one and removing the last row, in one move of the grid).
  void RemoveRowAt(long row);
  virtual long GetColCount() const { return colCount_; }
  virtual long GetRowCount() const { return rowCount_; }
  virtual std::string GetCellText(long col, long row);
  virtual long FindRow(const std::string& text, long col);
  virtual bool IsCellLocked(long col, long row);
  virtual void GotoCell(long col, long row);
  virtual void SetActiveCell(long col, long row);
  virtual void SetComboCell(long col, long row, bool setting, const std::string& list);
  virtual void SetEditCell(long col, long row, short a, short b, long maxLength);
  virtual void SetFloatCell(long col, long row, short a, double minimum, double maximum, short decimals);
  virtual void SetIntegerCell(long col, long row, short a, long minimum, long maximum, bool f, long step, bool h);
  virtual void SetColCount(long count) { colCount_ = count; }
  virtual void SetRowCount(long count) { rowCount_ = count; }
  virtual void SetPictureCell(long col, long row, short type, bool d, bool e, bool f, unsigned bitmapId);
  virtual void SetColHidden(long col, bool hidden);
  virtual void SetCellMaxLength(long col, long row, long length);
  virtual void SetCLObjectManager(CCLObjectManager* manager) { manager_ = manager; }

  void SetCellLocked(long col, long row, bool locked);
  void SetCellText(long col, long row, const std::string& text);
  CCLObjectManager* GetCLObjectManager() const { return manager_; }

 protected:
  void Address(long col, long row) {
    SetCol(col);
    SetRow(row);
  }
  // The print switches 79, 80, 92, 93, 83, 81, 95 in this order.
  virtual void SetPrintSwitches();

 private:
  CCLObjectManager* manager_ = nullptr;
  long colCount_ = 0;
  long rowCount_ = 0;
};
