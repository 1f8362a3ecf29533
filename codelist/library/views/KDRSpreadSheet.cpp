/*
 * Turns operations on a cell, row or column into the grid's property calls, which act on whatever
 * column and row were set last. Cell operations therefore address their cell first, and even a
 * read moves that position. The sheet's own row count leads and the grid's MaxRows follows it in
 * AddRow and RemoveLastRow, which derived sheets extend with their locks and limits. For printing,
 * SetPrintLayout reads the page setup and the current code list's name from the object manager,
 * and Print then starts the job with what the grid holds.
 */
#include "codelist/library/views/KDRSpreadSheet.h"

#include "codelist/library/model/CLObjectManager.h"
#include "codelist/library/model/KdrConstants.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/views/LibraryBitmaps.h"
#include "platform/text/qt/QtText.h"

#include <cmath>

using platform::text::fromGbk;
using platform::text::toGbk;

namespace kdr {

namespace {

constexpr unsigned IDS_PAGE = 61255;
constexpr unsigned IDS_IS_PRINTING = 61256;
constexpr long kIntegerLimit = 99999999;

}  // namespace

// With the left offset 346, a margin of 1 inch gives 1440 - 346 = 1094, and 2.54 in another unit
// gives the same, as every unit but 1 counts as centimetres.
long printMarginTwips(double margin, int unit, long offset) {
  const double inches = unit == 1 ? margin : margin / 2.54;
  const double twips = std::trunc(inches * 1440.0 - static_cast<double>(offset));
  // Written as a negation so that a NaN margin also ends as 0; 0.2 inch on the left, 288 - 346 =
  // -58, does too.
  if (!(twips > 0)) return 0;
  // Capped before the cast, since long has 32 bits on Windows.
  return twips > 2147483647.0 ? 2147483647L : static_cast<long>(twips);
}

std::string printHeaderMarkup(const std::string& header) {
  return std::string(STR_PRINT_HEADER_FORMAT) + header + "/n";
}

std::string printFooterMarkup(const std::string& footer) {
  return std::string(STR_PRINT_HEADER_FORMAT) + footer + STR_PRINT_FOOTER_FORMAT + loadText(IDS_PAGE) + " /p";
}

}  // namespace kdr

void CKDRSpreadSheet::Print() { SetAction(platform::grid::ActionPrint); }

void CKDRSpreadSheet::SetPrintSwitches() {
  SetPrintBorder(true);
  SetPrintColHeaders(true);
  SetPrintRowHeaders(true);
  SetPrintShadows(true);
  SetPrintGrid(true);
  SetPrintColor(true);
  SetPrintUseDataMax(true);
}

bool CKDRSpreadSheet::SetPrintLayout() {
  if (!manager_) return false;
  CCLPageSetup& setup = manager_->GetCLPageSetup();
  const int unit = setup.GetUnit();
  SetPrintMarginLeft(kdr::printMarginTwips(setup.GetLeftMargin(), unit, kdr::kLeftMarginOffset));
  SetPrintMarginRight(kdr::printMarginTwips(setup.GetRightMargin(), unit, kdr::kRightMarginOffset));
  SetPrintMarginTop(kdr::printMarginTwips(setup.GetTopMargin(), unit, kdr::kTopMarginOffset));
  SetPrintMarginBottom(kdr::printMarginTwips(setup.GetBottomMargin(), unit, kdr::kBottomMarginOffset));
  // Virtual, so the print sheet's own switches are set at this point instead of the ones above.
  SetPrintSwitches();
  SetPrintHeader(fromGbk(kdr::printHeaderMarkup(setup.GetHeader())));
  SetPrintFooter(fromGbk(kdr::printFooterMarkup(setup.GetFooter())));
  const QString name = fromGbk(manager_->GetCurrentCodelist());
  SetPrintJobName(name);
  QString message = fromGbk(kdr::loadText(kdr::IDS_IS_PRINTING));
  message.replace(QStringLiteral("%1"), name);
  SetPrintAbortMsg(message);
  return true;
}

long CKDRSpreadSheet::GetLastVisibleCol() {
  // Searches from the right and needs SetCol first, as GetColHidden reads the current column. A
  // width below 1 counts as hidden too; when no column is visible the answer is 1.
  for (long n = GetMaxCols(); n >= 1; --n) {
    SetCol(n);
    if (!GetColHidden() && GetColWidth(n) >= 1) return n;
  }
  return 1;
}

void CKDRSpreadSheet::SetColumnSetting(long col, short value) {
  SetCol(col);
  SetColSetting(value);
}

void CKDRSpreadSheet::SetRowLock(long row, bool locked) {
  SetRow(row);
  SetRowLocked(locked);
}

void CKDRSpreadSheet::SetCellEditMode(long col, long row, bool on) {
  Address(col, row);
  SetEditMode(on);
}

void CKDRSpreadSheet::AddRow() {
  ++rowCount_;
  SetMaxRows(rowCount_);
  const long row = rowCount_;
  // The row above is the pattern; for the first row that is row 0.
  SetRowHeight(row, GetRowHeight(row - 1));
  // Each cell of the row above gives the new row's cell its format and alignments: the whole
  // format, as one copy of the row's formats.
  if (colCount_ > 0) CopyRowFormat(row - 1, row, 1, colCount_);
}

