#include "maker/uxk002/ToolTipWnd.h"

#include <QLabel>
#include <QWidget>

namespace {

// Where the tip stands relative to the point it is shown for, as the system's tips do.
constexpr QPoint kOffset(2, 16);

}  // namespace

CToolTipWnd::~CToolTipWnd() { delete label_.data(); }

bool CToolTipWnd::Create(QWidget* owner) {
  delete label_.data();
  owner_ = owner;
  if (owner == nullptr) return false;
  // The owner is the parent, so the tip goes with it.
  label_ = new QLabel(owner, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
  label_->setForegroundRole(QPalette::ToolTipText);
  label_->setBackgroundRole(QPalette::ToolTipBase);
  label_->setAutoFillBackground(true);
  label_->setMargin(2);
  label_->setTextFormat(Qt::PlainText);
  return true;
}

void CToolTipWnd::Show(const QString* text, const QPoint& clientPoint) {
  if (!owner_ || !label_) return;
  if (text == nullptr) {
    label_->hide();
    return;
  }
  label_->setText(*text);
  label_->adjustSize();
  label_->move(owner_->mapToGlobal(clientPoint) + kOffset);
  label_->show();
  label_->raise();
}

bool CToolTipWnd::IsShown() const { return label_ && label_->isVisible(); }
