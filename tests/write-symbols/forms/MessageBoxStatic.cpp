// A warning through one of the box's statics, the call split over lines.
#include <QMessageBox>

void warned(QWidget* parent, const QString& text) {
  QMessageBox
      ::warning(parent, QString(), text);
}
