#pragma once
// CAnimateMDIChildIcon: cycles a window's icon through a list of icons. Start(interval)
// (re)starts the cycle with interval milliseconds per icon, Stop ends it and leaves the
// window's icon as it was before. Without a window or icons Start does nothing.

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class QTimer;

class CAnimateMDIChildIcon : public QObject {
  Q_OBJECT

 public:
  CAnimateMDIChildIcon();
  ~CAnimateMDIChildIcon() override;

  void SetWindow(QWidget* window) { window_ = window; }
  void AddIcon(const QIcon& icon) { icons_.push_back(icon); }
  void ClearIcons() { icons_.clear(); }
  bool IsReady() const { return window_ && !icons_.empty(); }
  bool IsRunning() const;
  int CurrentIcon() const { return current_; }

  void Start(int intervalMs);
  void Stop();
  // Shows the next icon (what each tick does).
  void Step();

 private:
  QPointer<QWidget> window_;
  std::vector<QIcon> icons_;
  QIcon original_;
  QTimer* timer_;
  int current_ = -1;
};
