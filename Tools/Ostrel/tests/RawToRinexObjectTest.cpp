// IQrd2Rnx over a converter that records each slot call before it does its work.

#include "Components/Brevin/raw/Qrd2Rinex.h"
#include "Components/Brevin/rinex/RinexCommentContainer.h"
#include "Tools/Ostrel/OstrelGuids.h"
#include "Tools/Ostrel/RawToRinexObject.h"
#include "Tools/Ostrel/tests/ServerTestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ostrel {
namespace {

using namespace servertest;
using Log = std::vector<std::string>;

// The texts of each comment collection a container holds, by target file type.
std::string describe(IRinexCommentContainer* container) {
  // Told apart from a container whose collections are empty, which reads " -1: 0: 1: 2: 3:".
  if (container == nullptr) return "null";
  std::string out;
  // Runs from -1 (common) to 3 (aux). A type without a collection prints like an empty one, so the
  // expected strings always show five numbers.
  for (int type = TargetCommon; type <= TargetAux; ++type) {
    IRinexComment* comment = nullptr;
    container->get_CommentByType(static_cast<TargetFileType>(type), &comment);
    out += " " + std::to_string(type) + ":";
    std::int32_t count = 0;
    if (comment != nullptr) comment->get_Count(&count);
    for (std::int32_t i = 0; i < count; ++i) {
      CString text;
      comment->get_Text(i, text);
      // Two texts in a collection read "nav one|nav two"; an empty text stored first would show as
      // a leading "|".
      out += (i ? "|" : "") + text;
    }
  }
  return out;
}

// The real converter with a log in front of its slots. Each override returns the base class's own
// result, so the tests see the converter's true answers along with the calls that reached it. An
// empty log after a refusal therefore means that the object refused by itself.
class SpyConverter final : public CQrd2Rinex {
 public:
  // Keeps a reference, so the log must outlive the converter.
  explicit SpyConverter(Log& log) : log_(log) {}

  HRESULT Convert(const CString& folder, IConvertedFiles* produced, const CString& temp) override {
    // -1 stays when no list is passed, which sets a missing list apart from an empty one ("list
    // 0").
    std::int32_t count = -1;
    if (produced != nullptr) produced->get_Count(&count);
    // Logged before the base class runs, so the list's count and the comments are those the object
    // handed over, not what the conversion made of them.
    log_.push_back("Convert " + folder + " list " + std::to_string(count) + " temp '" + temp + "' comments" +
                   describe(comments_));
    return CQrd2Rinex::Convert(folder, produced, temp);
  }
  HRESULT AddSourceFile(const CString& path) override { return note("AddSourceFile " + path, CQrd2Rinex::AddSourceFile(path)); }
  HRESULT put_ProgramVersion(const CString& t) override { return note("put_ProgramVersion " + t, CQrd2Rinex::put_ProgramVersion(t)); }
  HRESULT put_StartTime(std::uint32_t w, std::uint32_t ms) override {
    return note("put_StartTime " + std::to_string(w) + " " + std::to_string(ms), CQrd2Rinex::put_StartTime(w, ms));
  }
  HRESULT put_EndTime(std::uint32_t w, std::uint32_t ms) override {
    return note("put_EndTime " + std::to_string(w) + " " + std::to_string(ms), CQrd2Rinex::put_EndTime(w, ms));
  }
  HRESULT put_Decimation(std::uint32_t ms) override { return note("put_Decimation " + std::to_string(ms), CQrd2Rinex::put_Decimation(ms)); }
  HRESULT put_AntennaName(const CString& t) override { return note("put_AntennaName " + t, CQrd2Rinex::put_AntennaName(t)); }
  HRESULT put_AntennaSerialNumber(const CString& t) override {
    return note("put_AntennaSerialNumber " + t, CQrd2Rinex::put_AntennaSerialNumber(t));
  }
  HRESULT put_AgencyName(const CString& t) override { return note("put_AgencyName " + t, CQrd2Rinex::put_AgencyName(t)); }
  HRESULT put_Observer(const CString& t) override { return note("put_Observer " + t, CQrd2Rinex::put_Observer(t)); }
  HRESULT put_RunBy(const CString& t) override { return note("put_RunBy " + t, CQrd2Rinex::put_RunBy(t)); }
  HRESULT AddObservationType(ObservationType type) override {
    return note("AddObservationType " + std::to_string(type), CQrd2Rinex::AddObservationType(type));
  }
  HRESULT put_Comments(IRinexCommentContainer* comments) override {
    // Remembered only so that Convert can describe it. No reference is taken, so the pointer is
    // good until the object takes its container back with null.
    comments_ = comments;
    return note(std::string("put_Comments") + (comments == nullptr ? " null" : ""), CQrd2Rinex::put_Comments(comments));
  }
  HRESULT put_Kinematic(int k) override { return note("put_Kinematic " + std::to_string(k), CQrd2Rinex::put_Kinematic(k)); }
  HRESULT put_TargetFileTypes(std::uint32_t t) override {
    return note("put_TargetFileTypes " + std::to_string(t), CQrd2Rinex::put_TargetFileTypes(t));
  }
  HRESULT put_FileNameCreation(RinexFileNameCreationType c) override {
    return note("put_FileNameCreation " + std::to_string(c), CQrd2Rinex::put_FileNameCreation(c));
  }
  HRESULT put_MeteoModel(const CString& t) override { return note("put_MeteoModel " + t, CQrd2Rinex::put_MeteoModel(t)); }
  HRESULT put_MeteoType(const CString& t) override { return note("put_MeteoType " + t, CQrd2Rinex::put_MeteoType(t)); }
  HRESULT put_AuxModel(const CString& t) override { return note("put_AuxModel " + t, CQrd2Rinex::put_AuxModel(t)); }
  HRESULT put_AuxType(const CString& t) override { return note("put_AuxType " + t, CQrd2Rinex::put_AuxType(t)); }

