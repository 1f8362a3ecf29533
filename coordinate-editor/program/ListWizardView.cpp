/*
 * Shows imported lines as a table whose column breaks the user can edit with the mouse, or whose
 * columns can be given fields in assignment mode. The ruler holds the layout, texts_ the rows and
 * titles_ one title per column; the model presents all three. Changes go to the ruler and titles
 * first, then refill notifies the model and sets the header widths. Mouse edits are additionally
 * recorded in the ruler, whereas direct calls to InsertBreak and DeleteBreak are not.
 */
#include "coordinate-editor/program/ListWizardView.h"
#include "coordinate-editor/program/MirelIds.h"
#include "coordinate-editor/program/MirelTexts.h"
#include "coordinate-editor/program/UserAsciiWizardRules.h"

#include "coordinate-editor/program/WizardLinesModel.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/BackgroundWork.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/PropertyPage.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLayout>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLineNumberWidth = 4;
constexpr int kToolTipOffset = 32;

// The pitch has to be fixed because the ruler converts characters to pixels with a single width.
QFont previewFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(14);
  return font;
}

}  // namespace

CListWizardView::CListWizardView(QWidget* parent)
    : QTableView(parent), model_(new WizardLinesModel(ruler_, texts_, titles_, this)) {
  setModel(model_);
  setObjectName(QStringLiteral("CListWizardView"));
  setFont(previewFont());
  setWordWrap(false);
  setTextElideMode(Qt::ElideNone);
  setShowGrid(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 2);
  // A divider must be draggable down to 0, since ColumnRuler::endDrag deletes a break only at
  // exactly that width.
  horizontalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setMouseTracking(true);
  horizontalHeader()->viewport()->setMouseTracking(true);
  // Qt delivers the header's mouse events to its viewport, so the filter sits there and not on the
  // header.
  horizontalHeader()->viewport()->installEventFilter(this);
  horizontalHeader()->setEnabled(false);
  connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
          [this](int column) { DividerDoubleClicked(column); });
  // The ruler does not recompute existing pixel widths when this changes, so it is set while the
  // ruler is still empty.
  ruler_.setCharacterWidth(QFontMetrics(font()).horizontalAdvance(QLatin1Char('x')));
}

CListWizardView::~CListWizardView() = default;

// Takes the place of a placeholder control on a page, under the same id. Returns false before
// anything has changed when the page, the placeholder or its parent is missing.
bool CListWizardView::CreateInPlace(platform::ui::PropertyPage* page, int id, bool show) {
  if (page == nullptr) return false;
  QWidget* placeholder = page->GetDlgItem(id);
  if (placeholder == nullptr || placeholder->parentWidget() == nullptr) return false;
  setParent(placeholder->parentWidget());
  setGeometry(placeholder->geometry());
  // replaceWidget returns the old layout item, which then belongs to the caller, or null if the
  // placeholder was not in the layout; deleting null does nothing.
  if (QLayout* layout = placeholder->parentWidget()->layout()) delete layout->replaceWidget(placeholder, this);
  // The id is released before the placeholder is deleted, so the page's control list does not keep
  // a pointer to a dead widget.
  page->Controls().remove(id);
  delete placeholder;
  page->Controls().add(id, this);
  // setParent hides a widget, so without this the view stays invisible until someone shows it.
  if (show) {
    this->show();
    update();
  }
  return true;
}

// Turns a viewport x into one that includes the horizontal scroll, as the ruler expects.
// HitTestColumn, ClickAt and DoubleClickAt apply it themselves, so callers pass the unscrolled x.
int CListWizardView::contentX(int x) const { return x + horizontalScrollBar()->value(); }

int CListWizardView::columnCount() const { return model_->columnCount(); }

void CListWizardView::DeleteAllRows() {
  texts_.clear();
  model_->changedAll();
}

void CListWizardView::DeleteAllColumns() {
  ruler_.clear();
  titles_.clear();
  model_->changedAll();
}

void CListWizardView::setRowTexts(std::vector<std::string> texts) {
  texts_ = std::move(texts);
  refill();
}

