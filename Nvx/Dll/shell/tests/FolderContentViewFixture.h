#pragma once
// A folder content view over a fixture drive map: C: a fixed drive holding a few files
// and folders, D: a CD-ROM, the library profile and the trash in the fixture's folder. The
// view's menus are answered by the test (the menu is recorded and a command chosen by its
// text), and a notify window counts what the view tells it.

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "platform/fs/DriveKinds.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/text/Codepage.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One menu as the view offered it: the texts by position ("-" a separator, a submenu's
// entries after its caption as "caption>entry").
struct RecordedMenu {
  std::vector<std::string> texts;
  std::vector<UINT> ids;
  QPoint ptScreen;
};

class TestFolderContentView : public CNvxFolderContentView {
 public:
  using CNvxFolderContentView::CNvxFolderContentView;
  // The text of the command to choose in the next menu ("": none).
  std::string choose;
  std::vector<RecordedMenu> menus;
  int fillings = 0;
  // Runs inside each filling (a refresh from within a refresh).
  std::function<void()> duringFilling;
  // Menus are tracked by the view itself (platform::ui's menu tracker answers them).
  bool trackForReal = false;
  using CNvxFolderContentView::HookWndProcForMenu;

 protected:
  void InsertItems() override {
    ++fillings;
    if (duringFilling) duringFilling();
    CNvxFolderContentView::InsertItems();
  }
  UINT TrackMenu(CMenu& popup, const QPoint& ptScreen) override {
    if (trackForReal) return CNvxFolderContentView::TrackMenu(popup, ptScreen);
    RecordedMenu recorded;
    recorded.ptScreen = ptScreen;
    UINT chosen = 0;
    Walk(popup, "", recorded, chosen);
    menus.push_back(recorded);
    return chosen;
  }

 private:
  void Walk(CMenu& menu, const std::string& prefix, RecordedMenu& recorded, UINT& chosen) {
    for (int at = 0; at < menu.GetMenuItemCount(); ++at) {
      std::string text;
      menu.GetMenuString(static_cast<UINT>(at), text, MF_BYPOSITION);
      const UINT state = menu.GetMenuState(static_cast<UINT>(at), MF_BYPOSITION);
      if (state & MF_SEPARATOR) text = "-";
      text = prefix + platform::text::gbkToUtf8(text);
      recorded.texts.push_back(text);
      recorded.ids.push_back(menu.GetMenuItemID(at));
      if (CMenu* sub = menu.GetSubMenu(at)) {
        Walk(*sub, text + ">", recorded, chosen);
        continue;
      }
      if (!choose.empty() && text == choose) chosen = menu.GetMenuItemID(at);
    }
  }
};

class FolderContentViewFixture : public ::testing::Test {
 protected:
  FolderContentViewFixture()
      : home("HOME", dir.path() + "/home"),
        configHome("XDG_CONFIG_HOME", dir.path() + "/config"),
        dataHome("XDG_DATA_HOME", dir.path() + "/data"),
        mounts(WriteMountTable(), dir.path() + "/by-uuid"),
        c('C', dir.path() + "/c"),
        d('D', dir.path() + "/cd") {
    for (const char* folder : {"c/Jobs", "c/archive", "cd/Disc", "home/Desktop", "home/Documents", "data"})
      std::filesystem::create_directories(dir.path() + "/" + folder);
    Write("c/a.tesk", 10);
    Write("c/B.frt", 3000);
    Write("c/c.cde", 0);
    NvxSetProfilePath(Profile());
    parent.resize(640, 480);
    parent.show();
    notify = new QWidget(&parent);
    const HWND hwnd = platform::ui::windowHandle(notify);
    platform::ui::setMessageHandler(hwnd, WM_NVX_FOLDER_CONTENT_SELECTIONCHANGED, [this](WPARAM, LPARAM) {
      ++selectionNotices;
      return LRESULT(0);
    });
    platform::ui::setMessageHandler(hwnd, WM_NVX_FOLDER_CONTENT_ENTRY_SELECTED, [this](WPARAM, LPARAM lParam) {
      chosenNames.push_back(reinterpret_cast<const char*>(lParam));
      return LRESULT(0);
    });
    platform::ui::setMessageHandler(hwnd, WM_COMMAND, [this](WPARAM wParam, LPARAM) {
      commands.push_back(static_cast<UINT>(wParam));
      return LRESULT(0);
    });
  }
  ~FolderContentViewFixture() override {
    view.reset();
    NvxSetProfilePath("");
  }

