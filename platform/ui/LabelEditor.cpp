#include "platform/ui/LabelEditor.h"

#include "platform/ui/MainFrame.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform::ui {

namespace {

// The line edit that takes the keys of an editor (itself, or the edit of an editable combo).
QLineEdit* lineEditOf(QWidget* editor) {
  QWidget* focus = editor;
  while (QWidget* proxy = focus->focusProxy()) focus = proxy;
  if (auto* line = qobject_cast<QLineEdit*>(focus)) return line;
  if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->lineEdit();
  return nullptr;
}

bool isReturn(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The drawing options of an item as its view and delegate make them (its icon size and
// places, its font, its text), which both keep to themselves.
struct DelegateOptions : QStyledItemDelegate {
  using QStyledItemDelegate::initStyleOption;
};

struct ViewOptions : QAbstractItemView {
  static QStyleOptionViewItem of(const QAbstractItemView* view, const QModelIndex& index) {
    QStyleOptionViewItem option;
    (view->*(&ViewOptions::initViewItemOption))(&option);
    option.rect = view->visualRect(index);
    if (auto* delegate = qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(index)))
      (delegate->*(&DelegateOptions::initStyleOption))(&option, index);
    return option;
  }
};

}  // namespace

LabelEditor::LabelEditor(QAbstractItemView* view) : LabelEditor(view, Options{}) {}

LabelEditor::LabelEditor(QAbstractItemView* view, Options options)
    : QObject(view), viewObject_(view), viewWidget_(view), viewport_(view->viewport()), options_(options) {
  // Qt's own starts (a click on a selected item, a double click) ask nothing of the focus;
  // keys reach a view only where it has the focus, so a grid keeps its typed starts.
  view->setEditTriggers(options_.grid ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
  view->installEventFilter(this);
  view->viewport()->installEventFilter(this);
  clickDelay_.setSingleShot(true);
  connect(&clickDelay_, &QTimer::timeout, this, &LabelEditor::startDelayedEdit);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    const auto within = [this](const QWidget* widget) {
      return widget != nullptr && (widget == viewWidget_ || viewWidget_->isAncestorOf(widget));
    };
    if (!within(now)) {
      clickDelay_.stop();
      return;
    }
    // The focus a press brings along is given before the press reaches the view: the press
    // that follows at once found the view without it.
    if (!within(old) && QGuiApplication::mouseButtons() != Qt::NoButton) {
      focusTakenByMouse_ = true;
      QTimer::singleShot(0, this, [this] { focusTakenByMouse_ = false; });
    }
  });
}

LabelEditor::~LabelEditor() { disarm(); }

void LabelEditor::setOptions(Options options) {
  options_ = options;
  if (QAbstractItemView* view = this->view())
    view->setEditTriggers(options_.grid ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                        : QAbstractItemView::NoEditTriggers);
  if (!options_.clickOnCurrent) clickDelay_.stop();
}

QAbstractItemView* LabelEditor::view() const { return qobject_cast<QAbstractItemView*>(viewObject_); }

bool LabelEditor::focusWithinView() const {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == viewWidget_ || viewWidget_->isAncestorOf(focus));
}

bool LabelEditor::belongsToEditor(const QObject* object) const {
  for (; object != nullptr; object = object->parent())
    if (object == editor_) return true;
  return false;
}

bool LabelEditor::edit(const QModelIndex& index) {
  clickDelay_.stop();
  QAbstractItemView* view = this->view();
  if (view == nullptr || !index.isValid()) return false;
  if (editing()) cancel();
  view->scrollTo(index);
  view->edit(index);
  if (!editing())
    if (QWidget* opened = view->indexWidget(index)) arm(opened, index);
  if (!editing()) return false;
  if (QLineEdit* line = lineEditOf(editor_)) line->selectAll();
  return true;
}

void LabelEditor::pressKeptFrom(const QAbstractItemView *view) {
  for (LabelEditor *labels :
       view->findChildren<LabelEditor *>(Qt::FindDirectChildrenOnly)) {
    labels->clickDelay_.stop();
    labels->pressOnCurrent_ = false;
  }
}

void LabelEditor::opened(const QModelIndex& index) {
  QAbstractItemView* view = this->view();
  QWidget* opened = view != nullptr ? view->indexWidget(index) : nullptr;
  if (opened != nullptr && opened != editor_) arm(opened, index);
}

void LabelEditor::arm(QWidget* editor, const QModelIndex& index) {
  disarm();
  editor_ = editor;
  index_ = index;
  // The caller's own hold on the editor first (a window procedure that takes its events):
  // this editor's filters, installed after, hear the hand before it.
  if (prepare_) prepare_(editor);
  editor->installEventFilter(this);
  for (QWidget* child : editor->findChildren<QWidget*>()) child->installEventFilter(this);
  QAbstractItemView* view = this->view();
  if (QAbstractItemModel* model = view->model()) {
    modelConnections_ << connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                                 [this](const QModelIndex& parent, int first, int last) {
                                   cancelIfEdited(parent, first, last);
                                 });
    modelConnections_ << connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { cancel(); });
  }
  // The view may close the editor itself (its delegate, a new model): then the edit is over.
  if (QAbstractItemDelegate* delegate = view->itemDelegateForIndex(index))
    modelConnections_ << connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* closed) {
      if (closed == editor_) disarm();
    });
  modelConnections_ << connect(editor, &QObject::destroyed, this, [this] { disarm(); });
}