// Shows the lines unsplit in one column as wide as the longest: lines of 12 and 20 bytes give a
// column of 20. An empty list just clears the view and returns 0.
int CListWizardView::SetLines(const std::vector<std::string>& lines) {
  DeleteAllRows();
  DeleteAllColumns();
  if (lines.empty()) return 0;
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  ruler_.setSingleColumn(static_cast<int>(longest));
  setRowTexts(lines);
  NumberColumns();
  return 1;
}

// Splits at the separators and returns 1 when the preview was replaced. The result is collected in
// a local object, and the old rows and columns go only after splitting has finished, which is why
// a cancelled run can return 0 with the view untouched.
int CListWizardView::SplitLines(const std::string& separators, const std::vector<std::string>& lines, bool merge) {
  if (lines.empty()) {
    DeleteAllRows();
    DeleteAllColumns();
    return 0;
  }
  mirel::SplitPreview preview;
  const auto split = [&](const std::function<bool(std::size_t, std::size_t)>& going) {
    preview = mirel::SplitForPreview(lines, separators, merge, going);
  };
  // Many lines are split off the window's thread; Cancel leaves the preview as it was.
  if (lines.size() < kLinesSplitOffWindowThread) {
    split([](std::size_t, std::size_t) { return true; });
  } else if (!platform::ui::runInBackground(this, window()->windowTitle(),
                                            QString::fromStdString(mirel::programText(mirel::IDS_SPLITTING_LINES)),
                                            QString::fromStdString(platform::ui::texts::cancel()),
                                            [&split](platform::ui::WorkProgress& progress) {
                                              split([&progress](std::size_t done, std::size_t total) {
                                                progress.setTotal(total);
                                                // The work's progress callback also carries the
                                                // cancel request: returning false tells the
                                                // splitting to stop.
                                                progress.setDone(done);
                                                return !progress.stopRequested();
                                              });
                                            }) ||
             preview.stopped) {
    return 0;
  }
  DeleteAllRows();
  DeleteAllColumns();
  int total = 0;
  // Widths become running end positions: 3, 5 and 4 give breaks at 3, 8 and 12, each appending one
  // column.
  for (const int width : preview.widths) ruler_.insertBreak(total += width);
  setRowTexts(std::move(preview.texts));
  NumberColumns();
  return 1;
}

// Brings titles, model and header into line with the ruler. The model reports its new columns
// before the widths are set, because the header can only size sections it has.
void CListWizardView::refill() {
  const int columns = ruler_.columnCount();
  titles_.resize(static_cast<std::size_t>(columns));
  model_->changedAll();
  for (int c = 0; c < columns; ++c) setColumnWidth(c, ruler_.pixelWidths()[static_cast<std::size_t>(c)]);
}

int CListWizardView::InsertBreak(int position) {
  const int column = ruler_.insertBreak(position);
  // The new left part gets an empty title and the right part keeps the old one.
  titles_.insert(titles_.begin() + std::min<int>(column, static_cast<int>(titles_.size())), std::string());
  refill();
  return 1;
}

// The title to remove is looked up before the ruler merges the columns, since afterwards no column
// ends at that position. It is the title of the left column that goes; the right neighbour keeps
// its own.
int CListWizardView::DeleteBreak(int position) {
  int total = 0;
  for (int c = 0; c < ruler_.columnCount(); ++c) {
    total += ruler_.characterWidths()[static_cast<std::size_t>(c)];
    if (total == position) {
      titles_.erase(titles_.begin() + c);
      break;
    }
  }
  ruler_.deleteBreak(position);
  refill();
  return 1;
}

int CListWizardView::HitTestColumn(int x) const { return ruler_.columnAt(contentX(x)); }

std::string CListWizardView::GetColumnTitle(int column) const {
  if (column < 0 || column >= static_cast<int>(titles_.size())) return {};
  return titles_[static_cast<std::size_t>(column)].substr(0, 40);
}

