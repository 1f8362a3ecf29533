// What the install wizard's directory pages list: lines per page, the language combo and
// the order spin of the applications list.

#include "software-upload/application/wizard/WizardLines.h"
#include "software-upload/application/wizard/tests/MadeComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fenlo::wizard {
namespace {

using test::made;
using Lines = std::vector<std::string>;

// Checks the texts the directory pages show and how they are chosen from the scanned components.
// FillComponentList returns the lines for a page and also writes each into its component's
// displayLine, which is how a chosen line is later traced back to its component. FillLanguageCombo
// derives the language choices from the same kind of list, and OrderSpin moves a chosen line
// within the lines. Language and instrument family decide which components get a line at all.
TEST(WizardLinesTest, VersionsWriteTheMinorWithTwoDigits) {
  EXPECT_EQ(VersionText(2, 5), "2.05");
  EXPECT_EQ(VersionText(1, 20), "1.20");
  EXPECT_EQ(VersionText(0, 100), "0.100");
}

TEST(WizardLinesTest, LinesPerPage) {
  // The wording follows the description: small, large and calliper have their own texts, and
  // another one such as "Ostra F" gets the plain "System Software".
  ComponentList images = {made(0, "S.BIN", "small", 1, 5), made(0, "L.BIN", "large", 1, 5),
                          made(0, "C.BIN", "calliper", 1, 5), made(0, "F.BIN", "Ostra F", 2, 0)};
  EXPECT_EQ(FillComponentList(LinePage::SystemFirmware, images, "", 0),
            (Lines{"System Software for small Boards (V1.05)", "System Software for large Boards (V1.05)",
                   "System Software for Ostra class 6, 7, 8 (V1.05)", "System Software (V2.00)"}));
  EXPECT_EQ(images[2].displayLine, "System Software for Ostra class 6, 7, 8 (V1.05)");

  ComponentList krex = {made(6, "K.BIN", "Firmware_Krex", 2, 20)};
  EXPECT_EQ(FillComponentList(LinePage::Krex, krex, "", 0), (Lines{"Firmware_Krex (V2.20)"}));

  ComponentList config = {made(10, "A.CFG", "SURVEY", 1, 1), made(10, "B.CFG", "STAKE", 1, 1),
                          made(9, "O.BIN", "ENGLISH", 1, 1, "K"), made(13, "P.PAR", "Paramters", 1, 0)};
  // One ENGLISH object of version 1.01 serves both configurations and gets no line of its own. The
  // parameter file is shown by its file name, not by its description.
  EXPECT_EQ(FillComponentList(LinePage::Configuration, config, "ENGLISH", 1),
            (Lines{"Configuration: SURVEY (V1.01)", "Configuration: STAKE (V1.01)", "Parameter file: P.PAR (V1.00)"}));
  EXPECT_EQ(FillComponentList(LinePage::Configuration, config, "GERMAN", 1),
            (Lines{"Parameter file: P.PAR (V1.00)"}))
      << "a configuration without objects in the language gets no line";
  // The first fill had written a line here. The second must clear it, or a lookup by text could
  // still find a configuration the page no longer shows.
  EXPECT_EQ(config[0].displayLine, "");

  ComponentList apps = {made(4, "ROADS.APP", "ROADS", 2, 5), made(3, "AREA.BAS", "AREA", 1, 20),
                        made(9, "roads.ara", "ARABIC", 2, 5, "ROADS"), made(7, "BI.BIN", "BasicInterpreter", 2, 5)};
  // ROADS has an ARABIC module in roads.ara. AREA has no such object, and interpreter 2.05 does
  // not suit its version 1.20, the minor 5 being below 20; it gets no line, while the interpreter
  // is listed by itself.
  EXPECT_EQ(FillComponentList(LinePage::Applications, apps, "ARABIC (indian numbers)", 1),
            (Lines{"Ostra-Application ROADS (ROADS.APP) V2.05", "BasicInterpreter (V2.05)"}));
}

TEST(WizardLinesTest, LanguagePageListsOneLine) {
  // Two versions of one language: one line only.
  ComponentList list = {made(1, "A1.BIN", "ENGLISH", 1, 2), made(1, "B1.BIN", "ENGLISH", 1, 3),
                        made(2, "CS.BIN", "ENGLISH", 1, 0)};
  // The first entry in list order gives the line, not the newest: 1.02 is shown although 1.03
  // follows.
  EXPECT_EQ(FillComponentList(LinePage::Language, list, "ENGLISH", 0), (Lines{"System Language (ENGLISH Version 1.02)"}));
  EXPECT_EQ(list[1].displayLine, "");

  // A kind 8 part alone is enough for a line with family 0, but not with family 1.
  ComponentList noPart = {made(8, "S8.BIN", "ARABIC", 1, 0)};
  EXPECT_EQ(FillComponentList(LinePage::Language, noPart, "ARABIC (arabic numbers)", 0).size(), 1u);
  EXPECT_TRUE(FillComponentList(LinePage::Language, noPart, "ARABIC (arabic numbers)", 1).empty())
      << "on OstraF a language needs a system part";
}

TEST(WizardLinesTest, LanguageComboEntries) {
  struct Case {
    const char* label;
    ComponentList list;
    const char* language;
    Lines entries;
    const char* chosen;
  };
  // List order matters for the English pair: ENGLISH US hides an ENGLISH that comes after it, but
  // not one before it. The wanted language may be only part of an entry, as "ARABIC (indian" picks
  // "ARABIC (indian numbers)". With no match the first entry is chosen, and with no entries the
  // language is "none".
  const Case cases[] = {
      {"ENGLISH US first hides ENGLISH",
       {made(1, "A", "ENGLISH US", 1, 1), made(1, "B", "ENGLISH", 1, 1)}, "ENGLISH", {"ENGLISH US"}, "ENGLISH US"},
      {"ENGLISH first keeps both",
       {made(1, "B", "ENGLISH", 1, 1), made(1, "A", "ENGLISH US", 1, 1)}, "ENGLISH US", {"ENGLISH", "ENGLISH US"},
       "ENGLISH US"},
      {"ARABIC gives two entries", {made(1, "A", "ARABIC", 1, 1)}, "ARABIC (indian",
       {"ARABIC (arabic numbers)", "ARABIC (indian numbers)"}, "ARABIC (indian numbers)"},
      {"unknown language takes the first", {made(1, "A", "GERMAN", 1, 1)}, "FRENCH", {"GERMAN"}, "GERMAN"},
      {"no entry", {made(2, "A", "GERMAN", 1, 1)}, "FRENCH", {}, "none"},
  };
  for (const Case& c : cases) {
    const LanguageCombo combo = FillLanguageCombo(LinePage::Language, c.list, c.language);
    EXPECT_EQ(combo.entries, c.entries) << c.label;
    EXPECT_EQ(combo.language, c.chosen) << c.label;
  }
  // The applications page takes languages from objects of kind 9 only, the configuration page from
  // system parts of kind 1 as well.
  const ComponentList objects = {made(9, "O", "GERMAN", 1, 1, "K"), made(1, "S", "FRENCH", 1, 1)};
  EXPECT_EQ(FillLanguageCombo(LinePage::Applications, objects, "").entries, (Lines{"GERMAN"}));
  EXPECT_EQ(FillLanguageCombo(LinePage::Configuration, objects, "").entries, (Lines{"GERMAN", "FRENCH"}));
}

TEST(WizardLinesTest, OrderSpin) {
  const Lines three = {"a", "b", "c"};
  struct Case {
    const char* label;
    std::vector<int> selected;
    int step;
    Lines lines;
    int at;
  };
  // The line goes to its index plus step, held within the list: "c" at 2 with step -1 lands at 1
  // and gives a, c, b. Step 0 is no standstill but a move to the top. Without exactly one selected
  // line the order stays and the index is -1.
  const Case cases[] = {
      {"down from the first", {0}, 1, {"b", "a", "c"}, 1},
      {"up on the first stays first", {0}, -1, {"a", "b", "c"}, 0},
      {"down on the last stays last", {2}, 1, {"a", "b", "c"}, 2},
      {"up from the last", {2}, -1, {"a", "c", "b"}, 1},
      {"zero step goes to the top", {2}, 0, {"c", "a", "b"}, 0},
      {"two selected do nothing", {0, 1}, 1, {"a", "b", "c"}, -1},
  };
  for (const Case& c : cases) {
    const SpinResult result = OrderSpin(three, c.selected, c.step);
    EXPECT_EQ(result.lines, c.lines) << c.label;
    EXPECT_EQ(result.selected, c.at) << c.label;
  }
}

}  // namespace
}  // namespace fenlo::wizard
