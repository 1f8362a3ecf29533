// The walk of a program's commands fails where the program does: an entry that reaches
// another file's handler (a framework default), an entry missing from the table, an entry
// the table says can never act that is enabled, an enabled entry that reaches no handler, a
// command the state must offer that is not offered, a key that reaches another handler; and
// it runs none of the handlers it reaches.

#include "tools/testsupport/CommandWalk.h"

#include "platform/ui/MainFrame.h"
#include "platform/ui/MenuResource.h"

#include <QApplication>
#include <QStatusBar>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;

constexpr int kMeasure = 41001;
constexpr int kErase = 41002;
constexpr int kSilent = 41003;  // enabled by its update function, handled by nobody

class ProbeFrame : public ui::MainFrame {
 public:
  explicit ProbeFrame(bool withSilentEntry) : MainFrame(128, false) {
    OnCommand(kMeasure, [this] { ++runs; });
    OnCommand(kErase, [this] { ++runs; });
    OnUpdateCommand(kSilent, [](ui::CmdUI& cmd) { cmd.Enable(true); });
    std::vector<ui::MenuItem> tools = {ui::menuCommand(kMeasure, "&Measure"), ui::menuCommand(kErase, "&Erase"),
                                       ui::menuCommand(ui::ID_VIEW_STATUS_BAR, "&Status bar")};
    if (withSilentEntry) tools.push_back(ui::menuCommand(kSilent, "S&ilent"));
    ShowMenuBar({ui::menuPopup("&Tools", tools)},
                [](int id) { return id == kMeasure ? QKeySequence(Qt::CTRL | Qt::Key_M) : QKeySequence(); });
    show();
    QApplication::setActiveWindow(this);
  }
  int runs = 0;
};

const testsupport::CommandTable kTable = {
    {kMeasure, "CommandWalkTest.cpp"},
    {kErase, "CommandWalkTest.cpp"},
    {kSilent, "CommandWalkTest.cpp"},
    {ui::ID_VIEW_STATUS_BAR, "platform/ui/MainFrame.cpp"},
};

TEST(CommandWalk, AProgramAsItsTableSaysPassesAndNothingRuns) {
  ProbeFrame frame(false);
  const bool statusBar = frame.statusBar()->isVisible();
  const testsupport::WalkState state{"probe", {kMeasure, kErase}};
  EXPECT_EQ(testsupport::walkMenuBar(frame, kTable, state), (std::set<int>{kMeasure, kErase, ui::ID_VIEW_STATUS_BAR}));
  testsupport::walkShortcuts(frame, kTable, state);
  EXPECT_EQ(frame.runs, 0);
  EXPECT_EQ(frame.statusBar()->isVisible(), statusBar) << "the framework's handler ran";
}

TEST(CommandWalk, EachFaultOfTheProgramFailsTheWalk) {
  const auto with = [](int id, const char* handler) {
    testsupport::CommandTable table;
    for (const testsupport::CommandRow& row : kTable)
      if (row.id != id) table.push_back(row);
    table.push_back({id, handler});
    return table;
  };
  testsupport::CommandTable missing;
  for (const testsupport::CommandRow& row : kTable)
    if (row.id != kErase) missing.push_back(row);
  {
    ProbeFrame frame(false);
    const testsupport::WalkState state{"probe", {}};
    EXPECT_NONFATAL_FAILURE(testsupport::walkMenuBar(frame, with(ui::ID_VIEW_STATUS_BAR, "CommandWalkTest.cpp"), state),
                            "reached the handler in");
    EXPECT_NONFATAL_FAILURE(testsupport::walkMenuBar(frame, missing, state), "is not in the program's table");
    EXPECT_NONFATAL_FAILURE(testsupport::walkMenuBar(frame, with(kErase, nullptr), state),
                            "can never act, and is enabled");
    EXPECT_NONFATAL_FAILURE(testsupport::walkMenuBar(frame, kTable, {"probe", {kSilent}}), "does not offer command");
    EXPECT_NONFATAL_FAILURE(testsupport::walkShortcuts(frame, with(kMeasure, "Other.cpp"), state),
                            "reached the handler in");
    EXPECT_EQ(frame.runs, 0);
  }
  ProbeFrame silent(true);
  EXPECT_NONFATAL_FAILURE(testsupport::walkMenuBar(silent, kTable, {"probe", {}}), "reaches no handler");
}

// One command in two menus under two texts: each menu shows its own, and the walk given the
// menus' resource passes; given a resource that reads otherwise, it fails naming the entry.
TEST(CommandWalk, EachEntryShowsItsOwnMenusText) {
  ProbeFrame frame(false);
  const std::vector<ui::MenuItem> bar = {
      ui::menuPopup("&Tools", {ui::menuCommand(kMeasure, "&Measure"), ui::menuCommand(kErase, "&Erase")}),
      ui::menuPopup("&Survey", {ui::menuPopup("&New", {ui::menuCommand(kMeasure, "Measure &again...")})})};
  frame.ShowMenuBar(bar, {});
  const testsupport::WalkState state{"two menus", {kMeasure}};
  testsupport::walkMenuBar(frame, kTable, state, {[&bar] { return bar; }});
  std::vector<ui::MenuItem> other = bar;
  other[0].subItems[0].text = QStringLiteral("Measure &again...");
  EXPECT_NONFATAL_FAILURE(testsupport::walkMenuBar(frame, kTable, state, {[&other] { return other; }}),
                          "&Tools > Measure &again... reads \"&Measure\"");
  EXPECT_EQ(frame.runs, 0);
}

}  // namespace
