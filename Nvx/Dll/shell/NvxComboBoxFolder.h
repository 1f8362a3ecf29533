#pragma once
// CNvxComboBoxFolder: a field that looks like a drop-down combo box showing the icon and
// name of a folder; its drop-down is a whole folder tree (context menus off) in a
// borderless window of the field's own (so it takes the user's input while the field's
// dialog runs modally) as wide as the field and a third of the screen high, below the field
// or, when it would pass the screen's bottom, above it. A click on the field or Alt+Down
// toggles the popup; a mouse choice in the tree, a click on the selected folder, Escape or
// Enter close it; browsing with the arrow keys keeps it open. While it is open, a click
// elsewhere in the parent window (or its system keys) closes it. The file-name dialogs use
// it as their "Save In:" field.

#include "Nvx/Dll/shell/NvxTreeCtrlFolders.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>

class NVX_API CNvxComboBoxFolder : public QWidget {
 public:
  using TreeFactory = std::function<CNvxTreeCtrlFolders*(QWidget* parent)>;
  static constexpr int kTreeId = 4711;

  explicit CNvxComboBoxFolder(QWidget* parent = nullptr, TreeFactory factory = {});
  ~CNvxComboBoxFolder() override;
  CNvxComboBoxFolder(const CNvxComboBoxFolder&) = delete;
  CNvxComboBoxFolder& operator=(const CNvxComboBoxFolder&) = delete;

  // The popup's tree (made when missing, with context menus off).
  CNvxTreeCtrlFolders* GetTreeCtrlFolders();
  const std::string& GetFolderSelected() const { return m_strFolderSelected; }
  const QIcon& GetIconSelected() const { return m_iconSelected; }
  // Makes the popup and its tree, registers for the tree's notices and fills it.
  void EnsureTreeCtrlWindowCreated();
  void Drop(BOOL bDrop);
  void ShowTreeCtrlFolders();
  BOOL IsDropped() const;
  QWidget* GetPopup() const { return m_pPopup; }
  // Where the popup goes for a field at control (screen coordinates) on a screen of that
  // height: below, or above when it would pass the bottom.
  static QRect PopupRect(const QRect& control, int screenHeight);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnTreeCtrlSelectionChanged(WPARAM how);
  void OnTreeCtrlLClickedOnSelected();
  void HookParent();
  void UnhookParent();

  TreeFactory m_factory;
  QWidget* m_pPopup = nullptr;
  CNvxTreeCtrlFolders* m_pTree = nullptr;
  BOOL m_bFilled = FALSE;
  QPointer<QWidget> m_hookedParent;
  QIcon m_iconSelected;
  std::string m_strFolderSelected;
};
