#pragma once
// The test host of the explorer: a view derived from CKDRExplorerView as the code-list
// program derives its own, started with its options on the shipped template and shown
// offscreen, with a tree whose pop-up menus are recorded instead of run. Modal dialogs the
// commands open are answered by scripts, one each, in order.

#include "codelist/library/storage/tests/StorageFixture.h"
#include "codelist/library/views/KDRAllCodeView.h"
#include "codelist/library/views/KDRAttributeView.h"
#include "codelist/library/views/KDRCodeView.h"
#include "codelist/library/views/KDRCodelistView.h"
#include "codelist/library/views/KDRExplorerView.h"
#include "codelist/library/views/KDRLayerView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "tools/testsupport/ModalScript.h"

#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTreeWidgetItem;

namespace kdrtest {

class WatchedTree : public CKDRTreeView {
 public:
  // The entries (command ids, 0 for separators and sub-menus' own entries) of each menu shown.
  std::vector<std::vector<int>> menus;

 protected:
  void ActivateMenu(CPopUpMenu& menu, const QPoint& screenPoint) override;
};

// The code-list pane, counting its fills from the manager.
class CountedCodelists : public CKDRCodelistView {
 public:
  int fills = 0;

 protected:
  void FillSpreadSheet() override {
    ++fills;
    CKDRCodelistView::FillSpreadSheet();
  }
};

class HostView : public CKDRExplorerView {
 protected:
  CKDRTreeView* NewTreeView() const override { return new WatchedTree; }
  CKDRFormView* NewPane(Pane pane) const override {
    return pane == CodelistPane ? new CountedCodelists : CKDRExplorerView::NewPane(pane);
  }
};

using ModalScripts = testsupport::ModalScripts;

class ExplorerTest : public StorageTest {
 protected:
  ~ExplorerTest() override;
  // The explorer started with the options and shown.
  // afterFirstUpdate runs between the explorer's first update and the window showing.
  void start(bool singleView = false, bool openExisting = false, const std::function<void()>& afterFirstUpdate = {});
  CCLObjectManager& manager() { return view->GetCLObjectManager(); }
  // The item at the path of names (UTF-8) from the top level; opened on the way. Null when
  // a name is not found.
  QTreeWidgetItem* item(const std::vector<std::string>& path);
  // Selects the item as the user does.
  void select(const std::vector<std::string>& path);
  // The names (UTF-8) of the children of the item at path (the top level for {}).
  std::vector<std::string> children(const std::vector<std::string>& path);
  // Roads (L1: 1001 with X, Y, Z; 1002. L2: 2001) and a second list Rivers (R1: 3001), both new.
  void addTwoLists();
  platform::ui::View* rightPane() const { return view->GetRightPane(); }
  void screenshot(const std::string& name);

  std::unique_ptr<QWidget> window;
  HostView* view = nullptr;
  WatchedTree* tree = nullptr;
  CKDRCodelistView* codelists = nullptr;
  CKDRLayerView* layers = nullptr;
  CKDRCodeView* codes = nullptr;
  CKDRAllCodeView* allCodes = nullptr;
  CKDRAttributeView* attributes = nullptr;
};

}  // namespace kdrtest
