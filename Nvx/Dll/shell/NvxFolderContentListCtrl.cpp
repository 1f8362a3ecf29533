/*
 * Keeps an icon view and a details view stacked over one model and one selection, shows the one
 * the style bits ask for, and passes user input to an owner view. Input from the shown view and
 * its viewport arrives through eventFilter, which hands it to the key, menu and mouse handling. A
 * rename runs in stages: the name delegate asks BeginLabelEdit, a commit stores the text through
 * TakeTypedLabel, and FinishLabelEdit calls the owner when the editor closes. Until SetModel has
 * run the list counts as empty, and until SetOwner has run no key is handled and no selection
 * change is told.
 */
#include "Nvx/Dll/shell/NvxFolderContentListCtrl.h"

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxSubclassWnd.h"
#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/ItemViews.h"
#include "platform/ui/LabelEditor.h"
#include "platform/ui/Window.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <utility>

namespace {

// A view (or header) whose viewport hands its events to the view itself, so it still
// paints and takes the mouse when a dialog hooks the viewport's window (a validating
// dialog hooks every window of its controls). A hooked window's events reach the widget
// itself past every event filter: the watcher (the list control) sees them here too.
// The editor of a row's name (column 0): the name as the edit began; what the user commits
// goes back to the list, which renames once the editor has closed.
class NameDelegate : public QStyledItemDelegate {
 public:
  NameDelegate(CNvxFolderContentListCtrl* list, QObject* parent) : QStyledItemDelegate(parent), m_list(list) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    // BeginLabelEdit does more than answer: it records which entry is being renamed. A null editor
    // tells Qt that no edit starts, so a refusal leaves the row as it is.
    return m_list->BeginLabelEdit(index.row()) ? new QLineEdit(parent) : nullptr;
  }
  void setEditorData(QWidget* editor, const QModelIndex&) const override {
    // Qt may call this again while the editor is open, for instance when the row's data changes.
    // The isModified test keeps such a call from overwriting what the user has already typed.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && !line->isModified())
      line->setText(m_list->EditedLabel());
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
    // The text is only stored here and the model is not written. The rename waits for closeEditor,
    // so the owner does not change its entries while the view is still finishing the edit.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) m_list->TakeTypedLabel(line->text());
  }

 private:
  CNvxFolderContentListCtrl* m_list;
};

template <class View>
class HookableView : public View {
 public:
  template <class... Args>
  explicit HookableView(QObject* watcher, Args&&... args) : View(std::forward<Args>(args)...), m_pWatcher(watcher) {
    // The viewport has to be replaced here, before the list control installs its event filter on
    // it; a filter set on the earlier viewport would be lost with that widget.
    this->setViewport(new platform::ui::ControlViewport(this, [this](QEvent* event) {
      // The watcher is called directly only for a hooked window. An unhooked one already reaches
      // it as an ordinary event filter, and a second call would handle the same key or click
      // twice.
      if (m_pWatcher && this->isHooked(this->viewport()) && m_pWatcher->eventFilter(this->viewport(), event)) return true;
      return this->viewportEvent(event);
    }));
  }

 protected:
  bool event(QEvent* event) override {
    // Same rule as for the viewport, applied to the view's own events, such as its key presses.
    if (m_pWatcher && isHooked(this) && m_pWatcher->eventFilter(this, event)) return true;
    return View::event(event);
  }

 private:
  // Whether the window's procedure is replaced: only then do its events pass by the filters.
  static bool isHooked(QWidget* widget) {
    const HWND hwnd = platform::ui::windowHandle(widget);
    // Any procedure other than the standard widget one counts as a hook, whoever installed it.
    return platform::ui::GetWindowProc(hwnd) != &platform::ui::WidgetWindowProc;
  }

  QObject* m_pWatcher;
};

}  // namespace

