/*
 * Lays the current code list out as an indented tree in a grid and prints that grid.
 * UpdateSpreadSheet writes the list's name, then layers, codes, attributes and values are written
 * by nested calls that move the manager's current item along and share one running row number by
 * reference. Because the walk changes the current item, it is saved before and restored after.
 * Filling has to come before PrintSpreadSheet, and a cancel during the fill also stops the later
 * print.
 */
#include "codelist/library/views/KDRPrintView.h"

#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/Printing.h"
#include "platform/ui/PumpedProgress.h"

#include <QVBoxLayout>

namespace {

constexpr long kPrintColumns = 30;
constexpr unsigned IDS_IS_PRINTING = 61256;

}  // namespace

CKDRPrintView::CKDRPrintView() : CKDRFormView(IDD) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(&m_Sheet);
}

// The manager is added first because both calls at the end read it; when the constructor returns,
// the grid is filled and ready to print. Virtual calls made here reach this class's versions, not
// those of a class derived from it.
CKDRPrintView::CKDRPrintView(CCLObjectManager& manager, QWidget* parent) : CKDRPrintView() {
  AddCLObjectManager(manager);
  setParent(parent);
  setGeometry(QRect());
  OnInitialUpdate();
  UpdateSpreadSheet();
}

CKDRPrintView::~CKDRPrintView() = default;

void CKDRPrintView::AddCLObjectManager(CCLObjectManager& manager) {
  CKDRFormView::AddCLObjectManager(manager);
  m_Sheet.SetCLObjectManager(&manager);
}

bool CKDRPrintView::TemplateCustomizing(const CKDRDefaultValues& defaults) {
  SetKDRDefaultValues(defaults);
  return true;
}

void CKDRPrintView::OnInitialUpdate() {
  CKDRFormView::OnInitialUpdate();
  m_Sheet.SetCLObjectManager(GetCLObjectManager());
  // Redraw stays off from here until UpdateSpreadSheet has filled the grid.
  m_Sheet.SetReDraw(false);
  m_Sheet.SetRowCount(1);
  m_Sheet.SetColCount(kPrintColumns);
  m_Sheet.SetMaxRows(m_Sheet.GetRowCount());
  m_Sheet.SetMaxCols(m_Sheet.GetColCount());
  m_Sheet.FitToParent();
}

// Called once for each layer and each code. A cancel is remembered, so the outer loops stop too
// without asking the progress window again; with no progress window the walk simply goes on.
bool CKDRPrintView::GoOn() {
  if (cancelled_) return false;
  cancelled_ = progress_ && !progress_->step(++laidOut_, 0);
  return !cancelled_;
}

void CKDRPrintView::PrintSpreadSheet() {
  if (cancelled_) return;
  m_Sheet.SetPrintLayout();
  m_Sheet.Print();
  platform::ui::showPrintFailure(m_Sheet.GetPrintError());
}

bool CKDRPrintView::LineOn() const { return GetCLObjectManager()->GetCLPageSetup().IsLineOn() != 0; }

bool CKDRPrintView::IconOn() const { return GetCLObjectManager()->GetCLPageSetup().IsIconOn() != 0; }

// The Line value is itself the picture's id.
void CKDRPrintView::LinePicture(long col, long row, Line line) {
  m_Sheet.SetPictureCell(col, row, platform::grid::TypePicture, true, false, false, line);
}

// Joins an item to the previous one at its level. With from 3 and row 6, rows 3 to 5 get a
// vertical line and row 6 the branch; for a first child from equals row and only the branch is
// drawn.
void CKDRPrintView::TreeLines(long lineCol, long from, long row, bool hasNextSibling) {
  if (!LineOn()) return;
  for (long r = from; r < row; ++r) LinePicture(lineCol, r, kVertical);
  LinePicture(lineCol, row, hasNextSibling ? kBranch : kLastBranch);
}

// Keeps row in step with the grid: after the call, both stand on a new blank row.
void CKDRPrintView::WriteRow(long col, long& row, const std::string& text) {
  m_Sheet.SetCellText(col, row, text);
  m_Sheet.AddRow();
  ++row;
}

