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
constexpr long kStageDecimals = 5;
constexpr const char* kHeaderFont = "MS Sans Serif";
constexpr float kHeaderFontSize = 8;

QString text(unsigned id) { return mirel::programQText(id); }

// Which coordinates a state includes.
bool hasY(int state) { return state == 1 || state == 3 || state == 4 || state == 6; }
bool hasX(int state) { return state == 1 || state == 3 || state == 5 || state == 7; }
bool hasH(int state) { return state == 2 || state == 3 || state == 6 || state == 7; }

QString fieldQString(const mirel::TextField& field) { return platform::text::fromGbk(mirel::fieldText(field)); }

}  // namespace

CMirelView::CMirelView() {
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
  // The columns are there before the document fills the grid.
  m_grid->SetMaxCols(m_nCols);
  m_stageGrid->SetMaxCols(m_nCols);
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
  OnUpdateCommand(platform::ui::ID_FILE_SAVE, [this](platform::ui::CmdUI& ui) { ui.Enable(m_bSavedAs); });
  OnCommand(platform::ui::ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
  platform::ui::addPrintCommands(*this);
}

CMirelView::~CMirelView() = default;

CMirelDoc* CMirelView::GetDocument() const { return dynamic_cast<CMirelDoc*>(View::GetDocument()); }

std::vector<PointRecord>* CMirelView::Points() const {
  CMirelDoc* document = GetDocument();
  return document ? &document->GetPoints() : nullptr;
}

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

  for (long row = 1; row <= m_nRows; ++row) FormatRow(row, false);
  UpdateRowHeaderWidth();
  for (long col = 1; col <= m_nCols; ++col) m_grid->SetColWidth(col, kColumnWidth);
  // Formatting applied the column groups; the widths above must not show hidden ones.
  ApplyColumnFlags();

  SetCellText(*m_grid, 1, 0, text(mirel::IDS_POINT_NUMBER));
  SetCellText(*m_grid, 2, 0, text(mirel::IDS_X));
  SetCellText(*m_grid, 3, 0, text(mirel::IDS_Y));
  SetCellText(*m_grid, 4, 0, text(mirel::IDS_H));
  SetCellText(*m_grid, 5, 0, text(mirel::IDS_CODE));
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

  AppendEmptyRow();
  m_grid->setGeometry(rect());
  m_grid->show();
}

void CMirelView::FormatRow(long row, bool staging) {
  CSpreadSheet& sheet = staging ? *m_stageGrid : *m_grid;
  sheet.SetBlockMode(true);
  sheet.SetRow(row);
  sheet.SetRow2(row);
  if (staging) {
    sheet.SetCol(1);
    sheet.SetCol2(m_nCols);
    sheet.SetFontName(QString::fromLatin1(kHeaderFont));
    sheet.SetFontSize(kHeaderFontSize);
    sheet.SetAction(grid::ActionClearText);
  }
  sheet.SetCol(2);
  sheet.SetCol2(4);
  sheet.SetCellType(grid::TypeFloat);
  sheet.SetTypeFloatMin(-kCoordinateLimit);
  sheet.SetTypeFloatMax(kCoordinateLimit);
  // A row added later shows as many decimals as the rows before it.
  sheet.SetTypeFloatDecimalPlaces(staging ? kStageDecimals : m_unitSettings.decimals);
  for (const auto& [first, last] : {std::pair<long, long>{1, 1}, std::pair<long, long>{5, m_nCols}}) {
    sheet.SetCol(first);
    sheet.SetCol2(last);
    sheet.SetCellType(grid::TypeText);
    sheet.SetTypeEditLen(kTextCellBytes);
  }
  sheet.SetBlockMode(false);
  ApplyColumnFlags();
}

void CMirelView::ApplyColumnFlags() {
  m_nShownCols = 1;
  const std::vector<std::vector<long>> groups = {{2, 3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}, {11}, {12}, {13}};
  for (const auto& group : groups) {
    const bool shown = m_bShowCol[group.front() - 1];
    for (long col : group) {
      m_grid->SetCol(col);
      m_grid->SetColHidden(!shown);
      if (shown) {
        m_grid->SetColWidth(col, kColumnWidth);
        ++m_nShownCols;
      }
    }
  }
}

void CMirelView::UpdateRowHeaderWidth() {
  m_grid->SetColWidth(0, m_nRows < kWideFrom ? kNarrowRowNumbers : kWideRowNumbers);
}

void CMirelView::AppendEmptyRow() {
  ++m_nRows;
  m_grid->SetMaxRows(m_nRows);
  FormatRow(m_nRows, false);
  if (auto* points = Points()) points->push_back(PointRecord{});
  if (m_nRows == kWideFrom) UpdateRowHeaderWidth();
}

