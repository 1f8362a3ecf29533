#pragma once
// CListWizardView: the preview of the user-ASCII import wizard. Text lines in a fixed-pitch
// font in a report list whose columns are the columns of the data (ColumnRuler holds their
// widths). With break editing on, a click inserts a break, a double click on a break or on
// a header divider deletes it, and a divider drag moves it, each in whole characters; the
// insertions and deletions are recorded for the wizard. Separated display splits the lines
// at separator characters. In assignment mode right clicks and double clicks go to the
// column page. Titles that do not fit show a tool tip.

#include "coordinate-editor/program/ColumnRuler.h"
#include "maker/uxk002/ToolTipWnd.h"

#include <QLabel>
#include <QTableView>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class PropertyPage;
}

class WizardLinesModel;

class CListWizardView : public QTableView {
  Q_OBJECT

 public:
  explicit CListWizardView(QWidget* parent = nullptr);
  ~CListWizardView() override;

  // Takes the place of the placeholder control id on the page (same id); false when the
  // page or the placeholder is missing.
  bool CreateInPlace(platform::ui::PropertyPage* page, int id, bool show = true);

  // One column as wide as the longest line; 0 for no lines.
  int SetLines(const std::vector<std::string>& lines);
  // Separated display; 0 for no lines, else 1. Many lines are split off the window's thread
  // with a progress: 0 when the user cancelled it, the preview as it was.
  static constexpr std::size_t kLinesSplitOffWindowThread = 10000;
  int SplitLines(const std::string& separators, const std::vector<std::string>& lines, bool merge);
  int InsertBreak(int position);
  int DeleteBreak(int position);
  int HitTestColumn(int x) const;
  std::string GetColumnTitle(int column) const;
  void SetColumnTitle(int column, const std::string& text);
  void NumberColumns();
  // Each row's number (first + row index) right-aligned in 4 places in front of its text,
  // and column 0 titled "Line".
  void AddLineNumbers(int first);

  void EnableBreakEditing();
  void DisableBreakEditing();
  bool BreakEditing() const { return breakEditing_; }
  void SetAssignmentMode(bool on);
  bool AssignmentMode() const { return assignment_; }
  void EnableToolTips(bool on);
  // The tip shown now (empty when none).
  QString ShownToolTip() const;

  void DeleteAllRows();
  void DeleteAllColumns();
  int RowCount() const { return static_cast<int>(texts_.size()); }
  // The columns shown.
  int columnCount() const;
  const std::vector<std::string>& RowTexts() const { return texts_; }
  const std::vector<int>& CharacterWidths() const { return ruler_.characterWidths(); }
  mirel::ColumnRuler& Ruler() { return ruler_; }
  std::vector<int> TakeBreakOperations() { return ruler_.takeOperations(); }

  // Assignment mode: the column page's handlers for a right click and a double click.
  std::function<void(int column, const QPoint& globalPosition)> onAssignMenu;
  std::function<void(int column)> onAssignClear;

  // What a click, a double click, a divider double click and a divider drag do (the mouse
  // handlers call them; tests may too). x is a viewport x.
  void ClickAt(int x);
  void DoubleClickAt(int x);
  void DividerDoubleClicked(int column);
  void DividerDragEnded(int column, int newPixels);
  void HeaderHovered(int x, const QPoint& position);
  void HeaderLeft();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int contentX(int x) const;
  void refill();
  void setRowTexts(std::vector<std::string> texts);
  void renumberAndRepaint();

  mirel::ColumnRuler ruler_;
  std::vector<std::string> texts_;
  std::vector<std::string> titles_;
  bool breakEditing_ = false;
  bool assignment_ = false;
  std::unique_ptr<CToolTipWnd> toolTip_;
  int toolTipColumn_ = -1;
  QString shownTip_;
  bool headerPressed_ = false;
  // Cuts the shown cells from texts_ by ruler_, headed by titles_.
  WizardLinesModel* model_;
};
