#include "platform/ui/TreeBlankClick.h"

#include "platform/ui/LabelEditor.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeView>

namespace platform::ui {

namespace {

// The tree whose viewport watched is, when the view draws a tree rather than a flat list.
QTreeView* treeOfViewport(QObject* watched) {
  auto* viewport = qobject_cast<QWidget*>(watched);
  auto* tree = viewport != nullptr ? qobject_cast<QTreeView*>(viewport->parentWidget()) : nullptr;
  return tree != nullptr && tree->viewport() == viewport && tree->rootIsDecorated() ? tree : nullptr;
}

class BlankClickKeeper : public QObject {
 public:
  BlankClickKeeper() : QObject(qApp) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
      return false;
    QTreeView* tree = treeOfViewport(watched);
    if (tree == nullptr) return false;
    // The release that ends a press on the blank is the one that would drop the selection.
    if (type == QEvent::MouseButtonRelease) {
      const bool ends = pressedBlank_ == tree;
      if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) pressedBlank_ = nullptr;
      return ends;
    }
    if (tree->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid()) return false;
    // The focus has come with the press already (QApplication gives it before
    // any filter); the tree's label editor, which never sees the press, hears
    // of it.
    LabelEditor::pressKeptFrom(tree);
    pressedBlank_ = tree;
    return true;
  }

 private:
  QPointer<QTreeView> pressedBlank_;
};

}  // namespace

void KeepTreeSelectionsOnBlankClicks() {
  static QPointer<BlankClickKeeper> keeper;
  if (keeper || qApp == nullptr) return;
  keeper = new BlankClickKeeper;
}

}  // namespace platform::ui
