// In-place editors under a real window manager: openbox, started here on the X server the
// test runs on (xvfb-run). The editor that a first double-click opens in a modal dialog is
// mapped by the X server, for the editable list box and for the list view; each case on
// fresh windows several times over.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/controls/NvxListBoxEdit.h"
#include "Nvx/Dll/views/NvxListViewEdit.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kFreshRuns = 5;

xcb_connection_t* Connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The window the X server has mapped and shows (its own map state and its parents').
bool Mapped(QWidget* window) {
  xcb_connection_t* connection = Connection();
  const xcb_get_window_attributes_cookie_t cookie =
      xcb_get_window_attributes(connection, static_cast<xcb_window_t>(window->winId()));
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
      xcb_get_window_attributes_reply(connection, cookie, nullptr), &std::free);
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Whether a window manager said so on the root window (_NET_SUPPORTING_WM_CHECK).
bool WindowManagerRuns() {
  xcb_connection_t* connection = Connection();
  const char name[] = "_NET_SUPPORTING_WM_CHECK";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr), &std::free);
  if (!atom) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
      &std::free);
  return property && xcb_get_property_value_length(property.get()) > 0;
}

std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  for (std::size_t at = 0; at <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', at), folders.size());
    const std::string candidate = folders.substr(at, end - at) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

// openbox on the test's display, with a configuration folder of its own, for the suite.
class InlineEditorUnderWindowManager : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QGuiApplication::platformName() != "xcb" || !Connection()) {
      skipReason = "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
      return;
    }
    const std::string openbox = FindProgram("openbox");
    if (openbox.empty()) {
      skipReason = "needs openbox (scripts/bootstrap installs it)";
      return;
    }
    config = std::make_unique<testsupport::TempDir>();
    const std::string configHome = config->path();
    windowManager = ::fork();
    if (windowManager == 0) {
      ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
      ::execl(openbox.c_str(), openbox.c_str(), "--sm-disable", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // A generous bound on the window manager's start, not a speed test.
    if (!QTest::qWaitFor(WindowManagerRuns, 20000)) {
      skipReason = "openbox did not start on the display";
      return;
    }
    // openbox names itself on the root window before it manages windows: a window mapped in
    // between stays unmapped. Once a window of ours is mapped, openbox is ready.
    QWidget probe;
    probe.resize(60, 40);
    bool ready = false;
    for (int attempt = 0; attempt < 10 && !ready; ++attempt) {
      probe.show();
      ready = QTest::qWaitFor([&] { return Mapped(&probe); }, 2000);
      probe.hide();
    }
    if (!ready) skipReason = "openbox maps no window on the display";
  }
  static void TearDownTestSuite() {
    if (windowManager > 0) {
      ::kill(windowManager, SIGTERM);
      ::waitpid(windowManager, nullptr, 0);
      windowManager = -1;
    }
    config.reset();
  }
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
      // Generous bounds for a loaded machine, not a speed test.
      return QTest::qWaitForWindowExposed(&dialog, 20000) && QTest::qWaitFor([&] { return Mapped(&dialog); }, 20000);
    }
    QDialog dialog;
    CWnd owner;
  };

  static inline std::string skipReason;
  static inline pid_t windowManager = -1;
  static inline std::unique_ptr<testsupport::TempDir> config;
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
