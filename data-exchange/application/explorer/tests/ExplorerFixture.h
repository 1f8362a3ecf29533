#pragma once
// Two explorer panes of one document side by side, on temporary folders as drives:
// C: a fixed drive, E: a removable drive beyond B (a memory card; its folder missing is a
// card pulled out). Messages are answered by a scripted prompt.

#include "data-exchange/application/explorer/DriveViewEx.h"
#include "platform/fs/DriveMap.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/Document.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QSplitter>
#include <QStringList>
#include <QTreeWidget>
#include <memory>
#include <optional>
#include <string>

class ExplorerTest : public ::testing::Test {
 protected:
  ExplorerTest();
  ~ExplorerTest() override;

  // A pane with these display flags, filled as the main frame fills it.
  template <typename View = CDriveViewEx>
  View& addView(int flags) {
    auto* view = new View(flags);
    splitter_->addWidget(view);
    document_.AddView(view);
    view->OnInitialUpdate();
    return *view;
  }
  void show();

  static QTreeWidgetItem* root(CDriveViewEx& view, const QString& text);
  static QTreeWidgetItem* child(QTreeWidgetItem* node, const QString& text);
  static QStringList texts(QTreeWidgetItem* node);
  // Opens a node as the user does.
  static void expand(QTreeWidgetItem* node) { node->setExpanded(true); }
  // The point of the screen over a node.
  static QPoint pointOf(CDriveViewEx& view, QTreeWidgetItem* node);

  std::string cFile(const std::string& relative) const { return cFolder_ + "/" + relative; }
  std::string eFile(const std::string& relative) const { return eFolder_ + "/" + relative; }
  void makeFolder(const std::string& native) const;

  testsupport::TempDir dir_;
  std::string cFolder_;
  std::string eFolder_;
  std::optional<platform::fs::ScopedDrive> c_;
  std::optional<platform::fs::ScopedDrive> e_;
  platform::prompt::ScriptedPrompt prompt_;
  platform::ui::Document document_;
  std::unique_ptr<QSplitter> splitter_;
};
