/*
 * Adds in-place editing, keyboard commands and drag reordering to an existing list box. The editor
 * is a zero-size widget that watches the list and its viewport through event filters; commands
 * also reach it as events from SendToDescendants. An edit starts in BeginEdit, which lays an edit
 * control over the row, and ends through CommitEdit or CancelEdit, which both go through EndEdit
 * and DestroyEdit. A press arms a drag, a move starts it, and EndDrag finishes it through
 * MoveItem. The On... hooks report what happened, and the total text is held to kTextRoom.
 */
#include "codelist/library/dialogs/ListBoxEditorEx.h"

#include "codelist/library/model/LibraryResources.h"
#include "platform/process/Clock.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Dialog.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned IDS_MAX_CHARACTERS = 61482;
constexpr int kEditId = 100;
constexpr std::uint64_t kDragHoldMs = 250;
constexpr int kFirstScrollMs = 300;
constexpr int kFastestScrollMs = 50;
constexpr int kMaskLengthDefault = 19;

// A command message sent to an editor window as an event.
class ListCommandEvent : public QEvent {
 public:
  explicit ListCommandEvent(int message) : QEvent(type()), message_(message) {}
  static QEvent::Type type() {
    // Registered once on first use; sender and receiver must compare against the same number, so
    // both go through this function.
    static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
    return registered;
  }
  int message() const { return message_; }

 private:
  int message_;
};

void tooManyCharacters() {
  platform::prompt::Message message;
  message.text = platform::text::fromGbk(kdr::loadText(IDS_MAX_CHARACTERS)).toStdString();
  message.stringId = IDS_MAX_CHARACTERS;
  message.icon = platform::prompt::Icon::Warning;
  platform::prompt::show(message);
}

}  // namespace

SECListBoxEditEx::~SECListBoxEditEx() {
  // Covers an edit destroyed by some other way than DestroyEdit, such as with its parent, so that
  // the owner does not keep a dangling pointer.
  if (m_pOwner && m_pOwner->m_pEdit == this) m_pOwner->m_pEdit = nullptr;
}

SECListBoxEditorEx::SECListBoxEditorEx() : m_strMask(kMaskLengthDefault, QLatin1Char('X')) { hide(); }

SECListBoxEditorEx::~SECListBoxEditorEx() {
  if (m_pListBox) {
    m_pListBox->removeEventFilter(this);
    m_pListBox->viewport()->removeEventFilter(this);
  }
  delete m_pEdit;
}

// Lengths are counted in GBK bytes and not in characters: "A" counts 1 and a Chinese character 2.
int SECListBoxEditorEx::TextBytes(const QString& text) { return static_cast<int>(platform::text::toGbk(text).size()); }

bool SECListBoxEditorEx::AttachToListBox(platform::ui::Dialog* dialog, int id, const QString* mask, int maxCount,
                                         unsigned style) {
  if (mask) m_strMask = *mask;
  m_nMaxCount = maxCount;
  m_nStyle = style;
  // Searches down from 32767 for an id the dialog does not use, so that registering the editor
  // does not clash with another control.
  int freeId = 32767;
  while (freeId > 1 && dialog->GetDlgItem(freeId)) --freeId;
  setParent(dialog->TemplateArea() ? dialog->TemplateArea() : dialog);
  // Takes no room on the dialog; the widget is there to receive events and not to be seen.
  setGeometry(0, 0, 0, 0);
  dialog->Controls().add(freeId, this);
  m_pListBox = qobject_cast<QListWidget*>(dialog->GetDlgItem(id));
  if (!m_pListBox) return false;
  setFont(m_pListBox->font());
  m_pListBox->installEventFilter(this);
  m_pListBox->viewport()->installEventFilter(this);
  show();
  return true;
}

bool SECListBoxEditorEx::AttachToListBox(platform::ui::Dialog* dialog, int id, unsigned maskKind, int maxCount,
                                         unsigned style) {
  // A mask kind other than 0 wins over the text mask in BeginEdit. The null mask passed on leaves
  // m_strMask as it was.
  m_nMaskKind = maskKind;
  return AttachToListBox(dialog, id, nullptr, maxCount, style);
}

QString SECListBoxEditorEx::GetEditText() const { return m_pEdit ? m_pEdit->text() : QString(); }

