// A PC delete that cannot be done says so: Vexa started as it starts, a file or a folder
// deleted by the Delete key, the Delete command or the pop-up menu in either pane (C: in the
// right one, the memory card E: in the left one), where a file another program holds stops it.
// The box names what stays and why by drive paths, the disk keeps every file as it was, and
// what may go still goes.

#include "VexaProgram.h"

#include "data-exchange/application/program/VexaFrame.h"
#include "platform/fs/tests/HeldByAnotherProgram.h"
#include "tools/testsupport/CommandWalk.h"
#include "tools/testsupport/SmallTmpfs.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>

#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <vector>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

enum class How { DeleteKey, Command, PopUpMenu };
enum class Pane { Left, Right };

struct Refusal {
  const char* what;
  How how;
  Pane pane;
  const char* folder;                                      // the folder below the pane's drive the row works in
  const char* file;                                        // the file of that folder deleted; empty: the folder itself
  std::vector<std::pair<std::string, std::string>> files;  // below the folder: name, content
  std::string held;                                        // the file below the folder another program holds
  std::string says;                                        // what the box says, in drive form
};

// "测试.tesk" in GBK bytes, beside its UTF-8 twin.
const std::string kGbkName = "\xB2\xE2\xCA\xD4.tesk";

// Marks the folder at path immutable (on) or clears it; false where the file
// system keeps no such flag.
bool markImmutable(const std::string& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return done;
}

