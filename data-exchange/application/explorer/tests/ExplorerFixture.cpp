/*
 * Sets up temporary folders behind drive letters for one test, and finds tree nodes by their shown
 * text or their place on the screen.
 */
#include "data-exchange/application/explorer/tests/ExplorerFixture.h"

#include <QApplication>
#include <QTest>
#include <filesystem>

ExplorerTest::ExplorerTest()
    : cFolder_(dir_.path() + "/c"), eFolder_(dir_.path() + "/e"), splitter_(std::make_unique<QSplitter>()) {
  // Only C's folder is made here; a test that wants a folder on E makes it with makeFolder.
  std::filesystem::create_directories(cFolder_);
  c_.emplace('C', cFolder_);
  e_.emplace('E', eFolder_, true);
}

// The splitter owns the panes added to it, so they are deleted here while document_ and the drives
// still exist.
ExplorerTest::~ExplorerTest() { splitter_.reset(); }

void ExplorerTest::show() {
  splitter_->resize(800, 500);
  splitter_->show();
  QApplication::processEvents();
}

QTreeWidgetItem* ExplorerTest::root(CDriveViewEx& view, const QString& text) {
  for (int i = 0; i < view.Tree()->topLevelItemCount(); ++i)
    if (view.Tree()->topLevelItem(i)->text(0) == text) return view.Tree()->topLevelItem(i);
  return nullptr;
}

// A null node gives null, so look-ups can be nested without a check at each level.
QTreeWidgetItem* ExplorerTest::child(QTreeWidgetItem* node, const QString& text) {
  if (node == nullptr) return nullptr;
  for (int i = 0; i < node->childCount(); ++i)
    if (node->child(i)->text(0) == text) return node->child(i);
  return nullptr;
}

QStringList ExplorerTest::texts(QTreeWidgetItem* node) {
  QStringList list;
  for (int i = 0; node != nullptr && i < node->childCount(); ++i) list << node->child(i)->text(0);
  return list;
}

QPoint ExplorerTest::pointOf(CDriveViewEx& view, QTreeWidgetItem* node) {
  QTreeWidget* tree = view.Tree();
  // visualItemRect answers in viewport coordinates, so a node scrolled out of view would give a
  // point outside the visible tree.
  tree->scrollToItem(node);
  return tree->viewport()->mapToGlobal(tree->visualItemRect(node).center());
}

void ExplorerTest::makeFolder(const std::string& native) const { std::filesystem::create_directories(native); }
