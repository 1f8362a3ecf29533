/*
 * By default a view repaints whole on any update, draws through OnDraw and takes itself off its
 * document when destroyed.
 */
#include "platform/ui/View.h"

#include "platform/ui/Document.h"

#include <QMdiSubWindow>
#include <QPainter>

namespace platform::ui {

View::View(QWidget* parent) : QWidget(parent) {}

View::~View() {
  if (document_) document_->RemoveView(this);
}

void View::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void View::OnUpdate(View* sender, long hint, QObject* hintObject) { update(); }

void View::CloseFrame() {
  for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(widget) || widget->isWindow()) {
      widget->close();
      return;
    }
}

void View::OnPrepareDC(QPainter& painter, PrintInfo* info) {
  // With no page count set, page 1 continues and page 2 clears the flag; a known maximum sets it
  // on every page.
  if (info) info->m_bContinuePrinting = info->GetMaxPage() != PrintInfo::kUnknownMaxPage || info->m_nCurPage == 1;
}

void View::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  OnDraw(painter);
}

}  // namespace platform::ui
