/*
 * Finds where the keyboard starts by walking Qt's focus chain, a ring through the window's
 * widgets, and moves the focus there unless a usable control already holds it.
 */
#include "platform/ui/DialogFocus.h"

#include <QWidget>

namespace platform::ui {

QWidget* FirstTabStop(QWidget& within) {
  QWidget* window = within.window();
  for (QWidget* w = within.nextInFocusChain(); w != nullptr && w != &within; w = w->nextInFocusChain()) {
    if (w->window() != window) break;
    // A widget with a focus proxy hands the focus on, so it is no stop itself.
    if (!within.isAncestorOf(w) || w->focusProxy() != nullptr) continue;
    if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w->isVisibleTo(window)) return w;
  }
  return nullptr;
}

void FocusFirstTabStop(QWidget& within) {
  QWidget* window = within.window();
  if (QWidget* chosen = window->focusWidget();
      chosen != nullptr && chosen != window && chosen->isEnabled() && chosen->isVisibleTo(window))
    return;
  QWidget* first = FirstTabStop(within);
  // With no stop inside within, the search widens to the whole window, such as buttons beside it.
  if (first == nullptr && &within != window) first = FirstTabStop(*window);
  if (first != nullptr) first->setFocus(Qt::TabFocusReason);
}

void TakeTabPlace(QWidget& replacement, QWidget& original) {
  if (original.focusPolicy() != Qt::NoFocus && replacement.focusPolicy() != Qt::NoFocus)
    QWidget::setTabOrder(&original, &replacement);
}

}  // namespace platform::ui
