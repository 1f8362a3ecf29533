#pragma once
// The one in-place editor of the suite's trees, lists, grids and file dialogs, as a hand used
// to Windows expects it. It rides on the view's own editing (the delegate makes the editor,
// the view's commitData and closeEditor take its end) and decides the rest:
//
// - it starts by F2, by a command (`edit`: the menu, a new folder to name, a grid's click),
//   or by a click on the text of the current item of a view that had the focus before the
//   press, once the double-click time has passed without a second click; a click that gives
//   the view the focus starts nothing, nor does a double click, nor a press beside the text
//   (the expand arrow, the blank width of the item's row);
// - its text is selected;
// - it commits on Return or on a left click inside the same view;
// - it cancels on Escape and before the item it edits goes away: it is never left floating
//   over a view that moved on;
// - the hand leaving it otherwise (Alt alone or with a letter, a menu or a context menu, the
//   window's deactivation, the focus going anywhere else, the view hidden or closed) cancels
//   a rename, and commits a data cell: a value typed is kept, as Windows' grids and list
//   edits keep it, so that the save question or the command that follows sees it.
//
// A view whose edit() is its own (it asks its document first) calls `opened` after it opened
// an editor, so that keys it lets start an edit (a grid's typing) are served alike.

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace platform::ui {

class LabelEditor : public QObject {
  Q_OBJECT

 public:
  struct Options {
    // F2 on the view edits its current item.
    bool f2 = true;
    // A click on the current item of a view that had the focus edits it after the
    // double-click time.
    bool clickOnCurrent = true;
    // A grid: typed keys and F2 start an edit through the view's own edit() (which calls
    // `opened`), and the delegate answers Return, Escape and Tab itself (its Enter action).
    bool grid = false;
    // The items are data (a grid's cells, a list of values), not names: leaving the edit
    // any way but Escape keeps the text typed.
    bool dataCells = false;
  };

  explicit LabelEditor(QAbstractItemView* view);
  LabelEditor(QAbstractItemView* view, Options options);
  ~LabelEditor() override;
  LabelEditor(const LabelEditor&) = delete;
  LabelEditor& operator=(const LabelEditor&) = delete;

  // Changes how edits start (a view whose label editing is switched on and off).
  void setOptions(Options options);
  const Options& options() const { return options_; }

  // Starts editing index now, ending an edit that runs (cancelled). False when the view or
  // its delegate opened no editor (the item may not be renamed).
  bool edit(const QModelIndex& index);
  // Arms the editor the view opened for index (views with an edit() of their own).
  void opened(const QModelIndex& index);
  // Whether the mouse press being handled came to a view that had the focus before it: a
  // click that only moved the focus here starts no edit (a grid's click asks this).
  bool pressFoundFocus() const { return pressFoundFocus_; }
  // A press on view that a filter before the editor's keeps from it (a tree's
  // blank, see TreeBlankClick.h) ends what any press there ends: a click on the
  // current item that waits for the double-click time starts no edit.
  static void pressKeptFrom(const QAbstractItemView *view);

  // Ends a running edit as Return does / as Escape does.
  void commit();
  void cancel();

  // Ends the data-cell edit that holds the keyboard focus with the value typed, as the hand
  // leaving it does: a command run by its shortcut or a tool button (which takes no focus)
  // reads what the user sees. False when the cell is still being edited after (its value
  // refused and edited again): the command waits for it.
  static bool commitFocusedDataCell();
  // Whether the data-cell edit that holds the keyboard focus shows a value other than its
  // item's: a command that commits it first (Save) is offered while it is typed.
  static bool focusedDataCellTyped();

  bool editing() const { return editor_ != nullptr; }
  QWidget* editor() const { return editor_; }
  QModelIndex index() const { return index_; }
  // A click on the current item waits for the double-click time.
  bool clickPending() const { return clickDelay_.isActive(); }

  // Called with the editor once it is open, before its text is selected (a caller that
  // subclasses the editor's window does it here).
  void setPrepare(std::function<void(QWidget* editor)> prepare) { prepare_ = std::move(prepare); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The data-cell editor of the view that holds the keyboard focus, if one runs.
  static LabelEditor* focusedDataCell();
  // The text the editor shows (its user property: a line's text, a combo's current text).
  static QString shownText(const QWidget* editor);
  bool viewEvent(QEvent* event);
  bool viewportEvent(QEvent* event);
  bool editorEvent(QWidget* watched, QEvent* event);
  void startDelayedEdit();
  void arm(QWidget* editor, const QModelIndex& index);
  void disarm();
  void finish(bool commit);
  // The hand left the edit without Return or Escape.
  void leave() { finish(options_.dataCells); }
  bool pressOnText(const QModelIndex& index, QPoint at) const;
  bool focusWithinView() const;
  bool belongsToEditor(const QObject* object) const;
  // Whether key is one the editor leaves alone and a command of the window has as its shortcut.
  bool keyOfACommand(QWidget* watched, const QKeyEvent& key);
  void cancelIfEdited(const QModelIndex& parent, int first, int last);

  // The view while it is one: its destruction sends events (the focus, hidden children) once
  // it is no item view any more.
  QAbstractItemView* view() const;

  QObject* viewObject_;
  QWidget* viewWidget_;
  QPointer<QWidget> viewport_;
  Options options_;
  std::function<void(QWidget*)> prepare_;
  QPointer<QWidget> editor_;
  QPersistentModelIndex index_;
  QTimer clickDelay_;
  QPersistentModelIndex clickIndex_;
  QPersistentModelIndex pressIndex_;
  QPoint pressAt_;
  bool pressOnCurrent_ = false;
  bool pressFoundFocus_ = false;
  bool focusTakenByMouse_ = false;
  bool doubleClicked_ = false;
  bool finishing_ = false;
  bool probing_ = false;
  QList<QMetaObject::Connection> modelConnections_;
};

}  // namespace platform::ui
