// The grid view: creation, set-up, filling from the document, units and the status bar.
#include "coordinate-editor/program/MirelView.h"
#include "coordinate-editor/program/MirelTexts.h"

#include "coordinate-editor/program/MirelDoc.h"
#include "coordinate-editor/program/MirelFrames.h"
#include "coordinate-editor/program/MirelIds.h"
#include "platform/grid/CellValidators.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandTarget.h"
#include "coordinate-editor/program/WaitCursor.h"
#include "platform/ui/Printing.h"

#include <QResizeEvent>

namespace {

namespace grid = platform::grid;
using mirel::PointRecord;

constexpr double kHeaderRowHeight = 15.86666;
constexpr double kCoordinateLimit = 999999999.99999;
constexpr long kTextCellBytes = 16;
constexpr const char* kHeaderFont = "MS Sans Serif";
constexpr float kHeaderFontSize = 8;

QString text(unsigned id) { return mirel::programQText(id); }

}  // namespace

CMirelView::CMirelView() {
  // 2 is the state before a column's first click: OnGridClick turns it into 1 and then passes true
  // to SortPoints.
  m_sortOrder.fill(2);
  // Every column starts hidden but the code column; the stored groups switch others on.
  m_bShowCol[4] = true;
  mirel::ReadColumnFlags(m_bShowCol);
  m_grid = new CSpreadSheet(this);
  m_grid->setObjectName(QStringLiteral("grid%1").arg(mirel::kGridId));
  m_grid->hide();
  m_stageGrid = new CSpreadSheet(this);
  m_stageGrid->setObjectName(QStringLiteral("grid%1").arg(mirel::kStageGridId));
  m_stageGrid->hide();
  // The columns are there before the document fills the grid; the cells are the points'.
  m_grid->SetMaxCols(m_nCols);
  m_stageGrid->SetMaxCols(m_nCols);
  m_grid->SetCellSource(&m_cells);
  m_stageGrid->SetCellSource(&m_stagedCells);
  // The key handler takes the key code by reference and may set it to 0. A direct connection runs
  // it inside the emit, so the grid sees the new value when the signal returns.
  connect(m_grid, &CSpreadSheet::KeyDown, this, &CMirelView::OnGridKeyDown, Qt::DirectConnection);
  connect(m_grid, &CSpreadSheet::Change, this, &CMirelView::OnGridCellChanged, Qt::DirectConnection);
  connect(m_grid, &CSpreadSheet::Click, this, &CMirelView::OnGridClick, Qt::DirectConnection);

  using namespace mirel;
  OnCommand(ID_INSERT_ROW, [this] { OnInsertRow(); });
  OnCommand(ID_DELETE_ROWS, [this] { OnDeleteSelectedRows(); });
  OnUpdateCommand(ID_DELETE_ROWS, [this](platform::ui::CmdUI& ui) { ui.Enable(m_grid->GetIsBlockSelected()); });
  OnCommand(ID_CHECK_DATA, [this] { OnCheckData(); });
  OnCommand(ID_SETTINGS, [this] { OnSettings(); });
  OnCommand(ID_COLUMNS, [this] { OnColumns(); });
  OnCommand(ID_COLUMNS_CONTEXT, [this] { OnColumns(); });
  OnCommand(platform::ui::ID_EDIT_COPY, [this] { OnEditCopy(); });
  OnCommand(platform::ui::ID_EDIT_CUT, [this] { OnEditCut(); });
  OnCommand(platform::ui::ID_EDIT_PASTE, [this] { OnEditPaste(); });
  OnCommand(platform::ui::ID_FILE_SAVE, [this] { OnFileSave(); });
  // m_bSavedAs starts false and is set only by a successful Save As, so Save stays disabled until
  // then, even for a document that already has a file name.
  OnUpdateCommand(platform::ui::ID_FILE_SAVE, [this](platform::ui::CmdUI& ui) { ui.Enable(m_bSavedAs); });
  OnCommand(platform::ui::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
  platform::ui::addPrintCommands(*this);
}

CMirelView::~CMirelView() {
  // The grids are child widgets, deleted by the QWidget base after the view's own members are
  // gone. Detaching the sources here keeps a grid from reading m_cells or m_stagedCells once they
  // are destroyed.
  m_grid->SetCellSource(nullptr);
  m_stageGrid->SetCellSource(nullptr);
}

CMirelDoc* CMirelView::GetDocument() const { return dynamic_cast<CMirelDoc*>(View::GetDocument()); }

// Points into the document's own vector, so a write through it changes the document itself. The
// result is null without a CMirelDoc.
std::vector<PointRecord>* CMirelView::Points() const {
  CMirelDoc* document = GetDocument();
  return document ? &document->GetPoints() : nullptr;
}

// The grid's column and row name the cell that the following calls act on. They are left on this
// cell, so code that needs another position must set it again.
void CMirelView::SetCellText(CSpreadSheet& sheet, long col, long row, const QString& value) {
  sheet.SetCol(col);
  sheet.SetRow(row);
  sheet.SetText(value);
}

QString CMirelView::CellText(CSpreadSheet& sheet, long col, long row) {
  sheet.SetCol(col);
  sheet.SetRow(row);
  return sheet.GetText();
}

void CMirelView::OnInitialUpdate() {
  // The document was filled before this view was made: take its state first.
  if (CMirelDoc* document = GetDocument()) OnUpdate(nullptr, document->LoadHint(), nullptr);
  m_grid->SetEditEnterAction(grid::EnterNextColumn);
  m_grid->SetRowHeight(0, kHeaderRowHeight);
  m_grid->SetMaxRows(m_nRows);
  m_grid->SetMaxCols(m_nCols);
  m_stageGrid->SetTypeFloatDecimalPlaces(kStageDecimals);
  m_stageGrid->SetMaxCols(m_nCols);

  FormatRows(1, m_nRows, false);
  UpdateRowHeaderWidth();
  for (long col = 1; col <= m_nCols; ++col) m_grid->SetColWidth(col, kColumnWidth);
  // Formatting applied the column groups; the widths above must not show hidden ones.
  ApplyColumnFlags();

  SetCellText(*m_grid, 1, 0, text(mirel::IDS_POINT_NUMBER));
  SetCellText(*m_grid, 2, 0, text(mirel::IDS_X));
  SetCellText(*m_grid, 3, 0, text(mirel::IDS_Y));
  SetCellText(*m_grid, 4, 0, text(mirel::IDS_H));
  SetCellText(*m_grid, 5, 0, text(mirel::IDS_CODE));
  // Attribute n has column 5 + n: attribute 1 goes to column 6 and attribute 8 to column 13, the
  // last one.
  for (int attribute = 1; attribute <= 8; ++attribute)
    SetCellText(*m_grid, 5 + attribute, 0, QStringLiteral("%1 %2").arg(text(mirel::IDS_ATTRIBUTE)).arg(attribute));
  m_grid->SetBlockMode(true);
  m_grid->SetCol(0);
  m_grid->SetCol2(m_nCols);
  m_grid->SetRow(0);
  m_grid->SetRow2(0);
  m_grid->SetFontName(QString::fromLatin1(kHeaderFont));
  m_grid->SetFontSize(kHeaderFontSize);
  m_grid->SetBlockMode(false);

  // Leaves a blank row for typing at the end and gives the document an empty point to match: 10
  // loaded points show as 11 rows, and an empty document shows one.
  AppendEmptyRow();
  m_grid->setGeometry(rect());
  m_grid->show();
}

void CMirelView::FormatRows(long first, long last, bool staging) {
  CSpreadSheet& sheet = staging ? *m_stageGrid : *m_grid;
  // An empty range, such as rows 1 to 0 of a document without points, has no cells to format, but
  // the column groups must still be applied.
  if (first > last) {
    ApplyColumnFlags();
    return;
  }
  CSpreadSheet::BulkUpdate bulk(sheet);
  sheet.SetBlockMode(true);
  sheet.SetRow(first);
  sheet.SetRow2(last);
  if (staging) {
    sheet.SetCol(1);
    sheet.SetCol2(m_nCols);
    sheet.SetFontName(QString::fromLatin1(kHeaderFont));
    sheet.SetFontSize(kHeaderFontSize);
    sheet.SetAction(grid::ActionClearText);
  }
  // X, Y and H are number cells, limited to the same range on both sides of zero. The block's
  // rows, set above, stay in force while its columns change.
  sheet.SetCol(2);
  sheet.SetCol2(4);
  sheet.SetCellType(grid::TypeFloat);
  sheet.SetTypeFloatMin(-kCoordinateLimit);
  sheet.SetTypeFloatMax(kCoordinateLimit);
  // A row added later shows as many decimals as the rows before it.
  sheet.SetTypeFloatDecimalPlaces(static_cast<short>(staging ? kStageDecimals : m_unitSettings.decimals));
  // In this loop first and last are columns and hide the row parameters of the same names. The two
  // blocks are the point number alone and everything from the code to the last attribute.
  for (const auto& [first, last] : {std::pair<long, long>{1, 1}, std::pair<long, long>{5, m_nCols}}) {
    sheet.SetCol(first);
    sheet.SetCol2(last);
    sheet.SetCellType(grid::TypeText);
    sheet.SetTypeEditLen(kTextCellBytes);
  }
  sheet.SetBlockMode(false);
  ApplyColumnFlags();
}

// Counts the shown columns while hiding and showing them. The count starts at 1 for the point
// number, which has no group and is not touched here. With X and Y, H and code shown it ends at 1
// + 2 + 1 + 1 = 5.
void CMirelView::ApplyColumnFlags() {
  m_nShownCols = 1;
  const std::vector<std::vector<long>> groups = {{2, 3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}};
  for (const auto& group : groups) {
    // Flags are indexed by column minus 1, and a group goes by its first column: X and Y both
    // follow m_bShowCol[1], whatever m_bShowCol[2] holds.
    const bool shown = m_bShowCol[group.front() - 1];
    for (long col : group) {
      m_grid->SetCol(col);
      m_grid->SetColHidden(!shown);
      // A shown column is put back to the standard width on every call, so a width set otherwise
      // does not last beyond the next formatting of rows.
      if (shown) {
        m_grid->SetColWidth(col, kColumnWidth);
        ++m_nShownCols;
      }
    }
  }
}

// Row 1000 needs a fourth digit: 999 rows give the width 4.5, 1000 rows give 7.5.
void CMirelView::UpdateRowHeaderWidth() {
  m_grid->SetColWidth(0, m_nRows < kWideFrom ? kNarrowRowNumbers : kWideRowNumbers);
}

// Grid row and point are added together, because row n shows the point at index n - 1 and m_nRows
// has to match the number of points. Without a document only the grid grows.
void CMirelView::AppendEmptyRow() {
  ++m_nRows;
  m_grid->SetMaxRows(m_nRows);
  FormatRows(m_nRows, m_nRows, false);
  if (auto* points = Points()) points->push_back(PointRecord{});
  // Rows come one at a time here, so testing for equality catches the moment the limit is reached.
  if (m_nRows == kWideFrom) UpdateRowHeaderWidth();
}

void CMirelView::ShowPoints() {
  m_cells.SetPoints(Points());
  m_cells.SetDisplay(m_dFactor, m_unitSettings.decimals);
  m_grid->RecordsChanged();
}

void CMirelView::OnUpdate(platform::ui::View*, long hint, QObject*) {
  CMirelDoc* document = GetDocument();
  if (!document) return;
  mirel::WaitScope wait(&mirel::WaitCursor::instance());
  m_unitSettings = document->GetUnitSettings();
  // A stored coordinate times this factor is the one displayed, and a typed one is divided by it
  // on the way back. With equal file and display units it is 1.
  m_dFactor = mirel::UnitFactor(document->GetFileUnit()) / mirel::UnitFactor(m_unitSettings.unit);
  m_nRows = static_cast<long>(document->GetPoints().size());
  // The cells read the points: each shows with the display's decimals, as the number cells
  // show every value they hold.
  if (m_nRows > 0) m_grid->SetMaxRows(m_nRows);
  ShowPoints();
  ApplyUnitSettings();
  // OnInitialUpdate passes the document's load hint, so a document loaded with kKindNone counts as
  // changed before any cell is edited.
  if (hint == mirel::kKindNone) m_bChanged = true;
}

// Carries m_unitSettings to the document, the cells, the number formats and the status bar. The
// factor is worked out anew because OnSettings may just have changed the unit.
void CMirelView::ApplyUnitSettings() {
  if (CMirelDoc* document = GetDocument()) {
    m_dFactor = mirel::UnitFactor(document->GetFileUnit()) / mirel::UnitFactor(m_unitSettings.unit);
    document->SetUnitSettings(m_unitSettings);
  }
  m_cells.SetDisplay(m_dFactor, m_unitSettings.decimals);
  if (m_nRows > 0) {
    m_grid->SetBlockMode(true);
    m_grid->SetCol(2);
    m_grid->SetCol2(m_nCols);
    m_grid->SetRow(1);
    m_grid->SetRow2(m_nRows);
    m_grid->SetTypeFloatDecimalPlaces(m_unitSettings.decimals);
    m_grid->SetBlockMode(false);
  }
  UpdateStatusPanes();
}

void CMirelView::RefillGrid() {
  if (!Points()) return;
  mirel::WaitScope wait(&mirel::WaitCursor::instance());
  m_grid->SetReDraw(false);
  // Formatting stops at the smaller of row count and point count, so no row without a point is
  // touched.
  FormatRows(1, std::min(m_nRows, static_cast<long>(Points()->size())), false);
  ShowPoints();
  m_grid->SetReDraw(true);
}

QString CMirelView::UnitPaneText() const {
  if (m_unitSettings.unit == mirel::kUnitMetre) return text(mirel::IDS_METER);
  if (m_unitSettings.unit == mirel::kUnitUsSurveyFoot) return text(mirel::IDS_FEET_US);
  return QString();
}

// Divides 1 by ten once per decimal and prints the result with that many decimals: 3 decimals give
// 0.001, and 0 decimals give 1.
QString CMirelView::ResolutionPaneText() const {
  const int decimals = m_unitSettings.decimals;
  double resolution = 1.0;
  for (int i = 0; i < decimals; ++i) resolution /= 10.0;
  return QString::fromStdString(platform::text::crtFormat("%.*lf", decimals, resolution));
}

// Does nothing without an application object or when the main window is not a CMainFrame.
void CMirelView::UpdateStatusPanes() {
  auto* application = platform::ui::Application::Instance();
  if (auto* frame = application ? dynamic_cast<CMainFrame*>(application->GetMainWnd()) : nullptr)
    frame->SetUnitPanes(UnitPaneText(), ResolutionPaneText());
}

void CMirelView::resizeEvent(QResizeEvent* event) {
  View::resizeEvent(event);
  m_grid->setGeometry(rect());
}

// The main window has one status bar for all documents, so a view writes its own unit and
// resolution there when it gets the focus.
void CMirelView::focusInEvent(QFocusEvent* event) {
  View::focusInEvent(event);
  UpdateStatusPanes();
}
