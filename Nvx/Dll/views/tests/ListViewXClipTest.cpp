// The list view's copy as other programs see it: the test runs on an X server of its own
// (xvfb-run) and reads the clipboard back with xclip while it keeps serving it; the
// keyboard's context menu on that server.

#include "Nvx/Dll/views/NvxListView.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProcess>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kNone = static_cast<UINT>(-1);

// What "xclip -selection clipboard -o" prints; the event loop runs meanwhile, so this
// program answers xclip's request for the clipboard's text.
std::string xclipOutput() {
  QProcess xclip;
  QEventLoop loop;
  QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&xclip, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  xclip.start("xclip", {"-selection", "clipboard", "-o"});
  loop.exec();
  EXPECT_EQ(QProcess::NormalExit, xclip.exitStatus());
  EXPECT_EQ(0, xclip.exitCode()) << xclip.readAllStandardError().toStdString();
  return xclip.readAllStandardOutput().toStdString();
}

// Writes down the menus the list asks for.
class MenuListView : public CNvxListView {
 public:
  std::vector<std::string> menus;
  void OnItemContextMenu(UINT row, UINT column, UINT, CPoint) override {
    menus.push_back("item " + std::to_string(row) + " " + std::to_string(column));
  }
  void OnItemBkContextMenu(CPoint point) override {
    menus.push_back("bk " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
};

class ListViewXClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString()) << "runs on an X server (xvfb-run)";
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    view.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    view.GetListCtrl().InsertColumn(1, "Code", LVCFMT_LEFT, 100);
    for (UINT row = 0; row < 5; ++row) {
      ASSERT_TRUE(view.InsertItem(row, "P" + std::to_string(row), 0, kNone));
      view.SetItem(row, 1, "c" + std::to_string(row), 0);
    }
    // On screen the code comes first.
    view.GetListCtrl().treeView()->header()->moveSection(1, 0);
  }
  MenuListView view;
};

TEST_F(ListViewXClipTest, RowsThreeAndOneReadBackInRowOrderWithCellsInScreenOrder) {
  QGuiApplication::clipboard()->setText("before");
  EXPECT_EQ("before", xclipOutput());
  EXPECT_FALSE(view.DoCutCopy(FALSE, FALSE)) << "nothing selected";
  EXPECT_EQ("before", xclipOutput());
  view.SetItemSelection(std::vector<UINT>{3, 1}, FALSE);
  view.OnCmdEditCopy();
  EXPECT_EQ("c1\tP1\r\nc3\tP3\r\n", xclipOutput());
}

TEST_F(ListViewXClipTest, ACellOf600BytesGives510) {
  view.SetItem(3, 0, std::string(600, 'x'), 0);
  view.SetItemSelection(std::vector<UINT>{3}, FALSE);
  view.OnCmdEditCopy();
  EXPECT_EQ("c3\t" + std::string(510, 'x') + "\r\n", xclipOutput());
  // 300 Chinese characters (GBK, two bytes each) keep 255 whole ones; xclip reads UTF-8.
  std::string gbk, utf8;
  for (int i = 0; i < 300; ++i) gbk += "\xB5\xE3";
  for (int i = 0; i < 255; ++i) utf8 += "\xE7\x82\xB9";
  view.SetItem(3, 1, "\xB5\xE3", 0);
  view.SetItem(3, 0, "a" + gbk, 0);
  view.OnCmdEditCopy();
  // "a" and 254 characters make 509 bytes: the next would pass 510.
  EXPECT_EQ("\xE7\x82\xB9\ta" + utf8.substr(0, 254 * 3) + "\r\n", xclipOutput());
}

TEST_F(ListViewXClipTest, ShiftF10OnAFocusedRowThatIsNotSelectedReachesTheBackgroundAtTheOrigin) {
  view.FocusItem(2, TRUE);
  QTest::keyClick(view.GetListCtrl().treeView(), Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ((std::vector<std::string>{"bk 0,0"}), view.menus);
  view.SetItemSelection(2, FALSE);
  view.FocusItem(2, TRUE);
  QTest::keyClick(view.GetListCtrl().treeView(), Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ((std::vector<std::string>{"bk 0,0", "item 2 0"}), view.menus);
}

}  // namespace