void CKDRSpreadSheet::FitToParent() {
  QWidget* parent = parentWidget();
  if (!parent) return;
  setGeometry(x(), y(), parent->contentsRect().width(), parent->contentsRect().height());
}

void CKDRSpreadSheet::ClearRow(long row) {
  for (long c = 1; c <= colCount_; ++c) SetCellText(c, row, std::string());
}

void CKDRSpreadSheet::RemoveRowAt(long row) {
  if (row < 1 || row > rowCount_) return;
  RemoveRows(row, 1);
  // Goes through the virtual, so a derived sheet can relock its new last row: removing row 2 of 5
  // leaves 4 rows, and row 4 is the one relocked.
  RemoveLastRow();
}

void CKDRSpreadSheet::RemoveLastRow() {
  --rowCount_;
  SetMaxRows(rowCount_);
}

std::string CKDRSpreadSheet::GetCellText(long col, long row) {
  Address(col, row);
  return toGbk(GetText());
}

// Compares the exact GBK bytes from row 1 down. The first match wins, so a duplicate further down
// is not reported.
long CKDRSpreadSheet::FindRow(const std::string& text, long col) {
  for (long r = 1; r <= GetRowCount(); ++r)
    if (GetCellText(col, r) == text) return r;
  return -1;
}

bool CKDRSpreadSheet::IsCellLocked(long col, long row) {
  Address(col, row);
  return GetLock();
}

void CKDRSpreadSheet::GotoCell(long col, long row) {
  Address(col, row);
  SetAction(platform::grid::ActionActiveCell);
  SetAction(platform::grid::ActionGotoCell);
}

void CKDRSpreadSheet::SetActiveCell(long col, long row) {
  Address(col, row);
  SetAction(platform::grid::ActionActiveCell);
}

void CKDRSpreadSheet::SetComboCell(long col, long row, bool setting, const std::string& list) {
  Address(col, row);
  SetCellType(platform::grid::TypeComboBox);
  SetTypeComboBoxEditable(setting);
  SetTypeComboBoxList(fromGbk(list));
}

void CKDRSpreadSheet::SetEditCell(long col, long row, short a, short b, long maxLength) {
  Address(col, row);
  SetCellType(platform::grid::TypeText);
  SetTypeHAlign(a);
  SetTypeEditCharCase(b);
  SetTypeEditCharSet(1);
  SetTypeEditMultiLine(false);
  SetTypeEditPassword(false);
  SetTypeEditLen(maxLength);
}

void CKDRSpreadSheet::SetFloatCell(long col, long row, short a, double minimum, double maximum, short decimals) {
  Address(col, row);
  SetCellType(platform::grid::TypeFloat);
  SetTypeHAlign(a);
  SetTypeFloatMin(minimum);
  SetTypeFloatMax(maximum);
  SetTypeFloatSeparator(false);
  SetTypeFloatMoney(false);
  // Out of range means the full 6 places, so -1 and 9 both give 6.
  if (decimals < 0 || decimals > 6) decimals = 6;
  SetTypeFloatDecimalPlaces(decimals);
  SetTypeFloatDecimalChar('.');
}

void CKDRSpreadSheet::SetIntegerCell(long col, long row, short a, long minimum, long maximum, bool f, long step,
                                     bool h) {
  Address(col, row);
  SetCellType(platform::grid::TypeInteger);
  SetTypeHAlign(a);
  // A bound outside the limits opens its side fully: such a minimum becomes -99999999 and such a
  // maximum 99999999.
  if (minimum < -kdr::kIntegerLimit || minimum > kdr::kIntegerLimit) minimum = -kdr::kIntegerLimit;
  SetTypeIntegerMin(minimum);
  if (maximum < -kdr::kIntegerLimit || maximum > kdr::kIntegerLimit) maximum = kdr::kIntegerLimit;
  SetTypeIntegerMax(maximum);
  SetTypeSpin(f);
  // A step of 0 is kept; only a negative one or one above 999 turns into 1.
  if (step < 0 || step > 999) step = 1;
  SetTypeIntegerSpinInc(step);
  SetTypeIntegerSpinWrap(h);
}

void CKDRSpreadSheet::SetPictureCell(long col, long row, short type, bool d, bool e, bool f, unsigned bitmapId) {
  Address(col, row);
  SetCellType(type);
  SetTypePictCenter(d);
  SetTypePictMaintainScale(e);
  SetTypePictStretch(f);
  const QPixmap picture = kdr::loadBitmap(bitmapId);
  // When the bitmap cannot be loaded the cell type is set all the same, but no picture is
  // assigned.
  if (!picture.isNull()) SetTypePictPicture(picture);
}

void CKDRSpreadSheet::SetColHidden(long col, bool hidden) {
  SetCol(col);
  // Qualified because this class's two-argument SetColHidden hides the base's one-argument one.
  CSpreadSheet::SetColHidden(hidden);
}

void CKDRSpreadSheet::SetCellMaxLength(long col, long row, long length) {
  Address(col, row);
  SetTypeEditLen(length);
}

void CKDRSpreadSheet::SetCellLocked(long col, long row, bool locked) {
  Address(col, row);
  SetLock(locked);
}

void CKDRSpreadSheet::SetCellText(long col, long row, const std::string& text) {
  Address(col, row);
  SetText(fromGbk(text));
}