 private:
  // The base call is an argument here, so it has already run when the entry is written: a setter
  // is logged after its work, unlike Convert.
  HRESULT note(std::string call, HRESULT result) {
    log_.push_back(std::move(call));
    return result;
  }
  Log& log_;
  IRinexCommentContainer* comments_ = nullptr;
};

// One object over a spy, held through IQrd2Rnx.
struct SpiedObject : ::testing::Test {
  // Made without an outer object. The test keeps the one reference got through QueryInterface and
  // never uses the pointer from new again.
  SpiedObject() {
    auto* made = new RawToRinexObject(nullptr, module, std::make_unique<SpyConverter>(log));
    made->innerUnknown()->QueryInterface(IID_IQrd2Rnx, reinterpret_cast<void**>(&object));
  }
  ~SpiedObject() override {
    // This one Release must destroy the object, and the module's count must fall back to 0; a
    // reference leaked by a test shows up here as a failure.
    object->Release();
    EXPECT_EQ(module.count(), 0);
  }
  // The calls since the last look.
  Log taken() { return std::exchange(log, {}); }
  // Lends the string for the length of the call: it is freed on return, so a setter that needs the
  // text later has to copy it.
  HRESULT call(HRESULT (IQrd2Rnx::*member)(BSTR), const std::string& value) {
    const platform::com::UniqueBstr text(platform::com::allocBstr(u16(value)));
    return (object->*member)(text.get());
  }
  // Returns "<null>" when no string was handed out and "" for an empty one. The BSTR belongs to
  // the caller and is freed here, also when the result is not the expected one.
  std::string created(std::int32_t flags, HRESULT expected = S_OK) {
    BSTR value = nullptr;
    EXPECT_EQ(object->get_CreatedRinexFile(flags, &value), expected) << flags;
    const platform::com::UniqueBstr held(value);
    return value == nullptr ? "<null>" : utf8(platform::com::bstrView(value));
  }

