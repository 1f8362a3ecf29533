// IRnx2CompactRnx over the converter library's Compact RINEX converter.

#include "Tools/Ostrel/CompactRinexObject.h"
#include "Tools/Ostrel/OstrelGuids.h"
#include "Tools/Ostrel/tests/ServerTestFiles.h"
#include "platform/fs/FileFromText.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ostrel {
namespace {

using namespace servertest;

const std::string kObservation = std::string(TERRAK_TESTDATA_DIR) + "/gnss/obs/delf0010.21o";
const std::string kPublished = std::string(TERRAK_TESTDATA_DIR) + "/gnss/crx/delf0010.21d";

// The text with LF line ends and without its second line (CRINEX PROG / DATE).
std::string comparable(const std::string& text) {
  std::string lf;
  for (const char c : text)
    if (c != '\r') lf += c;
  const std::size_t first = lf.find('\n');
  const std::size_t second = lf.find('\n', first + 1);
  return lf.substr(0, first + 1) + lf.substr(second + 1);
}

struct CompactObject : ::testing::Test {
  CompactObject() {
    auto* made = new CompactRinexObject(nullptr, module);
    made->innerUnknown()->QueryInterface(IID_IRnx2CompactRnx, reinterpret_cast<void**>(&object));
  }
  ~CompactObject() override {
    object->Release();
    EXPECT_EQ(module.count(), 0);
  }
  HRESULT call(HRESULT (IRnx2CompactRnx::*member)(BSTR), const std::string& value) {
    const platform::com::UniqueBstr text(platform::com::allocBstr(u16(value)));
    return (object->*member)(text.get());
  }
  std::string created() {
    BSTR value = nullptr;
    EXPECT_EQ(object->get_CreatedCompactRinexFile(&value), S_OK);
    const platform::com::UniqueBstr held(value);
    return value == nullptr ? "<null>" : utf8(platform::com::bstrView(value));
  }

