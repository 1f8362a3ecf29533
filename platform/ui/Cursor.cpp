#include "platform/ui/Cursor.h"

#include "platform/ui/Window.h"
#include "platform/ui/winapi/CurrentMessage.h"

#include <QCursor>
#include <QWidget>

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
  return previous;
}

}  // namespace platform::ui
