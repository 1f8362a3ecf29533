#pragma once
// Vexa started as it starts against the instrument simulator on COM3 (an OstraE with a card
// and an internal memory), for the HandTable's rows that work its panes by clicks and keys.

#include "../VexaProgram.h"

#include "tools/instrument-simulator/testing/SimulatedInstrument.h"
#include "tools/testsupport/DisplayKeys.h"
#include "tools/testsupport/Hand.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <optional>

namespace vexa_hand {

using simulator::testing::SimulatedInstrument;

class VexaOnInstruments : public VexaProgram {
 public:
  ~VexaOnInstruments() override { closeProgram(); }
  void TestBody() override {}
  using VexaTest::assignWithSettings;
  using VexaTest::cFolder_;
  using VexaTest::prompt_;
  using VexaTest::findBelow;
  using VexaTest::pumpUntil;
  using VexaTest::root;
  using VexaProgram::frame_;
  using VexaProgram::left;
  using VexaProgram::pathBarOf;
  using VexaProgram::right;

  bool start() {
    if (!startProgram()) return false;
    frame_->resize(1100, 700);
    return hand::activate(frame_);
  }
  QModelIndex indexOf(CDriveViewEx& view, QTreeWidgetItem* node) { return view.Tree()->indexFromItem(node); }
  QTreeWidgetItem* portNode(const QString& port) {
    for (int i = 0; i < left().Tree()->topLevelItemCount(); ++i) {
      const QString text = left().Tree()->topLevelItem(i)->text(0);
      if (text == port || text.startsWith(port + QLatin1Char(':'))) return left().Tree()->topLevelItem(i);
    }
    return nullptr;
  }
  // The port's node opened by the hand (a click and the Right key), once it lists children.
  QTreeWidgetItem* openPort(const QString& port, int children) {
    if (portNode(port) == nullptr) return nullptr;
    hand::click(left().Tree(), indexOf(left(), portNode(port)));
    hand::key(Qt::Key_Right);
    pumpUntil([&] { return portNode(port) != nullptr && portNode(port)->childCount() >= children; });
    return portNode(port);
  }
  // An OstraE on COM3 whose card is card_ and whose file service has faults, assigned, the
  // program started and the port opened by the hand: the card file name's node once listed.
  QTreeWidgetItem* cardFileShown(const nlohmann::json& faults, const QString& name) {
    instrument_.emplace(
        nlohmann::json{
            {"fileService", {{"card", card_.path()}, {"internal", internal_.path()}, {"faults", faults}}}},
        "COM3");
    EXPECT_TRUE(instrument_->started());
    EnumerateComPorts(nullptr, true);
    assignWithSettings("COM3", "OstraE", "38400");
    EXPECT_TRUE(start());
    EXPECT_NE(openPort(QStringLiteral("COM3"), 1), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return findBelow(portNode(QStringLiteral("COM3")), name) != nullptr; })) << name.toStdString();
    return findBelow(portNode(QStringLiteral("COM3")), name);
  }
  // The tool bar's button of command id, clicked through the display as the hand clicks it.
  ::testing::AssertionResult pressToolButton(int id) {
    for (QToolBar* bar : frame_->findChildren<QToolBar*>())
      for (QAction* action : bar->actions())
        if (action->data().isValid() && action->data().toInt() == id)
          if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
            if (testsupport::clickOnDisplay(button, button->rect().center())) return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure() << "the display did not take the click on tool bar button " << id;
          }
    return ::testing::AssertionFailure() << "no tool bar button " << id;
  }
  // The progress window of a download ("Downloading Data..."), shown.
  QWidget* shownProgress() {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window->isVisible() && window->windowTitle().startsWith(QStringLiteral("Downloading"))) return window;
    return nullptr;
  }

  testsupport::TempDir card_, internal_;
  std::optional<SimulatedInstrument> instrument_;
};

}  // namespace vexa_hand