void CListWizardView::SetColumnTitle(int column, const std::string& text) {
  if (column < 0 || column >= static_cast<int>(titles_.size())) return;
  titles_[static_cast<std::size_t>(column)] = text;
  model_->titleChanged(column);
  // Forgetting the hovered column makes the next mouse move judge the tool tip again with the new
  // title.
  toolTipColumn_ = -1;
}

void CListWizardView::NumberColumns() {
  for (int c = 0; c < ruler_.columnCount(); ++c) SetColumnTitle(c, std::to_string(c));
}

void CListWizardView::AddLineNumbers(int first) {
  std::vector<std::string> texts;
  for (std::size_t row = 0; row < texts_.size(); ++row) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d", first + static_cast<int>(row));
    // Each row gets exactly four characters in front, for example "   1", so that all texts shift
    // by the same amount as the columns.
    texts.push_back(std::string(number).substr(0, kLineNumberWidth) + texts_[row]);
  }
  const std::vector<int> widths = ruler_.characterWidths();
  ruler_.clear();
  int total = 0;
  // Rebuilds the layout with the first column four wider, then splits those four off: widths 5 and
  // 3 give breaks at 9 and 12, and the break at 4 makes columns of 4, 5 and 3.
  for (std::size_t c = 0; c < widths.size(); ++c)
    ruler_.insertBreak(total += widths[c] + (c == 0 ? kLineNumberWidth : 0));
  ruler_.insertBreak(kLineNumberWidth);
  titles_.insert(titles_.begin(), std::string());
  texts_ = std::move(texts);
  refill();
  SetColumnTitle(0, "Line");
}

