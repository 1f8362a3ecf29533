// The attribute pane in the explorer: rows typed into the empty row, the value-type and
// region rules with their questions, defaults inside their bounds.

#include "ExplorerHost.h"
#include "PaneHost.h"

#include "codelist/library/model/KdrConstants.h"
#include "tools/testsupport/CommaLocale.h"

#include <QHeaderView>
#include <algorithm>

namespace kdrtest {
namespace {

using platform::prompt::Answer;

// Edits cells of the attribute pane the way its grid reports them, then checks the model's
// attribute fields, the cells shown and the questions asked. Each test starts from the Roads
// sample and works on attributes X, Y and Z of Roads/L1/1001, which stand in rows 1 to 3. Where a
// test needs a particular type, region or list, shape() writes it straight into the manager first;
// showCode() then selects the code so that the pane shows it. Columns used are 2 name, 4 value
// type, 5 region and 7 default.
class AttributePane : public ExplorerTest {
 protected:
  void SetUp() override {
    start();
    buildRoads(manager(), false);
    tree->RedrawView();
  }
  // Gives attribute name of Roads/L1/1001 its value type, region and list.
  void shape(const std::string& name, CKDRDefaultValues::AttrValueType type, CKDRDefaultValues::AttrValueRegion region,
             const std::string& list) {
    // Each Update call acts on the manager's current attribute, so the path is set from the code
    // list downwards first. The attribute stays current afterwards, which lets a caller go on to
    // set its default.
    CCLObjectManager& m = manager();
    m.SetCurrentCodelist("Roads");
    m.SetCurrentLayer("L1");
    m.SetCurrentCode("1001");
    m.SetCurrentAttribute(name);
    m.UpdateCurrentValueType(m.GetValueType(type));
    m.UpdateCurrentValueRegion(m.GetValueRegion(region));
    m.UpdateCurrentValueList(list);
  }
  void showCode() {
    select({"Roads", "L1", "1001"});
    // A failed ASSERT in a helper leaves only the helper; the test itself runs on.
    ASSERT_EQ(rightPane(), attributes);
  }
  // An edit of a cell as the grid reports it: started, the text changed, ended.
  void edit(long col, long row, const std::string& text) {
    // The third argument is 1 when editing starts and 0 when it ends. The text has to change
    // between the two calls, as the rules under test run on the edit's end.
    attributes->OnEditMode(col, row, 1, false);
    attributes->Sheet().SetCellText(col, row, gbk(text));
    attributes->OnEditMode(col, row, 0, true);
  }
  std::string cell(long col, long row) { return utf8(attributes->Sheet().GetCellText(col, row)); }
  // The attribute's fields: name, type, value type, region, list, default.
  CCLObjectManager::StringArray fields(const std::string& name) {
    CCLObjectManager::StringArray row;
    manager().GetAttributeItem(manager().GetAttributeIndex(name), row);
    return row;
  }
};

TEST_F(AttributePane, EveryListPaneShowsItsHeadingsWhole) {
  showCode();
  for (CKDRListView* pane : std::vector<CKDRListView*>{codelists, layers, codes, allCodes, attributes}) {
    ASSERT_NE(pane, nullptr);
    CKDRSpreadSheet& sheet = pane->Sheet();
    const QFontMetrics font(sheet.horizontalHeader()->font());
    int headings = 0;
    for (int column = 0; column < sheet.columnCount(); ++column) {
      const QString heading = sheet.model()->headerData(column, Qt::Horizontal).toString();
      // Hidden columns and columns without a heading have no text that could be cut off.
      if (heading.isEmpty() || sheet.isColumnHidden(column)) continue;
      ++headings;
      EXPECT_GE(sheet.columnWidth(column), font.horizontalAdvance(heading))
          << pane->metaObject()->className() << " \"" << heading.toStdString() << "\"";
    }
    // Without this count a pane whose columns were all skipped would pass unchecked.
    EXPECT_GT(headings, 0) << pane->metaObject()->className();
  }
}

TEST_F(AttributePane, BTypedUnderACopiesItsTypesWithoutBoundsAndItsDefaultCellStaysLocked) {
  // The bounds are two texts joined by the character 1. The literal is split because a hex escape
  // takes every hex digit that follows: "\x019" would be one character.
  shape("Z", CKDRDefaultValues::Integer, CKDRDefaultValues::Range, "1\x01" "9");
  showCode();
  EXPECT_EQ(cell(2, 3), "Z");
  // Row 4 is the empty row below X, Y and Z. Typing B there creates the attribute, and a new empty
  // row 5 follows.
  typeIntoCell(*attributes, 2, 4, "B");
  const CCLObjectManager::StringArray b = fields("B");
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(b[2], manager().GetValueType(CKDRDefaultValues::Integer));
  EXPECT_EQ(b[3], manager().GetValueRegion(CKDRDefaultValues::Range));
  // Type and region come from Z in the row above, but its bounds 1 and 9 do not, and the default
  // is the "none" text.
  EXPECT_EQ(b[4], "");
  EXPECT_EQ(b[5], manager().GetDefaultNone());
  EXPECT_EQ(cell(2, 4), "B");
  EXPECT_TRUE(attributes->Sheet().IsCellLocked(7, 4));
  EXPECT_EQ(cell(2, 5), "");
  EXPECT_EQ(children({"Roads", "L1", "1001"}), (std::vector<std::string>{"X", "Y", "Z", "B"}));
  screenshot("attribute-pane-typed.png");
}

TEST_F(AttributePane, ChangingTheValueTypeOfAChoiceListAsksAndCancelKeepsEverything) {
  shape("Y", CKDRDefaultValues::Character, CKDRDefaultValues::ChoiceList, "a\x01" "b");
  showCode();
  const std::string strings = manager().GetValueType(CKDRDefaultValues::Character);
  const std::string real = manager().GetValueType(CKDRDefaultValues::Real);
  prompt_.clear();
  // The answer is queued before the edit because the question comes up while the edit is ending.
  prompt_.queue(Answer::Cancel);
  edit(4, 2, real);
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].name, kdr::KEY_CHANGE_VALUE_TYPE_WARNING);
  EXPECT_NE(prompt_.shown()[0].text.find("selection list"), std::string::npos);
  // After Cancel the cell shows the old type again, although the edit had already put the new text
  // into it.
  EXPECT_EQ(cell(4, 2), strings);
  EXPECT_EQ(fields("Y")[4], "a\x01" "b");

