#include "platform/ui/WindowSizes.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <map>

namespace platform::ui {

namespace {

constexpr QSize kUsableSize(800, 600);
constexpr QSize kSmallestDocument(400, 300);

QSize screenRoom(const QWidget* window) {
  const QScreen* screen = window != nullptr ? window->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry().size() : kUsableSize;
}

// Sizes its window to an outer size once the window manager's frame is known, then goes. Where
// no frame comes (no window manager frames the window) it goes a while after the window was
// first shown, instead of watching the window's events for the rest of its life.
class OuterSizeKeeper : public QObject {
 public:
  OuterSizeKeeper(QWidget* window, QSize outer) : QObject(window), window_(window), outer_(outer) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() == QEvent::Show && !bounded_) {
      bounded_ = true;
      QTimer::singleShot(kOuterSizeFrameWaitMs, this, [this] { end(); });
    }
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show) {
      const QSize frame = window_->frameGeometry().size() - window_->size();
      if (frame != QSize(0, 0)) {
        if (!(window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
          window_->resize(outer_ - frame);
        end();
      }
    }
    return false;
  }

 private:
  void end() {
    window_->removeEventFilter(this);
    deleteLater();
  }

  QWidget* window_;
  QSize outer_;
  bool bounded_ = false;
};

}  // namespace

QSize UsableWindowSize(const QWidget* window) { return kUsableSize.boundedTo(screenRoom(window)); }

void WidenForToolBars(QMainWindow* window) {
  // The bars of one row share its width; a break starts a new row.
  std::map<Qt::ToolBarArea, std::vector<int>> rows;
  for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
    const Qt::ToolBarArea area = window->toolBarArea(bar);
    if (bar->isHidden() || (area != Qt::TopToolBarArea && area != Qt::BottomToolBarArea)) continue;
    std::vector<int>& widths = rows[area];
    if (widths.empty() || window->toolBarBreak(bar)) widths.push_back(0);
    widths.back() += bar->sizeHint().width();
  }
  int wanted = 0;
  for (const auto& [area, widths] : rows) wanted = std::max(wanted, *std::max_element(widths.begin(), widths.end()));
  const int frame = window->frameGeometry().width() - window->width();
  const int room = screenRoom(window).width() - std::max(0, frame);
  const int width = std::min(std::max(window->width(), wanted), room);
  if (width > window->width()) window->resize(width, window->height());
}

void SetFirstDocumentSize(QMdiSubWindow* child, const QMdiArea* area) {
  if (child->windowState() & Qt::WindowMaximized) return;
  // Before the frame is first shown its area has no size of its own yet: the frame's size
  // less its bars stands in for it.
  QSize room = area->viewport()->size();
  if (!area->isVisible() && area->window() != nullptr) room = area->window()->size() - QSize(8, 120);
  QSize size(room.width() * 3 / 4, room.height() * 3 / 4);
  size = size.expandedTo(kSmallestDocument).boundedTo(room).expandedTo(child->minimumSizeHint());
  child->resize(size);
}

void SetOuterSize(QWidget* window, QSize outer) {
  const QSize frame = window->frameGeometry().size() - window->size();
  window->resize(outer - frame.expandedTo(QSize(0, 0)));
  // Before the window manager has framed the window its frame reads as nothing.
  if (frame == QSize(0, 0)) new OuterSizeKeeper(window, outer);
}

void KeepInsideScreen(QWidget* window) {
  if (!window->isWindow() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
  const QRect frame = window->frameGeometry();
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr) screen = window->screen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  const QPoint at(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())),
                  std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
  if (at == frame.topLeft()) return;
  const bool placed = window->testAttribute(Qt::WA_Moved);
  window->move(at);
  window->setAttribute(Qt::WA_Moved, placed);
}

}  // namespace platform::ui
