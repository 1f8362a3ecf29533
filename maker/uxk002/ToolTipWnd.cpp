#include "maker/uxk002/ToolTipWnd.h"

#include <QToolTip>

bool CToolTipWnd::Create(QWidget* owner) {
  owner_ = owner;
  return owner != nullptr;
}

void CToolTipWnd::Show(const QString* text, const QPoint& clientPoint) {
  if (!owner_) return;
  if (!text) {
    QToolTip::hideText();
    shown_ = false;
    return;
  }
  QToolTip::showText(owner_->mapToGlobal(clientPoint), *text, owner_);
  shown_ = true;
}
