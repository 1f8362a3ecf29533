#pragma once
// CToolTipWnd: a tool tip shown by its owner at a point of the owner's client area.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class CToolTipWnd {
 public:
  bool Create(QWidget* owner);
  // A null text hides the tip.
  void Show(const QString* text, const QPoint& clientPoint);
  bool IsShown() const { return shown_; }

 private:
  QPointer<QWidget> owner_;
  bool shown_ = false;
};
