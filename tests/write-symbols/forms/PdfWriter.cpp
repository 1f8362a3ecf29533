// A PDF written by Qt's PDF writer outside the print home.
#include <QPdfWriter>

void writePdf(const QString& path) {
  QPdfWriter writer(path);
  writer.newPage();
}
