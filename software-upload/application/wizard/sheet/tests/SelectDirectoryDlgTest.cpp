// The directory selection dialog offscreen on a drive mapped to a temporary folder: the
// chain from the root to the current folder, the subfolders sorted, real double-clicks that
// trim or extend the chain, a folder whose name is no UTF-8, drives that are not ready, and
// a typed path holding ">".

#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/ProgramLook.h"
#include "software-upload/application/wizard/sheet/DirectoryTree.h"
#include "software-upload/application/wizard/sheet/DriveComboBox.h"
#include "software-upload/application/wizard/sheet/SelectDirectoryDlg.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/SuiteLook.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include <filesystem>

namespace fenlo {
namespace {

namespace fs = std::filesystem;

QStringList children(const QTreeWidgetItem* item) {
  QStringList names;
  for (int i = 0; i < item->childCount(); ++i) names << item->child(i)->text(0);
  return names;
}

// A real double-click on item, as the user gives it.
void doubleClick(QTreeWidget& tree, QTreeWidgetItem* item) {
  tree.scrollToItem(item);
  const QPoint at = tree.visualItemRect(item).center();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
}

// The texts of the chain from the root down to the current item.
QStringList chain(const QTreeWidget& tree) {
  QStringList texts;
  for (const QTreeWidgetItem* item = tree.currentItem(); item != nullptr; item = item->parent())
    texts.prepend(item->text(0));
  return texts;
}

class SelectDirectoryDlgTest : public ::testing::Test {
 protected:
  SelectDirectoryDlgTest() : drive('Q', root.path()), emptyDrive('R', empty.path()) {
    for (const char* folder : {"固件/EDM/旧", "固件/Krex", "beta", "Alpha", "固件/EDM/新"})
      fs::create_directories(root.path() + "/" + folder);
    root.write("file.bin", "x");  // files are not folders
  }

  // Runs the dialog at folder; script acts on it and closes it.
  int run(const std::string& start, const std::function<void(CSelectDirectoryDlg&)>& script,
          std::string* chosen = nullptr) {
    CFenloCurrentFolder folder(start);
    CSelectDirectoryDlg dialog(folder);
    int result = -1;
    EXPECT_TRUE(testsupport::whileModal<CSelectDirectoryDlg>(script, [&] { result = dialog.DoModal(); }));
    if (chosen) *chosen = dialog.GetPath();
    return result;
  }

  testsupport::TempDir root;
  testsupport::TempDir empty;
  platform::fs::ScopedDrive drive;
  platform::fs::ScopedDrive emptyDrive;
  platform::prompt::ScriptedPrompt prompt;
};

TEST_F(SelectDirectoryDlgTest, ARootShowsItsSubfoldersSorted) {
  run(root.path(), [](CSelectDirectoryDlg& d) {
    CDirectoryTree& tree = *d.Tree();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Q:"));
    EXPECT_EQ(children(tree.topLevelItem(0)), (QStringList{"Alpha", "beta", "固件"}));
    EXPECT_EQ(d.PathEdit()->text(), QStringLiteral("Q:\\"));
    EXPECT_EQ(d.Drives()->currentText(), QStringLiteral("Q: "));
    d.reject();
  });
}

TEST_F(SelectDirectoryDlgTest, DoubleClicksTrimAndExtendTheChain) {
  std::string chosen;
  const int result = run(root.path() + "/固件/EDM", [](CSelectDirectoryDlg& d) {
    CDirectoryTree& tree = *d.Tree();
    EXPECT_EQ(chain(tree), (QStringList{"Q:", "固件", "EDM"}));
    EXPECT_EQ(children(tree.currentItem()).size(), 2);
    EXPECT_EQ(d.PathEdit()->text(), QStringLiteral("Q:\\固件\\EDM"));

    // The current folder again, twice: nothing changes, it stays open.
    for (int again = 0; again < 2; ++again) {
      doubleClick(tree, tree.currentItem());
      EXPECT_EQ(chain(tree), (QStringList{"Q:", "固件", "EDM"}));
      EXPECT_EQ(children(tree.currentItem()).size(), 2);
      EXPECT_TRUE(tree.currentItem()->isExpanded());
    }

    // An ancestor: the deeper chain goes, the ancestor lists its subfolders.
    QTreeWidgetItem* firmware = tree.topLevelItem(0)->child(0);
    doubleClick(tree, firmware);
    EXPECT_EQ(children(firmware), (QStringList{"EDM", "Krex"}));
    EXPECT_EQ(d.PathEdit()->text(), QStringLiteral("Q:\\固件"));

    // A closed subfolder: it opens, its siblings go; once more lists nothing twice.
    QTreeWidgetItem* krex = firmware->child(1);
    doubleClick(tree, krex);
    doubleClick(tree, krex);
    EXPECT_EQ(children(firmware), (QStringList{"Krex"}));
    EXPECT_TRUE(children(krex).isEmpty());
    EXPECT_EQ(krex->data(0, CDirectoryTree::kImageRole).toInt(), CDirectoryTree::kOpen);
    EXPECT_EQ(d.PathEdit()->text(), QStringLiteral("Q:\\固件\\Krex"));
    d.OkButton()->click();
  }, &chosen);
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(chosen, "Q:\\固件\\Krex");
}

// A folder that went away while the dialog showed it cannot be listed: the message names it and
// says why, in the program's language.
TEST_F(SelectDirectoryDlgTest, AFolderThatCannotBeListedIsNamedWithTheReasonInTheProgramsLanguage) {
  testsupport::ProgramLookScope look;
  platform::ui::SetProgramLanguage(platform::ui::ResourceLanguage::Chinese);
  run(root.path(), [&](CSelectDirectoryDlg& d) {
    CDirectoryTree& tree = *d.Tree();
    fs::remove(root.path() + "/Alpha");
    doubleClick(tree, tree.topLevelItem(0)->child(0));
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].text, "无法列出 Q:\\Alpha 中的文件夹：没有那个文件或目录");
    d.reject();
  });
}