void CKDRPrintView::UpdateSpreadSheet() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  CSpreadSheet::BulkUpdate bulk(m_Sheet);
  m_Sheet.SetReDraw(false);
  m_Sheet.SetRowCount(1);
  m_Sheet.SetColCount(kPrintColumns);
  m_Sheet.SetMaxRows(1);
  m_Sheet.SetMaxCols(kPrintColumns);
  const std::string name = manager->GetCurrentCodelist();
  // Leaves before anything is saved in the manager, so there is nothing to restore.
  if (name.empty()) {
    m_Sheet.SetReDraw(true);
    return;
  }
  QString label = platform::text::fromGbk(kdr::loadText(IDS_IS_PRINTING));
  label.replace(QStringLiteral("%1"), platform::text::fromGbk(name));
  platform::ui::PumpedProgress progress(window(), QString::fromStdString(platform::ui::texts::printingCaption()), label,
                                        QString::fromStdString(platform::ui::texts::cancel()));
  // Points to a local object, so it is reset below before that object goes out of scope.
  progress_ = &progress;
  laidOut_ = 0;
  cancelled_ = false;
  manager->SaveCurrentCLObject();
  manager->SetCurrentCodelist(name);
  long col = 1;
  long row = 1;
  // The icon takes a column of its own: with icons the name stands in column 2 and the layers
  // start at 3, without them it is 1 and 2.
  if (IconOn()) {
    m_Sheet.SetCodelistPicture(1, 1);
    col = 2;
  }
  WriteRow(col, row, name);
  ++col;
  AddAllLayer(col, row);
  progress_ = nullptr;
  manager->RestoreCurrentCLObject();
  // Drops the blank row left after the last entry: a name and two layers without codes bring the
  // count to 4, and 3 rows are printed.
  m_Sheet.SetRowCount(m_Sheet.GetRowCount() - 1);
  m_Sheet.SetMaxRows(m_Sheet.GetRowCount());
  m_Sheet.SetMaxCols(m_Sheet.GetColCount());
  m_Sheet.FitToParent();
  m_Sheet.SetReDraw(true);
}

void CKDRPrintView::AddAllLayer(long& col, long& row) {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  // Used only to tell whether another sibling follows, which picks the shape of the branch; the
  // loop itself ends on an empty name.
  const unsigned count = manager->GetCountOfLayer();
  CSpreadSheet::BulkUpdate bulk(m_Sheet);
  long from = row;
  for (unsigned i = 0;; ++i) {
    const std::string layer = manager->GetLayer(i);
    if (layer.empty() || !GoOn()) break;
    manager->SetCurrentLayer(layer);
    long childCol = col;
    if (manager->IsLayerViewEnabled()) {
      TreeLines(col - 1, from, row, i + 1 < count);
      long offset = 0;
      if (IconOn()) {
        m_Sheet.SetLayerPicture(col, row);
        offset = 1;
      }
      WriteRow(col + offset, row, layer);
      // With col 3 and icons on, the picture is in column 3, the name in 4 and the codes start at
      // 5, which leaves column 4 below the name for their lines.
      childCol = col + offset + 1;
      // The next layer's line starts right below this layer's own row and so runs down past its
      // codes.
      from = row;
    } else {
      // Hidden layers: the codes of all layers follow each other in one column.
      if (LineOn() && from < row && manager->GetCountOfCode() > 0) {
        LinePicture(col - 1, from, kBranch);
        for (long r = from + 1; r < row; ++r) LinePicture(col - 1, r, kVertical);
      }
      from = row;
    }
    AddAllCode(childCol, row);
  }
}

void CKDRPrintView::AddAllCode(long& col, long& row) {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  const unsigned count = manager->GetCountOfCode();
  const bool aboutCode = manager->GetCLPageSetup().IsAboutCodeOn() != 0;
  CSpreadSheet::BulkUpdate bulk(m_Sheet);
  const bool attributes = manager->GetCLPageSetup().IsAttributeOn() != 0;
  long from = row;
  for (unsigned i = 0;; ++i) {
    const std::string code = manager->GetCode(i);
    if (code.empty() || !GoOn()) break;
    TreeLines(col - 1, from, row, i + 1 < count);
    manager->SetCurrentCode(code);
    long offset = 0;
    if (IconOn()) {
      m_Sheet.SetCodePicture(col, row);
      offset = 1;
    }
    m_Sheet.SetCellText(col + offset, row, code);
    // The code's name goes six columns to the right of the code: code in column 5, name in column
    // 11.
    if (aboutCode) m_Sheet.SetCellText(col + offset + 6, row, manager->GetCurrentCodeName());
    m_Sheet.AddRow();
    ++row;
    from = row;
    if (attributes) {
      long childCol = col + offset + 1;
      AddAllAttribute(childCol, row);
    }
  }
}

