/*
 * Puts the explorer view into a plain window and drives it by the names of its tree items, so
 * tests need no item pointers or ids. Call start first: it sets the view, tree and pane pointers
 * and the window that the other methods use unchecked. item turns a path of names into a tree
 * item, and select and children build on it. addTwoLists fills the manager directly and then
 * refreshes the views itself.
 */
#include "ExplorerHost.h"

#include "maker/uxk002/PopUpMenu.h"
#include "platform/registry/AppProfile.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kdrtest {

void WatchedTree::ActivateMenu(CPopUpMenu& menu, const QPoint&) {
  std::vector<int> ids;
  for (const auto& entry : menu.Items()) ids.push_back(entry.id);
  // A menu without entries is recorded as an empty list, so the size of menus still counts how
  // often a menu was asked for.
  menus.push_back(ids);
}

// The layout makes the view a child of the window, so this deletes the view too, while the storage
// fixture underneath still exists.
ExplorerTest::~ExplorerTest() { window.reset(); }

void ExplorerTest::start(bool singleView, bool openExisting, const std::function<void()>& afterFirstUpdate) {
  platform::registry::setProfileName("Kdr");
  platform::registry::setRegistryKey("Terrak\\Gradia");
  window = std::make_unique<QWidget>();
  window->resize(900, 480);
  auto* layout = new QVBoxLayout(window.get());
  view = new HostView;
  layout->addWidget(view);
  // The options go in the reverse order of start's own parameters. A failed ASSERT returns from
  // start only; the calling test runs on with tree and panes still null.
  ASSERT_TRUE(view->InitializeView(CInitKDRExplorerView(openExisting, singleView)));
  view->OnInitialUpdate();
  tree = dynamic_cast<WatchedTree*>(view->GetKDRTreeView());
  ASSERT_NE(tree, nullptr);
  codelists = qobject_cast<CKDRCodelistView*>(view->GetRightView(CKDRExplorerView::CodelistPane));
  layers = qobject_cast<CKDRLayerView*>(view->GetRightView(CKDRExplorerView::LayerPane));
  codes = qobject_cast<CKDRCodeView*>(view->GetRightView(CKDRExplorerView::CodePane));
  allCodes = qobject_cast<CKDRAllCodeView*>(view->GetRightView(CKDRExplorerView::AllCodePane));
  attributes = qobject_cast<CKDRAttributeView*>(view->GetRightView(CKDRExplorerView::AttributePane));
  ASSERT_TRUE(codelists && layers && codes && allCodes && attributes);
  // The pane pointers are already set here, so the hook may use them.
  if (afterFirstUpdate) afterFirstUpdate();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

QTreeWidgetItem* ExplorerTest::item(const std::vector<std::string>& path) {
  QTreeWidget& control = tree->GetTreeCtrl();
  QTreeWidgetItem* found = nullptr;
  for (const std::string& name : path) {
    QTreeWidgetItem* next = nullptr;
    // While found is null the search is still at the top level. An empty path never leaves that
    // state and gives null.
    const int count = found ? found->childCount() : control.topLevelItemCount();
    for (int i = 0; i < count && !next; ++i) {
      QTreeWidgetItem* candidate = found ? found->child(i) : control.topLevelItem(i);
      // The first match wins: of two siblings with the same text, the later one cannot be reached.
      if (candidate->text(0) == QString::fromStdString(name)) next = candidate;
    }
    if (!next) return nullptr;
    found = next;
    found->setExpanded(true);
  }
  return found;
}

void ExplorerTest::select(const std::vector<std::string>& path) {
  QTreeWidgetItem* target = item(path);
  ASSERT_NE(target, nullptr) << path.back();
  tree->GetTreeCtrl().setCurrentItem(target);
  // Lets events queued by the selection run before the caller checks the panes.
  QApplication::processEvents();
}

std::vector<std::string> ExplorerTest::children(const std::vector<std::string>& path) {
  std::vector<std::string> names;
  QTreeWidget& control = tree->GetTreeCtrl();
  QTreeWidgetItem* parent = path.empty() ? nullptr : item(path);
  // A missing path gives one marker, such as "<no L9>", so it cannot pass for an item without
  // children.
  if (!path.empty() && !parent) return {"<no " + path.back() + ">"};
  const int count = parent ? parent->childCount() : control.topLevelItemCount();
  for (int i = 0; i < count; ++i)
    names.push_back((parent ? parent->child(i) : control.topLevelItem(i))->text(0).toStdString());
  return names;
}

void ExplorerTest::addTwoLists() {
  CCLObjectManager& m = manager();
  buildRoads(m, false);
  m.AddCodelist("Rivers");
  m.SetCurrentCodelist("Rivers");
  m.AddLayer("R1");
  m.SetCurrentLayer("R1");
  m.AddCode("3001", nullptr);
  // The manager was changed behind the views' backs, so both are refreshed by hand. Rivers and R1
  // stay the manager's current list and layer.
  tree->RedrawView();
  codelists->UpdateSpreadSheet();
}

void ExplorerTest::screenshot(const std::string& name) {
  window->grab().save(QString::fromStdString(testsupport::artifactPath(name)));
}

}  // namespace kdrtest
