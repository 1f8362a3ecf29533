#include "platform/ui/DialogOwner.h"

#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/WindowSizes.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace platform::ui {

namespace {

// How long after a window is shown the window manager may still be placing it.
constexpr int kPlacingMs = 2000;
constexpr const char* kKeeperName = "platform-ui-on-screen-keeper";
constexpr const char* kCentringName = "platform-ui-placed-owner-centring";

// Moves window so that its frame's middle stands on the middle of over, inside the screen.
void MoveMiddleOnto(QWidget& window, const QRect& over) {
  // Until the window manager has framed the window, its frame may read smaller than the window
  // itself: the window's own size stands in then.
  const QSize frame = window.frameGeometry().size().expandedTo(window.size());
  window.move(over.center() - QPoint(frame.width() / 2, frame.height() / 2));
  KeepInsideScreen(&window);
}

// Moves a window back inside the screen whenever it is placed or sized while it opens.
class OnScreenKeeper : public QObject {
 public:
  explicit OnScreenKeeper(QWidget& window) : QObject(&window), window_(&window) {
    setObjectName(QString::fromLatin1(kKeeperName));
    window.installEventFilter(this);
    done_.setSingleShot(true);
    connect(&done_, &QTimer::timeout, this, [this] { deleteLater(); });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::Show:
        done_.start(kPlacingMs);
        KeepInsideScreen(window_);
        break;
      case QEvent::Move:
      case QEvent::Resize:
        if (done_.isActive()) KeepInsideScreen(window_);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
  QTimer done_;
};

// Keeps a dialog centred on its owner while the window manager places the owner: each move
// or size of the owner's frame, and its first showing on the screen, centre the dialog on it
// again, from the dialog's showing until the placing time has passed.
class PlacedOwnerCentring : public QObject {
 public:
  // What moves the dialog back onto the owner's middle: the owner's placing only, or the
  // window manager's placing of the dialog itself too.
  enum class Follow { Owner, OwnerAndDialog };
  PlacedOwnerCentring(QWidget& dialog, QWidget& owner, Follow follow = Follow::Owner)
      : QObject(&dialog), dialog_(&dialog), owner_(&owner), follow_(follow) {
    setObjectName(QString::fromLatin1(kCentringName));
    dialog.installEventFilter(this);
    owner.installEventFilter(this);
    if (QWindow* window = owner.windowHandle()) {
      ownerWindow_ = window;
      window->installEventFilter(this);
    }
    done_.setSingleShot(true);
    connect(&done_, &QTimer::timeout, this, [this] { retire(); });
  }
  ~PlacedOwnerCentring() override {
    if (owner_) owner_->removeEventFilter(this);
    if (ownerWindow_) ownerWindow_->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == dialog_) {
      if (event->type() == QEvent::Show) done_.start(kPlacingMs);
      // A dialog may take its own size after the owner was placed (built from its template, a
      // layout settling): its middle, not its corner, stays on the owner's.
      if (event->type() == QEvent::Resize && done_.isActive()) centre();
      if (event->type() == QEvent::Move && done_.isActive() && follow_ == Follow::OwnerAndDialog) centre();
      if (event->type() == QEvent::Hide) retire();
      return false;
    }
    const bool ownerPlaced = (watched == owner_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) ||
                             (watched == ownerWindow_ && event->type() == QEvent::Expose);
    if (ownerPlaced && done_.isActive()) centre();
    return false;
  }

 private:
  // Ends its work now and goes when the event loop gets to it: a window shown again before
  // then (hidden for a message and back at once) gets a centring of its own.
  void retire() {
    setObjectName(QString());
    if (dialog_) dialog_->removeEventFilter(this);
    done_.stop();
    deleteLater();
  }

  void centre() {
    // The moves below send the dialog Move events of their own: they must not centre it again
    // (where the owner's middle puts the dialog partly off the screen, the centring and the
    // keeping inside would undo each other without end).
    if (centring_ || !dialog_ || !owner_ || !dialog_->isVisible() || dialog_->isMaximized()) return;
    const QScopedValueRollback<bool> centring(centring_, true);
    MoveMiddleOnto(*dialog_, owner_->frameGeometry());
  }

  QPointer<QWidget> dialog_;
  QPointer<QWidget> owner_;
  QPointer<QWindow> ownerWindow_;
  Follow follow_;
  QTimer done_;
  bool centring_ = false;
};

}  // namespace

QWidget* DialogOwner(const QWidget* dialog) {
  // The main window's last active pop-up, as MFC's safe owner: a dialog opened from another
  // modal dialog stays above that one.
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != dialog && modal->isVisible())
    return modal;
  if (Application* application = Application::Instance())
    if (QWidget* main = application->GetMainWnd(); main != nullptr && main != dialog && main->isVisible()) return main;
  return nullptr;
}

void OwnDialog(QDialog& dialog) {
  Qt::WindowFlags flags = dialog.windowFlags();
  flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
  flags |= Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
  QWidget* owner = dialog.parentWidget() == nullptr ? DialogOwner(&dialog) : nullptr;
  if (owner != nullptr)
    dialog.setParent(owner, flags);
  else if (dialog.windowFlags() != flags)
    dialog.setWindowFlags(flags);
  CentreOnPlacedOwner(dialog);
}

void CentreOnPlacedOwner(QWidget& dialog) {
  QWidget* parent = dialog.parentWidget();
  QWidget* owner = parent != nullptr ? parent->window() : nullptr;
  if (owner == nullptr || !owner->isVisible() || owner->isMinimized()) return;
  // An owner the window system shows already has its place.
  if (QWindow* window = owner->windowHandle(); window != nullptr && window->isExposed()) return;
  if (dialog.findChild<QObject*>(QString::fromLatin1(kCentringName), Qt::FindDirectChildrenOnly) == nullptr)
    new PlacedOwnerCentring(dialog, *owner);
}

void KeepCentredOnOwner(QWidget& window) {
  QWidget* parent = window.parentWidget();
  QWidget* owner = parent != nullptr ? parent->window() : nullptr;
  if (owner == nullptr || !owner->isVisible()) return;
  if (window.findChild<QObject*>(QString::fromLatin1(kCentringName), Qt::FindDirectChildrenOnly) == nullptr)
    new PlacedOwnerCentring(window, *owner, PlacedOwnerCentring::Follow::OwnerAndDialog);
}

void CentreOnOwner(QWidget& box) {
  // A window not yet shown reads a default size until it is shown: its middle is known only
  // once it has the size its layout gives it.
  if (!box.testAttribute(Qt::WA_Resized)) box.adjustSize();
  QWidget* owner = box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
  if (owner != nullptr && owner->isVisible()) {
    MoveMiddleOnto(box, owner->frameGeometry());
    KeepCentredOnOwner(box);
  } else if (const QScreen* screen = box.screen()) {
    MoveMiddleOnto(box, screen->availableGeometry());
  }
}

void OpenOnScreen(QWidget& window) {
  if (window.findChild<QObject*>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly) == nullptr)
    new OnScreenKeeper(window);
}

}  // namespace platform::ui
