#pragma once
// Builds the library's dialog templates: controls placed at their template positions in
// dialog units, converted with the base units of the area's font as Windows converts them
// (a horizontal unit is a quarter of the font's average character width, a vertical unit
// an eighth of its height), so the texts fit whatever font the system gives.

#include <QRect>
#include <QSize>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

class DialogTemplate {
 public:
  DialogTemplate(QWidget* area, QSize sizeInUnits);

  QRect toPixels(const QRect& units) const;

  QGroupBox* groupBox(const QString& text, const QRect& units) const;
  QLabel* label(const QString& text, const QRect& units, bool rightAligned = false) const;
  // A drop-down list; units give the height of the opened list, as the template does.
  QComboBox* dropDownList(const QRect& units) const;
  QListWidget* listBox(const QRect& units) const;
  QPushButton* button(const QString& text, const QRect& units) const;

 private:
  QWidget* area_;
  int baseX_;
  int baseY_;
};
