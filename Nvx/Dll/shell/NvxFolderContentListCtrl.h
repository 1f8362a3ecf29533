#pragma once
// CNvxFolderContentListCtrl: the list inside the folder content view. It shows the view's
// rows in one of the four list styles (a QListView for large icons, small icons and list,
// a QTreeView for details; both share one model and one selection) and turns the user's
// keys, clicks and label edits into calls on its owner view: Delete (Shift: for good),
// F2 (rename in place), F5 (refresh), Backspace (Up One Level to the notify windows),
// Ctrl+A (select all, a beep in single selection), context menus (the menu key opens the
// background menu at the top left) and the default action of a double-clicked entry.
// A selection change is told once per change, a select-all once for the whole operation.
// "List index" is the row in the shown (sorted) order.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/ItemControls.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CNvxEditString;
class CNvxFolderContentView;
class CNvxSubclassWnd;
class QAbstractItemModel;
class QAbstractItemView;
class QItemSelection;
class QItemSelectionModel;

namespace platform::ui {
class LabelEditor;
}
class QListView;
class QStackedLayout;
class QTreeView;

class NVX_API CNvxFolderContentListCtrl : public QWidget {
 public:
  // The list style bit that lets labels be edited (LVS_EDITLABELS).
  static constexpr DWORD kStyleEditLabels = 0x0200;

  explicit CNvxFolderContentListCtrl(QWidget* parent = nullptr);
  ~CNvxFolderContentListCtrl() override;
  CNvxFolderContentListCtrl(const CNvxFolderContentListCtrl&) = delete;
  CNvxFolderContentListCtrl& operator=(const CNvxFolderContentListCtrl&) = delete;

  CNvxFolderContentView* GetOwner() const { return m_pOwner; }
  void SetOwner(CNvxFolderContentView* owner) { m_pOwner = owner; }

  // Both views show model; the selection is shared.
  void SetModel(QAbstractItemModel* model);
  QAbstractItemModel* GetModel() const { return m_pModel; }
  // LVS_ICON / LVS_SMALLICON / LVS_LIST / LVS_REPORT in LVS_TYPEMASK, LVS_SINGLESEL,
  // kStyleEditLabels, LVS_SHOWSELALWAYS.
  DWORD GetStyle() const { return m_dwStyle; }
  BOOL ModifyStyle(DWORD remove, DWORD add);
  // The view of the current style, the details view and the icon/list view.
  QAbstractItemView* CurrentView() const;
  QTreeView* DetailsView() const { return m_pDetails; }
  QListView* IconView() const { return m_pIcons; }

  int GetItemCount() const;
  // The first item after start (-1: from the top) with all the flags' states
  // (LVNI_SELECTED, LVNI_FOCUSED; LVNI_ALL any); -1 for none.
  int GetNextItem(int start, UINT flags) const;
  // The selected rows in list order, from the selection's ranges (a selection of every row
  // of a large folder is one range, not a question to each row).
  std::vector<int> GetSelectedRows() const;
  UINT GetItemState(int item, UINT mask) const;
  // LVIS_SELECTED and LVIS_FOCUSED of the mask take the state's bits.
  BOOL SetItemState(int item, UINT state, UINT mask);
  BOOL EnsureVisible(int item);
  // The item at a point of the current view's viewport; -1 on empty space.
  int HitTest(const QPoint& ptClient) const;

  // Selects or deselects every item; one notice when anything changed.
  void SelectAllItems(BOOL bSelect);
  BOOL IsSelectingAll() const { return m_bSelectingAll; }

  // In-place label editing of an item whose record can be renamed, with the library's text
  // edit (CNvxEditString, in-place) over the label's line edit, in platform/ui's label
  // editor (F2, the rename verb, a click on the focused item of the focused list).
  BOOL EditLabel(int item);
  // Ends the edit: with bAccept the text goes to the owner's rename.
  void EndLabelEdit(BOOL bAccept);
  QLineEdit* GetLabelEdit() const { return m_pLabelEdit; }
  // LVN_BEGINLABELEDIT of row's label: TRUE when it may be edited (the edit begins).
  BOOL BeginLabelEdit(int row);
  // The label's text as the edit begins.
  const QString& EditedLabel() const { return m_strEditOriginal; }
  // The text the user committed (the rename follows once the editor has closed).
  void TakeTypedLabel(const QString& typed) { m_strTyped = typed; }
  CNvxEditString* GetLabelEditor() const { return m_pEditLabel.get(); }
  // Attaches the text edit to the current label editor.
  void SubclassEditControl();
  BOOL IsEditing() const { return m_pLabelEdit != nullptr; }

  // A key of the list (Qt key code); TRUE when the list handled it.
  BOOL OnKeyDown(int key, Qt::KeyboardModifiers modifiers);
  // The context menu at a screen point; (-1, -1) asks from the keyboard.
  void OnContextMenu(const QPoint& ptScreen);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
  void ApplyStyle();
  void NotifySelection();
  void ReleaseLabelEditor();
  // The editor closed: a committed, changed name goes to the owner's rename.
  void FinishLabelEdit();

  CNvxFolderContentView* m_pOwner = nullptr;
  QAbstractItemModel* m_pModel = nullptr;
  QItemSelectionModel* m_pSelection = nullptr;
  QStackedLayout* m_pStack = nullptr;
  QListView* m_pIcons = nullptr;
  QTreeView* m_pDetails = nullptr;
  QPointer<QLineEdit> m_pLabelEdit;
  std::unique_ptr<CNvxEditString> m_pEditLabel;
  platform::ui::LabelEditor* m_pIconLabels = nullptr;
  platform::ui::LabelEditor* m_pDetailLabels = nullptr;
  int m_nEditRecord = -1;
  QString m_strEditOriginal;  // the label as the edit began
  std::optional<QString> m_strTyped;  // what the user committed
  DWORD m_dwStyle = LVS_REPORT | LVS_SHOWSELALWAYS;
  BOOL m_bSelectingAll = FALSE;
};
