/*
 * Fixes the byte layout that CSimpleDataContainer and CSimpleVariant save and load, and how their
 * typed reads behave. A container image is a count followed by entries of id and variant; a
 * variant is a four-byte type followed by its data. The tests save into a buffer sized by getSize
 * and load it back whole, cut short or with an unknown type.
 */
#include "Components/Basics/SimpleDataContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> imageOf(IPersistData& object) {
  // SaveData is given no length, so the buffer must have getSize bytes. The 0xCC filling makes a
  // byte that was left unwritten show up in a comparison.
  std::vector<BYTE> image(static_cast<std::size_t>(object.getSize()), 0xCC);
  object.SaveData(image.data());
  return image;
}

TEST(SimpleDataContainer, StoredFormIsCountThenEntriesInIdOrder) {
  CSimpleDataContainer container;
  container.SetValue(5, std::int32_t{7});
  container.SetValue(2, CString("ab"));
  // 4 for the count, 4 + 4 + 3 for the text with its final zero, and 4 + 4 + 4 for the integer
  // make 27.
  EXPECT_EQ(container.getSize(), 27);
  const std::vector<BYTE> expected = {2, 0, 0, 0,                         // count
                                      2, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 0,  // id 2: text
                                      5, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0};  // id 5: integer
  EXPECT_EQ(imageOf(container), expected);

  CSimpleDataContainer loaded;
  loaded.SetValue(9, 1.5);
  std::vector<BYTE> image = expected;
  ASSERT_TRUE(loaded.LoadData(image.data(), image.size()));
  std::int32_t integer = 0;
  CString text;
  double number = 0;
  EXPECT_EQ(loaded.GetValue(5, integer), 1);
  EXPECT_EQ(integer, 7);
  EXPECT_EQ(loaded.GetValue(2, text), 1);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(loaded.GetValue(9, number), 1);  // merged, not replaced
  EXPECT_EQ(number, 1.5);
}

TEST(SimpleDataContainer, ImagesCutShortOrOfUnknownTypeChangeNothing) {
  CSimpleDataContainer source;
  source.SetValue(1, 2.0);
  source.SetValue(3, CString("text"));
  std::vector<BYTE> image = imageOf(source);
  // Covers each proper prefix of the image, from no bytes to one byte short.
  for (std::size_t length = 0; length < image.size(); ++length) {
    SCOPED_TRACE(length);
    CSimpleDataContainer target;
    target.SetValue(1, std::int32_t{4});
    EXPECT_FALSE(target.LoadData(image.data(), length));
    std::int32_t kept = 0;
    EXPECT_EQ(target.GetValue(1, kept), 1);
    // Count, id and an eight-byte integer variant: the target still holds its one entry from
    // before the load.
    EXPECT_EQ(target.getSize(), 4 + 4 + 8);
  }
  // One entry with id 8 and type 9, a type the container does not know.
  std::vector<BYTE> unknown = {1, 0, 0, 0, 8, 0, 0, 0, 9, 0, 0, 0};
  CSimpleDataContainer target;
  EXPECT_FALSE(target.LoadData(unknown.data(), unknown.size()));
  EXPECT_EQ(target.getSize(), 4);
  EXPECT_FALSE(target.LoadData(nullptr, 16));
}

TEST(SimpleDataContainer, ValuesAnswerOnlyForTheirOwnType) {
  CSimpleDataContainer container;
  container.SetValue(1, std::int32_t{3});
  double number = -1;
  EXPECT_EQ(container.GetValue(1, number), 0);
  EXPECT_EQ(number, -1);
  CString text = "untouched";
  EXPECT_EQ(container.GetValue(2, text), 0);
  EXPECT_EQ(text, "untouched");
  // A value of another type clears the text, unlike the missing id above, which left it alone.
  EXPECT_EQ(container.GetValue(1, text), 0);
  EXPECT_EQ(text, "");

  container.SetValue(4, CString("t"));
  container.SetValue(4, std::int32_t{8});
  // Id 4 was replaced and not added twice, so two integer entries remain: 4 + 2 * 12 = 28.
  EXPECT_EQ(container.getSize(), 4 + 2 * (4 + 8));

  CSimpleDataContainer copy(container);
  // Emptying the source must not reach the copy, which has to own its entries.
  container.Clear();
  std::int32_t integer = 0;
  EXPECT_EQ(copy.GetValue(4, integer), 1);
  EXPECT_EQ(integer, 8);
}

TEST(SimpleVariant, ImagesRoundTripForEveryType) {
  const CSimpleVariant cases[] = {CSimpleVariant(), CSimpleVariant(std::int32_t{-5}), CSimpleVariant(0.125),
                                  CSimpleVariant(CString("")), CSimpleVariant(CString("gnss"))};
  // Four bytes of type plus the data: nothing, 4, 8, and a text with its final zero, so "" takes 5
  // and "gnss" 9.
  const int sizes[] = {4, 8, 12, 5, 9};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const CSimpleVariant& original = cases[i];
    EXPECT_EQ(original.getSize(), sizes[i]);
    std::vector<BYTE> image(static_cast<std::size_t>(original.getSize()));
    original.SaveData(image.data());
    // Starts with a value of its own, so loading has to replace both type and content, even by an
    // empty variant.
    CSimpleVariant loaded(std::int32_t{99});
    ASSERT_TRUE(loaded.LoadData(image.data(), image.size()));
    EXPECT_EQ(loaded.GetType(), original.GetType());
    std::vector<BYTE> again(image.size());
    loaded.SaveData(again.data());
    EXPECT_EQ(again, image);
  }
}

TEST(SimpleVariant, AssigningAnEmptyVariantEmptiesAText) {
  CSimpleVariant text(CString("value"));
  text = CSimpleVariant();
  EXPECT_EQ(text.GetType(), CSimpleVariant::VT_EMPTY);
  EXPECT_EQ(text.getSize(), 4);
  CSimpleVariant integer(std::int32_t{1});
  CString out = "x";
  EXPECT_EQ(integer.GetValue(out), 0);
  EXPECT_EQ(out, "");
  // The reference makes the next line a self-assignment, which must keep the value.
  CSimpleVariant& same = integer;
  integer = same;
  EXPECT_EQ(integer.GetType(), CSimpleVariant::VT_INTEGER);
}

}  // namespace
