// In-place editors under a real window manager: openbox, started here on the X server the
// test runs on (xvfb-run). The editor that a first double-click opens in a modal dialog is
// mapped by the X server, for the editable list box and for the list view; each case on
// fresh windows several times over.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/controls/NvxListBoxEdit.h"
#include "Nvx/Dll/views/NvxListViewEdit.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/WindowManager.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kFreshRuns = 5;

bool Mapped(QWidget* window) { return testsupport::WindowManager::mapped(window); }

// openbox on the test's display, for the suite.
class InlineEditorUnderWindowManager : public testing::Test {
 protected:
  static void SetUpTestSuite() { skipReason = testsupport::WindowManager::start(); }
  static void TearDownTestSuite() { testsupport::WindowManager::stop(); }
  void SetUp() override {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
  }

  // A modal dialog, shown and mapped, whose window a CWnd stands for.
  struct ModalDialog {
    ModalDialog() {
      dialog.resize(420, 320);
      dialog.setWindowModality(Qt::ApplicationModal);
      owner.SubclassWindow(platform::ui::windowHandle(&dialog));
    }
    bool Show() {
      dialog.show();
      return testsupport::WindowManager::waitMapped(&dialog);
    }
    QDialog dialog;
    CWnd owner;
  };

  static inline std::string skipReason;
};

TEST_F(InlineEditorUnderWindowManager, TheListBoxsEditorIsMappedOnTheFirstDoubleClick) {
  for (int run = 0; run < kFreshRuns; ++run) {
    ModalDialog modal;
    CNvxListBoxEdit list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS, RECT{20, 20, 300, 220},
                            &modal.owner, 101));
    for (const char* row : {"row0", "row1", "row2"}) list.AddString(row);
    list.SetEditType(CNvxListBoxEdit::eEditString);
    ASSERT_TRUE(modal.Show());
    CRect item;
    list.GetItemRect(1, &item);
    auto* view = qobject_cast<QListWidget*>(list.widget());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(item.left + 40, (item.top + item.bottom) / 2));
    QWidget* editor = list.GetControlContainer();
    ASSERT_TRUE(editor && editor->isVisible()) << "run " << run << ": the double-click opened the editor";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Mapped(editor); }, 20000)) << "run " << run << ": the X server maps it";
    editor->hide();
  }
}

TEST_F(InlineEditorUnderWindowManager, TheListViewsEditorIsMappedOnTheFirstDoubleClick) {
  for (int run = 0; run < kFreshRuns; ++run) {
    ModalDialog modal;
    CNvxListViewEdit view;
    ASSERT_TRUE(view.Create("edit", WS_CHILD | WS_VISIBLE, RECT{10, 10, 400, 300}, &modal.dialog, 1));
    view.OnInitialUpdate();
    CNvxListViewListCtrl& list = view.GetListCtrl();
    list.InsertColumn(0, "Name", 0, 120);
    list.InsertColumn(1, "Value", 0, 120);
    for (UINT row = 0; row < 3; ++row) {
      view.InsertItem(row, "row" + std::to_string(row), 0, static_cast<UINT>(-1));
      view.SetItem(row, 1, "value" + std::to_string(row), static_cast<UINT>(-1));
    }
    view.SetColEditType(1, CNvxListViewEdit::eEditTypeEdit);
    ASSERT_TRUE(modal.Show());
    RECT cell{};
    list.GetSubItemRect(1, 1, LVIR_LABEL, cell);
    platform::ui::SendMessage(platform::ui::windowHandle(&view), WM_NVX_DBLCLK_SLOW, 0,
                              MAKELPARAM(static_cast<unsigned>(cell.left + 5), static_cast<unsigned>(cell.top + 3)));
    QWidget* editor = &view.GetControlContainer();
    ASSERT_TRUE(editor->isVisible()) << "run " << run << ": the double-click opened the editor";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Mapped(editor); }, 20000)) << "run " << run << ": the X server maps it";
    editor->hide();
  }
}

}  // namespace
