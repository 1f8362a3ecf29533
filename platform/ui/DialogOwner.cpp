#include "platform/ui/DialogOwner.h"

#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/WindowSizes.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace platform::ui {

namespace {

// How long after a window is shown the window manager may still be placing it.
constexpr int kPlacingMs = 2000;
constexpr const char* kKeeperName = "platform-ui-on-screen-keeper";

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
  if (dialog.parentWidget() == nullptr)
    if (QWidget* owner = DialogOwner(&dialog)) {
      dialog.setParent(owner, flags);
      return;
    }
  if (dialog.windowFlags() != flags) dialog.setWindowFlags(flags);
}

void OpenOnScreen(QWidget& window) {
  if (window.findChild<QObject*>(QString::fromLatin1(kKeeperName), Qt::FindDirectChildrenOnly) == nullptr)
    new OnScreenKeeper(window);
}

}  // namespace platform::ui
