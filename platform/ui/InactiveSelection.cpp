#include "platform/ui/InactiveSelection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace platform::ui {

namespace {

// The panes that follow the focus: item views and text panes, but not the lists of pop-ups
// (a combo box's, a completer's), which never hold the focus and show the entry under the
// pointer.
bool isPane(const QObject* widget) {
  return qobject_cast<const QAbstractItemView*>(widget) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(widget) != nullptr || qobject_cast<const QTextEdit*>(widget) != nullptr;
}

bool follows(const QWidget* view) {
  return view != nullptr && isPane(view) && (view->window()->windowType() & Qt::Popup) != Qt::Popup;
}

bool focusWithin(const QWidget* widget) {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

// Draws view's selection in the active colour while the focus is in it, else in the inactive.
void paint(QWidget* view) {
  if (!follows(view)) return;
  const QPalette application = QApplication::palette(view);
  const bool focused = focusWithin(view);
  const QColor highlight = focused ? application.color(QPalette::Active, QPalette::Highlight) : InactiveSelectionColour();
  const QColor text = focused ? application.color(QPalette::Active, QPalette::HighlightedText)
                              : application.color(QPalette::Active, QPalette::Text);
  QPalette palette = view->palette();
  if (palette.color(QPalette::Active, QPalette::Highlight) == highlight &&
      palette.color(QPalette::Active, QPalette::HighlightedText) == text)
    return;
  palette.setColor(QPalette::Active, QPalette::Highlight, highlight);
  palette.setColor(QPalette::Active, QPalette::HighlightedText, text);
  view->setPalette(palette);
}

// Every item view around a widget the focus left or reached.
void paintAround(QWidget* widget) {
  for (QWidget* at = widget; at != nullptr; at = at->parentWidget())
    if (isPane(at)) paint(at);
}

class SelectionPainter : public QObject {
 public:
  SelectionPainter() : QObject(qApp) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [](QWidget* old, QWidget* now) {
      paintAround(old);
      paintAround(now);
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A view draws its first selection as it is shown without the focus.
    if ((event->type() == QEvent::Polish || event->type() == QEvent::Show) && isPane(watched))
      paint(static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

QColor InactiveSelectionColour() { return QColor(0xD9, 0xD9, 0xD9); }

void DrawInactiveSelectionsGrey() {
  static QPointer<SelectionPainter> painter;
  if (painter || qApp == nullptr) return;
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, InactiveSelectionColour());
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
  QApplication::setPalette(palette);
  painter = new SelectionPainter;
  for (QWidget* widget : QApplication::allWidgets())
    if (isPane(widget)) paint(widget);
}

QColor SelectionColourOf(const QWidget& view) {
  const QPalette::ColorGroup group = view.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
  return view.palette().color(group, QPalette::Highlight);
}

}  // namespace platform::ui