// A folder named on a Chinese Windows (GBK bytes, no UTF-8): shown as GBK, listed and entered
// by a double-click without a box, and chosen as the path of its own bytes.
TEST_F(SelectDirectoryDlgTest, AFolderWhoseNameIsNoUtf8KeepsItsBytes) {
  const std::string gbk = "\xb2\xe2\xca\xd4";  // 测试
  fs::create_directories(root.path() + "/" + gbk + "/" + gbk + "2");
  std::string chosen;
  const int result = run(root.path(), [&](CSelectDirectoryDlg& d) {
    CDirectoryTree& tree = *d.Tree();
    QTreeWidgetItem* test = nullptr;
    for (int i = 0; i < tree.topLevelItem(0)->childCount(); ++i)
      if (tree.topLevelItem(0)->child(i)->text(0) == QStringLiteral("测试")) test = tree.topLevelItem(0)->child(i);
    ASSERT_NE(test, nullptr) << children(tree.topLevelItem(0)).join(',').toStdString();
    doubleClick(tree, test);
    doubleClick(tree, test);
    EXPECT_EQ(children(test), QStringList{QStringLiteral("测试2")});
    EXPECT_EQ(d.PathEdit()->text(), QStringLiteral("Q:\\测试"));
    doubleClick(tree, test->child(0));
    EXPECT_EQ(d.PathEdit()->text(), QStringLiteral("Q:\\测试\\测试2"));
    d.OkButton()->click();
  }, &chosen);
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(chosen, "Q:\\" + gbk + "\\" + gbk + "2");
  EXPECT_TRUE(fs::is_directory(platform::fs::driveToNative(chosen)));
  EXPECT_TRUE(prompt.shown().empty()) << prompt.shown()[0].caption << ": " << prompt.shown()[0].text;

  // Started in a folder whose GBK name ends in 乗 (0x81 0x5C): its second byte is no separator.
  const std::string ending = "\xB1\xED\x81\x5C";  // 表乗
  fs::create_directories(root.path() + "/" + ending + "/in");
  EXPECT_EQ(run(root.path() + "/" + ending + "/in", [](CSelectDirectoryDlg& d) {
    EXPECT_EQ(chain(*d.Tree()), (QStringList{"Q:", QStringLiteral("表乗"), "in"}));
    d.OkButton()->click();
  }, &chosen), platform::ui::IDOK);
  EXPECT_EQ(chosen, "Q:\\" + ending + "\\in");
  EXPECT_TRUE(prompt.shown().empty());
}

