#pragma once
// Dialog units of the launchers' templates, laid out in 9-point "宋体": a horizontal unit
// is a quarter of the average character width (6 pixels), a vertical unit an eighth of the
// character height (12 pixels).

#include <QRect>
#include <QSize>

namespace launchers {

inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 12;

// MulDiv: the product divided and rounded to the nearest whole pixel.
constexpr int dialogUnitsToPixels(int units, int base, int divisor) {
  const long long product = static_cast<long long>(units) * base;
  return static_cast<int>((product >= 0 ? product + divisor / 2 : product - divisor / 2) / divisor);
}

inline QSize dialogUnitsToPixels(QSize units) {
  return {dialogUnitsToPixels(units.width(), kBaseUnitX, 4), dialogUnitsToPixels(units.height(), kBaseUnitY, 8)};
}

inline QRect dialogUnitsToPixels(const QRect& units) {
  return {QPoint(dialogUnitsToPixels(units.left(), kBaseUnitX, 4), dialogUnitsToPixels(units.top(), kBaseUnitY, 8)),
          dialogUnitsToPixels(units.size())};
}

}  // namespace launchers