int SECListBoxEditorEx::GetTotalTextLength() const {
  int total = 0;
  // Each item costs its bytes plus one: "AB" and "C" give 3 + 2 = 5.
  if (m_pListBox)
    for (int i = 0; i < m_pListBox->count(); ++i) total += TextBytes(m_pListBox->item(i)->text()) + 1;
  return total;
}

void SECListBoxEditorEx::BeginEdit(int index, bool isNew, const QString* initialText) {
  OnEditingBegins();
  QListWidgetItem* item = m_pListBox->item(index);
  // The current row is passed in before setCurrentRow changes it, so that CancelEdit can select it
  // again after a new item is dropped.
  m_pEdit = new SECListBoxEditEx(this, m_pListBox->viewport(), index, isNew, m_pListBox->currentRow());
  m_pListBox->setCurrentRow(index);
  m_pEdit->setObjectName(QStringLiteral("edit%1").arg(kEditId));
  m_pEdit->setGeometry(m_pListBox->visualItemRect(item).adjusted(0, -2, 0, 2));
  m_pEdit->setFont(m_pListBox->font());
  if (m_nMaskKind != 0) {
    m_pEdit->SetMask(m_nMaskKind);
  } else {
    // The room is what the other items leave, as this item's old text will be replaced. If 5 bytes
    // are left and the mask has 19 places, the edit gets a mask of 5.
    const int room = kTextRoom - (GetTotalTextLength() - TextBytes(item->text()));
    m_pEdit->SetMask(room < m_strMask.size() ? QString(std::max(room, 0), QLatin1Char('X')) : m_strMask);
  }
  // Text typed to start the edit replaces the old text, with the cursor after it. Otherwise the
  // old text is shown fully selected.
  if (initialText) {
    m_pEdit->setText(*initialText);
    m_pEdit->setCursorPosition(static_cast<int>(initialText->size()));
  } else {
    m_pEdit->setText(item->text());
    m_pEdit->selectAll();
  }
  m_pEdit->installEventFilter(this);
  m_pEdit->show();
  m_pEdit->setFocus();
}

void SECListBoxEditorEx::DestroyEdit() {
  if (!m_pEdit) return;
  SECListBoxEditEx* edit = m_pEdit;
  // Both links are cut before the control goes away, so its destructor, which runs later, does not
  // reach back into this editor. deleteLater is needed because this can run inside the control's
  // own key event.
  m_pEdit = nullptr;
  edit->m_pOwner = nullptr;
  edit->removeEventFilter(this);
  edit->hide();
  edit->deleteLater();
  if (m_pListBox) m_pListBox->setFocus();
}

void SECListBoxEditorEx::EndEdit() {
  if (!m_pEdit) return;
  DestroyEdit();
  // Reads the row's text from the list and not from the edit, so CommitEdit must copy it there
  // first. After a cancel this whole part is skipped and no item hook runs.
  const int index = m_pListBox->currentRow();
  if (index >= 0 && !m_bCancelled) {
    QListWidgetItem* item = m_pListBox->item(index);
    QString text = item->text();
    const int others = GetTotalTextLength() - (TextBytes(text) + 1);
    if (m_bNewItem) {
      // A new item must leave one byte more than a changed one. If kTextRoom were 20 and the
      // others took 10, a new text of 9 bytes would be refused (10 + 9 + 2 reaches 21), while a
      // changed text could keep 9.
      if (others + TextBytes(text) + 1 + 1 >= kTextRoom + 1) {
        tooManyCharacters();
        delete m_pListBox->takeItem(index);
      } else {
        OnItemAdded(index, text);
      }
    } else if (text != m_strBeforeEdit) {
      const int room = kTextRoom - (others + 1);
      // Text that is too long is cut from its end character by character; a surrogate pair goes as
      // a whole, so no half character is left.
      if (TextBytes(text) > room) {
        while (!text.isEmpty() && TextBytes(text) > room) text.chop(text.back().isLowSurrogate() ? 2 : 1);
        item->setText(text);
      }
      OnItemTextChanged(index, m_strBeforeEdit, text);
    }
  }
  m_strBeforeEdit.clear();
  m_bNewItem = false;
  OnEditingEnds();
}