// A folder named "x\\y" beside a folder x holding y: its double-click lists its own folders,
// and OK on it is refused naming it (its drive path would name the other one too); a folder
// in GBK bytes beside its UTF-8 twin reads "测量 (GBK)".
TEST_F(SelectDirectoryDlgTest, AFolderNamedWithABackslashListsItsOwnFoldersAndTwinsAreToldApart) {
  fs::create_directories(root.path() + "/x\\y/own");
  fs::create_directories(root.path() + "/x/y/other");
  fs::create_directories(root.path() + "/测量");
  fs::create_directories(root.path() + "/\xB2\xE2\xC1\xBF");
  const int result = run(root.path(), [&](CSelectDirectoryDlg& d) {
    CDirectoryTree& tree = *d.Tree();
    const QStringList top = children(tree.topLevelItem(0));
    EXPECT_TRUE(top.contains(QStringLiteral("测量")) && top.contains(QStringLiteral("测量 (GBK)"))) << top.join(',').toStdString();
    QTreeWidgetItem* backslash = nullptr;
    for (int i = 0; i < tree.topLevelItem(0)->childCount(); ++i)
      if (CDirectoryTree::ItemName(tree.topLevelItem(0)->child(i)) == "x\\y") backslash = tree.topLevelItem(0)->child(i);
    ASSERT_NE(backslash, nullptr);
    doubleClick(tree, backslash);
    EXPECT_EQ(children(backslash), QStringList{"own"});
    d.OkButton()->click();
    EXPECT_TRUE(d.isVisible()) << "a folder its path cannot carry is not chosen";
    d.reject();
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
  ASSERT_EQ(prompt.shownIds(), (std::vector<unsigned>{CSelectDirectoryDlg::kFolderRefused}));
  EXPECT_NE(prompt.shown()[0].text.find("Q:\\x\\y"), std::string::npos) << prompt.shown()[0].text;
  EXPECT_EQ(prompt.shown()[0].text.find(root.path()), std::string::npos) << "no machine path";
}

TEST_F(SelectDirectoryDlgTest, ADriveWithoutEntriesIsNotReadyAndTheComboGoesBack) {
  run(root.path(), [](CSelectDirectoryDlg& d) {
    const int emptyIndex = d.Drives()->findText(QStringLiteral("R: "));
    ASSERT_GE(emptyIndex, 0);
    d.Drives()->setCurrentIndex(emptyIndex);
    d.OnDriveChange(emptyIndex);
    EXPECT_EQ(d.Drives()->currentText(), QStringLiteral("Q: "));
    EXPECT_EQ(d.PathEdit()->text(), QStringLiteral("Q:\\"));
    d.reject();
  });
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].text, "Drive R: is not ready.");
  EXPECT_EQ(prompt.shown()[0].caption, "Error");
}

TEST_F(SelectDirectoryDlgTest, ChoosingAReadyDriveShowsItsRoot) {
  fs::create_directories(empty.path() + "/数据");
  run(root.path() + "/beta", [](CSelectDirectoryDlg& d) {
    const int index = d.Drives()->findText(QStringLiteral("R: "));
    d.Drives()->setCurrentIndex(index);
    d.OnDriveChange(index);
    EXPECT_EQ(d.PathEdit()->text(), QStringLiteral("R:\\"));
    EXPECT_EQ(children(d.Tree()->topLevelItem(0)), (QStringList{"数据"}));
    d.reject();
  });
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(SelectDirectoryDlgTest, ATypedFolderHoldingTheSeparatorIsRefusedByName) {
  std::string chosen = "unchanged";
  const int result = run(root.path(), [](CSelectDirectoryDlg& d) {
    d.PathEdit()->setText(QStringLiteral("Q:\\a>b"));
    d.OkButton()->click();
    EXPECT_TRUE(d.isVisible());
    d.PathEdit()->setText(QStringLiteral("Q:\\typed"));
    d.OkButton()->click();
  }, &chosen);
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(chosen, "Q:\\typed");  // typed text comes back unchanged
  ASSERT_EQ(prompt.shownIds(), (std::vector<unsigned>{CSelectDirectoryDlg::kFolderHoldsMark}));
  EXPECT_NE(prompt.shown()[0].text.find("Q:\\a>b"), std::string::npos);
}

// The pictures the application's style is asked for while it is the style.
class CountingStyle : public QProxyStyle {
 public:
  CountingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
  QIcon standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const override {
    ++asked;
    return QProxyStyle::standardIcon(picture, option, widget);
  }
  mutable int asked = 0;
};

// The folders of a big folder share their pictures: the tree asks the style as often for 20
// subfolders as for 400 (the style reads and decodes a picture's files for each one asked).
TEST_F(SelectDirectoryDlgTest, ABigFolderAsksTheStyleForItsPicturesAsOftenAsASmallOne) {
  const QString look = QApplication::style()->name();
  std::vector<int> asked;
  for (const int count : {20, 400}) {
    const std::string big = root.path() + "/big" + std::to_string(count);
    for (int n = 0; n < count; ++n) fs::create_directories(big + "/d" + std::to_string(n));
    auto* style = new CountingStyle;
    QApplication::setStyle(style);
    run(big, [&](CSelectDirectoryDlg& d) {
      ASSERT_EQ(d.Tree()->currentItem()->childCount(), count);
      asked.push_back(style->asked);
      d.reject();
    });
  }
  QApplication::setStyle(QStyleFactory::create(look));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], asked[1]);
}

}  // namespace
}  // namespace fenlo