void CListWizardView::EnableBreakEditing() {
  breakEditing_ = true;
  horizontalHeader()->setEnabled(true);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

void CListWizardView::DisableBreakEditing() {
  breakEditing_ = false;
  horizontalHeader()->setEnabled(false);
}

// Clicks mean either breaks or assignments, so turning this on ends break editing. Turning it off
// does not bring break editing back; EnableBreakEditing has to be called.
void CListWizardView::SetAssignmentMode(bool on) {
  assignment_ = on;
  if (on) DisableBreakEditing();
}

void CListWizardView::EnableToolTips(bool on) {
  if (!on) {
    toolTip_.reset();
    shownTip_.clear();
    return;
  }
  if (!toolTip_) {
    toolTip_ = std::make_unique<CToolTipWnd>();
    toolTip_->Create(horizontalHeader());
  }
}

QString CListWizardView::ShownToolTip() const { return shownTip_; }

void CListWizardView::renumberAndRepaint() {
  NumberColumns();
  viewport()->update();
}

// Inserts a break at the character boundary nearest to the click. Clicks right of the last column,
// or nearest to an existing break, do nothing. With one column of 10 and 8 pixel characters, x =
// 36 gives columns of 4 and 6 and records operation 0.
void CListWizardView::ClickAt(int x) {
  const int content = contentX(x);
  if (!breakEditing_ || content >= ruler_.totalPixels()) return;
  const mirel::ColumnRuler::Boundary boundary = ruler_.boundaryAt(content);
  if (boundary.onBreak) return;
  // Read before InsertBreak changes the layout; this index is also that of the new left column.
  const int column = ruler_.columnAt(content);
  InsertBreak(boundary.offset);
  ruler_.recordInsertion(column);
  renumberAndRepaint();
}

void CListWizardView::DoubleClickAt(int x) {
  const int content = contentX(x);
  // The column passed is -1 when the click lies beyond the last one.
  if (assignment_ && onAssignClear) onAssignClear(ruler_.columnAt(content));
  if (!breakEditing_) return;
  const mirel::ColumnRuler::Boundary boundary = ruler_.boundaryAt(content);
  // The start of the first column and the end of the last are boundaries too, but have no two
  // columns to merge.
  if (!boundary.onBreak || boundary.offset <= 0 || boundary.offset >= ruler_.totalCharacters()) return;
  // The column that goes is the one ending at the break, whichever side was clicked.
  int removed = 0;
  while (ruler_.columnStart(removed + 1) < boundary.offset) ++removed;
  DeleteBreak(boundary.offset);
  ruler_.recordDeletion(removed);
  renumberAndRepaint();
}

void CListWizardView::DividerDoubleClicked(int column) {
  // The last column's divider is the end of the layout, with no right neighbour to merge into.
  if (!breakEditing_ || column < 0 || column >= ruler_.columnCount() - 1) return;
  DeleteBreak(ruler_.columnStart(column + 1));
  ruler_.recordDeletion(column);
  renumberAndRepaint();
}

void CListWizardView::DividerDragEnded(int column, int newPixels) {
  const std::size_t before = titles_.size();
  // endDrag changes the ruler and records a deletion itself, so nothing is recorded here. Titles
  // are outside its reach, and the one of the vanished column is erased before refill, whose
  // resize would otherwise cut off the last title instead.
  const mirel::ColumnRuler::DragEnd end = ruler_.endDrag(column, newPixels, breakEditing_);
  if (end == mirel::ColumnRuler::DragEnd::BreakDeleted && titles_.size() == before)
    titles_.erase(titles_.begin() + column);
  // Needed even when the drag was undone: the header still shows the dragged width and gets the
  // ruler's back.
  refill();
  if (end == mirel::ColumnRuler::DragEnd::BreakDeleted) renumberAndRepaint();
}

void CListWizardView::HeaderHovered(int x, const QPoint& position) {
  if (!toolTip_) return;
  const int column = HitTestColumn(x);
  // Mouse moves within one column end here, so the tip is shown or hidden only when the column
  // changes.
  if (column == toolTipColumn_) return;
  toolTipColumn_ = column;
  const std::string title = GetColumnTitle(column);
  if (ruler_.titleNeedsToolTip(column, title)) {
    shownTip_ = platform::text::fromGbk(title);
    toolTip_->Show(&shownTip_, position + QPoint(0, kToolTipOffset));
  } else {
    shownTip_.clear();
    toolTip_->Show(nullptr, position);
  }
}

// Resets the remembered column as well, so that coming back to the same column shows its tip
// again.
void CListWizardView::HeaderLeft() {
  if (toolTip_ && !shownTip_.isEmpty()) toolTip_->Show(nullptr, QPoint());
  shownTip_.clear();
  toolTipColumn_ = -1;
}

void CListWizardView::mousePressEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  if (event->button() == Qt::LeftButton) ClickAt(x);
  if (event->button() == Qt::RightButton && assignment_ && onAssignMenu)
    onAssignMenu(HitTestColumn(x), event->globalPosition().toPoint());
  QTableView::mousePressEvent(event);
}

void CListWizardView::mouseDoubleClickEvent(QMouseEvent* event) {
  DoubleClickAt(event->position().toPoint().x());
  // The base class is not called, so QTableView's own double-click handling does not run.
  event->accept();
}

// Watches the header without consuming anything: each event goes on to the base class, so the
// header can still move its dividers.
bool CListWizardView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != horizontalHeader()->viewport()) return QTableView::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseMove: {
      const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
      HeaderHovered(position.x(), position);
      break;
    }
    case QEvent::Leave: HeaderLeft(); break;
    case QEvent::MouseButtonPress: headerPressed_ = true; break;
    case QEvent::MouseButtonRelease: {
      // A release counts only after a press seen on the header.
      if (!headerPressed_) break;
      headerPressed_ = false;
      // The divider dragged is the first column whose shown width left the ruler's.
      int moved = 0;
      while (moved < ruler_.columnCount() &&
             horizontalHeader()->sectionSize(moved) == ruler_.pixelWidths()[static_cast<std::size_t>(moved)])
        ++moved;
      // When every width still matches, it was a plain click and the layout stays as it is.
      if (moved < ruler_.columnCount()) DividerDragEnded(moved, horizontalHeader()->sectionSize(moved));
      break;
    }
    default: break;
  }
  return QTableView::eventFilter(watched, event);
}
