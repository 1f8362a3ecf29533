/*
 * Places Qt widgets at dialog-unit positions. The constructor measures the area's font once to get
 * the two base units, and each factory method converts its rectangle through toPixels with them,
 * so the area needs its final font before a DialogTemplate is built on it. The widgets become
 * children of the area, which owns them; the template object keeps only a plain pointer and must
 * not be used after the area is gone.
 */
#include "settings/dialogs/DialogTemplate.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace {

// The average character width as Windows measures it: the 52 letters, halved twice.
constexpr const char* kAverageSample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// MulDiv: the product divided and rounded to the nearest whole pixel.
int scaled(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }

}  // namespace

DialogTemplate::DialogTemplate(QWidget* area, QSize sizeInUnits) : area_(area) {
  const QFontMetrics metrics(area->font());
  // If the 52 letters measure 364 pixels, 364 / 26 is 14 and (14 + 1) / 2 gives a base of 7; a
  // width of 20 units then becomes (20 * 7 + 2) / 4 = 35 pixels.
  baseX_ = (metrics.horizontalAdvance(QString::fromLatin1(kAverageSample)) / 26 + 1) / 2;
  baseY_ = metrics.height();
  area->setMinimumSize(toPixels(QRect(QPoint(0, 0), sizeInUnits)).size());
}

QRect DialogTemplate::toPixels(const QRect& units) const {
  return {scaled(units.x(), baseX_, 4), scaled(units.y(), baseY_, 8), scaled(units.width(), baseX_, 4),
          scaled(units.height(), baseY_, 8)};
}

QGroupBox* DialogTemplate::groupBox(const QString& text, const QRect& units) const {
  auto* box = new QGroupBox(text, area_);
  box->setGeometry(toPixels(units));
  // Sent to the bottom of the stacking order, so the frame cannot cover controls placed inside it,
  // whichever was created first.
  box->lower();
  return box;
}

QLabel* DialogTemplate::label(const QString& text, const QRect& units, bool rightAligned) const {
  auto* label = new QLabel(text, area_);
  QRect pixels = toPixels(units);
  // A font wider than the template's grows the label away from its aligned edge.
  const int needed = label->fontMetrics().horizontalAdvance(text);
  if (!label->wordWrap() && needed > pixels.width()) {
    if (rightAligned) pixels.setLeft(pixels.right() - needed);
    else pixels.setWidth(needed);
  }
  label->setGeometry(pixels);
  label->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  return label;
}

QComboBox* DialogTemplate::dropDownList(const QRect& units) const {
  auto* combo = new QComboBox(area_);
  const QRect pixels = toPixels(units);
  // The height in units is dropped, because a QComboBox's geometry covers only the closed box.
  combo->setGeometry(pixels.x(), pixels.y(), pixels.width(), combo->sizeHint().height());
  return combo;
}

QListWidget* DialogTemplate::listBox(const QRect& units) const {
  auto* list = new QListWidget(area_);
  list->setGeometry(toPixels(units));
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return list;
}

QPushButton* DialogTemplate::button(const QString& text, const QRect& units) const {
  auto* button = new QPushButton(text, area_);
  button->setGeometry(toPixels(units));
  return button;
}
