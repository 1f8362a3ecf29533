/*
 * Checks a DispatchTable of four members from both sides: names looked up to ids, and calls whose
 * flags and arguments are matched to the member before a callback, standing in for the object,
 * runs. Refused calls must leave the callback untouched; accepted ones must hand it converted
 * arguments in declared order. Arguments and results are VARIANTs that can own strings, so the
 * tests that make calls clear them afterwards.
 */
#include "platform/com/DispatchTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::com {
namespace {

const DispatchTable& table() {
  // The ids run from 1 without a gap in list order. The call test relies on this when it finds a
  // member's entry at id - 1.
  static const DispatchTable members({
      {1, "Convert", MemberKind::Method, {VT_BSTR}},
      {2, "AddComment", MemberKind::Method, {VT_I4, VT_BSTR}},
      {3, "Created", MemberKind::PropertyGet, {VT_I4}},
      {4, "Kinematic", MemberKind::PropertyPut, {VT_BOOL}},
  });
  return members;
}

TEST(DispatchTable, NamesAreFoundWithoutRegardToCase) {
  struct Case {
    // One unknown name fails the whole lookup, but the slots are still filled one by one:
    // AddComment with Type gives 2 and DISPID_UNKNOWN, as this table names no parameters.
    std::vector<const OLECHAR*> names;
    HRESULT result;
    std::vector<DISPID> ids;
  };
  const Case cases[] = {
      {{u"Convert"}, S_OK, {1}},
      {{u"aDDcOMMENT"}, S_OK, {2}},
      {{u"Kinematic"}, S_OK, {4}},
      {{u"Convert "}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
      {{u"Missing"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
      {{u"AddComment", u"Type"}, DISP_E_UNKNOWNNAME, {2, DISPID_UNKNOWN}},
  };
  for (const Case& c : cases) {
    // 99 is no member's id, so a slot the lookup leaves unwritten shows as a mismatch.
    std::vector<DISPID> ids(c.names.size(), 99);
    EXPECT_EQ(table().idsOfNames(c.names.data(), static_cast<std::uint32_t>(c.names.size()), ids.data()), c.result);
    EXPECT_EQ(ids, c.ids);
  }
  DISPID id = 0;
  EXPECT_EQ(table().idsOfNames(nullptr, 1, &id), E_POINTER);
}

// One call as a client makes it; the member records what reached it.
struct Call {
  DISPID id;
  std::uint16_t flags;
  std::vector<VARIANT> passed;  // last argument first
  std::vector<DISPID> named;
  HRESULT result;
  std::string reached;          // "" when the member was not run
  // The value put there before the call: a row that keeps 77 expects invoke not to write an index.
  std::uint32_t argumentError = 77;
};

VARIANT i4(std::int32_t v) { VARIANT x; x.vt = VT_I4; x.lVal = v; return x; }
// The VARIANT owns the allocated string until VariantClear frees it.
VARIANT str(std::u16string_view v) { VARIANT x; x.vt = VT_BSTR; x.bstrVal = allocBstr(v); return x; }

TEST(DispatchTable, CallsAreCheckedAndConvertedBeforeTheMemberRuns) {
  // With the last argument first, {"text", "3"} calls AddComment("3", "text"): the "3" converts to
  // VT_I4. With "x" in its place the conversion fails, and the argument error is 1, its index in
  // passed.
  Call calls[] = {
      {1, DISPATCH_METHOD, {str(u"/out")}, {}, S_OK, "1 BSTR"},
      {1, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {str(u"/out")}, {}, S_OK, "1 BSTR"},
      {1, DISPATCH_PROPERTYPUT, {str(u"/out")}, {DISPID_PROPERTYPUT}, DISP_E_MEMBERNOTFOUND, ""},
      {1, DISPATCH_METHOD, {}, {}, DISP_E_BADPARAMCOUNT, ""},
      {2, DISPATCH_METHOD, {str(u"text"), str(u"3")}, {}, S_OK, "2 I4 BSTR"},
      {2, DISPATCH_METHOD, {str(u"text"), str(u"x")}, {}, DISP_E_TYPEMISMATCH, "", 1},
      {2, DISPATCH_METHOD, {i4(3), i4(2)}, {}, S_OK, "2 I4 BSTR"},
      {3, DISPATCH_PROPERTYGET, {i4(5)}, {}, S_OK, "3 I4"},
      {4, DISPATCH_PROPERTYPUT, {i4(-1)}, {DISPID_PROPERTYPUT}, S_OK, "4 BOOL"},
      {4, DISPATCH_PROPERTYPUT, {i4(-1)}, {}, DISP_E_PARAMNOTFOUND, ""},
      {4, DISPATCH_PROPERTYGET, {}, {}, DISP_E_MEMBERNOTFOUND, ""},
      {3, DISPATCH_PROPERTYGET, {i4(5)}, {7}, DISP_E_NONAMEDARGS, ""},
      {9, DISPATCH_METHOD, {}, {}, DISP_E_MEMBERNOTFOUND, ""},
  };
  for (Call& c : calls) {
    SCOPED_TRACE(std::to_string(c.id) + " flags " + std::to_string(c.flags));
    std::string reached;
    const MemberCall member = [&](DISPID id, VARIANT* arguments, VARIANT* result) {
      reached = std::to_string(id);
      const std::size_t count = table().members()[static_cast<std::size_t>(id - 1)].parameters.size();
      // Reads the arguments in declared order, the reverse of passed, so the "3" and "text" row
      // must give "2 I4 BSTR".
      for (std::size_t i = 0; i < count; ++i)
        reached += arguments[i].vt == VT_I4 ? " I4" : arguments[i].vt == VT_BSTR ? " BSTR" : " BOOL";
      if (id == 3) *result = str(u"named");
      return S_OK;
    };
    // Points into the row's own vectors, which therefore have to stay unchanged until invoke
    // returns.
    DISPPARAMS parameters{c.passed.data(), c.named.data(), static_cast<std::uint32_t>(c.passed.size()),
                          static_cast<std::uint32_t>(c.named.size())};
    VARIANT result;
    std::uint32_t argumentError = 77;
    EXPECT_EQ(table().invoke(c.id, c.flags, &parameters, &result, &argumentError, member), c.result);
    EXPECT_EQ(reached, c.reached);
    EXPECT_EQ(argumentError, c.argumentError);
    // Only a successful call of member 3 leaves a value; a refused call leaves the result empty.
    EXPECT_EQ(result.vt, c.id == 3 && c.result == S_OK ? VT_BSTR : VT_EMPTY);
    VariantClear(&result);
    // The caller still owns what it passed, after refused calls too.
    for (VARIANT& v : c.passed) VariantClear(&v);
  }
}

TEST(DispatchTable, TheMembersFailureIsTheResult) {
  VARIANT argument = str(u"/out");
  DISPPARAMS parameters{&argument, nullptr, 1, 0};
  const MemberCall failing = [](DISPID, VARIANT*, VARIANT*) { return E_FAIL; };
  // Null result and argument error pointers are accepted, and the member's own code comes back as
  // it is. S_FALSE below must likewise not turn into S_OK.
  EXPECT_EQ(table().invoke(1, DISPATCH_METHOD, &parameters, nullptr, nullptr, failing), E_FAIL);
  const MemberCall falseResult = [](DISPID, VARIANT*, VARIANT*) { return S_FALSE; };
  EXPECT_EQ(table().invoke(1, DISPATCH_METHOD, &parameters, nullptr, nullptr, falseResult), S_FALSE);
  // Without parameters the call is refused; S_FALSE here would mean the member had run.
  EXPECT_EQ(table().invoke(1, DISPATCH_METHOD, nullptr, nullptr, nullptr, falseResult), E_INVALIDARG);
  VariantClear(&argument);
}

}  // namespace
}  // namespace platform::com