CNvxFolderContentListCtrl::CNvxFolderContentListCtrl(QWidget* parent) : QWidget(parent) {
  m_pStack = new QStackedLayout(this);
  m_pStack->setContentsMargins(0, 0, 0, 0);
  // The first argument is the watcher, the second the Qt parent passed on to the view's
  // constructor.
  m_pIcons = new HookableView<QListView>(this, this);
  m_pDetails = new HookableView<QTreeView>(this, this);
  // The header gets no watcher: clicks on it come back through sectionClicked, connected in
  // SetModel, and not through eventFilter.
  m_pDetails->setHeader(new HookableView<QHeaderView>(nullptr, Qt::Horizontal, m_pDetails));
  m_pDetails->setRootIsDecorated(false);
  m_pDetails->setItemsExpandable(false);
  m_pDetails->setUniformRowHeights(true);
  m_pDetails->setAllColumnsShowFocus(true);
  m_pDetails->header()->setStretchLastSection(false);
  m_pDetails->header()->setSectionsClickable(true);
  m_pDetails->header()->setSortIndicatorShown(true);
  m_pDetails->header()->setSectionsMovable(false);
  for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(m_pIcons), static_cast<QAbstractItemView*>(m_pDetails)}) {
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    m_pStack->addWidget(view);
    auto* names = new NameDelegate(this, view);
    // A view does not take ownership of its delegate, so the delegate is created as the view's
    // child and goes with it.
    view->setItemDelegateForColumn(0, names);
    // closeEditor is emitted for a commit and for a cancel alike, so the edit state is cleared
    // either way. FinishLabelEdit tells the two apart by whether a text was stored.
    connect(names, &QAbstractItemDelegate::closeEditor, this, [this] { FinishLabelEdit(); });
    // F2 is the list's own key (a beep where nothing may be renamed).
    auto* labels = new platform::ui::LabelEditor(view, {.f2 = false, .clickOnCurrent = true});
    labels->setPrepare([this](QWidget* editor) {
      m_pLabelEdit = qobject_cast<QLineEdit*>(editor);
      SubclassEditControl();
    });
    (view == m_pIcons ? m_pIconLabels : m_pDetailLabels) = labels;
  }
  ApplyStyle();
}

CNvxFolderContentListCtrl::~CNvxFolderContentListCtrl() {
  // The owner is cleared first, so a selection or editor signal raised during teardown finds
  // nobody to call. The text edit is then detached while the object holding it still exists.
  m_pOwner = nullptr;
  ReleaseLabelEditor();
}

void CNvxFolderContentListCtrl::SetModel(QAbstractItemModel* model) {
  m_pModel = model;
  m_pDetails->setModel(model);
  m_pIcons->setModel(model);
  // Each setModel gives its view a selection model of its own. The icon view is switched to the
  // details view's one, so selection and focus survive a change of style.
  QItemSelectionModel* shared = m_pDetails->selectionModel();
  QItemSelectionModel* own = m_pIcons->selectionModel();
  m_pIcons->setSelectionModel(shared);
  // setSelectionModel leaves the replaced object alive, so it is deleted here unless both views
  // already shared it.
  if (own && own != shared) own->deleteLater();
  m_pSelection = shared;
  connect(m_pSelection, &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            OnSelectionChanged(selected, deselected);
          });
  connect(m_pDetails->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (m_pOwner) m_pOwner->OnNtfyColumnClick(column);
  });
}

BOOL CNvxFolderContentListCtrl::ModifyStyle(DWORD remove, DWORD add) {
  // Bits are removed before others are added, so a bit in both arguments ends up set. To change
  // the list type, pass LVS_TYPEMASK as remove: from LVS_REPORT (1) to LVS_ICON (0), adding alone
  // would change nothing.
  m_dwStyle = (m_dwStyle & ~remove) | add;
  ApplyStyle();
  return TRUE;
}