class VexaDeleteRefusal : public VexaProgram {
 protected:
  VexaDeleteRefusal() : eFolder_(suite_.path() + "/e") {
    std::filesystem::create_directories(eFolder_);
    e_.emplace('E', eFolder_, true);
  }
  CVEXAView& pane(Pane which) { return which == Pane::Left ? left() : right(); }
  std::filesystem::path driveFolder(Pane which) const { return which == Pane::Left ? eFolder_ : cFolder_; }
  static const char* driveOf(Pane which) { return which == Pane::Left ? "E:\\" : "C:\\"; }
  // Delete on the selected node of view as the row's user gives it.
  void deleteBy(How how, CDriveViewEx& view, QTreeWidgetItem* node) {
    switch (how) {
      case How::DeleteKey:
        QTest::keyClick(view.Tree(), Qt::Key_Delete);
        return;
      case How::Command:
        frame_->UpdateCommandUi();
        ASSERT_TRUE(frame_->CommandAction(ID_DELETE)->isEnabled());
        frame_->CommandAction(ID_DELETE)->trigger();
        return;
      case How::PopUpMenu: {
        QTreeWidget* tree = view.Tree();
        const QPoint at = tree->visualItemRect(node).center();
        ASSERT_TRUE(testsupport::choosePopupEntry(
            [&] {
              QContextMenuEvent press(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
              QApplication::sendEvent(tree->viewport(), &press);
            },
            ID_DELETE))
            << "the pop-up menu offers Delete";
        return;
      }
    }
  }

  std::string eFolder_;
  std::optional<platform::fs::ScopedDrive> e_;
};

TEST_F(VexaDeleteRefusal, EachRefusedDeleteSaysWhatStaysAndWhyAndKeepsIt) {
  const std::vector<std::pair<std::string, std::string>> jobFiles = {{"a.tesk", "A"}, {"sub/held.tesk", "H"}};
  const Refusal rows[] = {
      {"the Delete key on a held file, right pane",
       How::DeleteKey,
       Pane::Right,
       "key",
       "held.tesk",
       {{"held.tesk", "H"}, {"free.tesk", "F"}},
       "held.tesk",
       "cannot remove C:\\key\\held.tesk: C:\\key\\held.tesk is open in another program"},
      {"the Delete key on a folder holding one, left pane", How::DeleteKey, Pane::Left, "keyfolder", "", jobFiles,
       "sub/held.tesk", "cannot remove E:\\keyfolder: E:\\keyfolder\\sub\\held.tesk is open in another program"},
      {"the Delete command on a held file, left pane",
       How::Command,
       Pane::Left,
       "command",
       "held.tesk",
       {{"held.tesk", "H"}},
       "held.tesk",
       "cannot remove E:\\command\\held.tesk: E:\\command\\held.tesk is open in another program"},
      {"the Delete command on a folder holding one, right pane", How::Command, Pane::Right, "commandfolder", "",
       jobFiles, "sub/held.tesk",
       "cannot remove C:\\commandfolder: C:\\commandfolder\\sub\\held.tesk is open in another program"},
      {"the pop-up menu on a held file, right pane",
       How::PopUpMenu,
       Pane::Right,
       "menu",
       "held.tesk",
       {{"held.tesk", "H"}},
       "held.tesk",
       "cannot remove C:\\menu\\held.tesk: C:\\menu\\held.tesk is open in another program"},
      {"the pop-up menu on a folder holding its GBK twin, left pane",
       How::PopUpMenu,
       Pane::Left,
       "menufolder",
       "",
       {{kGbkName, "G"}, {"测试.tesk", "U"}},
       kGbkName,
       "cannot remove E:\\menufolder: E:\\menufolder\\测试.tesk (GBK) is open in another program"},
  };
  std::vector<std::unique_ptr<platform::fs::testing::HeldByAnotherProgram>> holds;
  for (const Refusal& row : rows) {
    const std::filesystem::path folder = driveFolder(row.pane) / row.folder;
    for (const auto& [name, content] : row.files) {
      std::filesystem::create_directories((folder / name).parent_path());
      std::ofstream(folder / name, std::ios::binary) << content;
    }
    holds.push_back(std::make_unique<platform::fs::testing::HeldByAnotherProgram>((folder / row.held).string()));
    ASSERT_TRUE(holds.back()->holds()) << row.what;
  }
  writeIni();
  ASSERT_TRUE(startProgram());
  frame_->resize(1000, 640);
  frame_->show();
  QApplication::setActiveWindow(frame_);

  for (const Refusal& row : rows) {
    SCOPED_TRACE(row.what);
    CVEXAView& view = pane(row.pane);
    QTreeWidgetItem* drive = root(view, driveOf(row.pane));
    QTreeWidgetItem* node = open(view, drive, QString::fromUtf8(row.folder));
    ASSERT_NE(node, nullptr) << texts(drive).join(", ").toStdString();
    if (*row.file != '\0') node = open(view, node, QString::fromUtf8(row.file));
    ASSERT_NE(node, nullptr);
    click(view, node);
    ASSERT_EQ(view.Tree()->currentItem(), node);
    prompt_.clear();
    prompt_.queue(platform::prompt::Answer::Yes);
    ASSERT_NO_FATAL_FAILURE(deleteBy(row.how, view, node));
    const std::vector<platform::prompt::Message> shown = prompt_.shown();
    EXPECT_EQ(shown.size(), 2u) << "the question, then what stays and why";
    if (shown.size() == 2) {
      EXPECT_EQ(shown[1].text, row.says);
      EXPECT_EQ(shown[1].caption, "Error");
      EXPECT_EQ(shown[1].icon, platform::prompt::Icon::Error);
    }
    const std::filesystem::path folder = driveFolder(row.pane) / row.folder;
    for (const auto& [name, content] : row.files) EXPECT_EQ(readFile((folder / name).string()), content) << name;
  }

  // The file beside the held one goes, without a word but the question.
  QTreeWidgetItem* free = open(right(), open(right(), root(right(), "C:\\"), "key"), "free.tesk");
  ASSERT_NE(free, nullptr);
  click(right(), free);
  prompt_.clear();
  prompt_.queue(platform::prompt::Answer::Yes);
  QTest::keyClick(right().Tree(), Qt::Key_Delete);
  EXPECT_EQ(prompt_.shown().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(cFolder_ + "/key/free.tesk"));
  EXPECT_EQ(readFile(cFolder_ + "/key/held.tesk"), "H");
}

// A folder where an entry would stay goes not at all: one holding a folder the
// user may not change, and one with another drive mounted inside it (a file
// held on it). The box names the entry and why by drive paths, and every file
// is read back as it was.
TEST_F(VexaDeleteRefusal, AFolderWhereAnEntryWouldStayKeepsEveryFile) {
  const std::vector<std::string> names = {"a.tesk", "b.tesk", "c.tesk", "d.tesk", "e.tesk"};
  for (const std::string& name : names) {
    std::filesystem::create_directories(cFolder_ + "/imm/sub");
    std::ofstream(cFolder_ + "/imm/" + name, std::ios::binary) << name;
    std::ofstream(cFolder_ + "/imm/sub/" + name, std::ios::binary) << name;
  }
  testsupport::SmallTmpfs inner(cFolder_ + "/mnt/inner", "size=64k");
  std::ofstream(cFolder_ + "/mnt/a.tesk", std::ios::binary) << "m2";
  std::optional<platform::fs::testing::HeldByAnotherProgram> held;
  if (inner.mounted()) {
    std::ofstream(cFolder_ + "/mnt/inner/held.tesk", std::ios::binary) << "M";
    held.emplace(cFolder_ + "/mnt/inner/held.tesk");
    ASSERT_TRUE(held->holds());
  } else {
    std::cout << "no drive mounted inside the folder: " << inner.why() << "\n";
  }
  // Cleared however the test ends, so that its folder can go.
  struct Immutable {
    std::string folder;
    bool made = markImmutable(folder, true);
    ~Immutable() {
      if (made) markImmutable(folder, false);
    }
  } sub{cFolder_ + "/imm/sub"};
  const bool immutable = sub.made;
  if (!immutable) std::cout << "no immutable folder on this file system\n";
  writeIni();
  ASSERT_TRUE(startProgram());
  frame_->resize(1000, 640);
  frame_->show();
  QApplication::setActiveWindow(frame_);

  const struct {
    const char* folder;
    bool made;
    const char* says;
  } rows[] = {
      {"imm", immutable,
       "cannot remove C:\\imm: C:\\imm\\sub: it cannot be removed (Operation "
       "not permitted)"},
      {"mnt", inner.mounted(), "cannot remove C:\\mnt: C:\\mnt\\inner: a drive is mounted there"},
  };
  for (const auto& row : rows) {
    if (!row.made) continue;
    SCOPED_TRACE(row.folder);
    QTreeWidgetItem* node = open(right(), root(right(), "C:\\"), QString::fromUtf8(row.folder));
    ASSERT_NE(node, nullptr);
    click(right(), node);
    prompt_.clear();
    prompt_.queue(platform::prompt::Answer::Yes);
    QTest::keyClick(right().Tree(), Qt::Key_Delete);
    const std::vector<platform::prompt::Message> shown = prompt_.shown();
    EXPECT_EQ(shown.size(), 2u) << "the question, then what stays and why";
    if (shown.size() == 2) EXPECT_EQ(shown[1].text, row.says);
  }
  for (const std::string& name : names) {
    EXPECT_EQ(readFile(cFolder_ + "/imm/" + name), name);
    EXPECT_EQ(readFile(cFolder_ + "/imm/sub/" + name), name);
  }
  EXPECT_EQ(readFile(cFolder_ + "/mnt/a.tesk"), "m2");
  if (inner.mounted()) EXPECT_EQ(readFile(cFolder_ + "/mnt/inner/held.tesk"), "M");
}

}  // namespace