void SECListBoxEditorEx::CommitEdit() {
  if (!m_pEdit) return;
  m_bCancelled = false;
  if (QListWidgetItem* item = m_pListBox->item(m_pEdit->m_nIndex)) item->setText(m_pEdit->text());
  EndEdit();
}

void SECListBoxEditorEx::CancelEdit() {
  if (!m_pEdit) return;
  m_bCancelled = true;
  // Copied out first, because EndEdit clears m_pEdit.
  const int index = m_pEdit->m_nIndex;
  const int previous = m_pEdit->m_nPreviousSelection;
  const bool isNew = m_pEdit->m_bNew;
  EndEdit();
  // A new item exists only for its edit, so its row is removed. An existing item needs no
  // restoring: its text is written only on commit.
  if (isNew) {
    delete m_pListBox->takeItem(index);
    m_pListBox->setCurrentRow(previous);
  }
  m_bCancelled = false;
}

void SECListBoxEditorEx::CloseEditForClick() {
  if (!m_pEdit) return;
  // A click elsewhere on an empty edit counts as a cancel: a new item disappears and an existing
  // one keeps its old text.
  if (m_pEdit->text().isEmpty())
    CancelEdit();
  else
    CommitEdit();
}

bool SECListBoxEditorEx::NewItem() {
  if (!m_pListBox) return false;
  if (m_pEdit) {
    if (QListWidgetItem* item = m_pListBox->item(m_pEdit->m_nIndex)) item->setText(m_pEdit->text());
    DestroyEdit();
  }
  // A negative maximum means no limit.
  if (m_nMaxCount >= 0 && m_pListBox->count() >= m_nMaxCount) return false;
  if (GetTotalTextLength() + 1 > kTextRoom - 1) {
    tooManyCharacters();
    return false;
  }
  m_pListBox->addItem(QString());
  BeginEdit(m_pListBox->count() - 1, true, nullptr);
  // Tells EndEdit to treat the commit as an addition; CancelEdit uses the edit's own flag instead.
  m_bNewItem = true;
  return true;
}

bool SECListBoxEditorEx::DeleteItem() {
  if (!m_pListBox) return false;
  const int index = m_pListBox->currentRow();
  // OnItemDelete can refuse by returning false, and it runs while the item still exists.
  if (index < 0 || !OnItemDelete(index, m_pListBox->item(index)->text())) return false;
  delete m_pListBox->takeItem(index);
  // Selects the item that moved into the gap, or the new last one: deleting row 2 of rows 0 to 2
  // selects row 1.
  if (m_pListBox->count() > 0) m_pListBox->setCurrentRow(std::min(index, m_pListBox->count() - 1));
  return true;
}

void SECListBoxEditorEx::MoveItem(int from, int to) {
  // Saved and restored because selecting the row can scroll the list. The target index counts rows
  // after the item has been taken out.
  const int scroll = m_pListBox->verticalScrollBar()->value();
  QListWidgetItem* item = m_pListBox->takeItem(from);
  m_pListBox->insertItem(to, item);
  m_pListBox->setCurrentRow(to);
  m_pListBox->verticalScrollBar()->setValue(scroll);
  OnItemMoved(from, to, item->text());
}

bool SECListBoxEditorEx::MoveItemUp() {
  if (!m_pListBox) return false;
  const int index = m_pListBox->currentRow();
  if (index <= 0) return false;
  MoveItem(index, index - 1);
  return true;
}

bool SECListBoxEditorEx::MoveItemDown() {
  if (!m_pListBox) return false;
  const int index = m_pListBox->currentRow();
  if (index < 0 || index >= m_pListBox->count() - 1) return false;
  MoveItem(index, index + 1);
  return true;
}

bool SECListBoxEditorEx::EditSelectedItem(QChar character) {
  if (!m_pListBox) return false;
  const int index = m_pListBox->currentRow();
  if (index < 0) return false;
  // EndEdit compares against this to tell whether the text changed, and passes it to
  // OnItemTextChanged as the old text.
  m_strBeforeEdit = m_pListBox->item(index)->text();
  const QString initial(character);
  BeginEdit(index, false, character.isNull() ? nullptr : &initial);
  return true;
}

void SECListBoxEditorEx::SendToDescendants(QWidget* root, int message) {
  for (auto* editor : root->findChildren<SECListBoxEditorEx*>()) {
    ListCommandEvent command(message);
    // sendEvent delivers before it returns, so an event on the stack is enough.
    QApplication::sendEvent(editor, &command);
  }
}