void CKDRPrintView::AddAllAttribute(long& col, long& row) {
  CCLObjectManager* manager = GetCLObjectManager();
  if (!manager) return;
  const unsigned count = manager->GetCountOfAttribute();
  const bool values = manager->GetCLPageSetup().IsAttributeValueOn() != 0;
  CSpreadSheet::BulkUpdate bulk(m_Sheet);
  long from = row;
  // There is no cancel check at this level, so a cancel takes effect at the next code or layer.
  for (unsigned i = 0;; ++i) {
    const std::string attribute = manager->GetAttribute(i);
    if (attribute.empty()) break;
    TreeLines(col - 1, from, row, i + 1 < count);
    manager->SetCurrentAttribute(attribute);
    long offset = 0;
    if (IconOn()) {
      m_Sheet.SetAttributePicture(col, row);
      offset = 1;
    }
    WriteRow(col + offset, row, attribute);
    from = row;
    if (!values) continue;
    long valueCol = col + offset + 1;
    // The region decides what follows: a choice list or a range is written out with its default
    // marked, an attribute without a region shows a value only if its type is fixed, and any other
    // region adds no rows.
    const std::string region = manager->GetCurrentValueRegion();
    if (region == manager->GetValueRegion(CKDRDefaultValues::NoRegion)) {
      if (manager->GetCurrentAttributeType() == manager->GetAttributeType(CKDRDefaultValues::Fixed))
        AddFixedValue(valueCol, row, manager->GetCurrentDefaultValue());
    } else if (region == manager->GetValueRegion(CKDRDefaultValues::ChoiceList)) {
      AddChoicelist(valueCol, row, manager->GetCurrentValueList(), manager->GetCurrentDefaultValue());
    } else if (region == manager->GetValueRegion(CKDRDefaultValues::Range)) {
      AddRange(valueCol, row, manager->GetCurrentValueList(), manager->GetCurrentDefaultValue());
    }
    from = row;
  }
}

// The list is taken by value because the loop cuts it down item by item. Items a, b and c give
// three rows, the first two with a branch and c with the closing one.
void CKDRPrintView::AddChoicelist(long& col, long& row, std::string values, const std::string& defaultValue) {
  CSpreadSheet::BulkUpdate bulk(m_Sheet);
  while (!values.empty()) {
    std::string item;
    const std::size_t cut = values.find(kdr::STR_VALUE_SEPARATOR);
    if (cut == std::string::npos) {
      item = values;
      values.clear();
      if (LineOn()) LinePicture(col - 1, row, kLastBranch);
    } else {
      item = values.substr(0, cut);
      // Skips the separator too, which therefore has to be a single character.
      values.erase(0, cut + 1);
      if (LineOn()) LinePicture(col - 1, row, kBranch);
    }
    // The icon marks the default value. It stands directly left of the text, or one column further
    // left when the line needs that place: for text in column 9, line in 8 and icon in 7.
    if (item == defaultValue && IconOn()) m_Sheet.SetValuePicture(LineOn() ? col - 2 : col - 1, row);
    m_Sheet.SetCellText(col, row, item);
    ++row;
    m_Sheet.AddRow();
  }
}

void CKDRPrintView::AddFixedValue(long& col, long& row, const std::string& value) {
  // An empty value adds no row.
  if (value.empty()) return;
  if (IconOn()) {
    if (LineOn()) LinePicture(col - 1, row, kLastBranch);
    m_Sheet.SetValuePicture(LineOn() ? col - 2 : col - 1, row);
  }
  m_Sheet.SetCellText(col, row, value);
  ++row;
  m_Sheet.AddRow();
}

// Writes the two bounds as one row with an ellipsis between them, split at the first separator; a
// text without a separator is no range and adds nothing.
void CKDRPrintView::AddRange(long& col, long& row, const std::string& range, const std::string& defaultValue) {
  const std::size_t cut = range.find(kdr::STR_VALUE_SEPARATOR);
  if (range.empty() || cut == std::string::npos || !GetCLObjectManager()) return;
  if (LineOn()) LinePicture(col - 1, row, kLastBranch);
  WriteRow(col, row,
           range.substr(0, cut) + kdr::STR_SPACE + kdr::STR_ELLIPSIS + kdr::STR_SPACE + range.substr(cut + 1));
  // The default gets a second row below the range, but only with icons on and when it differs from
  // the manager's text for no default.
  if (defaultValue != GetCLObjectManager()->GetDefaultNone() && IconOn()) {
    m_Sheet.SetValuePicture(LineOn() ? col - 2 : col - 1, row);
    WriteRow(col, row, defaultValue);
  }
}
