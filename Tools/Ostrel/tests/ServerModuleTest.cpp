// The built server library as clients reach it: registered in a test registry, loaded with
// dlopen, its classes created by ProgID and CLSID.

#include "Tools/Ostrel/OstrelGuids.h"
#include "Tools/Ostrel/OstrelInterfaces.h"
#include "Tools/Ostrel/Registration.h"
#include "Tools/Ostrel/tests/ServerTestFiles.h"
#include "platform/com/Activation.h"
#include "platform/com/ObjectSafety.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "tools/testsupport/GbkFolders.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ostrel {
namespace {

using platform::registry::Hive;

// One row ties a ProgID to its class and dual interface. Qrd2Rnx and Qrd42Rnx share IID_IQrd2Rnx,
// so a test that picks its expectations by dual treats those two alike.
struct ClassCase {
  const char* progId;
  GUID clsid;
  GUID dual;
};
const ClassCase kClassCases[] = {
    {"crv.Ostrel.Qrd2Rnx", CLSID_Qrd2Rnx, IID_IQrd2Rnx},
    {"crv.Ostrel.Qrd42Rnx", CLSID_Qrd42Rnx, IID_IQrd2Rnx},
    {"crv.Ostrel.Rnx2CompactRnx", CLSID_Rnx2CompactRnx, IID_IRnx2CompactRnx},
};

// Each test gets a fresh fixture, so it registers the server anew in its own registry.
// canUnloadNow must say S_OK at both ends: a leaked reference fails the test that leaked it, and a
// count left over from before stops the next one in SetUp.
class RegisteredServer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    library = platform::com::loadServerLibrary(OSTREL_LIBRARY, &error);
    ASSERT_NE(library, nullptr) << error;
    ASSERT_NE(library->registerServer, nullptr);
    ASSERT_NE(library->canUnloadNow, nullptr);
    ASSERT_EQ(library->registerServer(), S_OK) << platform::registry::lastError();
    ASSERT_EQ(library->canUnloadNow(), S_OK) << "a test before left something alive";
  }
  void TearDown() override {
    // TearDown also runs after a fatal failure in SetUp, when the library may not have loaded and
    // the pointer is still null.
    if (library != nullptr) {
      EXPECT_EQ(library->canUnloadNow(), S_OK) << "everything released";
    }
  }

  testsupport::ScopedRegistry registry;
  const platform::com::ServerLibrary* library = nullptr;
};

// An outer object that hands every query on to the object it aggregates.
class Outer final : public IUnknown {
 public:
  // IUnknown is answered with the outer object itself, which keeps one identity for the whole
  // aggregate. Other queries go to the inner object's own IUnknown; inner stays null until the
  // test has stored what createInstance returned.
  HRESULT QueryInterface(const IID& iid, void** object) override {
    if (iid == IID_IUnknown) {
      *object = this;
      AddRef();
      return S_OK;
    }
    return inner == nullptr ? E_NOINTERFACE : inner->QueryInterface(iid, object);
  }
  std::uint32_t AddRef() override { return ++references; }
  // Counts only and never deletes, since the test keeps the outer object on its stack. The count
  // starts at 1 for the test's own hold.
  std::uint32_t Release() override { return --references; }
  IUnknown* inner = nullptr;
  std::uint32_t references = 1;
};

TEST_F(RegisteredServer, ProgIdsResolveThroughCurVerToTheirClasses) {
  for (const ClassCase& c : kClassCases) {
    CLSID clsid{};
    std::string versioned;
    ASSERT_EQ(platform::com::clsidFromProgId(c.progId, &clsid, &versioned), S_OK) << c.progId;
    // The version-independent name leads to the versioned one, so crv.Ostrel.Qrd2Rnx must report
    // crv.Ostrel.Qrd2Rnx.1 on its way to the CLSID.
    EXPECT_EQ(versioned, std::string(c.progId) + ".1");
    EXPECT_TRUE(clsid == c.clsid) << c.progId;
    std::filesystem::path path;
    ASSERT_EQ(platform::com::inprocServerPath(clsid, &path), S_OK);
    EXPECT_EQ(path, std::filesystem::absolute(OSTREL_LIBRARY));
  }
  CLSID clsid{};
  EXPECT_EQ(platform::com::clsidFromProgId("crv.Ostrel.Missing", &clsid), CO_E_CLASSSTRING);
}

