/*
 * Checks that BSTRs keep their counted length and that variants convert between their four kinds
 * with the right value or error. Small builders make the source variants, and describe turns a
 * result into text, so that one table can compare kind and value together. Further tests cover
 * conversion in place and kinds outside the four.
 */
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::com {
namespace {

TEST(Bstr, KeepsItsLengthAndEmbeddedZeros) {
  // The length is given because the text holds a zero as its second unit; a search for the
  // terminator would stop after one unit.
  const UniqueBstr text(SysAllocStringLen(u"a\0b测", 4));
  ASSERT_TRUE(text);
  EXPECT_EQ(SysStringLen(text.get()), 4u);
  EXPECT_EQ(bstrView(text.get()), std::u16string_view(u"a\0b测", 4));
  // A zero follows the four counted units, without being part of the length.
  EXPECT_EQ(text.get()[4], u'\0');
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(bstrView(nullptr), u"");
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  const UniqueBstr copied(SysAllocString(u"测站"));
  EXPECT_EQ(bstrView(copied.get()), u"测站");
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFF0u), nullptr) << "a length beyond 32 bits of bytes";
}

VARIANT integer(std::int32_t value) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}
VARIANT boolean(VARIANT_BOOL value) {
  VARIANT v;
  v.vt = VT_BOOL;
  v.boolVal = value;
  return v;
}
// The variant owns the new BSTR and has no destructor, so whoever receives it must call
// VariantClear.
VARIANT text(std::u16string_view value) {
  VARIANT v;
  v.vt = VT_BSTR;
  v.bstrVal = allocBstr(value);
  return v;
}

std::u16string describe(const VARIANT& v) {
  switch (v.vt) {
    case VT_I4: { const std::string s = "I4 " + std::to_string(v.lVal); return std::u16string(s.begin(), s.end()); }
    // Tells -1 from other nonzero values, so a conversion that merely copied the integer 5 into
    // the boolean would show as \"BOOL other\" and fail.
    case VT_BOOL: return v.boolVal == VARIANT_TRUE ? u"BOOL true" : (v.boolVal == 0 ? u"BOOL false" : u"BOOL other");
    case VT_BSTR: return u"BSTR " + std::u16string(bstrView(v.bstrVal));
    case VT_EMPTY: return u"EMPTY";
  }
  return u"?";
}

TEST(Variant, ChangesBetweenItsFourKinds) {
  struct Case {
    const char* what;
    VARIANT source;
    VARTYPE type;
    HRESULT result;
    std::u16string value;
  };
  Case cases[] = {
      {"integer to boolean", integer(5), VT_BOOL, S_OK, u"BOOL true"},
      {"zero to boolean", integer(0), VT_BOOL, S_OK, u"BOOL false"},
      {"true to integer", boolean(VARIANT_TRUE), VT_I4, S_OK, u"I4 -1"},
      {"integer to text", integer(-2047), VT_BSTR, S_OK, u"BSTR -2047"},
      {"true to text", boolean(VARIANT_TRUE), VT_BSTR, S_OK, u"BSTR -1"},
      {"text to integer", text(u" +2047 "), VT_I4, S_OK, u"I4 2047"},
      {"smallest integer", text(u"-2147483648"), VT_I4, S_OK, u"I4 -2147483648"},
      {"beyond 32 bits", text(u"2147483648"), VT_I4, DISP_E_OVERFLOW, u""},
      {"far beyond", text(u"99999999999999999999"), VT_I4, DISP_E_OVERFLOW, u""},
      {"not a number", text(u"12a"), VT_I4, DISP_E_TYPEMISMATCH, u""},
      {"a sign alone", text(u"-"), VT_I4, DISP_E_TYPEMISMATCH, u""},
      {"empty text", text(u""), VT_I4, DISP_E_TYPEMISMATCH, u""},
      {"text True", text(u"TRUE"), VT_BOOL, S_OK, u"BOOL true"},
      {"text false", text(u"false"), VT_BOOL, S_OK, u"BOOL false"},
      {"text number to boolean", text(u"-1"), VT_BOOL, S_OK, u"BOOL true"},
      {"text word to boolean", text(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH, u""},
      {"empty to text", VARIANT{}, VT_BSTR, S_OK, u"BSTR "},
      {"empty to integer", VARIANT{}, VT_I4, S_OK, u"I4 0"},
      {"text copied", text(u"测站"), VT_BSTR, S_OK, u"BSTR 测站"},
  };
  for (Case& c : cases) {
    VARIANT out;
    EXPECT_EQ(VariantChangeType(&out, &c.source, c.type), c.result) << c.what;
    // On success this compares the result with the expected text. On failure the second operand
    // becomes the description of out, which must equal \"EMPTY\": a refused conversion may not
    // touch its destination.
    EXPECT_EQ(c.result == S_OK ? describe(out) : u"EMPTY", c.result == S_OK ? c.value : describe(out)) << c.what;
    // Text to text must give a new BSTR; with a shared pointer, the two clears below would free
    // the same string twice.
    EXPECT_FALSE(c.source.vt == VT_BSTR && out.vt == VT_BSTR && out.bstrVal == c.source.bstrVal) << c.what;
    VariantClear(&out);
    VariantClear(&c.source);
  }
}

TEST(Variant, ChangesInPlaceAndRefusesUnknownKinds) {
  VARIANT v = text(u"42");
  // Source and destination are one variant: its BSTR has to be read before it is freed. Afterwards
  // v holds an integer and needs no clearing.
  ASSERT_EQ(VariantChangeType(&v, &v, VT_I4), S_OK);
  EXPECT_EQ(describe(v), u"I4 42");
  VARIANT odd;
  odd.vt = 0x4003;  // a reference to an integer: not one of the four kinds
  VARIANT out;
  EXPECT_EQ(VariantChangeType(&out, &odd, VT_I4), DISP_E_BADVARTYPE);
  // Here the source is a valid integer and the requested kind is the unknown one; the call before
  // had it the other way round.
  EXPECT_EQ(VariantChangeType(&out, &v, 0x4003), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
}

}  // namespace
}  // namespace platform::com
