// The library's dialogs as host programs run them: modally (DoModal), or with an in-place
// edit open. The test acts through the window system's input, as a user's mouse and keys do:
// events go to the window under them, and a modal dialog blocks every window that is not
// its own (a widget's event sent straight to it would pass where the user's click cannot).

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogBrowseCV.h"
#include "Nvx/Dll/dialogs/NvxInlineControlContainer.h"
#include "Nvx/Dll/shell/NvxComboBoxFolder.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "Nvx/Dll/shell/tests/FolderTreeFixture.h"
#include "Nvx/Dll/views/NvxListViewEdit.h"
#include "tools/testsupport/ModalScript.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

void Settle() {
  for (int round = 0; round < 5; ++round) QApplication::processEvents();
}

// A click at a point of widget, delivered to the window it lies in.
void UserClick(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* top = widget->window();
  ASSERT_NE(top->windowHandle(), nullptr) << "the window is shown";
  QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier, widget->mapTo(top, at));
  Settle();
}

// A key pressed where the keyboard focus is: in the window of the application's focus
// widget (the active window's, or an open popup's), which hands it to that widget.
void UserKey(Qt::Key key) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "some window has the keyboard focus";
  ASSERT_NE(focus->window()->windowHandle(), nullptr);
  QTest::keyClick(focus->window()->windowHandle(), key);
  Settle();
}

// The middle of the label of item in a tree's viewport (found by the tree's own hit test);
// an invalid point when the item is not in sight.
template <class Hit>
QPoint PointOfItem(QTreeView& tree, HTREEITEM item, Hit hit) {
  for (int y = 1; y < tree.viewport()->height(); y += 2)
    for (int x = 2; x < tree.viewport()->width(); x += 4)
      if (hit(QPoint(x, y)) == item) return tree.visualRect(tree.indexAt(QPoint(x, y))).center();
  return QPoint(-1, -1);
}

// Runs act while the next popup menu is open (a menu tracked by a view runs a loop of its own).
void WhenMenuOpens(const std::function<void(QMenu&)>& act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    act(*menu);
  });
  poll->start(5);
}

QAction* ActionOf(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions())
    if (action->text().remove('&') == text) return action;
  return nullptr;
}

class NvxModalInput : public FolderTreeFixture {
 protected:
  void SetUp() override { NvxSetProfilePath(registry.windowsDir() + "/Nvx220.INI"); }
  void TearDown() override { NvxSetProfilePath(""); }

  testsupport::ScopedRegistry registry;
};

// At the Desktop, Up is off and typed paths are refused: the drop-down tree of "Look in" is
// the way out, so its clicks must reach it while the dialog is modal.
TEST_F(NvxModalInput, TheLookInTreeLeavesTheDesktop) {
  CNvxProfileEntries::WriteNvxProfileString("CNvxSelectFilenameDlgCV", "Last Folder", "");
  CNvxSelectFilenameDlgCV dialog;
  bool ran = testsupport::whileModal<QDialog>(
      [&](QDialog& open) {
        auto& d = dynamic_cast<CNvxSelectFilenameDlgCV&>(open);
        auto* lookIn = dynamic_cast<CNvxComboBoxFolder*>(d.GetDlgItem(CNvxSelectFilenameDlgCV::IDC_FOLDER));
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->GetFolderSelected(), "Desktop");
        EXPECT_FALSE(d.IsCommandEnabled(CNvxSelectFilenameDlgCV::ID_UP_ONE_LEVEL));
        UserClick(lookIn, lookIn->rect().center());
        ASSERT_TRUE(lookIn->IsDropped()) << "a click on the field drops the tree";
        CNvxTreeCtrlFolders* tree = d.GetTree();
        const QPoint myComputer = PointOfItem(*tree, tree->GetMyComputerItem(),
                                              [tree](QPoint at) { return tree->HitTest(at); });
        ASSERT_GE(myComputer.x(), 0) << "My Computer is in sight";
        UserClick(tree->viewport(), myComputer);
        EXPECT_EQ(lookIn->GetFolderSelected(), "My Computer") << "the click chose a folder in the tree";
        EXPECT_FALSE(lookIn->IsDropped()) << "a mouse choice closes the tree";
        EXPECT_TRUE(d.IsCommandEnabled(CNvxSelectFilenameDlgCV::ID_UP_ONE_LEVEL));
        d.reject();
      },
      [&] { dialog.DoModal(nullptr, static_cast<UINT>(-1)); });
  EXPECT_TRUE(ran);
}

