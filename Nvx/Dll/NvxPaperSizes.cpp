/*
 * Turns a paper code into a width and height in inches. pageOfCode is the table from code to Qt
 * page, and paperSizeInInches converts that page's definition size by its own unit. A new code
 * needs only a new case, as long as its page is defined in millimetres or inches.
 */
#include "Nvx/Dll/NvxPaperSizes.h"

#include <QPageSize>
#include <QSizeF>

#include <optional>

namespace nvx {

namespace {

// Sizes Qt rounds or matches to a neighbour of its own are given exactly.
QPageSize millimetres(double w, double h) {
  // The unit given here becomes the page's definition unit, by which paperSizeInInches later picks
  // its divisor.
  return QPageSize(QSizeF(w, h), QPageSize::Millimeter, {}, QPageSize::ExactMatch);
}
QPageSize inches(double w, double h) { return QPageSize(QSizeF(w, h), QPageSize::Inch, {}, QPageSize::ExactMatch); }

// Codes that share a sheet share a case. Tabloid and Ledger stay apart because they are the same
// sheet turned: 11 x 17 against 17 x 11 inches. A code without a case, such as 12, gives nullopt.
std::optional<QPageSize> pageOfCode(int code) {
  switch (code) {
    case 1:
    case 2:
    case 18: return QPageSize(QPageSize::Letter);
    case 3:
    case 17: return QPageSize(QPageSize::Tabloid);
    case 4: return QPageSize(QPageSize::Ledger);
    case 5: return QPageSize(QPageSize::Legal);
    case 6: return QPageSize(QPageSize::Statement);
    case 7: return QPageSize(QPageSize::ExecutiveStandard);
    case 8: return QPageSize(QPageSize::A3);
    case 9:
    case 10:
    case 118: return QPageSize(QPageSize::A4);
    case 11: return QPageSize(QPageSize::A5);
    case 13: return QPageSize(QPageSize::JisB5);
    case 14:
    case 41: return QPageSize(QPageSize::FanFoldGermanLegal);
    // Comes out as 215 / 25.4 = 8.465 by 275 / 25.4 = 10.827 inches.
    case 15: return millimetres(215, 275);
    case 16: return QPageSize(QPageSize::Imperial10x14);
    case 19: return QPageSize(QPageSize::Envelope9);
    case 20: return QPageSize(QPageSize::Envelope10);
    case 21: return QPageSize(QPageSize::Envelope11);
    case 22: return QPageSize(QPageSize::Envelope12);
    case 23: return QPageSize(QPageSize::Envelope14);
    case 24: return QPageSize(QPageSize::AnsiC);
    case 25: return QPageSize(QPageSize::AnsiD);
    case 26: return QPageSize(QPageSize::AnsiE);
    case 27: return QPageSize(QPageSize::EnvelopeDL);
    case 28: return QPageSize(QPageSize::EnvelopeC5);
    case 29: return QPageSize(QPageSize::EnvelopeC3);
    case 30: return QPageSize(QPageSize::EnvelopeC4);
    case 31: return QPageSize(QPageSize::EnvelopeC6);
    case 32: return QPageSize(QPageSize::EnvelopeC65);
    case 33: return QPageSize(QPageSize::B4);
    case 34: return QPageSize(QPageSize::B5);
    case 36: return QPageSize(QPageSize::EnvelopeItalian);
    case 37: return QPageSize(QPageSize::EnvelopeMonarch);
    case 38: return QPageSize(QPageSize::EnvelopePersonal);
    case 39: return QPageSize(QPageSize::FanFoldUS);
    case 40: return inches(8.5, 12);
    default: return std::nullopt;
  }
}

}  // namespace

int paperSizeInInches(int code, double& width, double& height) {
  // Cleared before anything can fail, so each return of 0 leaves both at 0.
  width = height = 0;
  const std::optional<QPageSize> page = pageOfCode(code);
  if (!page || !page->isValid()) return 0;
  // The definition size, not the rounded one: A4 is 210 mm / 25.4 wide to the last digit.
  const QSizeF size = page->definitionSize();
  const double perInch = page->definitionUnits() == QPageSize::Millimeter ? 25.4 : 1.0;
  // Qt also knows units such as points and picas, for which the divisor above would be wrong; they
  // are refused before a size is written.
  if (page->definitionUnits() != QPageSize::Millimeter && page->definitionUnits() != QPageSize::Inch) return 0;
  // A4 gives 210 / 25.4 = 8.268 and 297 / 25.4 = 11.693.
  width = size.width() / perInch;
  height = size.height() / perInch;
  // Qt keeps the No. 10 envelope at 4.12 inches; it is 4 1/8.
  if (page->id() == QPageSize::Envelope10) width = 4.125;
  return 1;
}

}  // namespace nvx