void CNvxFolderContentListCtrl::ApplyStyle() {
  const QAbstractItemView::SelectionMode mode =
      (m_dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection;
  m_pDetails->setSelectionMode(mode);
  m_pIcons->setSelectionMode(mode);
  // The type is a two-bit number and not a set of flags, so it is compared whole. LVS_REPORT takes
  // the default branch and leaves the icon view's settings untouched.
  switch (m_dwStyle & LVS_TYPEMASK) {
    case LVS_ICON:
      m_pIcons->setViewMode(QListView::IconMode);
      m_pIcons->setIconSize(QSize(32, 32));
      m_pIcons->setMovement(QListView::Static);
      break;
    case LVS_SMALLICON:
      m_pIcons->setViewMode(QListView::ListMode);
      // Small icons fill a line from left to right and then wrap to the next line; the list style
      // below fills a column downwards and then wraps to the next column.
      m_pIcons->setFlow(QListView::LeftToRight);
      m_pIcons->setWrapping(true);
      m_pIcons->setIconSize(QSize(16, 16));
      break;
    case LVS_LIST:
      m_pIcons->setViewMode(QListView::ListMode);
      m_pIcons->setFlow(QListView::TopToBottom);
      m_pIcons->setWrapping(true);
      m_pIcons->setIconSize(QSize(16, 16));
      break;
    default:
      break;
  }
  m_pIcons->setResizeMode(QListView::Adjust);
  QWidget* shown = (m_dwStyle & LVS_TYPEMASK) == LVS_REPORT ? static_cast<QWidget*>(m_pDetails) : m_pIcons;
  // Focus is read before the switch, because the view being hidden loses it. Without handing it
  // on, the keyboard could stop working in the list after a style change.
  const bool hadFocus = m_pStack->currentWidget() && m_pStack->currentWidget()->hasFocus();
  m_pStack->setCurrentWidget(shown);
  if (hadFocus) shown->setFocus();
}

QAbstractItemView* CNvxFolderContentListCtrl::CurrentView() const {
  return (m_dwStyle & LVS_TYPEMASK) == LVS_REPORT ? static_cast<QAbstractItemView*>(m_pDetails) : m_pIcons;
}

int CNvxFolderContentListCtrl::GetItemCount() const { return m_pModel ? m_pModel->rowCount() : 0; }

UINT CNvxFolderContentListCtrl::GetItemState(int item, UINT mask) const {
  if (!m_pModel || !m_pSelection || item < 0 || item >= GetItemCount()) return 0;
  UINT state = 0;
  if (m_pSelection->isRowSelected(item, QModelIndex())) state |= LVIS_SELECTED;
  // The focused item is the selection model's current index, which is independent of selection: a
  // row can have the focus without being selected.
  if (m_pSelection->currentIndex().isValid() && m_pSelection->currentIndex().row() == item) state |= LVIS_FOCUSED;
  return state & mask;
}

BOOL CNvxFolderContentListCtrl::SetItemState(int item, UINT state, UINT mask) {
  if (!m_pModel || !m_pSelection || item < 0 || item >= GetItemCount()) return FALSE;
  const QModelIndex index = m_pModel->index(item, 0);
  // NoUpdate moves the focus without touching the selection. Clearing the focus acts only when
  // this row holds it, so clearing it on row 3 leaves a focus on row 5 alone.
  if (mask & LVIS_FOCUSED) {
    if (state & LVIS_FOCUSED)
      m_pSelection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else if (m_pSelection->currentIndex().row() == item)
      m_pSelection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  if (mask & LVIS_SELECTED) {
    // Rows widens the one index to all columns. GetItemState asks about the whole row, so
    // selecting just the name cell of a row with several columns would not count.
    const auto flags = ((state & LVIS_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                       QItemSelectionModel::Rows;
    m_pSelection->select(index, flags);
  }
  return TRUE;
}

int CNvxFolderContentListCtrl::GetNextItem(int start, UINT flags) const {
  // With neither flag given, wanted is 0 and the next row matches whatever its state. With both, a
  // row needs both states. The search begins after start, so start 4 looks at row 5 first.
  const UINT wanted = ((flags & LVNI_SELECTED) ? LVIS_SELECTED : 0) | ((flags & LVNI_FOCUSED) ? LVIS_FOCUSED : 0);
  for (int item = start < 0 ? 0 : start + 1; item < GetItemCount(); ++item)
    if (GetItemState(item, wanted) == wanted) return item;
  return -1;
}

std::vector<int> CNvxFolderContentListCtrl::GetSelectedRows() const {
  std::vector<int> rows;
  if (!m_pModel || !m_pSelection) return rows;
  const int count = GetItemCount();
  // One mark per row puts the result in list order and drops duplicates, since ranges come
  // unordered and several may cover one row. Ranges 5-6 and 1-2 give 1, 2, 5, 6. Bounds are
  // clamped to the current row count.
  std::vector<char> selected(static_cast<std::size_t>(count), 0);
  for (const QItemSelectionRange& range : m_pSelection->selection())
    for (int row = std::max(range.top(), 0); row <= std::min(range.bottom(), count - 1); ++row)
      selected[static_cast<std::size_t>(row)] = 1;
  for (int row = 0; row < count; ++row)
    if (selected[static_cast<std::size_t>(row)]) rows.push_back(row);
  return rows;
}

BOOL CNvxFolderContentListCtrl::EnsureVisible(int item) {
  if (!m_pModel || item < 0 || item >= GetItemCount()) return FALSE;
  CurrentView()->scrollTo(m_pModel->index(item, 0), QAbstractItemView::EnsureVisible);
  return TRUE;
}

int CNvxFolderContentListCtrl::HitTest(const QPoint& ptClient) const {
  const QModelIndex index = CurrentView()->indexAt(ptClient);
  return index.isValid() ? index.row() : -1;
}

// One range for all rows: the selection model takes it in one step, whatever the count.
void CNvxFolderContentListCtrl::SelectAllItems(BOOL bSelect) {
  if (!m_pModel || !m_pSelection) return;
  const int count = GetItemCount();
  if (count == 0) return;
  // When nothing would change, the call ends without a notice. For selecting, fewer selected rows
  // than items means there is work; for clearing, any selection does.
  const bool changes = bSelect ? m_pSelection->selectedRows(0).size() < count : m_pSelection->hasSelection();
  if (!changes) return;
  // The selection model signals during the calls below. The flag makes OnSelectionChanged drop
  // those signals, and the single notice follows after it is lowered.
  m_bSelectingAll = TRUE;
  if (bSelect)
    m_pSelection->select(QItemSelection(m_pModel->index(0, 0), m_pModel->index(count - 1, 0)),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
  else
    m_pSelection->clearSelection();
  m_bSelectingAll = FALSE;
  NotifySelection();
}

void CNvxFolderContentListCtrl::OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  if (m_bSelectingAll || (selected.isEmpty() && deselected.isEmpty())) return;
  NotifySelection();
}

void CNvxFolderContentListCtrl::NotifySelection() {
  if (m_pOwner) m_pOwner->NotifySelectionChanged();
}

// Labels -----------------------------------------------------------------------------------

BOOL CNvxFolderContentListCtrl::EditLabel(int item) {
  if (!m_pModel || item < 0 || item >= GetItemCount()) return FALSE;
  // Each view has its own label editor, so the edit must start in the one belonging to the shown
  // view.
  platform::ui::LabelEditor* labels = CurrentView() == m_pIcons ? m_pIconLabels : m_pDetailLabels;
  return labels->edit(m_pModel->index(item, 0)) ? TRUE : FALSE;
}

BOOL CNvxFolderContentListCtrl::BeginLabelEdit(int row) {
  if (!m_pOwner || !m_pModel || row < 0 || row >= GetItemCount() || !(m_dwStyle & kStyleEditLabels)) return FALSE;
  // A record of 0 or more means an edit is still open; FinishLabelEdit sets it back to -1. This
  // keeps a second edit from replacing the first one's record and original name.
  if (m_nEditRecord >= 0) return FALSE;
  // The owner's record number is kept instead of the row, because a row is only a place in the
  // sorted order and may mean another entry by the time the edit closes.
  const int record = m_pOwner->ScreenItemToReal(row);
  if (record < 0 || !m_pOwner->GetScreenItemData(row).bCanRename) return FALSE;
  // The name as it reads: unchanged, it keeps its bytes (only a changed label renames).
  m_strEditOriginal = platform::text::editedFileName(m_pOwner->GetScreenItemData(row).strDisplayName);
  m_nEditRecord = record;
  // Any earlier typed text is dropped, so cancelling this edit cannot rename with it.
  m_strTyped.reset();
  return TRUE;
}

void CNvxFolderContentListCtrl::SubclassEditControl() {
  if (!m_pLabelEdit) return;
  if (!m_pEditLabel) {
    m_pEditLabel = std::make_unique<CNvxEditString>();
    m_pEditLabel->IsInline(TRUE);
  }
  // One text edit object serves all label edits, so it is detached from any previous line edit
  // before being attached to the new one.
  ReleaseLabelEditor();
  const QString text = m_pLabelEdit->text();
  const HWND window = platform::ui::windowHandle(m_pLabelEdit);
  // If attaching fails, the plain line edit stays in use and the rename still works through the
  // delegate.
  if (!m_pEditLabel->SubclassWindow(window)) return;
  // A name GBK cannot hold stays as it was: the text edit would change it.
  if (const std::optional<std::string> gbk = platform::text::toGbkStrict(text)) m_pEditLabel->SetString(*gbk);
}

void CNvxFolderContentListCtrl::ReleaseLabelEditor() {
  // The window handle is the test for being attached, so calling this again after a detach does
  // nothing.
  if (m_pEditLabel && m_pEditLabel->GetSafeHwnd()) m_pEditLabel->UnsubclassWindow();
}

void CNvxFolderContentListCtrl::EndLabelEdit(BOOL bAccept) {
  // Both editors are asked, not just the shown view's, since the style may have changed after the
  // edit began.
  for (platform::ui::LabelEditor* labels : {m_pIconLabels, m_pDetailLabels}) {
    if (labels == nullptr || !labels->editing()) continue;
    if (bAccept)
      labels->commit();
    else
      labels->cancel();
  }
}

void CNvxFolderContentListCtrl::FinishLabelEdit() {
  // The stored text and record are taken out and reset before RenameItem is called, so a new edit
  // started from there finds a clean state. If "a.tesk" was edited to "b.tesk", the owner gets the
  // record and "b.tesk"; after a cancel, typed is empty and the function returns below.
  const std::optional<QString> typed = std::exchange(m_strTyped, std::nullopt);
  const int record = std::exchange(m_nEditRecord, -1);
  ReleaseLabelEditor();
  m_pLabelEdit = nullptr;
  // Cancelled, no text or the label as it was: the old name stays and nothing is renamed.
  if (!typed || typed->isEmpty() || *typed == m_strEditOriginal || record < 0 || !m_pOwner) return;
  m_pOwner->RenameItem(record, platform::text::toFileName(*typed));
}

// Keys, clicks and menus -------------------------------------------------------------------

BOOL CNvxFolderContentListCtrl::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // TRUE keeps the key from the view; FALSE lets the view act on it, as for arrow keys or a plain
  // letter.
  if (!m_pOwner) return FALSE;
  switch (key) {
    case Qt::Key_Delete:
      // The argument is TRUE for plain Delete and FALSE with Shift.
      m_pOwner->DeleteSelectedItems((modifiers & Qt::ShiftModifier) ? FALSE : TRUE);
      return TRUE;
    case Qt::Key_F2: {
      const int focused = GetNextItem(-1, LVNI_FOCUSED);
      // With no focused row the key is still consumed, without a beep.
      if (focused < 0) return TRUE;
      // EditLabel runs only if the entry can be renamed; the beep covers both that refusal and an
      // editor that did not open.
      if (!m_pOwner->GetScreenItemData(focused).bCanRename || !EditLabel(focused)) NvxMessageBeep(kNvxSimpleBeep);
      return TRUE;
    }
    case Qt::Key_F5:
      m_pOwner->Refresh();
      return TRUE;
    case Qt::Key_Backspace:
      m_pOwner->NotifyWindows(WM_COMMAND, CNvxFolderContentView::kUpOneLevelCommand, 0);
      return TRUE;
    case Qt::Key_A:
      // A without Ctrl goes back to the view, whose type-to-find search uses it.
      if (!(modifiers & Qt::ControlModifier)) return FALSE;
      if (m_pOwner->GetMultilineSelection())
        SelectAllItems(TRUE);
      else
        NvxMessageBeep(kNvxSimpleBeep);
      return TRUE;
    default:
      return FALSE;
  }
}

void CNvxFolderContentListCtrl::OnContextMenu(const QPoint& ptScreen) {
  if (!m_pOwner) return;
  if (ptScreen == QPoint(-1, -1)) {
    m_pOwner->OnBkContextMenu(CPoint(0, 0));
    return;
  }
  QAbstractItemView* view = CurrentView();
  // The owner receives points in the shown view's viewport coordinates, the same ones indexAt
  // expects, not screen coordinates.
  const QPoint point = view->viewport()->mapFromGlobal(ptScreen);
  const QModelIndex index = view->indexAt(point);
  if (!index.isValid()) {
    m_pOwner->OnBkContextMenu(CPoint(point.x(), point.y()));
    return;
  }
  m_pOwner->OnEntryContextMenu(static_cast<UINT>(index.row()), static_cast<UINT>(index.column()), LVHT_ONITEMLABEL,
                               CPoint(point.x(), point.y()));
}

bool CNvxFolderContentListCtrl::eventFilter(QObject* watched, QEvent* event) {
  QAbstractItemView* view = CurrentView();
  const bool onView = watched == view;
  const bool onViewport = watched == view->viewport();
  // Events of the hidden view are not acted on. For the shown one, keys are handled on the view
  // and mouse buttons on the viewport, so an event seen on both is not handled twice.
  if (!onView && !onViewport) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      if (!onView) break;
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Menu) {
        OnContextMenu(QPoint(-1, -1));
        return true;
      }
      if (OnKeyDown(key->key(), key->modifiers())) return true;
      break;
    }
    case QEvent::ContextMenu: {
      auto* menu = static_cast<QContextMenuEvent*>(event);
      OnContextMenu(menu->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : menu->globalPos());
      // Consuming the event also stops an ignored one from passing from the viewport to the view
      // and opening a second menu.
      return true;
    }
    case QEvent::MouseButtonPress: {
      if (!onViewport) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!view->indexAt(mouse->pos()).isValid()) {
        // This tells the owner only if something was selected, so repeated clicks on empty space
        // stay silent.
        SelectAllItems(FALSE);
        // Nothing more happens on empty space: the rubber band or a deselect would notify again.
        view->setFocus(Qt::MouseFocusReason);
        return true;
      }
      break;
    }
    case QEvent::MouseButtonDblClick: {
      if (!onViewport || !m_pOwner) break;
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = view->indexAt(mouse->pos());
      if (!index.isValid()) break;
      // The hit record is filled by hand from the index already found, always as a hit on the
      // label, with the column as sub-item. Double-clicks on empty space never get this far.
      LVHITTESTINFO hit;
      hit.pt.x = mouse->pos().x();
      hit.pt.y = mouse->pos().y();
      hit.flags = LVHT_ONITEMLABEL;
      hit.iItem = index.row();
      hit.iSubItem = index.column();
      m_pOwner->OnItemLButtonDblClk(0, CPoint(hit.pt.x, hit.pt.y), hit);
      // The view does not see the double-click, so it cannot add an action of its own to the
      // owner's.
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}
