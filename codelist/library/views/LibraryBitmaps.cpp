#include "codelist/library/views/LibraryBitmaps.h"

#include "codelist/library/model/LibraryResources.h"

#include <QPainter>

#include <map>

namespace kdr {

namespace {

struct BitmapLook {
  unsigned id;
  QRgb colour;
  char letter;
};

constexpr BitmapLook kBitmaps[] = {
    {137, 0xff2e7d32, 'L'}, {139, 0xff1565c0, 'C'}, {141, 0xff6a1b9a, 'A'}, {168, 0xffef6c00, 'K'},
    {191, 0xff00838f, '.'}, {193, 0xff558b2f, 'P'}, {194, 0xff4e342e, '/'}, {195, 0xff37474f, 'V'},
};

QPixmap drawBitmap(const BitmapLook& look) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setBrush(QColor::fromRgba(look.colour));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(look.letter)));
  return pixmap;
}

}  // namespace

QPixmap loadBitmap(unsigned id) {
  LibraryResources scope;
  // Each bitmap is drawn once and shared: a printed code list shows thousands of them, all
  // one picture (one pixmap, one format of the grid's cells). Kept to the process's end,
  // past the application object a pixmap must not outlive.
  static auto* const drawn = new std::map<unsigned, QPixmap>;
  if (const auto found = drawn->find(id); found != drawn->end()) return found->second;
  for (const auto& look : kBitmaps)
    if (look.id == id) return drawn->emplace(id, drawBitmap(look)).first->second;
  return {};
}

}  // namespace kdr