bool SECListBoxEditorEx::event(QEvent* event) {
  if (event->type() != ListCommandEvent::type()) return QWidget::event(event);
  switch (static_cast<ListCommandEvent*>(event)->message()) {
    case WM_LBE_NEWITEM: NewItem(); break;
    case WM_LBE_DELETEITEM: DeleteItem(); break;
    case WM_LBE_MOVEITEMUP: MoveItemUp(); break;
    case WM_LBE_MOVEITEMDOWN: MoveItemDown(); break;
    default: break;
  }
  return true;
}

bool SECListBoxEditorEx::HandleListKey(QKeyEvent* key) {
  // During a drag each key is swallowed, so the rows cannot change under it; Escape ends it
  // without a move.
  if (m_bDragging) {
    if (key->key() == Qt::Key_Escape) EndDrag(false);
    return true;
  }
  const bool alt = key->modifiers() & Qt::AltModifier;
  if (m_nStyle & LBE_KEYS) {
    if (key->key() == Qt::Key_Insert) return NewItem(), true;
    if (key->key() == Qt::Key_Delete) return DeleteItem(), true;
    if (alt && key->key() == Qt::Key_Up) return MoveItemUp(), true;
    if (alt && key->key() == Qt::Key_Down) return MoveItemDown(), true;
  }
  if ((m_nStyle & LBE_F2EDIT) && key->key() == Qt::Key_F2) return EditSelectedItem(), true;
  // Comes last, so the command keys above win. Ctrl combinations are left to the list.
  if ((m_nStyle & LBE_TYPEEDIT) && !(key->modifiers() & Qt::ControlModifier) && !key->text().isEmpty() &&
      key->text()[0].isPrint())
    return EditSelectedItem(key->text()[0]), true;
  return false;
}

bool SECListBoxEditorEx::eventFilter(QObject* object, QEvent* event) {
  if (m_pEdit && object == m_pEdit && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    m_bCancelled = false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      CommitEdit();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      CancelEdit();
      return true;
    }
    // Other keys go on to the edit control as normal typing.
    return false;
  }
  if (m_pListBox && object == m_pListBox && event->type() == QEvent::KeyPress)
    return HandleListKey(static_cast<QKeyEvent*>(event));
  if (m_pListBox && object == m_pListBox->viewport()) return HandleMouse(event);
  return QWidget::eventFilter(object, event);
}

bool SECListBoxEditorEx::HandleMouse(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (m_pListBox->count() == 0 || !m_pListBox->itemAt(at)) {
        NewItem();
      } else {
        m_pListBox->setCurrentItem(m_pListBox->itemAt(at));
        EditSelectedItem();
      }
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      // Done before the row under the mouse is looked up, as closing the edit can remove a row and
      // shift those below it.
      CloseEditForClick();
      const QPoint at = mouse->position().toPoint();
      if (QListWidgetItem* item = m_pListBox->itemAt(at)) m_pListBox->setCurrentItem(item);
      // Only arms the drag; a press and release without enough movement stays a plain selection.
      if ((m_nStyle & LBE_DRAGDROP) && m_pListBox->itemAt(at)) {
        m_bTracking = true;
        m_bDragging = false;
        m_ptPress = at;
        m_nPressTick = platform::process::clock().tickMs();
        m_nDragItem = m_pListBox->currentRow();
      }
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!m_bTracking || !(mouse->buttons() & Qt::LeftButton)) return false;
      const QPoint at = mouse->position().toPoint();
      if (!m_bDragging) {
        const int side = QApplication::startDragDistance();
        const double diagonal = std::sqrt(2.0 * side * side);
        const double moved = std::hypot(at.x() - m_ptPress.x(), at.y() - m_ptPress.y());
        // Distance and time must both be passed. A drag distance of 10 gives a diagonal of about
        // 14.1, so moving 12 across and 9 down (15) is enough once the button has been held for
        // more than 250 ms.
        if (moved > diagonal && platform::process::clock().tickMs() - m_nPressTick > kDragHoldMs) {
          m_bDragging = true;
          m_pListBox->viewport()->setCursor(Qt::DragMoveCursor);
          if (!m_pDragTimer) {
            m_pDragTimer = new QTimer(this);
            m_pDragTimer->setInterval(10);
            connect(m_pDragTimer, &QTimer::timeout, this, &SECListBoxEditorEx::OnDragTick);
          }
          m_pDragTimer->start();
        }
      }
      if (m_bDragging) UpdateDropPlace(at);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (!m_bTracking) return false;
      EndDrag(m_bDragging);
      return true;
    }
    default:
      return false;
  }
}

