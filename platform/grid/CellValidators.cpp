/*
 * Judges a cell's text at each keystroke, text cells by their encoded length and number cells by
 * form and range, and writes numbers in the form cells store.
 */
#include "platform/grid/CellValidators.h"

#include "platform/text/Numbers.h"
#include "platform/text/qt/QtText.h"

#include <cmath>

namespace platform::grid {

QValidator::State GbkTextValidator::validate(QString& input, int&) const {
  const auto gbk = platform::text::toGbkStrict(input);
  if (!gbk) return Invalid;
  // A negative maxBytes_ switches the length limit off.
  if (maxBytes_ >= 0 && static_cast<long>(gbk->size()) > maxBytes_) return Invalid;
  return Acceptable;
}

QValidator::State NumberValidator::validate(QString& input, int&) const {
  const QString text = input.trimmed();
  // Intermediate lets the user empty the field before typing another number.
  if (text.isEmpty()) return Intermediate;
  int points = 0;
  int digitsAfterPoint = 0;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '-' || c == '+') {
      if (i != 0) return Invalid;
      if (c == '-' && minimum_ >= 0) return Invalid;
    } else if (c == '.') {
      if (decimals_ == 0 || ++points > 1) return Invalid;
    } else if (c.isDigit() && c.unicode() < 128) {
      if (points) ++digitsAfterPoint;
    } else {
      return Invalid;
    }
  }
  if (digitsAfterPoint > decimals_) return Invalid;
  const auto value = platform::text::parseDouble(text.toStdString());
  if (!value) return Intermediate;  // "-", "+", "." on the way to a number
  if (*value >= minimum_ && *value <= maximum_) return Acceptable;
  // More digits only move the whole part away from zero.
  const double whole = std::trunc(*value);
  // With limits 10 to 50, "60" is refused since more digits only enlarge it, while "5" stays
  // Intermediate because "50" may follow.
  if ((whole > maximum_ && maximum_ >= 0) || (whole < minimum_ && minimum_ <= 0)) return Invalid;
  return Intermediate;
}

QString numberText(double value, int decimals) {
  // Rounds halves away from zero: 2.5 becomes "3".
  if (decimals <= 0) return QString::number(static_cast<long long>(std::llround(value)));
  return QString::number(value, 'f', decimals);
}

}  // namespace platform::grid