  // The spy refers to log and the object to module. Both outlive the object, as the destructor's
  // body releases it before any member is destroyed.
  Log log;
  platform::com::ModuleLock module;
  IQrd2Rnx* object = nullptr;
  testsupport::TempDir dir;
};

// No bits at all is an invalid argument, while bits that match no file are a success with an empty
// name. -1 has all bits set and so asks for any file.
TEST_F(SpiedObject, CreatedRinexFileBeforeAnyConversion) {
  EXPECT_EQ(created(0, E_INVALIDARG), "<null>");
  EXPECT_EQ(created(1), "");
  EXPECT_EQ(created(-1), "");
  EXPECT_EQ(object->get_CreatedRinexFile(1, nullptr), E_POINTER);
}

TEST_F(SpiedObject, ObservationTypesAddTheTypesOfTheirBitsInAscendingOrder) {
  // No bits: S_FALSE, and the converter is not called.
  EXPECT_EQ(object->put_ObservationTypes(0), S_FALSE);
  EXPECT_EQ(taken(), Log{});
  // 2047 is 2^11 - 1, bits 0 to 10, and gives eleven calls, one for each bit.
  EXPECT_EQ(object->put_ObservationTypes(2047), S_OK);
  Log eleven;
  for (int k = 0; k <= 10; ++k) eleven.push_back("AddObservationType " + std::to_string(k));
  EXPECT_EQ(taken(), eleven);
  // 0x800 and 0x1000 are bits 11 and 12 and are dropped; the two named flags leave the calls for 0
  // and 7.
  EXPECT_EQ(object->put_ObservationTypes(0x1000 | 0x800 | otfL2 | otfC1), S_OK) << "bits above 10 are ignored";
  EXPECT_EQ(taken(), (Log{"AddObservationType 0", "AddObservationType 7"}));
}

TEST_F(SpiedObject, SettersReachTheirConverterSlots) {
  // One setter call with the result the client gets and the log it must leave; an empty log stands
  // for a call that never reached the converter.
  struct Case {
    HRESULT result;
    std::function<HRESULT()> run;
    Log calls;
  };
  // Any value but VARIANT_FALSE arrives as 1, be it VARIANT_TRUE (-1) or 5. Flags pass through as
  // numbers: observation and navigation make 1 + 4 = 5. The S_FALSE for an empty program version
  // is the converter's own answer handed on. The agency name's three characters arrive as six GBK
  // bytes. AddSourceFile is logged although it fails, since there the converter refuses; the two
  // refused texts leave no entry.
  const Case cases[] = {
      {S_OK, [&] { return object->put_ForceKinematic(VARIANT_TRUE); }, {"put_Kinematic 1"}},
      {S_OK, [&] { return object->put_ForceKinematic(5); }, {"put_Kinematic 1"}},
      {S_OK, [&] { return object->put_ForceKinematic(VARIANT_FALSE); }, {"put_Kinematic 0"}},
      {S_OK, [&] { return object->put_Decimation(0); }, {"put_Decimation 0"}},
      {S_OK, [&] { return object->put_TargetFileTypes(ftfObservation | ftfNavigation); }, {"put_TargetFileTypes 5"}},
      {S_OK, [&] { return object->put_FileNameCreation(fctShort); }, {"put_FileNameCreation 2"}},
      {S_OK, [&] { return object->SetStartTime(2138, 451800000); }, {"put_StartTime 2138 451800000"}},
      {S_OK, [&] { return object->SetEndTime(2139, 0); }, {"put_EndTime 2139 0"}},
      {S_FALSE, [&] { return call(&IQrd2Rnx::put_ProgramVersion, ""); }, {"put_ProgramVersion "}},
      {S_OK, [&] { return call(&IQrd2Rnx::put_AntennaName, "QA200"); }, {"put_AntennaName QA200"}},
      {S_OK, [&] { return call(&IQrd2Rnx::put_AntennaSerialNumber, "A1"); }, {"put_AntennaSerialNumber A1"}},
      {S_OK, [&] { return call(&IQrd2Rnx::put_AgencyName, "测绘院"); }, {"put_AgencyName \xB2\xE2\xBB\xE6\xD4\xBA"}},
      {S_OK, [&] { return call(&IQrd2Rnx::put_Observer, "Li"); }, {"put_Observer Li"}},
      {S_OK, [&] { return call(&IQrd2Rnx::put_RunBy, "Wang"); }, {"put_RunBy Wang"}},
      {S_OK, [&] { return call(&IQrd2Rnx::put_MeteoModel, "M1"); }, {"put_MeteoModel M1"}},
      {S_OK, [&] { return call(&IQrd2Rnx::put_MeteoType, "T1"); }, {"put_MeteoType T1"}},
      {S_OK, [&] { return call(&IQrd2Rnx::put_AuxModel, "A2"); }, {"put_AuxModel A2"}},
      {S_OK, [&] { return call(&IQrd2Rnx::put_AuxType, ""); }, {"put_AuxType "}},
      // Text code page 936 cannot hold is refused, not handed on as '?'.
      {E_INVALIDARG, [&] { return call(&IQrd2Rnx::put_Observer, "\xF0\x9F\x98\x80"); }, {}},
      {E_INVALIDARG, [&] { return call(&IQrd2Rnx::put_AuxType, "\xED\x95\x9C"); }, {}},
      {E_INVALIDARG, [&] { return call(&IQrd2Rnx::AddSourceFile, "/missing/1.o00"); }, {"AddSourceFile /missing/1.o00"}},
  };
  // The expected call names the case in a failure message; a case without calls has none to show.
  // Taking the log after each run keeps the cases apart.
  for (const Case& c : cases) {
    const Log expected = c.calls;
    EXPECT_EQ(c.run(), c.result) << (expected.empty() ? "" : expected[0]);
    EXPECT_EQ(taken(), expected);
  }
  // A path keeps characters that code page 936 cannot hold.
  EXPECT_EQ(call(&IQrd2Rnx::AddSourceFile, "/tmp/\xF0\x9F\x98\x80/1.o00"), E_INVALIDARG);
  // The result is E_INVALIDARG here as for the refused strings below, so the log makes the
  // difference: the path reached the converter, its four UTF-8 bytes intact.
  EXPECT_EQ(taken(), Log{"AddSourceFile /tmp/\xF0\x9F\x98\x80/1.o00"});
  // 0xD800 is the first half of a surrogate pair; without the second half it has no UTF-8 form.
  const std::u16string lone = std::u16string(u"/tmp/") + char16_t(0xD800);
  const platform::com::UniqueBstr broken(platform::com::allocBstr(lone));
  EXPECT_EQ(object->AddSourceFile(broken.get()), E_INVALIDARG) << "a lone surrogate names no path";
  // Allocated with an explicit length so that the NUL stays inside the string: 6 characters, the
  // NUL and 10 more make 17.
  const platform::com::UniqueBstr cut(SysAllocStringLen(u"/tmp/a\0/etc/x.o00", 17));
  EXPECT_EQ(object->AddSourceFile(cut.get()), E_INVALIDARG) << "a NUL would cut the path short";
  EXPECT_EQ(object->Convert(cut.get()), E_INVALIDARG);
  // Covers the three refusals above. Convert checks its target before it hands over the comments,
  // so not even put_Comments is logged.
  EXPECT_EQ(taken(), Log{});
  // Other texts follow the opposite rule to paths: 2 + 1 + 4 = 7 characters go in and "Li" comes
  // out, with success.
  const platform::com::UniqueBstr observer(SysAllocStringLen(u"Li\0Wang", 7));
  EXPECT_EQ(object->put_Observer(observer.get()), S_OK);
  EXPECT_EQ(taken(), Log{"put_Observer Li"}) << "a text ends at its NUL";
}

TEST_F(SpiedObject, CommentsAccumulateInTheirCollectionsAndTheContainerIsTakenBack) {
  struct Comment {
    std::int32_t type;
    const char* text;
  };
  // Types outside the known ones, here 7 and -1, are accepted with S_OK and dropped: "never" turns
  // up in no collection below. The empty observation comment is dropped too, or the description
  // would read "0:|obs". The common comment lands in collection -1, so a comment type is not the
  // number of its collection. The order of adding is mixed on purpose of the check: the
  // collections sort the texts by kind.
  for (const Comment& c : {Comment{ctNavigationComment, "nav one"}, Comment{7, "never"}, Comment{-1, "never"},
                           Comment{ctCommonComment, "all"}, Comment{ctObservationComment, ""},
                           Comment{ctObservationComment, "obs"}, Comment{ctAuxComment, "aux"},
                           Comment{ctMeteoComment, "met"}}) {
    const platform::com::UniqueBstr text(platform::com::allocBstr(u16(c.text)));
    EXPECT_EQ(object->AddComment(static_cast<CommentType>(c.type), text.get()), S_OK) << c.type;
  }
  // U+1F600 has no place in code page 936. The refused text must leave nothing behind, which the
  // single "nav one" below confirms.
  const platform::com::UniqueBstr refused(platform::com::allocBstr(u"\U0001F600"));
  EXPECT_EQ(object->AddComment(ctNavigationComment, refused.get()), E_INVALIDARG);
  // Comments gather in the object; the converter hears of them at the next Convert.
  EXPECT_EQ(taken(), Log{});

  EXPECT_EQ(call(&IQrd2Rnx::Convert, dir.file("out")), E_FAIL) << "no source";
  // The container is lent for the conversion alone: handed over, used, then taken back with null,
  // also when the conversion fails.
  EXPECT_EQ(taken(), (Log{"put_Comments", "Convert " + dir.file("out") + " list 0 temp '' comments -1:all 0:obs 1:met 2:nav one 3:aux",
                          "put_Comments null"}));
  EXPECT_EQ(created(1), "") << "a failed conversion leaves the list empty";

  const platform::com::UniqueBstr more(platform::com::allocBstr(u"nav two"));
  // The comments survive a conversion, so the next one gets "nav one" and "nav two" in the order
  // they were added.
  object->AddComment(ctNavigationComment, more.get());
  EXPECT_EQ(call(&IQrd2Rnx::Convert, dir.file("out")), E_FAIL);
  // Entry 0 is put_Comments, entry 1 the conversion.
  EXPECT_EQ(taken()[1], "Convert " + dir.file("out") + " list 0 temp '' comments -1:all 0:obs 1:met 2:nav one|nav two 3:aux");
}

TEST_F(SpiedObject, EachConversionStartsWithAnEmptyListAndNamesItsFiles) {
  const std::string source = dir.file("测站/1.o00");
  std::filesystem::create_directories(dir.file("测站"));
  // The file has to exist before AddSourceFile, which refuses a missing one.
  writeRawFile(source, qrdgen::Generation::Older, 30);
  EXPECT_EQ(call(&IQrd2Rnx::AddSourceFile, source), S_OK);
  EXPECT_EQ(object->put_TargetFileTypes(ftfObservation | ftfNavigation), S_OK);
  const std::string target = dir.file("目标");
  ASSERT_EQ(call(&IQrd2Rnx::Convert, target), S_OK);
  const std::string observation = created(ftfObservation);
  const std::string navigation = created(ftfNavigation);
  // rfind with position 0 looks at the very start alone, so this asks whether the name begins with
  // the target folder.
  EXPECT_EQ(observation.rfind(target + "/", 0), 0u) << observation;
  EXPECT_EQ(navigation.rfind(target + "/", 0), 0u) << navigation;
  EXPECT_TRUE(std::filesystem::is_regular_file(observation));
  EXPECT_TRUE(std::filesystem::is_regular_file(navigation));
  EXPECT_NE(observation, navigation);
  // Kinds that were not produced give an empty name with S_OK, not an error.
  EXPECT_EQ(created(ftfMeteo | ftfAux), "");
  // Two kinds match but one name comes back. Which kind is listed first is left open, so either is
  // accepted.
  const std::string first = created(ftfObservation | ftfNavigation);
  EXPECT_TRUE(first == observation || first == navigation);
  EXPECT_EQ(created(-1), first) << "the first of the list";

  // Throws away the entries of the setup and the first conversion, so that the count of three
  // below covers the second one alone.
  taken();
  // No AddSourceFile in between: the sources stay with the converter from one conversion to the
  // next.
  ASSERT_EQ(call(&IQrd2Rnx::Convert, target), S_OK) << "the same sources again";
  const Log second = taken();
  ASSERT_EQ(second.size(), 3u);
  // "list 0" shows that the names of the first conversion are gone before the second starts; with
  // them kept, the count would not be 0.
  EXPECT_EQ(second[1].rfind("Convert " + target + " list 0 ", 0), 0u) << second[1];
  // The repeated conversion gives the file the same name again, not a new one beside it.
  EXPECT_EQ(created(ftfObservation), observation);
}

TEST_F(SpiedObject, TheObjectAnswersItsInterfacesAndClaimsNoSafety) {
  // Started at 9 so that a 0 afterwards proves the call wrote it.
  std::uint32_t supported = 9, enabled = 9;
  EXPECT_EQ(object->QueryInterface(IID_IObjectSafety, nullptr), E_POINTER);
  IObjectSafety* safety = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IObjectSafety, reinterpret_cast<void**>(&safety)), S_OK);
  for (const IID& iid : {IID_IUnknown, IID_IDispatch, IID_IQrd2Rnx, IID_IObjectSafety}) {
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(iid, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, 0u);
    EXPECT_EQ(enabled, 0u);
    // Asking for an option that is not supported fails, for the known flag as for the bit 4 below.
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(iid, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                                INTERFACESAFE_FOR_UNTRUSTED_CALLER), E_FAIL);
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(iid, 4, 4), E_FAIL);
    // With a mask of 0 no option is addressed, so the enabled bits 3 are ignored and the call
    // succeeds; the query after it still reads 0.
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(iid, 0, 3), S_OK);
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(iid, &supported, &enabled), S_OK);
    EXPECT_EQ(enabled, 0u);
  }
  // Set back to 9, because the outputs must be zeroed for an interface the object lacks as well.
  supported = enabled = 9;
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IRnx2CompactRnx, &supported, &enabled), E_NOINTERFACE);
  EXPECT_EQ(supported, 0u);
  EXPECT_EQ(enabled, 0u);
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IClassFactory, 0, 0), E_NOINTERFACE);
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, nullptr, &enabled), E_POINTER);
  // Gives back the reference from QueryInterface; without this the count check in the fixture's
  // destructor would fail.
  safety->Release();
}