  std::string WriteMountTable() {
    std::filesystem::create_directories(dir.path() + "/by-uuid");
    std::ofstream(dir.path() + "/mounts") << "/dev/sda1 / ext4 rw 0 0\n/dev/sr0 " << dir.path()
                                          << "/cd iso9660 ro 0 0\n";
    return dir.path() + "/mounts";
  }
  std::string Profile() const { return dir.path() + "/Nvx220.INI"; }
  void Write(const std::string& relative, std::size_t bytes) {
    std::ofstream(dir.path() + "/" + relative) << std::string(bytes, 'x');
  }
  bool Exists(const std::string& relative) const {
    std::error_code error;
    return std::filesystem::symlink_status(dir.path() + "/" + relative, error).type() !=
           std::filesystem::file_type::not_found;
  }
  // Makes, creates and initialises the view (without a folder).
  TestFolderContentView& Make(const std::function<void(TestFolderContentView&)>& before = {}) {
    view = std::make_unique<TestFolderContentView>();
    if (before) before(*view);
    EXPECT_TRUE(view->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &parent, 1));
    view->OnInitialUpdate();
    view->AddItemNotification(platform::ui::windowHandle(notify));
    return *view;
  }
  // Shows a folder by its parsing name.
  void Show(const std::string& path, BOOL bMyComputer = FALSE, BOOL bMonitor = FALSE) {
    const auto folder = NvxShellItemOfPath(path);
    ASSERT_TRUE(folder.has_value()) << path;
    view->SetFolder(*folder, folder->strPath, bMyComputer, bMonitor);
  }
  // The names in the order shown.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int item = 0; item < view->GetListCtrl().GetItemCount(); ++item)
      names.push_back(view->GetScreenItemData(item).strDisplayName);
    return names;
  }
  int Row(const std::string& name) {
    for (int item = 0; item < view->GetListCtrl().GetItemCount(); ++item)
      if (view->GetScreenItemData(item).strDisplayName == name) return item;
    ADD_FAILURE() << name << " not shown";
    return -1;
  }
  // Lets posted messages in until done() holds (a generous bound, not a speed test).
  bool Until(const std::function<bool()>& done) {
    for (int round = 0; round < 4000 && !done(); ++round) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    return done();
  }
  std::string Crudini(const std::string& key) {
    std::string output;
    const std::string command = "crudini --get '" + Profile() + "' CNvxFolderContentView '" + key + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return "<no shell>";
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    return output;
  }
  void CrudiniSet(const std::string& key, const std::string& value) {
    const std::string command =
        "crudini --set '" + Profile() + "' CNvxFolderContentView '" + key + "' '" + value + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }

  testsupport::TempDir dir;
  testsupport::ScopedEnv home;
  testsupport::ScopedEnv configHome;
  testsupport::ScopedEnv dataHome;
  platform::fs::ScopedMountTable mounts;
  platform::fs::ScopedDrive c;
  platform::fs::ScopedDrive d;
  platform::prompt::ScriptedPrompt prompt;
  CNvxBeepRecorder beeps;
  QWidget parent;
  QWidget* notify = nullptr;
  int selectionNotices = 0;
  std::vector<std::string> chosenNames;
  std::vector<UINT> commands;
  std::unique_ptr<TestFolderContentView> view;
};
