/*
 * Checks the message box's decisions and arithmetic without opening a window. A type is turned
 * into a form (template and icon), the form into visible buttons and the Escape result, and
 * separate functions map results to button ids and back. The geometry functions take plain sizes
 * and rectangles, so the expected values can be worked out by hand.
 */
#include "Nvx/Dll/NvxMessageBoxLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An icon of -1 means none. The help flag leaves the visible buttons as they are: 0x4 with it
// still shows 56100 and 56102.
TEST(NvxMessageBoxLayoutTest, TheTypeChoosesTemplateButtonsAndEscape) {
  struct Case {
    UINT type;
    UINT templateId;
    int icon;
    std::vector<UINT> visible;
    int cancelResult;
  };
  const Case cases[] = {
      {0x0, 26252, -1, {56111}, 1},                                  // MB_OK
      {0x1, 26252, -1, {56111, 56105}, 2},                           // MB_OKCANCEL
      {0x1 | NVX_MB_TOALL, 26252, -1, {56111, 56112, 56105}, 2},
      {0x2, 26250, -1, {56113, 56106, 56107}, 3},
      {0x2 | NVX_MB_TOALL, 26250, -1, {56113, 56106, 56107, 56108}, 3},
      {0x3 | 0x20, 26253, 0x20, {56100, 56102, 56105}, 2},
      {0x4 | NVX_MB_TOALL, 26253, -1, {56100, 56101, 56102, 56103}, 7},
      {0x4 | NVX_MB_HELP | 0x30, 26253, 0x30, {56100, 56102}, 7},
      {0x5, 26258, -1, {56106, 56105}, 2},
      {0x6 | 0x10, 26251, 0x10, {56105, 56109, 56110}, 2},
      {0x4 | 0x50, 26252, -1, {56111}, 1},  // two icon bits: no icon, the rest chooses OK
      {0x100, 26252, -1, {56111}, 1},       // other flags: the OK box
  };
  for (const Case& c : cases) {
    const NVX_MB_FORM form = NvxMessageBoxForm(c.type);
    EXPECT_EQ(c.templateId, form.nTemplate) << std::hex << c.type;
    EXPECT_EQ(c.icon, form.nIcon) << std::hex << c.type;
    // Built from the form instead of the type, so a wrong form shows up in the buttons and the
    // Escape result as well.
    const NVX_MB_BUTTONS buttons = NvxMessageBoxButtons(form);
    EXPECT_EQ(c.visible, buttons.visible) << std::hex << c.type;
    EXPECT_EQ(c.cancelResult, buttons.nCancelResult) << std::hex << c.type;
  }
}

// The answers come in the order of the buttons: yes 6, yes to all 102, no 7, no to all 103.
// Whether a number is an answer depends on the type: 1 belongs to OK/Cancel but not to yes/no.
TEST(NvxMessageBoxLayoutTest, AnswersAndTheirButtons) {
  const std::vector<int> yesNoAll = {6, 102, 7, 103};
  EXPECT_EQ(yesNoAll, NvxMessageBoxAnswers(0x4 | NVX_MB_TOALL));
  EXPECT_FALSE(NvxMessageBoxIsAnswer(0x4, 1));
  EXPECT_TRUE(NvxMessageBoxIsAnswer(0x1, 1));
  struct Case {
    int result, id;
  };
  const Case cases[] = {{1, 56111}, {2, 56105},  {3, 56113},  {4, 56106},  {5, 56107},  {6, 56100}, {7, 56102},
                        {10, 56109}, {11, 56110}, {101, 56112}, {102, 56101}, {103, 56103}, {104, 56108},
                        {0, -1},  {8, -1},     {105, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.id, NvxMessageBoxButtonId(c.result)) << c.result;
    // Results without a button give -1, which is no id to look up, so the way back is tried only
    // for the others.
    if (c.id != -1) {
      EXPECT_EQ(c.result, NvxMessageBoxResultOfButton(static_cast<UINT>(c.id)));
    }
  }
}

