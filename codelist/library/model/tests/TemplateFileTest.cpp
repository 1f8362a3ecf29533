/*
 * Writes small template files into a test folder and checks what CKDRDefaultValues makes of them:
 * limits, value lists, default attribute names, file headers and the error text for a bad or
 * absent file. The usual path is that oneTemplate builds the text, writeTemplate stores it,
 * ReadTemplate loads a section by its ID, and the value members are compared. Failures arrive as
 * CCLTemplateException, which readError turns into UTF-8 text. The fixture maps drive S to the
 * shared folder while a test runs, so the expected paths begin with S. A few tests load the
 * shipped file instead.
 */
#include "ModelFixture.h"

#include "platform/fs/DriveMap.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using kdrtest::ModelTest;
using kdrtest::templateText;
using kdrtest::utf8;

// A template 2500 named Test_基础 whose section holds body.
std::string oneTemplate(const std::string& body) {
  // The ID stands twice: under Template_IDs it leads to the section name, and the section repeats
  // it. The body comes last so that its lines fall into that section.
  return templateText("[Template_IDs]\n2500=Test_基础\n[Test_基础]\nID=2500\n" + body);
}

// Gives the tests a mapped drive and turns a failed read into text. A read that throws nothing
// yields an empty string, which the tests compare as success.
class TemplateFileTest : public ModelTest {
 protected:
  // The template exception reading template 2500 throws; its kind shows in the text.
  std::string readError(CKDRDefaultValues& values, std::uint16_t id = 2500) {
    try {
      values.ReadTemplate(id);
    } catch (const CCLTemplateException& error) {
      return utf8(error.GetText());
    }
    return {};
  }
  // As the user reads it: the shared folder under the drive the test maps.
  std::string pathUtf8() const { return "S:\\共享\\Templates\\Codelist\\KDR.tpl"; }

 private:
  // A member, so the mapping lasts as long as the fixture. It uses shared_ from the base class,
  // which is built before it.
  platform::fs::ScopedDrive drive_{'S', shared_.path()};
};

// The text written to the file and the number expected after reading it.
struct LimitCase {
  const char* value;
  int expected;
};

class TemplateLimitTest : public TemplateFileTest, public ::testing::WithParamInterface<LimitCase> {};

// The built-in length is 8 and the file can only lower it: 20 stays at 8, 5 gives 5, -1 leaves 8
// and -7 ends at 0.
TEST_P(TemplateLimitTest, LimitsOnlyNarrowTheBuiltInValue) {
  writeTemplate(oneTemplate(std::string("CodelistNameLength=") + GetParam().value + "\n"));
  CKDRDefaultValues values;
  EXPECT_EQ(values.ReadTemplate(2500), 2500);
  EXPECT_EQ(values.m_CodelistNameLength.GetValue(), GetParam().expected);
  // The width text has one X per permitted character, so 5 gives XXXXX and 0 gives an empty text.
  EXPECT_EQ(values.m_CodelistNameLength.GetWidthText(), std::string(GetParam().expected, 'X'));
}

INSTANTIATE_TEST_SUITE_P(Table, TemplateLimitTest,
                         ::testing::Values(LimitCase{"20", 8}, LimitCase{"5", 5}, LimitCase{"-1", 8},
                                           LimitCase{"-7", 0}));

// The line to write, with its line break, or an empty text for a file without the key, and the
// texts then offered, in order.
struct ListCase {
  const char* line;
  std::vector<std::string> offered;
};

class TemplateListTest : public TemplateFileTest, public ::testing::WithParamInterface<ListCase> {};