void CMirelView::OnUpdate(platform::ui::View*, long hint, QObject*) {
  CMirelDoc* document = GetDocument();
  if (!document) return;
  mirel::WaitScope wait(&mirel::WaitCursor::instance());
  m_unitSettings = document->GetUnitSettings();
  m_dFactor = mirel::UnitFactor(document->GetFileUnit()) / mirel::UnitFactor(m_unitSettings.unit);
  const std::vector<PointRecord>& points = document->GetPoints();
  m_nRows = static_cast<long>(points.size());
  if (m_nRows > 0) {
    m_grid->SetMaxRows(m_nRows);
    for (long row = 1; row <= m_nRows; ++row) {
      const PointRecord& point = points[row - 1];
      // Shown with the display decimals, as the number cells show every value they hold.
      auto coordinate = [this](bool present, double value) {
        return present ? platform::grid::numberText(value * m_dFactor, m_unitSettings.decimals) : QString();
      };
      SetCellText(*m_grid, 1, row, fieldQString(point.pointNumber));
      SetCellText(*m_grid, 3, row, coordinate(hasY(point.state), point.y));
      SetCellText(*m_grid, 2, row, coordinate(hasX(point.state), point.x));
      SetCellText(*m_grid, 4, row, coordinate(hasH(point.state), point.h));
      SetCellText(*m_grid, 5, row, fieldQString(point.code));
      for (int attribute = 0; attribute < mirel::kAttributeCount; ++attribute)
        SetCellText(*m_grid, 6 + attribute, row, fieldQString(point.attributes[attribute]));
    }
  }
  ApplyUnitSettings();
  if (hint == mirel::kKindNone) m_bChanged = true;
}

void CMirelView::ApplyUnitSettings() {
  if (CMirelDoc* document = GetDocument()) {
    m_dFactor = mirel::UnitFactor(document->GetFileUnit()) / mirel::UnitFactor(m_unitSettings.unit);
    document->SetUnitSettings(m_unitSettings);
  }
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
  std::vector<PointRecord>* points = Points();
  if (!points) return;
  mirel::WaitScope wait(&mirel::WaitCursor::instance());
  m_grid->SetReDraw(false);
  for (long row = 1; row <= m_nRows && row <= static_cast<long>(points->size()); ++row) {
    FormatRow(row, false);
    FillRow(row, (*points)[row - 1]);
  }
  m_grid->SetReDraw(true);
}

void CMirelView::FillRow(long row, const PointRecord& point) {
  SetCellText(*m_grid, 1, row, fieldQString(point.pointNumber));
  const struct {
    long col;
    bool present;
    double value;
  } coordinates[] = {{2, hasX(point.state), point.x}, {3, hasY(point.state), point.y}, {4, hasH(point.state), point.h}};
  for (const auto& c : coordinates) {
    if (c.present && point.state != mirel::kStateNone)
      m_grid->SetFloat(c.col, row, c.value * m_dFactor);
    else
      SetCellText(*m_grid, c.col, row, QString());
  }
  SetCellText(*m_grid, 5, row, fieldQString(point.code));
  for (int attribute = 0; attribute < mirel::kAttributeCount; ++attribute)
    SetCellText(*m_grid, 6 + attribute, row, fieldQString(point.attributes[attribute]));
}

QString CMirelView::UnitPaneText() const {
  if (m_unitSettings.unit == mirel::kUnitMetre) return text(mirel::IDS_METER);
  if (m_unitSettings.unit == mirel::kUnitUsSurveyFoot) return text(mirel::IDS_FEET_US);
  return QString();
}

QString CMirelView::ResolutionPaneText() const {
  const int decimals = m_unitSettings.decimals;
  double resolution = 1.0;
  for (int i = 0; i < decimals; ++i) resolution /= 10.0;
  return QString::fromStdString(platform::text::crtFormat("%.*lf", decimals, resolution));
}

void CMirelView::UpdateStatusPanes() {
  auto* application = platform::ui::Application::Instance();
  if (auto* frame = application ? dynamic_cast<CMainFrame*>(application->GetMainWnd()) : nullptr)
    frame->SetUnitPanes(UnitPaneText(), ResolutionPaneText());
}

void CMirelView::resizeEvent(QResizeEvent* event) {
  View::resizeEvent(event);
  m_grid->setGeometry(rect());
}

void CMirelView::focusInEvent(QFocusEvent* event) {
  View::focusInEvent(event);
  UpdateStatusPanes();
}