// Right-click a folder whose name is no UTF-8, "Rinomina...", Enter: nothing was typed, so
// nothing is renamed, and the folder keeps its bytes.
TEST_F(NvxModalInput, EnterOnAnUnchangedLabelRenamesNothing) {
  const std::string odd = "dir\xff";
  std::filesystem::create_directories(dir.path() + "/home/Data/" + odd);
  CNvxDialogBrowseCV dialog;
  dialog.SetInitialPath("C:\\Data\\Sub");
  bool ran = testsupport::whileModal<QDialog>(
      [&](QDialog& open) {
        auto& d = dynamic_cast<CNvxDialogBrowseCV&>(open);
        CNvxDriveView* drives = d.GetDriveView();
        QTreeView* tree = drives->GetTreeWidget();
        const CNvxTreeItems& items = drives->Items();
        HTREEITEM folder = nullptr;
        for (HTREEITEM child : items.Children(items.GetParentItem(items.GetSelectedItem())))
          if (items.GetItemText(child) == odd) folder = child;
        ASSERT_NE(folder, nullptr) << "the folder is listed beside the selected one";
        const QPoint at = PointOfItem(*tree, folder, [&](QPoint p) { return items.ItemOf(tree->indexAt(p)); });
        ASSERT_GE(at.x(), 0);
        bool renameOffered = false;
        WhenMenuOpens([&](QMenu& menu) {
          QAction* rename = ActionOf(menu, "Rinomina...");
          renameOffered = rename != nullptr;
          if (!rename) {
            menu.close();
            return;
          }
          UserClick(&menu, menu.actionGeometry(rename).center());
        });
        UserClick(tree->viewport(), at, Qt::RightButton);
        ASSERT_TRUE(renameOffered) << "the folder's menu offers Rename";
        // The closed menu gives the activation back to the dialog (the window manager's part).
        d.activateWindow();
        Settle();
        QWidget* label = d.focusWidget();
        ASSERT_TRUE(label && tree->isAncestorOf(label)) << "the label is open for editing";
        UserKey(Qt::Key_Return);
        Settle();
        d.reject();
      },
      [&] { dialog.DoModal(NvxGetNvxResourceHandle()); });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/home/Data/" + odd)) << "the folder kept its name";
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/home/Data/dir\xef\xbf\xbd")) << "no folder of a changed name";
}

// A list view whose second column is chosen from a list: "测量" or the cell's own text.
class ChoiceView : public CNvxListViewEdit {
 public:
  void OnInitializeComboBox(CNvxComboBox* combo, UINT, UINT) override {
    combo->AddString(1, "\xb2\xe2\xc1\xbf");  // 测量
    combo->AddString(2, "r2c1");
    combo->SetInt(2);
  }
};

// Opens the in-place combo of the cell in column 1 of row and picks the first entry of its
// dropped list with a click; the combo, null when it did not drop or the click picked nothing.
QComboBox* PickFirstWithTheMouse(ChoiceView& view, UINT row) {
  if (!view.EditItem(CNvxListViewEdit::eEditTypeComboBox, row, 1, TRUE)) return nullptr;
  Settle();
  auto* combo = qobject_cast<QComboBox*>(view.Editors().m_ComboBox.GetWnd()->widget());
  if (!combo || !combo->view()->isVisible()) return nullptr;
  QAbstractItemView* list = combo->view();
  const QRect first = list->visualRect(list->model()->index(0, 0)).intersected(list->viewport()->rect());
  if (first.isEmpty()) return nullptr;
  UserClick(list->viewport(), first.center());
  return !list->isVisible() && combo->currentIndex() == 0 ? combo : nullptr;
}

