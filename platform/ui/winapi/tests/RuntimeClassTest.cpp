/*
 * Declares three small classes through the macros and checks their base chain, IsKindOf and
 * creation by record and by name. Two can be created, one derived from the other; the third
 * carries type information only.
 */
#include "platform/ui/winapi/RuntimeClass.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CTestBase : public CObject {
  DECLARE_DYNCREATE(CTestBase)
};
// Defines the factory, the record and a static registration object, which makes the name known
// before the tests run.
IMPLEMENT_DYNCREATE(CTestBase, CObject)

class CTestDerived : public CTestBase {
  DECLARE_DYNCREATE(CTestDerived)
};
IMPLEMENT_DYNCREATE(CTestDerived, CTestBase)

class CTestTypedOnly : public CObject {
  DECLARE_DYNAMIC(CTestTypedOnly)
};
// Passes a null factory, so the class is registered but cannot be created.
IMPLEMENT_DYNAMIC(CTestTypedOnly, CObject)

TEST(RuntimeClassTest, NamesBasesAndIsKindOf) {
  CTestDerived derived;
  EXPECT_STREQ("CTestDerived", derived.GetRuntimeClass()->m_lpszClassName);
  EXPECT_EQ(RUNTIME_CLASS(CTestBase), derived.GetRuntimeClass()->m_pBaseClass);
  EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CTestBase)));
  EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(derived.IsKindOf(RUNTIME_CLASS(CTestTypedOnly)));
  EXPECT_FALSE(derived.IsKindOf(nullptr));
  CTestBase base;
  // The relation runs one way: a base is not a kind of its derived class.
  EXPECT_FALSE(base.IsKindOf(RUNTIME_CLASS(CTestDerived)));
}

TEST(RuntimeClassTest, CreationByRecordAndByName) {
  // The factory returns a plain new object, which the caller owns.
  std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CTestDerived"));
  ASSERT_NE(nullptr, made);
  EXPECT_EQ(RUNTIME_CLASS(CTestDerived), made->GetRuntimeClass());
  std::unique_ptr<CObject> again(RUNTIME_CLASS(CTestBase)->CreateObject());
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(RUNTIME_CLASS(CTestBase), again->GetRuntimeClass());
  // Null for two reasons: this class has no factory, the next name has no record.
  EXPECT_EQ(nullptr, CRuntimeClass::CreateObject("CTestTypedOnly"));
  EXPECT_EQ(nullptr, CRuntimeClass::CreateObject("CNoSuchClass"));
  EXPECT_EQ(RUNTIME_CLASS(CTestTypedOnly), CRuntimeClass::FromName("CTestTypedOnly"));
}

}  // namespace
