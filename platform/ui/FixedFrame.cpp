#include "platform/ui/FixedFrame.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QSizeGrip>
#include <QTimer>
#include <QWidget>

namespace platform::ui {

namespace {

constexpr const char* kFixerName = "platform-ui-fixed-frame";
constexpr const char* kDialogFramesName = "platform-ui-dialog-frames";

class FrameFixer : public QObject {
 public:
  explicit FrameFixer(QWidget& window) : QObject(&window), window_(&window) {
    setObjectName(QString::fromLatin1(kFixerName));
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      // Fixed before the window system maps the window: the window manager frames it without
      // a grip strip from the start (one taken away later would move the frame's middle).
      case QEvent::Show:
        fix();
        break;
      // The window's layout is brought up to date after this event: its needs are read then.
      case QEvent::LayoutRequest:
        if (fixed_) QTimer::singleShot(0, this, [this] { grow(); });
        break;
      case QEvent::Hide:
        release();
        break;
      default:
        break;
    }
    return false;
  }

 public:
  void fix() {
    if (fixed_ || !window_ || keepsItsOwnFrame(*window_)) return;
    minimum_ = window_->minimumSize();
    maximum_ = window_->maximumSize();
    window_->setFixedSize(window_->size().boundedTo(screenRoom()));
    fixed_ = true;
  }

 private:
  static bool keepsItsOwnFrame(const QWidget& window) {
    return !window.isWindow() || window.windowFlags().testFlag(Qt::FramelessWindowHint) ||
           (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
           window.findChild<QSizeGrip*>() != nullptr;
  }

  void grow() {
    if (!fixed_ || !window_) return;
    const QSize need = window_->layout() != nullptr ? window_->layout()->totalMinimumSize() : window_->sizeHint();
    const QSize size = window_->size().expandedTo(need).boundedTo(screenRoom());
    if (size != window_->size()) window_->setFixedSize(size);
  }

  // The screen's free area less the window manager's frame (once it is known): the frame never
  // leaves the screen.
  QSize screenRoom() const {
    const QScreen* screen = window_->screen();
    if (screen == nullptr) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize frame = window_->frameGeometry().size() - window_->size();
    return screen->availableGeometry().size() - frame;
  }

  void release() {
    if (!fixed_ || !window_) return;
    fixed_ = false;
    window_->setMinimumSize(minimum_);
    window_->setMaximumSize(maximum_);
  }

  QPointer<QWidget> window_;
  QSize minimum_;
  QSize maximum_;
  bool fixed_ = false;
};

// The program's dialogs, each as it shows: the file dialog and the print preview, which the
// user sizes, are left as they are.
class DialogFrames : public QObject {
 public:
  explicit DialogFrames(QObject* application) : QObject(application) {
    setObjectName(QString::fromLatin1(kDialogFramesName));
    application->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow() || sizedByTheUser(*dialog)) return false;
    KeepFrameFixed(*dialog);
    return false;
  }

 private:
  static bool sizedByTheUser(const QDialog& dialog) {
    return dialog.inherits("platform::ui::FileDialog") || dialog.inherits("QPrintPreviewDialog");
  }
};

}  // namespace

void KeepFrameFixed(QWidget& window) {
  if (window.findChild<QObject*>(QString::fromLatin1(kFixerName), Qt::FindDirectChildrenOnly) != nullptr) return;
  auto* fixer = new FrameFixer(window);
  // Asked while it shows: it is fixed now, its own showing having passed its watcher by.
  if (window.isVisible()) fixer->fix();
}

void KeepDialogFramesFixed() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application != nullptr &&
      application->findChild<QObject*>(QString::fromLatin1(kDialogFramesName), Qt::FindDirectChildrenOnly) == nullptr)
    new DialogFrames(application);
}

}  // namespace platform::ui