// The dropped list of an in-place combo over a cell of a list view in a modal dialog: a
// click on its first row picks it, and the editing goes on under the user's keys and mouse:
// Return stores the choice, Tab stores it and moves on to the next row's cell, a click
// elsewhere in the dialog stores it and ends the editing.
TEST_F(NvxModalInput, AnInPlaceListTakesAClickOnItsItem) {
  QDialog host;
  host.resize(420, 260);
  ChoiceView view;
  ASSERT_TRUE(view.Create("choices", WS_CHILD | WS_VISIBLE, RECT{0, 0, 420, 260}, &host, 1));
  view.OnInitialUpdate();
  view.GetListCtrl().InsertColumn(0, "Name", 0, 120);
  view.GetListCtrl().InsertColumn(1, "Code", 0, 120);
  for (UINT row = 0; row < 4; ++row) {
    ASSERT_TRUE(view.InsertItem(row, "r" + std::to_string(row) + "c0", 0, static_cast<UINT>(-1)));
    view.SetItem(row, 1, "r" + std::to_string(row) + "c1", static_cast<UINT>(-1));
  }
  view.SetColEditType(1, CNvxListViewEdit::eEditTypeComboBox);
  const std::string measured = "\xb2\xe2\xc1\xbf";  // 测量
  bool ran = testsupport::whileModal<QDialog>(
      [&](QDialog& open) {
        CNvxInlineControlContainer& popup = view.GetControlContainer();
        ASSERT_NE(PickFirstWithTheMouse(view, 2), nullptr) << "a click picked the list's first row";
        EXPECT_TRUE(popup.isActiveWindow()) << "the editing popup has the keys";
        UserKey(Qt::Key_Return);
        EXPECT_EQ(view.GetListCtrl().GetItemText(2, 1), measured) << "Return stored the choice";
        EXPECT_FALSE(popup.isVisible()) << "and ended the editing";
        EXPECT_TRUE(open.isActiveWindow()) << "the dialog has the keys again";

        ASSERT_NE(PickFirstWithTheMouse(view, 0), nullptr);
        UserKey(Qt::Key_Tab);
        EXPECT_EQ(view.GetListCtrl().GetItemText(0, 1), measured) << "Tab stored the choice";
        Settle();
        auto* next = qobject_cast<QComboBox*>(view.Editors().m_ComboBox.GetWnd()->widget());
        ASSERT_TRUE(popup.isVisible() && next) << "and moved on to the next row";
        RECT cell{};
        ASSERT_TRUE(view.GetListCtrl().GetSubItemRect(1, 1, LVIR_LABEL, cell));
        QAbstractItemView* rows = view.GetListCtrl().itemView();
        const QPoint middle = rows->viewport()->mapToGlobal(QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        EXPECT_TRUE(popup.geometry().contains(middle)) << "over the next row's cell";
        UserKey(Qt::Key_Escape);  // closes the next cell's list
        UserKey(Qt::Key_Escape);  // and its editing
        EXPECT_EQ(view.GetListCtrl().GetItemText(1, 1), "r1c1");

        ASSERT_NE(PickFirstWithTheMouse(view, 3), nullptr);
        ASSERT_TRUE(view.GetListCtrl().GetSubItemRect(0, 0, LVIR_LABEL, cell));
        UserClick(rows->viewport(), QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        EXPECT_EQ(view.GetListCtrl().GetItemText(3, 1), measured) << "a click elsewhere stored the choice";
        EXPECT_FALSE(popup.isVisible()) << "and ended the editing";

        // Keys in the dropped list: Up from the cell's own text to the first row, Return picks
        // it and closes the list, Return stores it.
        view.SetItem(0, 1, "r0c1", static_cast<UINT>(-1));
        ASSERT_TRUE(view.EditItem(CNvxListViewEdit::eEditTypeComboBox, 0, 1, TRUE));
        Settle();
        auto* combo = qobject_cast<QComboBox*>(view.Editors().m_ComboBox.GetWnd()->widget());
        ASSERT_TRUE(combo && combo->view()->isVisible());
        EXPECT_EQ(combo->currentIndex(), 1);
        UserKey(Qt::Key_Up);
        UserKey(Qt::Key_Return);
        EXPECT_FALSE(combo->view()->isVisible()) << "Return closes the list";
        EXPECT_EQ(combo->currentIndex(), 0);
        UserKey(Qt::Key_Return);
        EXPECT_EQ(view.GetListCtrl().GetItemText(0, 1), measured);
        popup.hide();
        open.reject();
      },
      [&] { host.exec(); });
  EXPECT_TRUE(ran);
}

}  // namespace
