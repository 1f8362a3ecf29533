/*
 * Exercises the class factory and the aggregatable object base through a small probe class. Each
 * test starts with a fresh factory and module lock from the fixture, creates probes alone or
 * inside a stack-allocated outer object, and follows three counts: live probes, references on the
 * outer object and module locks. Together they show who holds whom and that everything is given
 * back.
 */
#include "platform/com/AggregatableObject.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ObjectSafety.h"

#include <gtest/gtest.h>

namespace platform::com {
namespace {

// Shared by all tests in this program, so each test must release its probes or the next one starts
// from a wrong count.
int liveProbes = 0;

// An object that offers IObjectSafety only.
class Probe final : public AggregatableObject<IObjectSafety> {
 public:
  Probe(IUnknown* outer, ModuleLock& module) : AggregatableObject(outer, module) { ++liveProbes; }
  ~Probe() override { --liveProbes; }
  HRESULT GetInterfaceSafetyOptions(const IID&, std::uint32_t*, std::uint32_t*) override { return S_OK; }
  HRESULT SetInterfaceSafetyOptions(const IID&, std::uint32_t, std::uint32_t) override { return S_OK; }

  static IUnknown* create(IUnknown* outer, ModuleLock& module) { return (new Probe(outer, module))->innerUnknown(); }

 protected:
  // Names only the probe's own interface. The tests expect IUnknown to be answered without it, and
  // null to come out as E_NOINTERFACE.
  IUnknown* findInterface(const IID& iid) override {
    return iid == IID_IObjectSafety ? static_cast<IObjectSafety*>(this) : nullptr;
  }
};

// An outer object that counts the calls its inner object forwards.
class Outer final : public IUnknown {
 public:
  // Refuses every interface, even the one the probe has, so E_NOINTERFACE from a probe's interface
  // shows that the query was forwarded here.
  HRESULT QueryInterface(const IID&, void** object) override {
    ++queries;
    *object = nullptr;
    return E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++references; }
  // Only counts and never deletes, because the tests keep this object on the stack. The count
  // starts at 1 for the test's own hold.
  std::uint32_t Release() override { return --references; }
  int queries = 0;
  std::uint32_t references = 1;
};

// module is declared before factory because members are built in that order and the factory is
// given a reference to it. The destructor body releases the factory while module still exists.
struct FactoryFixture : ::testing::Test {
  FactoryFixture() { factory->AddRef(); }  // the module's own reference
  ~FactoryFixture() override { factory->Release(); }
  ModuleLock module;
  ClassFactory* factory = new ClassFactory(&Probe::create, module);
};

TEST_F(FactoryFixture, AggregationIsOfferedForIUnknownOnly) {
  Outer outer;
  struct Case {
    const char* what;
    IUnknown* outer;
    IID iid;
    HRESULT result;
  };
  const Case cases[] = {
      {"alone, IUnknown", nullptr, IID_IUnknown, S_OK},
      {"alone, its interface", nullptr, IID_IObjectSafety, S_OK},
      {"alone, an interface it lacks", nullptr, IID_IDispatch, E_NOINTERFACE},
      {"aggregated, IUnknown", &outer, IID_IUnknown, S_OK},
      {"aggregated, its interface", &outer, IID_IObjectSafety, CLASS_E_NOAGGREGATION},
      {"aggregated, IDispatch", &outer, IID_IDispatch, CLASS_E_NOAGGREGATION},
  };
  for (const Case& c : cases) {
    // Starts as a non-null marker that is never followed, so the null check after a failed call
    // proves that CreateInstance cleared the output.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->CreateInstance(c.outer, c.iid, &object), c.result) << c.what;
    EXPECT_EQ(object != nullptr, c.result == S_OK) << c.what;
    // After a refusal no probe may be left, nor a module lock; after success there is exactly one
    // of each.
    EXPECT_EQ(liveProbes, c.result == S_OK ? 1 : 0) << c.what;
    EXPECT_EQ(module.count(), c.result == S_OK ? 1 : 0) << c.what;
    if (object != nullptr) {
      EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u) << c.what;
    }
    EXPECT_EQ(liveProbes, 0) << c.what;
    EXPECT_EQ(module.count(), 0) << c.what;
  }
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(FactoryFixture, AnAggregatedObjectForwardsToItsOuterObject) {
  Outer outer;
  IUnknown* inner = nullptr;
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&inner)), S_OK);
  IObjectSafety* safety = nullptr;
  // Asked through the inner IUnknown, the probe answers itself. The outer object's query count
  // stays 0, which is why it is 1 after the forwarded query below.
  ASSERT_EQ(inner->QueryInterface(IID_IObjectSafety, reinterpret_cast<void**>(&safety)), S_OK);
  EXPECT_EQ(outer.references, 2u) << "the interface counts on the outer object";
  void* other = nullptr;
  EXPECT_EQ(safety->QueryInterface(IID_IObjectSafety, &other), E_NOINTERFACE) << "asked of the outer object";
  EXPECT_EQ(outer.queries, 1);
  safety->Release();
  EXPECT_EQ(outer.references, 1u);
  // Releasing the interface only lowered the outer count from 2 to 1; the probe lives until its
  // inner IUnknown is released.
  EXPECT_EQ(liveProbes, 1);
  EXPECT_EQ(inner->Release(), 0u);
  EXPECT_EQ(liveProbes, 0);
}

TEST_F(FactoryFixture, OutsideReferencesAndLocksHoldTheModule) {
  // The fixture's own reference takes no module lock, or the module could never reach 0.
  EXPECT_EQ(module.count(), 0);
  IClassFactory* held = nullptr;
  ASSERT_EQ(factory->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&held)), S_OK);
  EXPECT_EQ(module.count(), 1) << "count 1 -> 2 takes the lock";
  held->AddRef();
  EXPECT_EQ(module.count(), 1) << "2 -> 3 takes none";
  held->Release();
  EXPECT_EQ(module.count(), 1);
  held->Release();
  EXPECT_EQ(module.count(), 0) << "2 -> 1 gives it back";
  // LockServer moves the lock count without a new reference to the factory.
  factory->LockServer(1);
  EXPECT_EQ(module.count(), 1);
  factory->LockServer(0);
  EXPECT_EQ(module.count(), 0);
  void* none = nullptr;
  EXPECT_EQ(factory->QueryInterface(IID_IDispatch, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace platform::com
