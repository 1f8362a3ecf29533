#pragma once
// CToolTipWnd: a tool tip window shown by its owner at a point of the owner's client area.
// It appears and goes at once (no fading), so a null text hides it before the next event.

#include <QPoint>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

class CToolTipWnd {
 public:
  CToolTipWnd() = default;
  ~CToolTipWnd();
  CToolTipWnd(const CToolTipWnd&) = delete;
  CToolTipWnd& operator=(const CToolTipWnd&) = delete;

  bool Create(QWidget* owner);
  // A null text hides the tip.
  void Show(const QString* text, const QPoint& clientPoint);
  bool IsShown() const;
  // The tip's window (null before Create).
  QLabel* Window() const { return label_; }

 private:
  QPointer<QWidget> owner_;
  QPointer<QLabel> label_;
};
