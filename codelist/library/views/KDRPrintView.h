#pragma once
// CKDRPrintView: prints the current code list as an indented tree (code list, layers,
// codes with their descriptions, attributes and their values) with optional tree lines and
// icons, as the object manager's page setup says. Made on the heap for one print job by
// the tree or the code pane, never shown as a pane; the grid prints itself. A long code list
// is laid out with the window's events served between its codes and, once that lasts a
// moment, a progress whose Cancel stops it: then nothing is printed (Cancelled).

#include "codelist/library/views/KDRFormView.h"
#include "codelist/library/views/KDRPrintSheet.h"

#include <cstddef>

namespace platform::ui {
class PumpedProgress;
}

class CKDRPrintView : public CKDRFormView {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 160 };
  enum : int { IDC_GRID = 1025 };

  CKDRPrintView();
  // Made as a child of parent for the manager's current code list: laid out and filled.
  CKDRPrintView(CCLObjectManager& manager, QWidget* parent);
  ~CKDRPrintView() override;

  CKDRPrintSheet& GetSheet() { return m_Sheet; }
  void AddCLObjectManager(CCLObjectManager& manager) override;
  void OnInitialUpdate() override;
  void UpdateSpreadSheet() override;
  void SetPrinter(QPrinter* printer) override { m_Sheet.SetPrinter(printer); }
  void PrintSpreadSheet() override;
  bool TemplateCustomizing(const CKDRDefaultValues& defaults) override;
  void SaveColWidthes() override {}
  void ReleaseEditMode() override {}
  KDRActiveElement GetSelectedItem(std::string&) const override { return AE_None; }
  // The user cancelled laying out the code list: the view holds no whole list to print.
  bool Cancelled() const { return cancelled_; }

  virtual void AddAllAttribute(long& col, long& row);
  virtual void AddAllCode(long& col, long& row);
  virtual void AddAllLayer(long& col, long& row);
  virtual void AddChoicelist(long& col, long& row, std::string values, const std::string& defaultValue);
  virtual void AddFixedValue(long& col, long& row, const std::string& value);
  virtual void AddRange(long& col, long& row, const std::string& range, const std::string& defaultValue);

 private:
  enum Line : unsigned { kVertical = 191, kLastBranch = 193, kBranch = 194 };
  void LinePicture(long col, long row, Line line);
  // The tree lines before item row at lineCol: vertical lines from `from`, the item's branch.
  void TreeLines(long lineCol, long from, long row, bool hasNextSibling);
  bool LineOn() const;
  bool IconOn() const;
  // Writes text at (col, row), appends a row and moves to the next row.
  void WriteRow(long col, long& row, const std::string& text);

  // Between the codes: the window's events served, false once the user cancelled.
  bool GoOn();

  CKDRPrintSheet m_Sheet;
  platform::ui::PumpedProgress* progress_ = nullptr;
  std::size_t laidOut_ = 0;
  bool cancelled_ = false;
};