// Each member by its name and by its DISPID, with arguments of other kinds converted.
TEST_F(SpiedObject, EveryMemberIsReachedByNameAndDispid) {
  // A member with its arguments in declared order, and the result and log that both ways of
  // calling it must give.
  struct Case {
    const char* name;
    DISPID id;
    std::uint16_t flags;
    std::vector<VARIANT> arguments;
    HRESULT result;
    Log calls;
  };
  // The rows stand in DISPID order, 1 to 21, and the type information check below indexes them by
  // position. Some arguments are of another kind than the member takes: the text "30000" becomes
  // the number 30000 and the number 42 the text "42". Convert fails for want of a source, and it
  // comes before AddComment, so its collections are still empty in both runs.
  Case cases[] = {
      {"Convert", 1, DISPATCH_METHOD, {text(dir.file("o"))}, E_FAIL, {"put_Comments", "Convert " + dir.file("o") + " list 0 temp '' comments -1: 0: 1: 2: 3:", "put_Comments null"}},
      {"AddSourceFile", 2, DISPATCH_METHOD, {text("/x/1.o00")}, E_INVALIDARG, {"AddSourceFile /x/1.o00"}},
      {"AddComment", 3, DISPATCH_METHOD, {text("3"), text("navigation")}, S_OK, {}},
      {"SetStartTime", 4, DISPATCH_METHOD, {i4(2138), text("1000")}, S_OK, {"put_StartTime 2138 1000"}},
      {"SetEndTime", 5, DISPATCH_METHOD, {i4(2139), i4(2000)}, S_OK, {"put_EndTime 2139 2000"}},
      {"CreatedRinexFile", 6, DISPATCH_PROPERTYGET, {i4(0)}, E_INVALIDARG, {}},
      {"Decimation", 7, DISPATCH_PROPERTYPUT, {text("30000")}, S_OK, {"put_Decimation 30000"}},
      {"ForceKinematic", 8, DISPATCH_PROPERTYPUT, {boolean(VARIANT_TRUE)}, S_OK, {"put_Kinematic 1"}},
      {"ObservationTypes", 9, DISPATCH_PROPERTYPUT, {i4(otfP2)}, S_OK, {"AddObservationType 6"}},
      {"TargetFileTypes", 10, DISPATCH_PROPERTYPUT, {i4(15)}, S_OK, {"put_TargetFileTypes 15"}},
      {"FileNameCreation", 11, DISPATCH_PROPERTYPUT, {i4(fctLong)}, S_OK, {"put_FileNameCreation 1"}},
      {"ProgramVersion", 12, DISPATCH_PROPERTYPUT, {text("P 1")}, S_OK, {"put_ProgramVersion P 1"}},
      {"AntennaName", 13, DISPATCH_PROPERTYPUT, {text("A")}, S_OK, {"put_AntennaName A"}},
      {"AntennaSerialNumber", 14, DISPATCH_PROPERTYPUT, {i4(42)}, S_OK, {"put_AntennaSerialNumber 42"}},
      {"AgencyName", 15, DISPATCH_PROPERTYPUT, {text("G")}, S_OK, {"put_AgencyName G"}},
      {"Observer", 16, DISPATCH_PROPERTYPUT, {text("O")}, S_OK, {"put_Observer O"}},
      {"RunBy", 17, DISPATCH_PROPERTYPUT, {text("R")}, S_OK, {"put_RunBy R"}},
      {"MeteoModel", 18, DISPATCH_PROPERTYPUT, {text("MM")}, S_OK, {"put_MeteoModel MM"}},
      {"MeteoType", 19, DISPATCH_PROPERTYPUT, {text("MT")}, S_OK, {"put_MeteoType MT"}},
      {"AuxModel", 20, DISPATCH_PROPERTYPUT, {text("AM")}, S_OK, {"put_AuxModel AM"}},
      {"AuxType", 21, DISPATCH_PROPERTYPUT, {text("AT")}, S_OK, {"put_AuxType AT"}},
  };
  ASSERT_EQ(std::size(cases), 21u);
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Holds the characters that names points to, so it must live as long as the array.
    const std::u16string wide = u16(c.name);
    const OLECHAR* names[] = {wide.c_str()};
    DISPID id = 0;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, c.id);
    // By DISPID with the arguments as given, then by name with copies.
    std::vector<VARIANT> copies(c.arguments.size());
    // Copies the strings too, so each pass has its own. VariantCopy clears its target first, which
    // works because the vector's new elements are zeroed, that is VT_EMPTY.
    for (std::size_t i = 0; i < copies.size(); ++i) VariantCopy(&copies[i], &c.arguments[i]);
    // DISPPARAMS lists arguments last to first: SetStartTime(2138, "1000") is passed as "1000",
    // 2138. These are shallow copies that share their strings with c.arguments, so they are not
    // cleared themselves.
    std::vector<VARIANT> reversed(c.arguments.rbegin(), c.arguments.rend());
    // A property put has to pass its new value as a named argument with this id; methods and gets
    // pass none.
    DISPID named = DISPID_PROPERTYPUT;
    const bool put = c.flags == DISPATCH_PROPERTYPUT;
    DISPPARAMS parameters{reversed.data(), put ? &named : nullptr, static_cast<std::uint32_t>(reversed.size()), put ? 1u : 0u};
    EXPECT_EQ(object->Invoke(c.id, IID_NULL, 0, c.flags, &parameters, nullptr, nullptr), c.result);
    EXPECT_EQ(taken(), c.calls);
    EXPECT_EQ(callByName(*object, c.name, c.flags, copies).result, c.result);
    EXPECT_EQ(taken(), c.calls);
    // Frees the strings the reversed list used as well, so it has to wait until the Invoke above
    // is done.
    for (VARIANT& v : c.arguments) VariantClear(&v);
  }
  // The interface id of Invoke is reserved and must be IID_NULL. The null parameters here and in
  // the next call show that both refusals come before the arguments are read.
  EXPECT_EQ(object->Invoke(1, IID_IQrd2Rnx, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr), DISP_E_UNKNOWNINTERFACE);
  // One past the last member.
  EXPECT_EQ(object->Invoke(22, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
  std::uint32_t count = 7;
  EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  void* found = nullptr;
  ASSERT_EQ(object->GetTypeInfo(0, 0, &found), S_OK);
  auto* info = static_cast<ITypeInfo*>(found);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, IID_IQrd2Rnx);
  // Counts the interface's own members, without those of IUnknown and IDispatch.
  EXPECT_EQ(attributes->cFuncs, 21);
  EXPECT_EQ(attributes->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FNONEXTENSIBLE),
            TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FNONEXTENSIBLE);
  info->ReleaseTypeAttr(attributes);
  // Index 0 holds DISPID 1, so a member inserted in the middle would shift the ids clients may
  // have stored.
  for (std::uint32_t index = 0; index < 21; ++index) {
    FUNCDESC* description = nullptr;
    ASSERT_EQ(info->GetFuncDesc(index, &description), S_OK);
    EXPECT_EQ(description->memid, static_cast<DISPID>(index + 1)) << "DISPID = position";
    // Ties each function's kind to the flag that the same row of the table was invoked with.
    EXPECT_EQ(description->invkind, cases[index].flags == DISPATCH_METHOD        ? INVOKE_FUNC
                                    : cases[index].flags == DISPATCH_PROPERTYPUT ? INVOKE_PROPERTYPUT
                                                                                 : INVOKE_PROPERTYGET);
    info->ReleaseFuncDesc(description);
  }
  BSTR help = nullptr;
  ASSERT_EQ(info->GetDocumentation(DISPID_IQrd2Rnx_SetStartTime, nullptr, &help), S_OK);
  EXPECT_EQ(std::u16string(platform::com::bstrView(help)), u"method SetStartTime : Convert epochs later then this");
  SysFreeString(help);
  // Room for the member's own name and its two parameters; the member comes first, so names[2] is
  // the second parameter.
  BSTR names[3] = {};
  std::uint32_t named = 0;
  ASSERT_EQ(info->GetNames(DISPID_IQrd2Rnx_SetEndTime, names, 3, &named), S_OK);
  ASSERT_EQ(named, 3u);
  EXPECT_EQ(std::u16string(platform::com::bstrView(names[2])), u"GPSMsecs");
  // GetNames hands its strings to the caller, who frees them.
  for (BSTR name : names) SysFreeString(name);
  info->Release();
  // There is one type information, at index 0, so 1 is already out of range.
  EXPECT_EQ(object->GetTypeInfo(1, 0, &found), DISP_E_BADINDEX);
  // The navigation comment of case 3 reached its collection, filed under 2.
  EXPECT_EQ(call(&IQrd2Rnx::Convert, dir.file("o")), E_FAIL);
  // The text stands there twice because the loop made each call twice, by DISPID and by name.
  EXPECT_EQ(taken()[1], "Convert " + dir.file("o") + " list 0 temp '' comments -1: 0: 1: 2:navigation|navigation 3:");
}

}  // namespace
}  // namespace ostrel
