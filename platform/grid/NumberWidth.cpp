/*
 * Measures the room a number cell needs by formatting both of its limits, replacing their digits
 * with the font's widest one and taking the wider result.
 */
#include "platform/grid/NumberWidth.h"

#include <algorithm>
#include <cmath>

namespace platform::grid {

namespace {

// The text of value with decimals places, every digit replaced by widestDigit.
QString widestShape(double value, int decimals, QChar widestDigit) {
  // The clamp bounds the length of the text: a limit of 1e300 would otherwise be written with 301
  // digits.
  const double limit = CellFormat{}.floatMax;
  value = std::clamp(value, -limit, limit);
  QString text = QString::number(value, 'f', std::max(0, decimals));
  // Signs and points keep their own width: -99.5 with two decimals and widest digit 8 becomes
  // "-88.88".
  for (QChar& c : text)
    if (c.isDigit()) c = widestDigit;
  return text;
}

}  // namespace

qreal widestNumberWidth(const CellFormat& format, const QFontMetricsF& metrics) {
  double low = 0, high = 0;
  int decimals = 0;
  if (format.type == TypeFloat) {
    low = format.floatMin;
    high = format.floatMax;
    decimals = format.decimals;
  } else if (format.type == TypeInteger) {
    low = static_cast<double>(format.intMin);
    high = static_cast<double>(format.intMax);
  } else {
    return 0;
  }
  QChar widestDigit = '0';
  for (char digit = '1'; digit <= '9'; ++digit)
    if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widestDigit)) widestDigit = QChar(digit);
  // The lower limit can be the wider one through its minus sign, as with -999 and 999.
  return std::max(metrics.horizontalAdvance(widestShape(low, decimals, widestDigit)),
                  metrics.horizontalAdvance(widestShape(high, decimals, widestDigit)));
}

}  // namespace platform::grid