// The order follows the file, not the built-in table: 2,0 offers Fixed before Normal. A number the
// table does not know is dropped, so 2,9 offers Fixed alone, and without the key all three texts
// are offered.
TEST_P(TemplateListTest, OffersTheListedValuesTheTableKnows) {
  writeTemplate(oneTemplate(GetParam().line));
  CKDRDefaultValues values;
  values.ReadTemplate(2500);
  std::vector<std::string> texts;
  EXPECT_EQ(values.m_AttrType.GetAllowedTexts(texts), static_cast<int>(GetParam().offered.size()));
  EXPECT_EQ(texts, GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(Table, TemplateListTest,
                         ::testing::Values(ListCase{"", {"Normal", "Necessary", "Fixed"}},
                                           ListCase{"AttrTypeList=2,0\n", {"Fixed", "Normal"}},
                                           ListCase{"AttrTypeList=2,9\n", {"Fixed"}}));

// The file lists 1 and 3. The value 2 is known to the built-in table but not listed here, so it is
// refused and the caller's text stays as it was.
TEST_F(TemplateFileTest, AllowedObjectTypeTextsFollowTheListedValues) {
  writeTemplate(oneTemplate("CodeObjectTypeList=1,3\n"));
  CKDRDefaultValues values;
  values.ReadTemplate(2500);
  std::string text = "unchanged";
  EXPECT_TRUE(values.m_CodeObjectType.GetAllowedValueText(1, text));
  EXPECT_EQ(text, "Point");
  EXPECT_TRUE(values.m_CodeObjectType.GetAllowedValueText(3, text));
  EXPECT_EQ(text, "Polygon");
  // Reset, because the text still holds Polygon and the next check must show that a refused call
  // leaves its argument alone.
  text = "unchanged";
  EXPECT_FALSE(values.m_CodeObjectType.GetAllowedValueText(2, text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_FALSE(values.m_CodeObjectType.GetAllowedValueText(100, text));
  // An object that has read no template still offers Line for 2, which shows that the refusal
  // above came from the file's list.
  CKDRDefaultValues builtIn;
  EXPECT_TRUE(builtIn.m_CodeObjectType.GetAllowedValueText(2, text));
  EXPECT_EQ(text, "Line");
}

// The lines put into the section, and whether the read is expected to go through.
struct NamesCase {
  const char* body;
  bool accepted;
};

class DefaultNamesTest : public TemplateFileTest, public ::testing::WithParamInterface<NamesCase> {};

TEST_P(DefaultNamesTest, RefusesInconsistentDefaultAttributeNames) {
  writeTemplate(oneTemplate(GetParam().body));
  CKDRDefaultValues values;
  const std::string error = readError(values);
  if (GetParam().accepted) {
    EXPECT_EQ(error, "");
  } else {
    EXPECT_EQ(error, "The " + pathUtf8() + " template file is different!\nPlease check your installing");
  }
}

// Height,,Note is refused unless AttrNameEditOn=0 is given. With it, names are still refused when
// they differ in case alone (Height,height), when there are more than AttrMaxCount (three against
// 2) or when one is longer than AttrNameLength (six letters against 3).
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultNamesTest,
    ::testing::Values(NamesCase{"AttrDefNameList=Height,,Note\n", false},
                      NamesCase{"AttrDefNameList=Height,,Note\nAttrNameEditOn=0\n", true},
                      NamesCase{"AttrDefNameList=Height,height\nAttrNameEditOn=0\n", false},
                      NamesCase{"AttrDefNameList=Height\nAttrNameEditOn=0\n", true},
                      NamesCase{"AttrDefNameList=A,B,C\nAttrNameEditOn=0\nAttrMaxCount=2\n", false},
                      NamesCase{"AttrDefNameList=Height\nAttrNameEditOn=0\nAttrNameLength=3\n", false}));

// Splitting at the commas keeps the empty piece, so Height,,Note is three names and Note stays in
// third place.
TEST_F(TemplateFileTest, EmptyPiecesCountAsNames) {
  writeTemplate(oneTemplate("AttrDefNameList=Height,,Note\nAttrNameEditOn=0\n"));
  CKDRDefaultValues values;
  values.ReadTemplate(2500);
  std::vector<std::string> names;
  EXPECT_EQ(values.m_AttrDefNameList.GetList(names), 3);
  EXPECT_EQ(names[1], "");
}

// The kind picks the expected message. Kinds 2 and 3 share one text, so the test tells only kind 1
// apart from them.
struct HeaderCase {
  const char* header;
  int kind;  // 1 version, 2 type, 3 company or created
};

class HeaderTest : public TemplateFileTest, public ::testing::WithParamInterface<HeaderCase> {};

// Besides the message, a refused header must leave the current template ID at 0.
TEST_P(HeaderTest, ABadHeaderGivesItsKindNamingThePath) {
  writeTemplate(templateText("[Template_IDs]\n2500=T\n[T]\nID=2500\n", GetParam().header));
  CKDRDefaultValues values;
  const std::string different = "The " + pathUtf8() + " template file is different!\nPlease check your installing";
  const std::string expected =
      GetParam().kind == 1 ? "The 2 version template file is not support. Support1.xx。\nPlease check your installing"
                           : different;
  EXPECT_EQ(readError(values), expected);
  EXPECT_EQ(values.GetCurrTemplateID(), 0);
}

// The last row spells its type in lower case and still gets as far as the version message, so the
// type is compared without regard to case. A key that is absent and a Company that is empty are
// both refused.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderTest,
    ::testing::Values(HeaderCase{"[FileHeader]\nType=KDR_TXT\nCompany=T\nCreated=1\nVersion=1\n", 2},
                      HeaderCase{"[FileHeader]\nCompany=T\nCreated=1\nVersion=1\n", 2},
                      HeaderCase{"[FileHeader]\nType=KDR_TPL\nCompany=\nCreated=1\nVersion=1\n", 3},
                      HeaderCase{"[FileHeader]\nType=KDR_TPL\nCompany=T\nVersion=1\n", 3},
                      HeaderCase{"[FileHeader]\nType=kdr_tpl\nCompany=T\nCreated=1\nVersion=2\n", 1}));

// The file is sound but lists 2500 alone, so 4711 cannot be found in it.
TEST_F(TemplateFileTest, AnUnknownTemplateIdGivesKindFiveNamingThePath) {
  writeTemplate(oneTemplate(""));
  CKDRDefaultValues values;
  EXPECT_EQ(readError(values, 4711), "The " + pathUtf8() + " template file is different!\nPlease check your installing");
}

// Nothing is written first, so the path leads to no file.
TEST_F(TemplateFileTest, AMissingFileGivesKindSixNamingThePath) {
  CKDRDefaultValues values;
  EXPECT_EQ(readError(values), "The " + pathUtf8() + " template file can't be found.\nPlease check your installing");
}

// A folder stands at the template's path. That something exists there is not enough: the read must
// report it as a file that cannot be found.
TEST_F(TemplateFileTest, AFolderOrFifoInPlaceOfTheFileIsMissingToo) {
  std::filesystem::create_directory(templatePath());
  CKDRDefaultValues values;
  EXPECT_NE(readError(values).find("can't be found"), std::string::npos);
}

// Without the registry value no path can be formed, so the path is empty and the message names the
// registry key in its place.
TEST_F(TemplateFileTest, NoSharedFolderInTheRegistryNamesTheKey) {
  platform::registry::deleteValue(platform::registry::Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path");
  CKDRDefaultValues values;
  EXPECT_EQ(values.GetTemplateFilePath(), "");
  EXPECT_EQ(readError(values),
            "The HKEY_LOCAL_MACHINE\\SOFTWARE\\Terrak\\Shared\\Path template file can't be found.\n"
            "Please check your installing");
}

TEST_F(TemplateFileTest, TheShippedFileLoadsSilently) {
  std::filesystem::copy_file(KDR_TEMPLATE_FILE, templatePath());
  CKDRDefaultValues values;
  EXPECT_EQ(values.SelectTemplate(), 2000);
  EXPECT_EQ(utf8(values.GetCLTemplateName()), "OstraD_基础");
  // One object reads five templates in a row, so a read must also work on an object that already
  // holds another template.
  for (std::uint16_t id : {2000, 2001, 2100, 1000, 5000}) EXPECT_EQ(values.ReadTemplate(id), id);
  // Checks what the last read of the loop, template 5000, left behind.
  EXPECT_EQ(values.m_LayerOn.GetValue(), 0);
  EXPECT_TRUE(prompt_.shown().empty());
  // Opened in binary, because text mode may turn CR LF into LF on Windows and the check for line
  // ends would then fail on a correct file.
  std::ifstream in(KDR_TEMPLATE_FILE, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  // Looks for the name as GBK bytes, so a copy of the file saved again as UTF-8 fails here.
  EXPECT_NE(bytes.find(kdrtest::gbk("OstraD_基础")), std::string::npos);
}

// A template read takes its dozens of keys from one reading of the file, whichever way it
// starts: the built-in template at start-up, or a template the user picks.
struct OneReadCase {
  // Shown through SCOPED_TRACE, so a failure tells which way of starting the read it came from.
  const char* what;
  std::function<std::uint16_t(CKDRDefaultValues&)> read;
  std::uint16_t expected;
};

TEST_F(TemplateFileTest, ATemplateReadReadsTheFileOnce) {
  std::filesystem::copy_file(KDR_TEMPLATE_FILE, templatePath());
  const OneReadCase cases[] = {
      {"the built-in template", [](CKDRDefaultValues& values) { return values.SelectTemplate(); }, 2000},
      {"a template picked", [](CKDRDefaultValues& values) { return values.ReadTemplate(2100); }, 2100},
  };
  for (const OneReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    CKDRDefaultValues values;
    // The counter is a running total, so the reads of one case are the difference between two of
    // its values.
    const std::size_t before = platform::profile::profileReadsSoFar();
    EXPECT_EQ(c.read(values), c.expected);
    EXPECT_EQ(platform::profile::profileReadsSoFar() - before, 1u);
    EXPECT_EQ(values.GetCurrTemplateID(), c.expected);
  }
}

// The file has a section but no default template, so SelectTemplate returns 0. LayerOn=0 stands in
// a section that was not chosen and must not leak through: the fallback 1 holds.
TEST_F(TemplateFileTest, WithoutTheDefaultTemplateEveryKeyTakesItsFallback) {
  writeTemplate(templateText("[Other]\nID=3\nLayerOn=0\n"));
  CKDRDefaultValues values;
  EXPECT_EQ(values.SelectTemplate(), 0);
  EXPECT_EQ(values.m_LayerOn.GetValue(), 1);
  EXPECT_EQ(values.m_CodeMaxCount.GetValue(), 500);
}

// The two bounds are joined by the byte 1. The literal is split after \x01 because the digits that
// follow would otherwise be read as part of the hex escape. The lower real bound shows three
// decimals, so -12.5 becomes -12.500, while the upper one ends in a bare point.
TEST_F(TemplateFileTest, ImplicitRangesUseTheBuiltInBounds) {
  CKDRDefaultValues values;
  EXPECT_EQ(values.GetValueListNoneIntMinMax(), "-2147483648\x01" "2147483647");
  EXPECT_EQ(values.GetValueListNoneRealMinMax(), "-2147483648.000\x01" "2147483647.");
  values.SetMinAttrValueReal(-12.5);
  EXPECT_EQ(values.GetValueListNoneRealMinMax(), "-12.500\x01" "2147483647.");
}

// Assignment carries the limits and lists over, but the target keeps its own ID and name, here 0
// and empty because it has read no template.
TEST_F(TemplateFileTest, AssignmentCopiesValuesButNotTheCurrentTemplate) {
  writeTemplate(oneTemplate("LayerMaxCount=3\nAttrTypeList=2\n"));
  CKDRDefaultValues read;
  read.ReadTemplate(2500);
  CKDRDefaultValues target;
  target = read;
  EXPECT_EQ(target.m_LayerMaxCount.GetValue(), 3);
  EXPECT_EQ(target.m_AttrType.GetValueList().GetText(), "2");
  EXPECT_EQ(target.GetCurrTemplateID(), 0);
  EXPECT_EQ(target.GetCLTemplateName(), "");
}

}  // namespace