void LabelEditor::disarm() {
  for (const QMetaObject::Connection& connection : std::as_const(modelConnections_)) disconnect(connection);
  modelConnections_.clear();
  if (QWidget* editor = editor_) {
    editor->removeEventFilter(this);
    for (QWidget* child : editor->findChildren<QWidget*>()) child->removeEventFilter(this);
  }
  editor_ = nullptr;
  index_ = QPersistentModelIndex();
}

void LabelEditor::cancelIfEdited(const QModelIndex& parent, int first, int last) {
  for (QModelIndex at = index_; at.isValid(); at = at.parent())
    if (at.parent() == parent && at.row() >= first && at.row() <= last) {
      cancel();
      return;
    }
}

void LabelEditor::commit() { finish(true); }

LabelEditor* LabelEditor::focusedDataCell() {
  QWidget* focus = QApplication::focusWidget();
  for (QWidget* at = focus; at != nullptr; at = at->parentWidget()) {
    if (qobject_cast<QAbstractItemView*>(at) == nullptr) continue;
    for (LabelEditor* labels : at->findChildren<LabelEditor*>(Qt::FindDirectChildrenOnly))
      if (labels->options_.dataCells && labels->editing() && labels->belongsToEditor(focus)) return labels;
  }
  return nullptr;
}

QString LabelEditor::shownText(const QWidget* editor) {
  const QMetaProperty value = editor->metaObject()->userProperty();
  return value.isValid() ? value.read(editor).toString() : QString();
}

bool LabelEditor::commitFocusedDataCell() {
  LabelEditor* labels = focusedDataCell();
  if (labels == nullptr) return true;
  labels->commit();
  return !labels->editing();
}

bool LabelEditor::focusedDataCellTyped() {
  const LabelEditor* labels = focusedDataCell();
  // Compared with the item, not with the editor's first text: a grid's edit started by a key
  // opens with that key typed.
  return labels != nullptr && labels->editor_ &&
         shownText(labels->editor_) != labels->index_.data(Qt::EditRole).toString();
}

void LabelEditor::cancel() { finish(false); }

void LabelEditor::finish(bool commit) {
  QAbstractItemView* view = this->view();
  if (!editor_ || finishing_) return;
  if (view == nullptr) {
    disarm();
    return;
  }
  finishing_ = true;
  const QPointer<QWidget> editor = editor_;
  const QModelIndex index = index_;
  QAbstractItemDelegate* delegate = index.isValid() ? view->itemDelegateForIndex(index) : view->itemDelegate();
  disarm();
  // An edit ended while its window is not active (another window came to the front, a box
  // opened over it) leaves the window's focus with the view it edited: the window gives its
  // keys back there when it is active again, never to its first control. The view gives
  // itself the focus only where the editor has it now.
  if (editor && !editor->hasFocus() && view->focusPolicy() != Qt::NoFocus)
    if (QWidget* remembered = view->window()->focusWidget();
        remembered != nullptr && (remembered == editor || editor->isAncestorOf(remembered)))
      view->setFocus(Qt::OtherFocusReason);
  if (delegate != nullptr) {
    // The edit ends here, once: the delegate hears no more of the editor. A box the commit
    // shows (a rename refused) takes the focus, and the delegate would take that for the hand
    // leaving the editor and commit the label a second time (a second rename, a second box).
    if (editor) editor->removeEventFilter(delegate);
    if (commit) emit delegate->commitData(editor);
    if (editor) emit delegate->closeEditor(editor, commit ? QAbstractItemDelegate::NoHint
                                                          : QAbstractItemDelegate::RevertModelCache);
  }
  finishing_ = false;
}

bool LabelEditor::pressOnText(const QModelIndex& index, QPoint at) const {
  const QAbstractItemView* view = this->view();
  const QStyleOptionViewItem option = ViewOptions::of(view, index);
  const QWidget* widget = view;
  QStyle* style = widget->style();
  const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
  // The text takes its own width of the room the row leaves it, with the margins its focus
  // frame is drawn in.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QSize text(std::min(room.width(), QFontMetrics(option.font).horizontalAdvance(option.text) + 2 * margin),
                   room.height());
  const auto across = option.displayAlignment & Qt::AlignHorizontal_Mask;
  return QStyle::alignedRect(option.direction, across | Qt::AlignVCenter, text, room).contains(at);
}

bool LabelEditor::keyOfACommand(QWidget* watched, const QKeyEvent& key) {
  QKeyEvent probe(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text());
  probe.setAccepted(false);
  probing_ = true;
  QApplication::sendEvent(watched, &probe);
  probing_ = false;
  if (probe.isAccepted()) return false;
  const QKeySequence pressed(key.keyCombination());
  const QList<QAction*> commands = viewWidget_->window()->findChildren<QAction*>();
  return std::any_of(commands.begin(), commands.end(), [&](const QAction* command) {
    return command->shortcuts().contains(pressed);
  });
}

