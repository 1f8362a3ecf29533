/*
 * Checks how an attribute stores its default value and value list, and how the default is set from
 * or read as a number. The value type decides whether texts are normalised, and the value region
 * whether a number stands for itself or for a position in the list. The tests therefore set type
 * and region before the texts that depend on them.
 */
#include "ModelFixture.h"

#include "codelist/library/model/KdrConstants.h"

namespace {

using kdrtest::ModelTest;

class AttributeTest : public ModelTest {
 protected:
  // Declared before attribute_, because members are built in this order and attribute_ takes the
  // manager's pointer.
  std::unique_ptr<CCLObjectManager> manager_ = makeManager();
  CAttribute attribute_{manager_.get()};
};

TEST_F(AttributeTest, NewAttributeTakesTheTemplateValuesAndNoDefault) {
  EXPECT_EQ(attribute_.GetAttrType(), 0);
  EXPECT_EQ(attribute_.GetValueType(), 0);
  EXPECT_EQ(attribute_.GetValueRegion(), 0);
  EXPECT_EQ(attribute_.GetDefaultValue(), "None");
  // "None" is no number, and the numeric reading falls back to 1.
  EXPECT_EQ(attribute_.GetDefaultValueAsNumber(), 1.0);
}

TEST_F(AttributeTest, RealAttributeNormalisesDefaultAndEveryListElement) {
  attribute_.SetValueType(CKDRDefaultValues::Real);
  attribute_.SetDefaultValue("0.250");
  EXPECT_EQ(attribute_.GetDefaultValue(), ".25");
  // The literals are split after \x01 because a hex escape swallows the hex digits that follow it;
  // "\x012" would be one character.
  attribute_.SetValueList("1.50\x01" "2.0\x01" "0.75");
  EXPECT_EQ(attribute_.GetValueList(), "1.5\x01" "2\x01" ".75");
  attribute_.SetDefaultValue("1.5e-010");
  EXPECT_EQ(attribute_.GetDefaultValue(), "1.5e-010");
}

// The same "0.250" that a Real attribute turns into ".25" must come back unchanged for the other
// two types.
TEST_F(AttributeTest, OtherTypesKeepTheDefaultAsTyped) {
  for (int type : {CKDRDefaultValues::Integer, CKDRDefaultValues::Character}) {
    attribute_.SetValueType(type);
    attribute_.SetDefaultValue("0.250");
    EXPECT_EQ(attribute_.GetDefaultValue(), "0.250") << type;
  }
}

struct ByNumberCase {
  int valueType;
  int region;
  const char* list;
  double number;
  const char* expected;
};

// Combines the fixture with the case parameter, so that attribute_ is new for each row.
class DefaultByNumberTest : public AttributeTest, public ::testing::WithParamInterface<ByNumberCase> {};

TEST_P(DefaultByNumberTest, SetsTheDefaultAsTheRunTimeWrites) {
  const auto& c = GetParam();
  attribute_.SetValueType(c.valueType);
  attribute_.SetValueRegion(c.region);
  attribute_.SetValueList(c.list);
  // A marker: rows that expect "keep" show that the number was refused and the old default left
  // alone.
  attribute_.SetDefaultValue("keep");
  attribute_.SetDefaultValueByNumber(c.number);
  EXPECT_EQ(attribute_.GetDefaultValue(), c.expected);
}

// Integers are cut, not rounded (3.9 gives 3), and stop at the 32-bit limits for 1e300 and -1e300.
// Reals use a three-digit exponent. In a choice list the number is a position from 1: 2 picks "B",
// while 0 and 4 lie outside A, B, C and change nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultByNumberTest,
    ::testing::Values(ByNumberCase{CKDRDefaultValues::Real, 0, "", 12.5, "12.5"},
                      ByNumberCase{CKDRDefaultValues::Real, 0, "", 0.5, ".5"},
                      ByNumberCase{CKDRDefaultValues::Real, 0, "", 1.5e-10, "1.5e-010"},
                      ByNumberCase{CKDRDefaultValues::Real, 0, "", 100.0, "100"},
                      ByNumberCase{CKDRDefaultValues::Integer, 0, "", 3.9, "3"},
                      ByNumberCase{CKDRDefaultValues::Integer, 0, "", 1e300, "2147483647"},
                      ByNumberCase{CKDRDefaultValues::Integer, 0, "", -1e300, "-2147483648"},
                      ByNumberCase{CKDRDefaultValues::Character, 1, "A\x01" "B\x01" "C", 2, "B"},
                      ByNumberCase{CKDRDefaultValues::Character, 1, "A\x01" "B\x01" "C", 4, "keep"},
                      ByNumberCase{CKDRDefaultValues::Character, 1, "A\x01" "B\x01" "C", 0, "keep"},
                      ByNumberCase{CKDRDefaultValues::Real, 2, "", 5, "keep"}));

TEST_F(AttributeTest, DefaultAsNumberReadsNumbersOrTheChoicePosition) {
  attribute_.SetValueType(CKDRDefaultValues::Real);
  attribute_.SetDefaultValue("12.500");
  EXPECT_EQ(attribute_.GetDefaultValueAsNumber(), 12.5);
  attribute_.SetValueType(CKDRDefaultValues::Character);
  attribute_.SetValueRegion(CKDRDefaultValues::ChoiceList);
  attribute_.SetValueList("A\x01" "B\x01" "C");
  attribute_.SetDefaultValue("C");
  EXPECT_EQ(attribute_.GetDefaultValueAsNumber(), 3.0);
  // Choices are compared with regard to case: "c" is not the third entry "C", so the result is the
  // fallback 1 and not 3.
  attribute_.SetDefaultValue("c");
  EXPECT_EQ(attribute_.GetDefaultValueAsNumber(), 1.0);
}

// Types, region and default differ from a new attribute's 0, 0 and "None", so a copy that missed
// one of the checked fields would fail.
TEST_F(AttributeTest, CloneCopiesEveryField) {
  attribute_.SetName("Height");
  attribute_.SetID(7);
  attribute_.SetAttrType(2);
  attribute_.SetValueType(CKDRDefaultValues::Real);
  attribute_.SetValueRegion(2);
  attribute_.SetValueList("0\x01" "10");
  attribute_.SetDefaultValue("2.5");
  std::unique_ptr<CAttribute> copy(attribute_.Clone());
  EXPECT_EQ(copy->GetName(), "Height");
  EXPECT_EQ(copy->GetID(), 7);
  EXPECT_EQ(copy->GetAttrType(), 2);
  EXPECT_EQ(copy->GetValueRegion(), 2);
  EXPECT_EQ(copy->GetValueList(), "0\x01" "10");
  EXPECT_EQ(copy->GetDefaultValue(), "2.5");
}

}  // namespace