  prompt_.clear();
  prompt_.queue(Answer::Ok);
  edit(4, 2, real);
  EXPECT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(fields("Y")[2], real);
  // Once confirmed, the list a, b is dropped together with the default, since both belonged to the
  // old type.
  EXPECT_EQ(fields("Y")[4], "");
  EXPECT_EQ(fields("Y")[5], manager().GetDefaultNone());
}

TEST_F(AttributePane, ARegionNoneWithDefaultNoneChangesItsValueTypeWithoutAQuestion) {
  showCode();
  prompt_.clear();
  edit(4, 1, manager().GetValueType(CKDRDefaultValues::Integer));
  EXPECT_TRUE(prompt_.shown().empty());
  EXPECT_EQ(fields("X")[2], manager().GetValueType(CKDRDefaultValues::Integer));
}

TEST_F(AttributePane, ADefaultOutsideItsBoundsIsRefusedWhicheverWayTheBoundsAreGiven) {
  // A null kept means the typed default is refused and "none" remains. With bounds given as 9 and
  // 1, 12 is refused while 9 and 1 are accepted: the bounds count in either order and are
  // themselves allowed.
  const struct {
    const char* bounds;
    const char* typed;
    const char* kept;
  } cases[] = {{"1\x01" "9", "12", nullptr}, {"1\x01" "9", "9", "9"}, {"9\x01" "1", "12", nullptr},
               {"9\x01" "1", "9", "9"},      {"9\x01" "1", "1", "1"}, {"1\x01" "9", "0", nullptr}};
  for (const auto& c : cases) {
    shape("X", CKDRDefaultValues::Integer, CKDRDefaultValues::Range, c.bounds);
    // Relies on shape() having left X current; it clears the default the previous case may have
    // stored.
    manager().UpdateCurrentDefaultValue(manager().GetDefaultNone());
    showCode();
    edit(7, 1, c.typed);
    const std::string expected = c.kept ? c.kept : manager().GetDefaultNone();
    EXPECT_EQ(fields("X")[5], expected) << c.typed;
    EXPECT_EQ(cell(7, 1), expected) << c.typed;
    // Moves the selection off the code, so that the next showCode() selects it anew and the pane
    // is filled with the next case's values.
    select({"Roads"});
  }
}

TEST_F(AttributePane, RealBoundsAndDefaultsAreReadWithoutTheLocale) {
  testsupport::ScopedCommaLocale comma;
  // Without a comma locale in force the test would prove nothing.
  ASSERT_TRUE(comma.loaded());
  shape("X", CKDRDefaultValues::Real, CKDRDefaultValues::Range, "0.5\x01" "12.5");
  showCode();
  edit(7, 1, "1.5");
  EXPECT_EQ(fields("X")[5], "1.5");
  // 13.5 lies above 12.5, so the default accepted before stays; it does not fall back to "none".
  edit(7, 1, "13.5");
  EXPECT_EQ(fields("X")[5], "1.5");
}

TEST_F(AttributePane, StringsOfferNoRangeAndARangeTurnedToStringsTakesTheDefaultRegion) {
  shape("X", CKDRDefaultValues::Integer, CKDRDefaultValues::Range, "1\x01" "9");
  showCode();
  const std::string range = manager().GetValueRegion(CKDRDefaultValues::Range);
  // The region cell's drop-down list depends on the row's value type: an integer offers the range,
  // a string does not, as the second look at the same cell shows.
  EXPECT_NE(attributes->Sheet().FormatAt(5, 1)->comboList.toStdString().find(range), std::string::npos);
  prompt_.clear();
  prompt_.queue(Answer::Ok);
  edit(4, 1, manager().GetValueType(CKDRDefaultValues::Character));
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_NE(prompt_.shown()[0].text.find("range"), std::string::npos);
  EXPECT_EQ(attributes->Sheet().FormatAt(5, 1)->comboList.toStdString().find(range), std::string::npos);
  EXPECT_EQ(fields("X")[3], manager().GetValueRegion(CKDRDefaultValues::NoRegion));
  EXPECT_EQ(fields("X")[4], "");
}

}  // namespace
}  // namespace kdrtest
