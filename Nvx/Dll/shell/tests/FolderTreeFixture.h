#pragma once
// A folder tree on a fixture drive map: C: a fixed drive (the home folder, with Desktop
// and Documents), E: a removable drive whose medium UUID the test can change, the trash
// in the fixture's data folder, and a tree that shows them.

#include "Nvx/Dll/shell/NvxTreeCtrlFolders.h"
#include "platform/fs/DriveKinds.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

class FolderTreeFixture : public ::testing::Test {
 protected:
  FolderTreeFixture()
      : home("HOME", dir.path() + "/home"),
        configHome("XDG_CONFIG_HOME", dir.path() + "/config"),
        dataHome("XDG_DATA_HOME", dir.path() + "/data"),
        mounts(WriteMountTable(), dir.path() + "/by-uuid"),
        c('C', dir.path() + "/home"),
        e('E', dir.path() + "/usb", true) {
    for (const char* folder : {"home/Desktop/DeskFolder", "home/Documents/Reports", "home/Data/Sub/Deep", "home/Empty",
                               "usb/Jobs", "usb/EmptyToo"})
      std::filesystem::create_directories(dir.path() + "/" + folder);
    SetMediumUuid("1A2B-3C4D");
    tree = std::make_unique<CNvxTreeCtrlFolders>();
    tree->resize(400, 600);
  }

  std::string WriteMountTable() {
    std::filesystem::create_directories(dir.path() + "/by-uuid");
    std::ofstream(dir.path() + "/mounts") << "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " << dir.path()
                                          << "/usb vfat rw 0 0\n";
    return dir.path() + "/mounts";
  }
  // The medium in E: now has this file-system UUID.
  void SetMediumUuid(const std::string& uuid) {
    for (const auto& link : std::filesystem::directory_iterator(dir.path() + "/by-uuid"))
      std::filesystem::remove(link.path());
    std::filesystem::create_symlink("../../sdb1", dir.path() + "/by-uuid/" + uuid);
  }
  std::vector<std::string> Labels(HTREEITEM parent) const {
    std::vector<std::string> labels;
    for (HTREEITEM child : tree->Items().Children(parent)) labels.push_back(tree->Items().GetItemText(child));
    return labels;
  }
  HTREEITEM Child(HTREEITEM parent, const std::string& label) const { return tree->FindChild(parent, label); }
  // Expands My Computer and a drive; the drive's item.
  HTREEITEM Drive(const std::string& label) {
    EXPECT_TRUE(tree->Expand(tree->GetMyComputerItem(), TVE_EXPAND));
    const HTREEITEM drive = Child(tree->GetMyComputerItem(), label);
    EXPECT_NE(drive, nullptr) << label;
    return drive;
  }
  // Displays the tree and selects C:\Data expanded.
  HTREEITEM ShowData() {
    EXPECT_TRUE(tree->DisplayFolders());
    EXPECT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\C:\\Data"));
    const HTREEITEM data = tree->Items().GetSelectedItem();
    EXPECT_TRUE(tree->Expand(data, TVE_EXPAND));
    return data;
  }
  // Renames the selected item through F2 and the label editor.
  void RenameSelectedTo(const std::string& text) {
    tree->OnKey(Qt::Key_F2, false);
    ASSERT_NE(tree->GetLabelEdit(), nullptr);
    tree->GetLabelEdit()->setText(QString::fromStdString(text));
    tree->EndLabelEdit(TRUE);
  }
  // Lets posted messages in until done() holds (a generous bound, not a speed test).
  bool Until(const std::function<bool()>& done) {
    for (int round = 0; round < 4000 && !done(); ++round) {
      QApplication::processEvents();
      QThread::msleep(5);
    }
    return done();
  }
  bool Exists(const std::string& relative) const {
    std::error_code error;
    return std::filesystem::symlink_status(dir.path() + "/" + relative, error).type() !=
           std::filesystem::file_type::not_found;
  }

  testsupport::TempDir dir;
  testsupport::ScopedEnv home;
  testsupport::ScopedEnv configHome;
  testsupport::ScopedEnv dataHome;
  platform::fs::ScopedMountTable mounts;
  platform::fs::ScopedDrive c;
  platform::fs::ScopedDrive e;
  std::unique_ptr<CNvxTreeCtrlFolders> tree;
};