void SECListBoxEditorEx::UpdateDropPlace(const QPoint& at) {
  QWidget* viewport = m_pListBox->viewport();
  const int direction = at.y() < 0 ? -1 : at.y() >= viewport->height() ? 1 : 0;
  // Leaving the viewport, or changing sides, restarts the slow first interval, so earlier speed is
  // not carried over.
  if (direction != m_nScrollDirection) {
    m_nScrollDirection = direction;
    m_nScrollInterval = kFirstScrollMs;
    m_nNextScrollTick = platform::process::clock().tickMs() + kFirstScrollMs;
  }
  // Probes near the left edge at a height held inside the viewport, so a pointer beside, above or
  // below the list still finds a row.
  QListWidgetItem* item = m_pListBox->itemAt(QPoint(2, std::clamp(at.y(), 0, viewport->height() - 1)));
  int place = m_pListBox->count();
  int lineY = 0;
  if (item) {
    const QRect rect = m_pListBox->visualItemRect(item);
    const int row = m_pListBox->row(item);
    const bool upper = at.y() < rect.center().y();
    // The place is a gap between rows, from 0 to the count, with the dragged item still in its
    // row: the upper half of row 3 gives 3, the lower half 4.
    place = upper ? row : row + 1;
    lineY = upper ? rect.top() : rect.bottom();
  } else if (m_pListBox->count() > 0) {
    lineY = m_pListBox->visualItemRect(m_pListBox->item(m_pListBox->count() - 1)).bottom();
  }
  m_nDropPlace = place;
  if (!m_pDropLine) {
    m_pDropLine = new QFrame(viewport);
    m_pDropLine->setStyleSheet(QStringLiteral("background-color: rgb(128, 128, 128);"));
  }
  m_pDropLine->setGeometry(2, lineY, std::max(0, viewport->width() - 2), 1);
  m_pDropLine->show();
}

void SECListBoxEditorEx::OnDragTick() {
  if (!m_bDragging || m_nScrollDirection == 0) return;
  const std::uint64_t now = platform::process::clock().tickMs();
  // The timer runs every 10 ms, but a scroll waits for its own due time.
  if (now < m_nNextScrollTick) return;
  const int first = m_pListBox->row(m_pListBox->itemAt(QPoint(2, 1)));
  const int target = std::clamp(first + m_nScrollDirection, 0, std::max(0, m_pListBox->count() - 1));
  if (m_pListBox->item(target)) m_pListBox->scrollToItem(m_pListBox->item(target), QAbstractItemView::PositionAtTop);
  // Speeds up while the pointer stays outside: the first scroll comes after 300 ms, then 250, 200,
  // 150, 100 and 50, where it stays.
  m_nScrollInterval = std::max(kFastestScrollMs, m_nScrollInterval - 50);
  m_nNextScrollTick = now + static_cast<std::uint64_t>(m_nScrollInterval);
}

void SECListBoxEditorEx::EndDrag(bool drop) {
  // The state is copied and reset before MoveItem, so the OnItemMoved hook runs with the drag
  // already over.
  const bool counted = m_bDragging;
  m_bTracking = false;
  m_bDragging = false;
  m_nScrollDirection = 0;
  if (m_pDragTimer) m_pDragTimer->stop();
  if (m_pDropLine) m_pDropLine->hide();
  m_pListBox->viewport()->unsetCursor();
  const int from = m_nDragItem;
  const int place = m_nDropPlace;
  m_nDragItem = m_nDropPlace = -1;
  // The gaps just before and just after the dragged row both mean its present position, so nothing
  // moves.
  if (!counted || !drop || from < 0 || place < 0 || place == from || place == from + 1) return;
  // Taking the item out shifts later gaps down by one: row 2 dropped at gap 5 goes to index 4,
  // while gap 0 stays 0.
  MoveItem(from, place > from ? place - 1 : place);
}