void LabelEditor::startDelayedEdit() {
  const QModelIndex index = std::exchange(clickIndex_, QPersistentModelIndex());
  QAbstractItemView* view = this->view();
  if (view == nullptr || !index.isValid() || index != view->currentIndex() || !focusWithinView()) return;
  if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget() != nullptr || editing()) return;
  edit(index);
}

bool LabelEditor::eventFilter(QObject* watched, QEvent* event) {
  if (view() == nullptr) return false;
  if (editor_ && watched != viewObject_ && watched != viewport_ && belongsToEditor(watched))
    return editorEvent(static_cast<QWidget*>(watched), event);
  if (watched == viewObject_) return viewEvent(event);
  if (watched == viewport_) return viewportEvent(event);
  return false;
}

bool LabelEditor::viewEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      clickDelay_.stop();
      focusTakenByMouse_ = false;
      const auto* key = static_cast<QKeyEvent*>(event);
      if (options_.f2 && !options_.grid && key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
        edit(view()->currentIndex());
        return true;
      }
      return false;
    }
    case QEvent::Hide:
      clickDelay_.stop();
      leave();
      return false;
    default:
      return false;
  }
}

bool LabelEditor::viewportEvent(QEvent* event) {
  QAbstractItemView* view = this->view();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      clickDelay_.stop();
      const auto* mouse = static_cast<QMouseEvent*>(event);
      pressFoundFocus_ = focusWithinView() && !std::exchange(focusTakenByMouse_, false);
      pressAt_ = mouse->position().toPoint();
      pressIndex_ = view->indexAt(pressAt_);
      pressOnCurrent_ = mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier &&
                        pressIndex_.isValid() && pressIndex_ == view->currentIndex() &&
                        view->selectionModel() != nullptr && view->selectionModel()->isSelected(pressIndex_) &&
                        pressOnText(pressIndex_, pressAt_);
      doubleClicked_ = false;
      return false;
    }
    case QEvent::MouseButtonDblClick:
      clickDelay_.stop();
      doubleClicked_ = true;
      pressOnCurrent_ = false;
      return false;
    case QEvent::MouseMove: {
      // A press that turned into a drag is no click.
      const QPoint moved = static_cast<QMouseEvent*>(event)->position().toPoint() - pressAt_;
      if (moved.manhattanLength() >= QApplication::startDragDistance()) pressOnCurrent_ = false;
      return false;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const bool click = mouse->button() == Qt::LeftButton && std::exchange(pressOnCurrent_, false) &&
                         pressFoundFocus_ && !doubleClicked_ &&
                         view->indexAt(mouse->position().toPoint()) == pressIndex_;
      if (click && options_.clickOnCurrent && !editing()) {
        clickIndex_ = pressIndex_;
        clickDelay_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
      }
      return false;
    }
    default:
      return false;
  }
}

bool LabelEditor::editorEvent(QWidget* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (probing_) return false;
      // A command's key (Ctrl+S) is served by the window, which may offer the command only
      // once the value typed is the data's (Save is grey while nothing else changed).
      if (options_.dataCells && event->type() == QEvent::ShortcutOverride && keyOfACommand(watched, *key)) {
        QWidget* window = viewWidget_->window();
        leave();
        if (auto* frame = dynamic_cast<MainFrame*>(window)) frame->UpdateCommandUi();
        return false;
      }
      // Alt goes to the menu bar, with or without its letter: the edit ends first.
      if (key->key() == Qt::Key_Alt || (key->modifiers() & Qt::AltModifier) != 0) {
        leave();
        return false;
      }
      if (options_.grid || event->type() != QEvent::KeyPress) return false;
      if (isReturn(key->key())) {
        commit();
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        cancel();
        return true;
      }
      // The label takes every key, as a tree's label editor does: Tab moves nothing.
      return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    }
    case QEvent::ContextMenu:
      leave();
      return true;
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::PopupFocusReason) {
        // The editor's own pop-up (a combo's list) keeps it; any other menu ends it.
        QWidget* popup = QApplication::activePopupWidget();
        if (popup != nullptr && belongsToEditor(popup)) return false;
        leave();
        return true;
      }
      QWidget* now = QApplication::focusWidget();
      if (now != nullptr && belongsToEditor(now)) return false;
      // The view closed the editor itself (a grid's Return, Tab or Escape, answered by its
      // delegate) and takes the focus back: that ends nothing a second time.
      if (index_.isValid() && view()->indexWidget(index_) != editor_) {
        disarm();
        return false;
      }
      const bool clickInside = reason == Qt::MouseFocusReason &&
                               (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0 && now != nullptr &&
                               (now == viewWidget_ || viewWidget_->isAncestorOf(now));
      finish(clickInside || options_.dataCells);
      return true;
    }
    case QEvent::Hide:
      if (watched == editor_ && !finishing_) disarm();
      return false;
    default:
      return false;
  }
}

}  // namespace platform::ui