// COM lets an aggregate be created only through IUnknown, because the outer object needs the inner
// one's own, non-delegating IUnknown. The dual interface and IDispatch are therefore refused
// first, then IUnknown is accepted and the reference counts are followed to the end.
TEST_F(RegisteredServer, AggregationIsRefusedForEveryInterfaceButIUnknown) {
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(c.progId);
    Outer outer;
    void* object = nullptr;
    EXPECT_EQ(platform::com::createInstance(c.clsid, &outer, c.dual, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(platform::com::createInstance(c.clsid, &outer, IID_IDispatch, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(platform::com::createInstance(c.clsid, &outer, IID_IUnknown, &object), S_OK);
    // This pointer is the inner object's own IUnknown. It holds the single reference that keeps
    // the inner object alive and is not counted on outer, whose count is still 1.
    outer.inner = static_cast<IUnknown*>(object);
    // The aggregated object's interface counts on, and asks, the outer object.
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(outer.inner->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    // Querying the inner IUnknown for IDispatch adds its reference to the outer object, 1 to 2.
    // The identity query below makes it 3, and the two releases bring it back to 1.
    EXPECT_EQ(outer.references, 2u);
    IUnknown* identity = nullptr;
    ASSERT_EQ(dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, &outer);
    identity->Release();
    dispatch->Release();
    EXPECT_EQ(outer.references, 1u);
    EXPECT_EQ(library->canUnloadNow(), S_FALSE) << "the aggregated object lives";
    // The inner object goes last, once its delegating interfaces are released. Its count must
    // reach 0 here or TearDown finds the module still in use.
    EXPECT_EQ(outer.inner->Release(), 0u);
  }
}

TEST_F(RegisteredServer, EachObjectAnswersItsInterfaces) {
  struct Case {
    GUID clsid;
    GUID iid;
    HRESULT result;
  };
  const Case cases[] = {
      {CLSID_Qrd2Rnx, IID_IUnknown, S_OK},          {CLSID_Qrd2Rnx, IID_IQrd2Rnx, S_OK},
      {CLSID_Qrd2Rnx, IID_IDispatch, S_OK},         {CLSID_Qrd2Rnx, IID_IObjectSafety, S_OK},
      {CLSID_Qrd2Rnx, IID_IRnx2CompactRnx, E_NOINTERFACE}, {CLSID_Qrd2Rnx, IID_IClassFactory, E_NOINTERFACE},
      {CLSID_Qrd42Rnx, IID_IQrd2Rnx, S_OK},         {CLSID_Qrd42Rnx, IID_IObjectSafety, S_OK},
      {CLSID_Qrd42Rnx, IID_IRnx2CompactRnx, E_NOINTERFACE},
      {CLSID_Rnx2CompactRnx, IID_IUnknown, S_OK},   {CLSID_Rnx2CompactRnx, IID_IRnx2CompactRnx, S_OK},
      {CLSID_Rnx2CompactRnx, IID_IDispatch, S_OK},  {CLSID_Rnx2CompactRnx, IID_IObjectSafety, S_OK},
      {CLSID_Rnx2CompactRnx, IID_IQrd2Rnx, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::com::guidToString(c.clsid) + " " + platform::com::guidToString(c.iid));
    // The out pointer starts as a non-null dummy, so a refused query passes the next check only if
    // the server itself writes null.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(platform::com::createInstance(c.clsid, nullptr, c.iid, &object), c.result);
    EXPECT_EQ(object != nullptr, c.result == S_OK);
    if (object == nullptr) continue;
    auto* unknown = static_cast<IUnknown*>(object);
    // The dual interface and IDispatch are one implementation.
    void* dual = nullptr;
    void* dispatch = nullptr;
    // Both Qrd classes answer IID_IQrd2Rnx, so only the CompactRnx class needs the other
    // interface.
    const GUID own = c.clsid == CLSID_Rnx2CompactRnx ? IID_IRnx2CompactRnx : IID_IQrd2Rnx;
    ASSERT_EQ(unknown->QueryInterface(own, &dual), S_OK);
    ASSERT_EQ(unknown->QueryInterface(IID_IDispatch, &dispatch), S_OK);
    EXPECT_EQ(dual, dispatch);
    static_cast<IUnknown*>(dual)->Release();
    static_cast<IUnknown*>(dispatch)->Release();
    EXPECT_EQ(library->canUnloadNow(), S_FALSE) << "an object lives";
    // With dual and dispatch released, the reference from createInstance is the last one, and
    // dropping it must destroy the object.
    EXPECT_EQ(unknown->Release(), 0u);
  }
}

// The module keeps one reference to each class object it has made, so a client's first pointer
// already counts 2. From 2 upwards the module may not be unloaded; back at 1 it may.
TEST_F(RegisteredServer, ClassObjectsHoldTheModuleFromTheirSecondReference) {
  IClassFactory* factory = nullptr;
  ASSERT_EQ(library->getClassObject(CLSID_Qrd2Rnx, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(library->canUnloadNow(), S_FALSE) << "1 -> 2";
  EXPECT_EQ(factory->AddRef(), 3u);
  EXPECT_EQ(factory->Release(), 2u);
  EXPECT_EQ(library->canUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->Release(), 1u) << "the module's own reference stays";
  EXPECT_EQ(library->canUnloadNow(), S_OK) << "2 -> 1";

  // The variable is reused with IID_IUnknown yet called as an IClassFactory. That holds because
  // the class object gives the same pointer for both, which the comparison with again confirms
  // below.
  ASSERT_EQ(library->getClassObject(CLSID_Rnx2CompactRnx, IID_IUnknown, reinterpret_cast<void**>(&factory)), S_OK);
  EXPECT_EQ(factory->LockServer(1), S_OK);
  factory->Release();
  // The client's reference is already gone, so only the lock can still hold the module here.
  EXPECT_EQ(library->canUnloadNow(), S_FALSE) << "locked";
  EXPECT_EQ(factory->LockServer(0), S_OK) << "the module keeps its class object alive";
  EXPECT_EQ(library->canUnloadNow(), S_OK);

  IClassFactory* again = nullptr;
  ASSERT_EQ(library->getClassObject(CLSID_Rnx2CompactRnx, IID_IClassFactory, reinterpret_cast<void**>(&again)), S_OK);
  EXPECT_EQ(again, factory) << "made once, kept for the life of the module";
  again->Release();
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(library->getClassObject(CLSID_Qrd2Rnx, IID_IDispatch, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  // A null out pointer is reported as an error and not written through.
  EXPECT_EQ(library->getClassObject(CLSID_Qrd2Rnx, IID_IClassFactory, nullptr), E_POINTER);
}

TEST_F(RegisteredServer, UnknownClassesAreRefused) {
  const GUID unknown{0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(library->getClassObject(unknown, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  // The type library's GUID belongs to this server but names no class, so it is refused like a
  // foreign one.
  EXPECT_EQ(library->getClassObject(ostrel::LIBID_OstrelLib, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  // Activation fails at two different stages. Without a CLSID key the class is not registered;
  // once the key below names a missing file, the same call gets as far as loading and reports the
  // library instead.
  EXPECT_EQ(platform::com::createInstance(unknown, nullptr, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
  // Registered with a library that is not there.
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine,
                                              "SOFTWARE\\Classes\\CLSID\\" + platform::com::guidToString(unknown) +
                                                  "\\InprocServer32",
                                              "", "/nonexistent/libNone.so"));
  EXPECT_EQ(platform::com::createInstance(unknown, nullptr, IID_IUnknown, &object), CO_E_DLLNOTFOUND);
}

// Clients may bind to the numbers instead of the names, so the lists must keep the order of the
// interface. DISPIDs start at 1: Convert is 1 in both, while ProgramVersion is 12 in the first
// list and 3 in the second.
TEST_F(RegisteredServer, EveryMemberIsNamedByItsPosition) {
  const std::vector<std::string> qrd2Rnx = {
      "Convert", "AddSourceFile", "AddComment", "SetStartTime", "SetEndTime", "CreatedRinexFile", "Decimation",
      "ForceKinematic", "ObservationTypes", "TargetFileTypes", "FileNameCreation", "ProgramVersion", "AntennaName",
      "AntennaSerialNumber", "AgencyName", "Observer", "RunBy", "MeteoModel", "MeteoType", "AuxModel", "AuxType"};
  const std::vector<std::string> rnx2CompactRnx = {"Convert", "SourceFile", "ProgramVersion",
                                                   "CreatedCompactRinexFile"};
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(c.progId);
    CLSID clsid{};
    ASSERT_EQ(platform::com::clsidFromProgId(c.progId, &clsid), S_OK);
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(platform::com::createInstance(clsid, nullptr, IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    const auto& names = c.dual == IID_IQrd2Rnx ? qrd2Rnx : rnx2CompactRnx;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The converted name is held in a local because the array below only points into it during
      // the call.
      const std::u16string wide = servertest::u16(names[i]);
      const OLECHAR* name[] = {wide.c_str()};
      DISPID id = 0;
      EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, name, 1, 0, &id), S_OK) << names[i];
      EXPECT_EQ(id, static_cast<DISPID>(i + 1)) << names[i];
    }
    const OLECHAR* missing[] = {u"Missing"};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, missing, 1, 0, &id), DISP_E_UNKNOWNNAME);
    // The interface argument is reserved and must be IID_NULL. Any other value is reported before
    // the name matters, hence a different error for the same missing name.
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_IDispatch, missing, 1, 0, &id), DISP_E_UNKNOWNINTERFACE);
    // The safety claim of every class.
    IObjectSafety* safety = nullptr;
    ASSERT_EQ(dispatch->QueryInterface(IID_IObjectSafety, reinterpret_cast<void**>(&safety)), S_OK);
    // Both start at 9 so that a call which returns S_OK without writing them fails the zero
    // checks.
    std::uint32_t supported = 9, enabled = 9;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(c.dual, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, 0u);
    EXPECT_EQ(enabled, 0u);
    // As no option is supported, a request to set one has to fail.
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(c.dual, 3, 1), E_FAIL);
    safety->Release();
    dispatch->Release();
  }
}

// The parent keys are shared with other COM servers, so unregistering may delete only the entries
// below them that belong to this server.
TEST_F(RegisteredServer, UnregisteringRemovesTheServerAndKeepsTheParents) {
  ASSERT_EQ(library->unregisterServer(), S_OK);
  for (const ClassCase& c : kClassCases) {
    CLSID clsid{};
    EXPECT_EQ(platform::com::clsidFromProgId(c.progId, &clsid), CO_E_CLASSSTRING);
    EXPECT_FALSE(platform::registry::keyExists(Hive::LocalMachine, "SOFTWARE\\Classes\\" + std::string(c.progId) + ".1"));
    EXPECT_FALSE(platform::registry::keyExists(Hive::LocalMachine,
                                               "SOFTWARE\\Classes\\CLSID\\" + platform::com::guidToString(c.clsid)));
  }
  for (const char* kept : {"AppID", "CLSID", "TypeLib", "Interface"})
    EXPECT_TRUE(platform::registry::keyExists(Hive::LocalMachine, std::string("SOFTWARE\\Classes\\") + kept)) << kept;
  for (const char* gone : {"AppID\\Ostrel.DLL", "TypeLib\\{388005A4-AE71-4122-883F-F89FCD5325A2}",
                           "Interface\\{1AF7B92F-2755-4308-8822-697F49B20C95}",
                           "AppID\\{D461E7F7-5525-4A14-B525-1ADC7A5E09B1}"})
    EXPECT_FALSE(platform::registry::keyExists(Hive::LocalMachine, std::string("SOFTWARE\\Classes\\") + gone)) << gone;
}

// The server in a folder named in GBK bytes is registered by those bytes, so the registry's
// text leads back to it, also beside its UTF-8 twin (whose text would name the twin): what
// activation reads is the very module registered.
TEST(ServerRegistration, AServerInAFolderNamedInGbkBytesIsRegisteredByThoseBytes) {
  // This test calls registerServer and unregisterServer directly with a path of its choice,
  // without the fixture's loaded library, so it needs its own registry.
  testsupport::ScopedRegistry registry;
  testsupport::TempDir dir;
  const std::string server =
      "SOFTWARE\\Classes\\CLSID\\" + platform::com::guidToString(CLSID_Qrd2Rnx) + "\\InprocServer32";
  for (const testsupport::GbkFolder& c : testsupport::makeGbkFolders(dir.path())) {
    const std::string module = c.folder + "/libOstrel.so";
    // Clears the previous folder's registration, so what is read below was written in this round.
    // In the first round nothing is registered yet, and that must succeed too.
    ASSERT_EQ(unregisterServer(dir.path() + "/before.so"), S_OK);
    EXPECT_EQ(registerServer(module), S_OK) << module;
    const std::string registered = platform::registry::readString(Hive::LocalMachine, server, "").value_or("");
    // A folder of UTF-8 names is written as a Windows program writes it, its GBK text.
    if (!c.text.empty() && platform::text::utf8ToUtf16Strict(c.folder)) EXPECT_EQ(registered, c.text + "/libOstrel.so");
    std::filesystem::path activated;
    EXPECT_EQ(platform::com::inprocServerPath(CLSID_Qrd2Rnx, &activated), S_OK);
    // Compared with the path as bytes, so landing in the twin folder would fail even where both
    // names read the same.
    EXPECT_EQ(activated, module);
  }
}

}  // namespace
}  // namespace ostrel
