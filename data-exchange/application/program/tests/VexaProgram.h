#pragma once
// Vexa started as the user starts it (its document template makes the frame and both panes),
// with a run-time and a temporary folder of its own, for the tests that work the program whole.

#include "VexaFixture.h"

#include "data-exchange/application/program/VexaApp.h"
#include "data-exchange/application/program/VexaFrame.h"
#include "platform/registry/AppProfile.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/TestSupport.h"

#include <QLabel>

#include <memory>

class VexaProgram : public VexaTest {
 protected:
  ~VexaProgram() override { closeProgram(); }

  // True once the program started and made its frame.
  bool startProgram() {
    platform::registry::setProfileName("Vexa");
    platform::registry::setRegistryKey("Terrak\\Gradia");
    app_ = std::make_unique<CVEXAApp>();
    if (!app_->InitInstance({}) || app_->Frame() == nullptr) return false;
    frame_ = app_->Frame();
    return true;
  }
  // Ends the program before what it works with (an instrument on its port) goes.
  void closeProgram() {
    if (frame_ != nullptr) frame_->close();
    frame_ = nullptr;
    app_.reset();
  }
  // A click on the node's name, as the user clicks it (a click on the current node edits it).
  static void click(CDriveViewEx& view, QTreeWidgetItem* node) {
    QTreeWidget* tree = view.Tree();
    tree->scrollToItem(node);
    const QModelIndex index = tree->indexAt(tree->visualItemRect(node).center());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, hand::textOf(tree, index));
  }
  // Clicks the node and opens it with the Right key; returns its child whose text contains part.
  static QTreeWidgetItem* open(CDriveViewEx& view, QTreeWidgetItem* node, const QString& part) {
    click(view, node);
    QTest::keyClick(view.Tree(), Qt::Key_Right);
    for (int i = 0; node != nullptr && i < node->childCount(); ++i)
      if (node->child(i)->text(0).contains(part)) return node->child(i);
    return nullptr;
  }
  CVEXAView& left() { return *frame_->LeftPane(); }
  CVEXAView& right() { return *frame_->RightPane(); }
  // What the path bar shows for view.
  QString pathBarOf(CDriveViewEx& view) {
    QLabel* label = frame_->findChild<QLabel*>(&view == &right() ? "rightPath" : "leftPath");
    return label != nullptr ? label->text().trimmed() : QString();
  }

  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
  testsupport::TempDir temp_;
  testsupport::ScopedEnv tempEnv_{"TERRAK_TEMP_DIR", temp_.path()};
  std::unique_ptr<CVEXAApp> app_;
  CVEXAFrame* frame_ = nullptr;
};
