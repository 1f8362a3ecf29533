// What a test reads of the command route: the source of the handler a command reaches, heard
// with the handler held back or run; and menu ids that two modules give different menus.
#include "platform/ui/CommandTarget.h"
#include "platform/ui/MenuResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

namespace ui = platform::ui;

TEST(CommandSources, AHandlerIsHeardWithItsSourceAndRunsUnlessHeldBack) {
  ui::CommandTarget target;
  int runs = 0;
  target.OnCommand(7, [&runs] { ++runs; });
  // Adds the id itself, so the total shows which id arrived: a full round gives 1 + 11 = 12.
  target.OnCommandRange(10, 12, [&runs](int id) { runs += id; });
  struct Heard {
    int id;
    std::string file;
  };
  std::vector<Heard> heard;
  for (bool run : {false, true}) {
    // The observer's answer decides whether the handler runs. A command held back still counts as
    // handled, so RunCommand returns true in both rounds.
    ui::setCommandObserver([&heard, run](int id, const ui::HandlerSite& site) {
      heard.push_back({id, site.file});
      return run;
    });
    EXPECT_TRUE(target.RunCommand(7));
    EXPECT_TRUE(target.RunCommand(11));
    EXPECT_FALSE(target.RunCommand(13)) << "no handler: nothing heard";
    EXPECT_EQ(runs, run ? 12 : 0);
  }
  // The observer is shared state and refers to the local list, so it is removed before the test
  // ends. The next command then runs unheard: 13 runs, but still four entries.
  ui::setCommandObserver(nullptr);
  EXPECT_TRUE(target.RunCommand(7));
  EXPECT_EQ(runs, 13);
  ASSERT_EQ(heard.size(), 4u);
  for (const Heard& h : heard) {
    const std::string end = "CommandSourcesTest.cpp";
    // Only the end of the path is compared, since the directories before it depend on how the file
    // was compiled.
    EXPECT_TRUE(h.file.size() >= end.size() && std::equal(end.rbegin(), end.rend(), h.file.rbegin())) << h.file;
  }
  EXPECT_EQ(heard[1].id, 11);
}

TEST(MenuSources, AnIdTwoSourcesGiveDifferentMenusIsACollision) {
  const std::vector<ui::MenuItem> one = {ui::menuCommand(1, "One")};
  const std::vector<ui::MenuItem> other = {ui::menuCommand(2, "Other")};
  struct Case {
    unsigned id;
    const char* firstFile;
    std::vector<ui::MenuItem> first;
    const char* secondFile;
    std::vector<ui::MenuItem> second;
    // A collision needs both a different menu and a different file: the same menu given twice, or
    // one file replacing its own, is none.
    bool collides;
  } cases[] = {
      {39001, "program/Menus.cpp", one, "library/Menus.cpp", other, true},
      {39002, "program/Menus.cpp", one, "library/Menus.cpp", one, false},
      {39003, "program/Menus.cpp", one, "program/Menus.cpp", other, false},
  };
  // Registrations outlast a case, so each case has its own id and counts only that one in the
  // list.
  for (const Case& c : cases) {
    ui::registerMenu(c.id, c.first, c.firstFile);
    ui::registerMenu(c.id, c.second, c.secondFile);
    const std::vector<unsigned> collisions = ui::menuIdCollisions();
    EXPECT_EQ(std::count(collisions.begin(), collisions.end(), c.id), c.collides ? 1 : 0) << c.id;
    EXPECT_EQ(ui::findMenu(c.id)->front().id, c.second.front().id) << "the last one given is found";
  }
}

}  // namespace