// The width is two margins, the check box with one margin if there is one, then each button with
// half a margin, less 1. Four buttons of 75 with a check box of 160 and margin 10 give 20 + 170 +
// 320 - 1 = 509.
TEST(NvxMessageBoxLayoutTest, ButtonRowWidth) {
  struct Case {
    int margin;
    BOOL check;
    int checkWidth, buttonWidth, buttons, expected;
  };
  const Case cases[] = {
      {10, TRUE, 160, 75, 4, 20 + 170 + 4 * 80 - 1},
      {10, FALSE, 160, 75, 4, 20 + 4 * 80 - 1},
      {10, FALSE, 160, 75, 1, 20 + 2 * 80 - 1},  // at least two without the check box
      {10, TRUE, 160, 75, 0, 20 + 170 + 80 - 1},  // at least one with it
      {11, TRUE, 100, 50, 2, 22 + 111 + 2 * 55 - 1},  // H = 11 / 2 = 5
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, NvxMessageBoxButtonRowWidth(c.margin, c.check, c.checkWidth, c.buttonWidth, c.buttons));
}

// The row is as wide as the text plus 5 + 60 + 10, but no less than minWidth: 200 + 75 = 275
// becomes 300. Height grows by what the text needs beyond one line: 39 - 13 = 26 makes 100 into
// 126.
TEST(NvxMessageBoxLayoutTest, TextRowCapsTheTextAtThreeQuartersOfTheWorkArea) {
  struct Case {
    const char* name;
    QSize measured, measuredAtMax;
    int minWidth;
    int width, height;
    bool wrapAnywhere;
  };
  // L = 60, client 500, M = 10: A = 430; T = 600; h0 = 13, dialog height 100.
  const Case cases[] = {
      {"one short line", {200, 13}, {200, 13}, 300, 300, 100, false},
      {"wider than the buttons", {400, 13}, {400, 13}, 300, 400 + 5 + 60 + 10, 100, false},
      {"three lines", {590, 39}, {590, 39}, 300, 590 + 5 + 70, 126, false},
      {"a word wider than T", {900, 13}, {600, 26}, 300, 600 + 5 + 70, 113, true},
  };
  for (const Case& c : cases) {
    NVX_MB_TEXT_INPUT in;
    in.minWidth = c.minWidth;
    in.height = 100;
    in.textLeft = 60;
    in.clientWidth = 500;
    in.margin = 10;
    in.lineHeight = 13;
    in.maxTextWidth = 600;
    in.measured = c.measured;
    // Counts when the text measures wider than maxTextWidth: the 900 wide word is taken as 600 by
    // 26, which gives 675 by 113 and breaks inside the word.
    in.measuredAtMax = c.measuredAtMax;
    const NVX_MB_TEXT_ROW row = NvxMessageBoxTextRow(in);
    EXPECT_EQ(c.width, row.width) << c.name;
    EXPECT_EQ(c.height, row.height) << c.name;
    EXPECT_EQ(c.wrapAnywhere, row.wrapAnywhere) << c.name;
  }
  EXPECT_EQ(600, NvxMessageBoxMaxTextWidth(QRect(0, 0, 800, 600)));
  // Multiplying first matters: 3069 / 4 is 767, while 1023 / 4 * 3 would be 765.
  EXPECT_EQ(767, NvxMessageBoxMaxTextWidth(QRect(0, 0, 1023, 700)));  // 3 * 1023 / 4
}

// The box is centred on the reference and then pushed into the work area. For the reference at
// 700, 550 the centred corner is 600, 600; with a size of 400 by 100 it moves back to 400, 500.
TEST(NvxMessageBoxLayoutTest, PlacementIsCentredAndKeptInTheWorkArea) {
  struct Case {
    QRect reference;
    int width, height;
    QRect expected;
  };
  const QRect work(0, 0, 800, 600);
  const Case cases[] = {
      {QRect(0, 0, 800, 600), 400, 100, QRect(200, 250, 400, 100)},
      {QRect(-300, 100, 200, 200), 400, 100, QRect(0, 150, 400, 100)},   // left of the work area
      {QRect(700, 550, 200, 200), 400, 100, QRect(400, 500, 400, 100)},  // beyond right and bottom
      {QRect(100, -200, 100, 100), 300, 100, QRect(0, 0, 300, 100)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, NvxMessageBoxPlace(c.reference, work, c.width, c.height));
}

TEST(NvxMessageBoxLayoutTest, ButtonsAreArrangedFromTheRight) {
  // The last button starts at 500 - 10 - 75 = 415 and each one before it lies 75 + 5 = 80 further
  // left; the list itself runs from left to right.
  const std::vector<QRect> places = NvxMessageBoxArrangeButtons(500, 10, 60, QSize(75, 23), 3);
  const std::vector<QRect> expected = {QRect(255, 60, 75, 23), QRect(335, 60, 75, 23), QRect(415, 60, 75, 23)};
  EXPECT_EQ(expected, places);
}

}  // namespace
