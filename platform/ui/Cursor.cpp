#include "platform/ui/Cursor.h"

#include "platform/ui/Window.h"
#include "platform/ui/winapi/CurrentMessage.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

// A cursor loaded from a module: its picture and hot spot (a QCursor is made when the
// cursor is used, so loading needs no display).
struct HCURSOR__ {
  QImage picture;
  QPoint hotSpot;
};

namespace platform::ui {

namespace {

struct Standard {
  int id;
  Qt::CursorShape shape;
};

constexpr Standard kStandard[] = {
    {IDC_ARROW, Qt::ArrowCursor},          {IDC_IBEAM, Qt::IBeamCursor},         {IDC_WAIT, Qt::WaitCursor},
    {IDC_SIZENWSE, Qt::SizeFDiagCursor}, {IDC_SIZENESW, Qt::SizeBDiagCursor},
};

HCURSOR handleOf(int id) { return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(id)); }

// Standard cursors are their ids; loaded ones are objects (never at such low addresses).
bool isStandard(HCURSOR cursor) { return reinterpret_cast<std::uintptr_t>(cursor) < 0x10000; }

// The picture of a cursor file: Qt reads it as the icon file it is but for its type word.
QImage cursorPicture(const std::vector<std::uint8_t>& file) {
  std::vector<std::uint8_t> icon = file;
  icon[2] = 1;
  QImage image;
  image.loadFromData(icon.data(), static_cast<int>(icon.size()), "ICO");
  return image;
}

}  // namespace

HCURSOR LoadStandardCursor(int id) {
  for (const Standard& s : kStandard)
    if (s.id == id) return handleOf(id);
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  QWidget* widget = widgetFromHandle(currentMessage().hwnd);
  if (!widget) return nullptr;
  HCURSOR previous = nullptr;
  for (const Standard& s : kStandard) {
    if (widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == s.shape) previous = handleOf(s.id);
    if (handleOf(s.id) == cursor) widget->setCursor(s.shape);
  }
  if (cursor && !isStandard(cursor)) widget->setCursor(qtCursorOf(cursor));
  return previous;
}

HCURSOR LoadCursor(HINSTANCE module, unsigned id) {
  const std::vector<std::uint8_t>* file = module ? module->findResource(kCursorResource, id) : nullptr;
  // The directory header (reserved 0, type 2, count) and its first entry.
  constexpr std::size_t kDirectory = 6 + 16;
  if (!file || file->size() < kDirectory || file->size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  const auto word = [file](std::size_t at) { return (*file)[at] | ((*file)[at + 1] << 8); };
  if (word(0) != 0 || word(2) != 2 || word(4) == 0) return nullptr;
  const QImage picture = cursorPicture(*file);
  if (picture.isNull()) return nullptr;
  const int hotX = std::min(word(6 + 4), picture.width() - 1);
  const int hotY = std::min(word(6 + 6), picture.height() - 1);
  return new HCURSOR__{picture, QPoint(hotX, hotY)};
}

bool DestroyCursor(HCURSOR cursor) {
  if (!cursor || isStandard(cursor)) return false;
  delete cursor;
  return true;
}

QCursor qtCursorOf(HCURSOR cursor) {
  if (cursor && !isStandard(cursor))
    return QCursor(QPixmap::fromImage(cursor->picture), cursor->hotSpot.x(), cursor->hotSpot.y());
  for (const Standard& s : kStandard)
    if (handleOf(s.id) == cursor) return QCursor(s.shape);
  return QCursor(Qt::ArrowCursor);
}

}  // namespace platform::ui
