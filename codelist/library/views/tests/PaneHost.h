#pragma once
// The test host of the list panes: the four panes of code lists, layers, codes and all
// codes made in one window and wired by hand as the explorer wires them (peers of each
// pane in the explorer's order), with a tree that records what the panes tell it. The code
// lists live in real code-list files (the storage fixture). Menus the panes show are
// recorded instead of run.

#include "codelist/library/storage/tests/StorageFixture.h"
#include "codelist/library/views/KDRAllCodeView.h"
#include "codelist/library/views/KDRCodeView.h"
#include "codelist/library/views/KDRCodelistView.h"
#include "codelist/library/views/KDRLayerView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "maker/uxk002/PopUpMenu.h"

#include "platform/ui/FileDialog.h"

#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kdrtest {

class RecordingTree : public CKDRTreeView {
 public:
  void RedrawView() override { calls.push_back("RedrawView"); }
  void SetCurrentView(const platform::ui::View* pane) override { current = pane; }
  void SaveSpreadColWidthes() override { calls.push_back("SaveSpreadColWidthes"); }
  std::uint32_t GetCurrentCodelistId() override { return 7; }
  std::uint32_t GetCurrentLayerId() override { return 8; }
  void AddCodelistItem(const std::string& n) override { calls.push_back("AddCodelistItem " + n); }
  void DeleteCodelistItem(const std::string& n) override { calls.push_back("DeleteCodelistItem " + n); }
  void UpdateCodelistItem(const std::string& o, const std::string& n) override {
    calls.push_back("UpdateCodelistItem " + o + " " + n);
  }
  void AddLayerItem(const std::string& n) override { calls.push_back("AddLayerItem " + n); }
  void DeleteLayerItem(const std::string& n) override { calls.push_back("DeleteLayerItem " + n); }
  void UpdateLayerItem(const std::string& o, const std::string& n) override {
    calls.push_back("UpdateLayerItem " + o + " " + n);
  }
  void AddCodeItem(const std::string& n) override { calls.push_back("AddCodeItem " + n); }
  void DeleteCodeItem(const std::string& n) override { calls.push_back("DeleteCodeItem " + n); }
  void UpdateCodeItem(const std::string& o, const std::string& n) override {
    calls.push_back("UpdateCodeItem " + o + " " + n);
  }
  void AddAttributeItem(const std::string& n, const std::string& code) override {
    calls.push_back("AddAttributeItem " + n + " " + code);
  }
  std::vector<std::string> calls;
  const platform::ui::View* current = nullptr;
};

// A menu a pane showed: its entries' command ids (0 separators) and the screen point.
struct ShownMenu {
  std::vector<int> ids;
  QPoint at;
};

template <typename Pane>
class Watched : public Pane {
 public:
  using Pane::Pane;
  std::vector<ShownMenu> menus;

 protected:
  void ActivateMenu(CPopUpMenu& menu, const QPoint& screenPoint) override {
    ShownMenu shown{{}, screenPoint};
    for (const auto& item : menu.Items()) shown.ids.push_back(item.id);
    menus.push_back(shown);
  }
};

// Answers the file dialogs a command opens, one script each, in order; a dialog with no
// script left is cancelled and counted.
class FileDialogScripts : public QObject {
 public:
  FileDialogScripts();
  void add(std::function<void(platform::ui::FileDialog&)> script) { scripts_.push_back(std::move(script)); }
  // Chooses path (the disk's bytes) and accepts.
  void choose(const std::string& path);
  // Chooses path and accepts; a dialog that refused it and stays open is then cancelled, as
  // the user does once told why.
  void chooseRefused(const std::string& path);
  void cancel();
  int shown() const { return shown_; }
  int unexpected() const { return unexpected_; }

 private:
  void poll();
  std::deque<std::function<void(platform::ui::FileDialog&)>> scripts_;
  QTimer timer_;
  platform::ui::FileDialog* last_ = nullptr;
  int shown_ = 0;
  int unexpected_ = 0;
};

// Types text (UTF-8) into a pane's grid cell as the user does and ends with Enter.
void typeIntoCell(CKDRListView& pane, long col, long row, const QString& text);

class PaneTest : public StorageTest {
 protected:
  PaneTest();
  ~PaneTest() override;
  // Replaces KDR.tpl (by default by a small template 3000), chooses templateId and makes the manager and the panes.
  void build(bool singleView = false, const std::string& templateBody = {}, unsigned templateId = 3000);
  static std::string smallTemplate(int layerMaxCount = 3, bool defaultAttributes = true);
  // Types text (UTF-8) into a pane's grid cell as the user does and ends with Enter.
  void type(CKDRListView& pane, long col, long row, const QString& text) { typeIntoCell(pane, col, row, text); }
  std::string cell(CKDRListView& pane, long col, long row) { return utf8(pane.Sheet().GetCellText(col, row)); }
  // The texts of column col, rows 1 to the last row.
  std::vector<std::string> column(CKDRListView& pane, long col);
  void show(CKDRListView& pane);
  void screenshot(const std::string& name);

  std::unique_ptr<CCLObjectManager> manager;
  std::unique_ptr<QWidget> host;
  RecordingTree* tree = nullptr;
  Watched<CKDRCodelistView>* codelists = nullptr;
  Watched<CKDRLayerView>* layers = nullptr;
  Watched<CKDRCodeView>* codes = nullptr;
  Watched<CKDRAllCodeView>* allCodes = nullptr;
};

}  // namespace kdrtest
