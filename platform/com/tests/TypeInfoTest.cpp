/*
 * Checks the type information built over a dispatch table: the interface's attributes, each
 * member's description, names and help text, and the errors for members that do not exist. The
 * second test hands a call to a recording object and checks the lookup that offers this type
 * information at index 0 alone. Descriptions are borrowed and given back to the object that made
 * them, while returned strings belong to the caller.
 */
#include "platform/com/TypeInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::com {
namespace {

constexpr GUID kIid{0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};

// Beyond ids, kinds and parameter types, these entries carry the result type, parameter names and
// help text that the type information has to report.
const DispatchTable& table() {
  static const DispatchTable members({
      {1, "Convert", MemberKind::Method, {VT_BSTR}, VT_EMPTY, {"TargetPath"}, "method Convert"},
      {2, "AddComment", MemberKind::Method, {VT_I4, VT_BSTR}, VT_EMPTY, {"Type", "Comment"}, "method AddComment"},
      {3, "Created", MemberKind::PropertyGet, {VT_I4}, VT_BSTR, {"FileTypeFlag"}, "property Created"},
      {4, "Kinematic", MemberKind::PropertyPut, {VT_BOOL}, VT_EMPTY, {}, "property Kinematic"},
  });
  return members;
}

// One object serves both tests, so a test must not leave it changed for the other.
DualInterfaceTypeInfo& info() {
  static DualInterfaceTypeInfo typeInfo({kIid, "IConvert", "IConvert Interface", 1, 0}, table());
  return typeInfo;
}

// Takes over the string and frees it after copying, so it may be called only once for each BSTR.
std::u16string text(BSTR value) {
  std::u16string out(bstrView(value));
  SysFreeString(value);
  return out;
}

TEST(DualInterfaceTypeInfo, DescribesTheInterfaceAndEachMember) {
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info().GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, kIid);
  EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
  EXPECT_EQ(attributes->cFuncs, 4);
  // Masked to these three flags, so other flags may be set without failing the test.
  EXPECT_EQ(attributes->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FNONEXTENSIBLE),
            TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FNONEXTENSIBLE);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  info().ReleaseTypeAttr(attributes);

  const struct {
    DISPID id;
    INVOKEKIND kind;
    std::vector<VARTYPE> parameters;
    VARTYPE result;
    // The member's own name comes first, then its parameter names. Kinematic has a parameter but
    // no name for it, so its list holds one entry.
    std::vector<std::u16string> names;
    std::u16string help;
  } members[] = {
      {1, INVOKE_FUNC, {VT_BSTR}, VT_EMPTY, {u"Convert", u"TargetPath"}, u"method Convert"},
      {2, INVOKE_FUNC, {VT_I4, VT_BSTR}, VT_EMPTY, {u"AddComment", u"Type", u"Comment"}, u"method AddComment"},
      {3, INVOKE_PROPERTYGET, {VT_I4}, VT_BSTR, {u"Created", u"FileTypeFlag"}, u"property Created"},
      {4, INVOKE_PROPERTYPUT, {VT_BOOL}, VT_EMPTY, {u"Kinematic"}, u"property Kinematic"},
  };
  // Functions are fetched by position from 0, while names and documentation are fetched by id:
  // index 0 is id 1.
  for (std::uint32_t index = 0; index < std::size(members); ++index) {
    SCOPED_TRACE(index);
    const auto& expected = members[index];
    FUNCDESC* description = nullptr;
    ASSERT_EQ(info().GetFuncDesc(index, &description), S_OK);
    EXPECT_EQ(description->memid, expected.id);
    EXPECT_EQ(description->invkind, expected.kind);
    // Copies the types out before ReleaseFuncDesc, after which the description must not be read.
    EXPECT_EQ(std::vector<VARTYPE>(description->parameterTypes, description->parameterTypes + description->cParams),
              expected.parameters);
    EXPECT_EQ(description->returnType, expected.result);
    info().ReleaseFuncDesc(description);

    // Four slots are more than the longest list, AddComment with its two parameters, so no names
    // are cut off here.
    BSTR names[4] = {};
    std::uint32_t count = 0;
    ASSERT_EQ(info().GetNames(expected.id, names, 4, &count), S_OK);
    std::vector<std::u16string> got;
    for (std::uint32_t i = 0; i < count; ++i) got.push_back(text(names[i]));
    EXPECT_EQ(got, expected.names);
    BSTR name = nullptr, help = nullptr;
    ASSERT_EQ(info().GetDocumentation(expected.id, &name, &help), S_OK);
    EXPECT_EQ(text(name), expected.names[0]);
    EXPECT_EQ(text(help), expected.help);
  }
  BSTR name = nullptr, help = nullptr;
  // MEMBERID_NIL asks for the interface itself instead of a member.
  ASSERT_EQ(info().GetDocumentation(MEMBERID_NIL, &name, &help), S_OK);
  EXPECT_EQ(text(name), u"IConvert");
  EXPECT_EQ(text(help), u"IConvert Interface");
  // Fewer names than there are: only as many as asked for.
  BSTR one[1] = {};
  std::uint32_t count = 0;
  ASSERT_EQ(info().GetNames(2, one, 1, &count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(text(one[0]), u"AddComment");

  FUNCDESC* description = nullptr;
  // Positions run from 0 to 3, so 4 is the first one past the end, although 4 is a valid id.
  EXPECT_EQ(info().GetFuncDesc(4, &description), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(description, nullptr);
  EXPECT_EQ(info().GetNames(9, one, 1, &count), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(info().GetDocumentation(9, &name, nullptr), TYPE_E_ELEMENTNOTFOUND);
  // Lower case on purpose: the lookup disregards case here as it does in the table.
  const OLECHAR* lookup[] = {u"kinematic"};
  DISPID id = 0;
  EXPECT_EQ(info().GetIDsOfNames(lookup, 1, &id), S_OK);
  EXPECT_EQ(id, 4);
}

// An object whose IDispatch records the call the type information hands it.
struct RecordingDispatch : IDispatch {
  DISPID member = 0;
  std::uint16_t flags = 0;
  HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
  // The counts are fixed because the object lives on the test's stack and must not delete itself.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  HRESULT GetTypeInfoCount(std::uint32_t*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(std::uint32_t, LCID, void**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(const IID&, const OLECHAR* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t how, DISPPARAMS*, VARIANT*, std::uint32_t*) override {
    member = id;
    flags = how;
    // A success code other than S_OK, so the test can tell that the object's own result was passed
    // on.
    return S_FALSE;
  }
};

TEST(DualInterfaceTypeInfo, InvokesThroughTheObjectAndIsTheOnlyTypeInformation) {
  RecordingDispatch object;
  // The object is handed over as its IDispatch pointer. Id and flags must reach its Invoke
  // unchanged.
  EXPECT_EQ(info().Invoke(static_cast<IDispatch*>(&object), 4, DISPATCH_PROPERTYPUT, nullptr, nullptr, nullptr),
            S_FALSE);
  EXPECT_EQ(object.member, 4);
  EXPECT_EQ(object.flags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(info().Invoke(nullptr, 4, DISPATCH_PROPERTYPUT, nullptr, nullptr, nullptr), E_INVALIDARG);

  void* found = nullptr;
  EXPECT_EQ(typeInfoAt(info(), 0, &found), S_OK);
  EXPECT_EQ(found, static_cast<ITypeInfo*>(&info()));
  // Gives back the reference that came with the pointer.
  static_cast<ITypeInfo*>(found)->Release();
  EXPECT_EQ(typeInfoAt(info(), 1, &found), DISP_E_BADINDEX);
  // The pointer still held the earlier result, so null proves that the failed call cleared it.
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(typeInfoAt(info(), 0, nullptr), E_POINTER);
  void* asUnknown = nullptr;
  EXPECT_EQ(info().QueryInterface(IID_ITypeInfo, &asUnknown), S_OK);
  EXPECT_EQ(info().QueryInterface(IID_IDispatch, &asUnknown), E_NOINTERFACE);
  // Set by the successful query before, so null here shows that the refused one reset it.
  EXPECT_EQ(asUnknown, nullptr);
}

}  // namespace
}  // namespace platform::com
