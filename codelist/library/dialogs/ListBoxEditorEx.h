#pragma once
// SECListBoxEditorEx: turns a dialog's list box into an editable list. Items are added
// (Insert, a double-click below the last item, command 0x52C), edited in place in a picture
// edit (F2, typing, a double-click), deleted (Delete, 0x52D), moved (Alt+Up and Alt+Down,
// 0x52E and 0x52F) and dragged to another place; the owner hears of each change through
// the virtual notifications. All item texts together, each counted with one separator,
// take at most 255 bytes of code page 936: typing is cut to the room left, and an item
// that does not fit is refused with message 61482. A drag counts once the mouse has moved
// past the double-click distance and the button was held 250 ms on the suite's clock;
// above or below the list the list scrolls, first after 300 ms, then 50 ms sooner each
// step, never faster than every 50 ms.

#include "maker/uxk002/PicEdit.h"

#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class QFrame;
class QTimer;

namespace platform::ui {
class Dialog;
}

class SECListBoxEditorEx;

// The in-place edit: the item it edits, whether that item is new, the selection before.
// It tells its editor when it goes, before the widget underneath it is taken down.
class SECListBoxEditEx : public CPicEdit {
  Q_OBJECT

 public:
  SECListBoxEditEx(SECListBoxEditorEx* owner, QWidget* parent, int index, bool isNew, int previousSelection)
      : CPicEdit(parent), m_pOwner(owner), m_nIndex(index), m_bNew(isNew), m_nPreviousSelection(previousSelection) {}
  ~SECListBoxEditEx() override;
  SECListBoxEditorEx* m_pOwner;
  int m_nIndex;
  bool m_bNew;
  int m_nPreviousSelection;
};

class SECListBoxEditorEx : public QWidget {
  Q_OBJECT

 public:
  enum Style : unsigned {
    LBE_F2EDIT = 1,
    LBE_TYPEEDIT = 2,
    LBE_BUTTONS = 4,
    LBE_TOOLKIT = 8,
    LBE_KEYS = 16,
    LBE_DRAGDROP = 32,
  };
  enum : int { WM_LBE_NEWITEM = 0x52C, WM_LBE_DELETEITEM = 0x52D, WM_LBE_MOVEITEMUP = 0x52E, WM_LBE_MOVEITEMDOWN = 0x52F };
  static constexpr int kTextRoom = 255;

  SECListBoxEditorEx();
  ~SECListBoxEditorEx() override;

  bool AttachToListBox(platform::ui::Dialog* dialog, int id, const QString* mask, int maxCount, unsigned style);
  bool AttachToListBox(platform::ui::Dialog* dialog, int id, unsigned maskKind, int maxCount, unsigned style);
  void SetEditMask(const QString& text) {
    m_strMask = text;
    m_nMaskKind = 0;
  }
  void SetEditMaskKind(unsigned kind) { m_nMaskKind = kind; }
  void SetMaxItemCount(int count) { m_nMaxCount = count; }
  QListWidget* GetListBox() const { return m_pListBox; }
  QString GetEditText() const;
  int GetTotalTextLength() const;
  SECListBoxEditEx* GetEdit() const { return m_pEdit; }

  virtual void EndEdit();
  virtual void OnEditingBegins() {}
  virtual void OnEditingEnds() {}
  virtual void OnItemTextChanged(int index, const QString& oldText, const QString& newText) {}
  virtual void OnItemAdded(int index, const QString& text) {}
  virtual void OnItemMoved(int oldIndex, int newIndex, const QString& text) {}
  virtual bool OnItemDelete(int index, const QString& text) { return true; }
  virtual bool NewItem();
  virtual bool DeleteItem();
  virtual bool MoveItemDown();
  virtual bool MoveItemUp();
  virtual bool EditSelectedItem(QChar character = QChar());

  // A command message (0x52C to 0x52F) for every editor among root's descendants.
  static void SendToDescendants(QWidget* root, int message);
  // One step of a drag's timing (the drag's timer calls it).
  void OnDragTick();
  bool IsDragging() const { return m_bDragging; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void BeginEdit(int index, bool isNew, const QString* initialText);
  void DestroyEdit();
  // Closes the open edit as Enter does, or as Escape does when its text is empty.
  void CloseEditForClick();
  void CommitEdit();
  void CancelEdit();
  bool HandleListKey(QKeyEvent* key);
  bool HandleMouse(QEvent* event);
  void MoveItem(int from, int to);
  void UpdateDropPlace(const QPoint& at);
  void EndDrag(bool drop);
  static int TextBytes(const QString& text);

  friend class SECListBoxEditEx;
  SECListBoxEditEx* m_pEdit = nullptr;
  QPointer<QListWidget> m_pListBox;
  QString m_strMask;
  unsigned m_nMaskKind = 0;
  int m_nMaxCount = -1;
  unsigned m_nStyle = 0;
  QString m_strBeforeEdit;
  bool m_bNewItem = false;
  bool m_bCancelled = false;

  bool m_bTracking = false;
  bool m_bDragging = false;
  QPoint m_ptPress;
  std::uint64_t m_nPressTick = 0;
  int m_nDragItem = -1;
  int m_nDropPlace = -1;
  int m_nScrollDirection = 0;
  std::uint64_t m_nNextScrollTick = 0;
  int m_nScrollInterval = 300;
  QFrame* m_pDropLine = nullptr;
  QTimer* m_pDragTimer = nullptr;
};
