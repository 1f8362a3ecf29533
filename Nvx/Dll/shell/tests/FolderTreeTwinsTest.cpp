// A folder named in GBK bytes (a Chinese Windows machine named it) beside a folder spelt in
// UTF-8 that reads the same, its twin, is marked " (GBK)" in the folder tree, as the content
// list marks it: at expansion, and after a rename or a delete in the tree. The tree keeps
// each node's names as its children change, so showing a folder of many subfolders costs a
// look-up per row, never a search of its siblings.

#include "FolderTreeFixture.h"
#include "platform/prompt/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kGbkMeasure = "\xB2\xE2\xC1\xBF";  // 测量 in GBK bytes

class FolderTreeTwinsTest : public FolderTreeFixture {
 protected:
  // The rows below parent as the tree's view shows them, in its order.
  QStringList Shown(HTREEITEM parent) const {
    const auto* view = static_cast<const QAbstractProxyModel*>(tree->model());
    const QModelIndex at = view->mapFromSource(tree->Items().IndexOf(parent));
    QStringList shown;
    for (int row = 0; row < view->rowCount(at); ++row) shown << view->index(row, 0, at).data(Qt::DisplayRole).toString();
    return shown;
  }
  void MakeFolders(const std::vector<std::string>& names) {
    for (const std::string& name : names) std::filesystem::create_directories(dir.path() + "/home/Data/" + name);
  }
  platform::prompt::ScriptedPrompt prompt;
};

struct TwinCase {
  const char* what;
  std::vector<std::string> folders;  // in C:\Data beside Sub
  // What the user does in the tree, C:\Data expanded and selected.
  std::function<void(HTREEITEM data)> change;
  QStringList shown;
};

TEST_F(FolderTreeTwinsTest, AGbkFolderIsMarkedWhileItsTwinIsBesideIt) {
  const auto rename = [this](const std::string& from, const std::string& to) {
    return [this, from, to](HTREEITEM data) {
      ASSERT_TRUE(tree->SelectItem(Child(data, from)));
      RenameSelectedTo(to);
    };
  };
  const auto trash = [this](const std::string& name) {
    return [this, name](HTREEITEM data) {
      ASSERT_TRUE(tree->SelectItem(Child(data, name)));
      prompt.queue(platform::prompt::Answer::Yes);
      tree->OnKey(Qt::Key_Delete, false);
    };
  };
  const std::vector<TwinCase> cases = {
      {"no twin", {kGbkMeasure, "数据"}, nullptr, {"Sub", "数据", "测量"}},
      {"a GBK twin", {kGbkMeasure, "测量"}, nullptr, {"Sub", "测量", "测量 (GBK)"}},
      {"a twin appearing after a rename", {kGbkMeasure, "测量-旧"}, rename("测量-旧", "测量"),
       {"Sub", "测量", "测量 (GBK)"}},
      {"a twin renamed away", {kGbkMeasure, "测量"}, rename("测量", "测量-新"), {"Sub", "测量-新", "测量"}},
      {"a twin gone after a delete", {kGbkMeasure, "测量"}, trash("测量"), {"Sub", "测量"}},
  };
  for (const TwinCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir.path() + "/home/Data");
    std::filesystem::create_directories(dir.path() + "/home/Data/Sub");
    MakeFolders(c.folders);
    const HTREEITEM data = ShowData();
    if (c.change) c.change(data);
    EXPECT_EQ(Shown(data), c.shown);
  }
}

// 3,000 subfolders, half named in GBK bytes and a tenth of those beside their twins: filling
// the folder and showing every row reads each name a bounded number of times.
TEST_F(FolderTreeTwinsTest, ShowingAFolderOfManySubfoldersLooksUpEachRowOnce) {
  constexpr int kFolders = 3000;
  std::vector<std::string> names;
  for (int n = 0; n < kFolders / 2; ++n) {
    names.push_back(kGbkMeasure + std::to_string(n));
    names.push_back(n % 10 == 0 ? "测量" + std::to_string(n) : "folder" + std::to_string(n));
  }
  MakeFolders(names);
  ASSERT_TRUE(tree->DisplayFolders());
  ASSERT_TRUE(tree->SetFolderPath("\\::{MyComputer}\\C:\\Data"));
  const HTREEITEM data = tree->Items().GetSelectedItem();
  const std::size_t before = tree->Items().SiblingNamesRead();
  ASSERT_TRUE(tree->Expand(data, TVE_EXPAND));
  const QStringList shown = Shown(data);
  const std::size_t read = tree->Items().SiblingNamesRead() - before;
  ASSERT_EQ(shown.size(), kFolders + 1);
  EXPECT_EQ(shown.filter(QStringLiteral(" (GBK)")).size(), kFolders / 20) << "every twin marked";
  EXPECT_LE(read, 3u * static_cast<std::size_t>(shown.size())) << "sibling names read for " << shown.size() << " rows";
}

}  // namespace