  platform::com::ModuleLock module;
  IRnx2CompactRnx* object = nullptr;
  testsupport::TempDir dir;
};

TEST_F(CompactObject, GivesThePublishedCompactFileIntoAChineseFolder) {
  EXPECT_EQ(created(), "") << "before any conversion";
  ASSERT_EQ(call(&IRnx2CompactRnx::put_SourceFile, kObservation), S_OK);
  EXPECT_EQ(call(&IRnx2CompactRnx::put_ProgramVersion, ""), S_OK) << "also an empty text";
  EXPECT_EQ(call(&IRnx2CompactRnx::put_ProgramVersion, "OSTREL 1"), S_OK);
  const std::string target = dir.file("压缩");
  ASSERT_EQ(call(&IRnx2CompactRnx::Convert, target), S_OK);
  const std::string written = created();
  EXPECT_EQ(written, target + "/delf0010.21d");
  EXPECT_EQ(comparable(readFile(written)), comparable(readFile(kPublished)));
  EXPECT_NE(readFile(written).find("OSTREL 1"), std::string::npos) << "the program version in the header";
  EXPECT_EQ(object->get_CreatedCompactRinexFile(nullptr), E_POINTER);
}

// A client names a source and a target in a folder named in GBK bytes by their characters:
// the source there is read, the compact file goes there, and no UTF-8 twin of the folder is
// made.
TEST_F(CompactObject, ReadsAndWritesAFolderNamedInGbkBytesByItsCharacters) {
  const std::string gbkData = "\xCA\xFD\xBE\xDD";  // 数据 in GBK bytes
  std::filesystem::create_directories(dir.file(gbkData));
  std::filesystem::copy_file(kObservation, dir.file(gbkData + "/delf0010.21o"));
  ASSERT_EQ(call(&IRnx2CompactRnx::put_SourceFile, dir.file("数据/delf0010.21o")), S_OK);
  ASSERT_EQ(call(&IRnx2CompactRnx::Convert, dir.file("数据")), S_OK);
  EXPECT_EQ(comparable(readFile(dir.file(gbkData + "/delf0010.21d"))), comparable(readFile(kPublished)));
  EXPECT_FALSE(std::filesystem::exists(dir.file("数据"))) << "a UTF-8 twin of the folder was made";
}

// Beside its UTF-8 twin, the folder named in GBK bytes is named by its mark: the client is
// handed a name for the file it asked for, and that name leads back to it, not to the twin.
TEST_F(CompactObject, NamesTheFileMadeInAGbkFolderBesideItsTwinByTheTwinsMark) {
  const std::string gbkData = "\xCA\xFD\xBE\xDD";  // 数据 in GBK bytes
  std::filesystem::create_directories(dir.file(gbkData));
  std::filesystem::create_directories(dir.file("数据"));
  ASSERT_EQ(call(&IRnx2CompactRnx::put_SourceFile, kObservation), S_OK);
  ASSERT_EQ(call(&IRnx2CompactRnx::Convert, dir.file("数据 (GBK)")), S_OK);
  const std::string name = created();
  EXPECT_TRUE(name.ends_with("\\数据 (GBK)\\delf0010.21d")) << name;
  const platform::fs::FileFromText named = platform::fs::fileFromText(name, dir.path());
  ASSERT_TRUE(named) << named.refusal;
  EXPECT_EQ(named.file->path(), std::filesystem::path(dir.file(gbkData + "/delf0010.21d")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("数据"))) << "the twin stays untouched";
}

TEST_F(CompactObject, TheLastSourceCountsAndAFailedConversionLeavesNoName) {
  EXPECT_EQ(call(&IRnx2CompactRnx::Convert, dir.file("out")), E_FAIL) << "no source";
  EXPECT_EQ(created(), "");
  EXPECT_EQ(call(&IRnx2CompactRnx::put_SourceFile, ""), E_INVALIDARG);
  const std::string first = dir.write("first/aaaa0010.21o", readFile(kObservation));
  const std::string second = dir.write("second/bbbb0010.21o", readFile(kObservation));
  ASSERT_EQ(call(&IRnx2CompactRnx::put_SourceFile, first), S_OK);
  ASSERT_EQ(call(&IRnx2CompactRnx::put_SourceFile, second), S_OK);
  ASSERT_EQ(call(&IRnx2CompactRnx::Convert, dir.file("out")), S_OK);
  EXPECT_EQ(created(), dir.file("out/bbbb0010.21d"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("out/aaaa0010.21d")));

  // The target folder cannot be made: a file stands in its way.
  dir.write("blocked", "x");
  EXPECT_EQ(call(&IRnx2CompactRnx::Convert, dir.file("blocked/out")), E_FAIL);
  EXPECT_EQ(created(), "") << "each conversion replaces the list";
}

TEST_F(CompactObject, MembersAreReachedByName) {
  EXPECT_EQ(callByName(*object, "SourceFile", DISPATCH_PROPERTYPUT, {text(kObservation)}).result, S_OK);
  EXPECT_EQ(callByName(*object, "ProgramVersion", DISPATCH_PROPERTYPUT, {text("P")}).result, S_OK);
  EXPECT_EQ(callByName(*object, "convert", DISPATCH_METHOD, {text(dir.file("o"))}).result, S_OK);
  const DispatchOutcome name = callByName(*object, "CreatedCompactRinexFile", DISPATCH_PROPERTYGET, {});
  EXPECT_EQ(name.result, S_OK);
  EXPECT_EQ(name.value, dir.file("o/delf0010.21d"));
  EXPECT_EQ(callByName(*object, "CreatedCompactRinexFile", DISPATCH_PROPERTYPUT, {text("x")}).result,
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(callByName(*object, "Convert", DISPATCH_METHOD, {}).result, DISP_E_BADPARAMCOUNT);
}

}  // namespace
}  // namespace ostrel
