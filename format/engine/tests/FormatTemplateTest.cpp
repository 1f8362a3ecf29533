/*
 * Checks how CFormatTemplateManager loads a template file and what its lookups return. Most tests
 * start from the valid text kTemplates, change single lines of it, write it into temporary suite
 * folders and call Load. The first group puts in faults and compares the ids of the messages
 * shown; the later fixture insists on a load without messages before it looks at counts, searches
 * and numbering. Folders and prompt must exist before Load, which finds the file through the
 * registry and reports through the prompt.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "DraloSuiteFolders.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/IniFile.h"
#include "platform/prompt/ScriptedPrompt.h"

namespace format {
namespace {

using test::insertLineAfter;
using test::removeSection;
using test::replaceLine;
using Ids = std::vector<unsigned>;

// Instrument A has template T1, instrument B template T2. T1 is the template of
// the worked string count: file header, one application with a header, one output block
// with three strings and a header, one input block with two strings, a restriction and a
// header of 1 - 11 strings in all.
const char kTemplates[] =
    "; templates for tests\r\n"
    "[FileHeader]\r\nType=FRT_TPL\r\nVersion=1.00\r\nCompany=Solvar\r\nCreated=2026-12-13\r\nComment=test\r\n"
    "[Variables]\r\n"
    "Name1=PtId\r\nCode1=2\r\nType1=11\r\nUnitType1=0\r\nDefault1=A1\r\n"
    "Name2=East\r\nCode2=5\r\nType2=9\r\nUnitType2=2\r\nDefault2=1.5\r\n"
    "Name3=North\r\nCode3=7\r\nType3=9\r\nUnitType3=2\r\nDefault3=2.5\r\n"
    "[Instruments]\r\nInstrumentList=A,B\r\n"
    "[Template_A]\r\nTemplateList=T1\r\n"
    "[Template_B]\r\nTemplateList=T2\r\n"
    "[T1_Generalities]\r\nStrLength=30\r\nFileHeader=1\r\nFileHeaderLength=80\r\nFileFooter=0\r\n"
    "FileFooterLength=0\r\nPrintFDefaultStrings=1\r\n"
    "[T1_Applications]\r\nList=Survey\r\n"
    "[T1_Application_Survey]\r\nId=101\r\nHeader=20\r\n"
    "[T1_Formatstring_List]\r\nExport=Coords\r\nImport=Coords\r\n"
    "[T1_Export_Coords]\r\nID=12\r\nLength=200\r\nStrCount=3\r\nVarCount=8\r\nHeader=10\r\n"
    "[T1_Export_Coords_Variables]\r\nCode1=5\r\nCode2=0\r\nCode3=7\r\n"
    "[T1_Import_Coords]\r\nID=12\r\nLength=200\r\nStrCount=2\r\nVarCount=8\r\nHeader=1\r\nRestriction=1\r\n"
    "[T1_Import_Coords_Variables]\r\nCode1=2\r\n"
    "[T2_Generalities]\r\nStrLength=40\r\nFileHeader=0\r\nFileHeaderLength=0\r\nFileFooter=0\r\n"
    "FileFooterLength=0\r\nPrintFDefaultStrings=0\r\n"
    "[T2_Formatstring_List]\r\nExport=Head\r\nImport=Head\r\n"
    "[T2_Export_Head]\r\nID=1\r\nLength=50\r\nStrCount=0\r\nVarCount=0\r\nHeader=2\r\n"
    "[T2_Import_Head]\r\nID=1\r\nLength=50\r\nStrCount=0\r\nVarCount=0\r\nHeader=1\r\nRestriction=0\r\n";

// One edit of kTemplates with the expected result of Load and the message ids in the order shown.
// An empty list means that no box may appear.
struct TemplateCase {
  const char* name;
  std::function<std::string(const std::string&)> edit;
  bool loads;
  Ids messages;
};

// GoogleTest finds this function through the namespace of the type, so it has to stay beside it.
// Without it a failing case is printed as raw bytes.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class FormatTemplateLoad : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(FormatTemplateLoad, ShowsOneMessagePerFault) {
  test::DraloSuiteFolders folders;
  folders.writeTemplates(GetParam().edit(kTemplates));
  platform::prompt::ScriptedPrompt prompt;
  CIniFile reader;
  CFormatTemplateManager manager(reader);
  EXPECT_EQ(manager.Load(), GetParam().loads);
  EXPECT_EQ(prompt.shownIds(), GetParam().messages);
}

// An edit changes only the first line that matches as a whole. "Header=2" therefore hits
// T2_Export_Head and not "Header=20", and "VarCount=8" hits the output block of T1. Removing the
// application gives two messages, as T1 has two blocks with strings. An unknown instrument C is
// passed over beside A but is an error when it stands alone. The names become parts of test names,
// so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, FormatTemplateLoad,
    ::testing::Values(
        TemplateCase{"valid", [](auto t) { return t; }, true, {}},
        TemplateCase{
            "typeWithBlank", [](auto t) { return replaceLine(t, "Type=FRT_TPL", "Type=FRT_TPL "); }, false, {1010}},
        TemplateCase{
            "profileType", [](auto t) { return replaceLine(t, "Type=FRT_TPL", "Type=FRT_INI"); }, false, {1010}},
        TemplateCase{"emptyVersion", [](auto t) { return replaceLine(t, "Version=1.00", "Version="); }, false, {1010}},
        TemplateCase{"poolCodeRepeats", [](auto t) { return replaceLine(t, "Code3=7", "Code3=5"); }, false, {1010}},
        TemplateCase{
            "poolNameRepeats", [](auto t) { return replaceLine(t, "Name3=North", "Name3=East"); }, false, {1010}},
        TemplateCase{
            "poolTypeOutOfRange", [](auto t) { return replaceLine(t, "Type1=11", "Type1=13"); }, false, {1010}},
        TemplateCase{
            "poolEmptyDefault", [](auto t) { return replaceLine(t, "Default1=A1", "Default1="); }, false, {1010}},
        TemplateCase{"definitionKeyMissing", [](auto t) { return replaceLine(t, "VarCount=8", ""); }, false, {1010}},
        TemplateCase{
            "variableNotInPool", [](auto t) { return replaceLine(t, "Code1=5", "Code1=1000"); }, false, {1010}},
        TemplateCase{"blockTypeRepeats",
                     [](auto t) { return replaceLine(t, "Export=Coords", "Export=Coords,Coords"); },
                     false,
                     {1010}},
        TemplateCase{"stringsWithoutApplications",
                     [](auto t) { return replaceLine(t, "List=Survey", ""); },
                     false,
                     {1010, 1010}},
        TemplateCase{
            "blockWithoutStrings", [](auto t) { return replaceLine(t, "Header=2", "Header=0"); }, false, {1010}},
        TemplateCase{"noDefinitions",
                     [](auto t) { return replaceLine(replaceLine(t, "Export=Head", ""), "Import=Head", ""); },
                     false,
                     {1010}},
        TemplateCase{
            "badGeneralities", [](auto t) { return replaceLine(t, "StrLength=40", "StrLength=10001"); }, false, {1010}},
        TemplateCase{"badApplication", [](auto t) { return replaceLine(t, "Id=101", "Id=1000"); }, false, {1010}},
        TemplateCase{
            "badRestriction", [](auto t) { return replaceLine(t, "Restriction=1", "Restriction=2"); }, false, {1010}},
        TemplateCase{"noTemplateAtAll",
                     [](auto t) { return replaceLine(t, "InstrumentList=A,B", "InstrumentList=C"); },
                     false,
                     {1010}},
        TemplateCase{"instrumentWithoutSection",
                     [](auto t) { return replaceLine(t, "InstrumentList=A,B", "InstrumentList=C,A"); },
                     true,
                     {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatTemplateFile, UnreadableOrUnconfiguredTemplatesSayWhy) {
  struct Case {
    const char* name;
    bool registerFolders;
    // Text that the message must contain, so that the user can tell a missing registry entry from
    // a missing file.
    const char* named;
  } cases[] = {{"noRegistry", false, "Shared"}, {"noFile", true, "Dralo.tpl"}};
  for (const auto& c : cases) {
    // No template file is written in either case; in the second only the folders are registered.
    test::DraloSuiteFolders folders(c.registerFolders);
    platform::prompt::ScriptedPrompt prompt;
    CIniFile reader;
    CFormatTemplateManager manager(reader);
    EXPECT_FALSE(manager.Load()) << c.name;
    // ASSERT, because the next line reads the first box and needs it to exist.
    ASSERT_EQ(prompt.shownIds(), Ids{1010}) << c.name;
    EXPECT_NE(prompt.shown()[0].text.find(c.named), std::string::npos) << c.name << ": " << prompt.shown()[0].text;
  }
}

class FormatTemplateLoaded : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this function; the calling test goes on. The message check also
  // catches a load that succeeds but complains.
  void load(const std::string& text) {
    folders_.writeTemplates(text);
    manager_ = std::make_unique<CFormatTemplateManager>(reader_);
    ASSERT_TRUE(manager_->Load());
    ASSERT_TRUE(prompt_.shownIds().empty());
  }

  test::DraloSuiteFolders folders_;
  platform::prompt::ScriptedPrompt prompt_;
  CIniFile reader_;
  // Declared last and so destroyed first, while the reader it was given, the prompt and the
  // folders still exist.
  std::unique_ptr<CFormatTemplateManager> manager_;
};

TEST_F(FormatTemplateLoaded, CountsTheStringsOfAFormat) {
  load(kTemplates);
  CFormatTemplate* t1 = manager_->FindTemplate("T1");
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(t1->GetFormatStringCount(), 11);
  CFormatTemplate* t2 = manager_->FindTemplate("T2");
  ASSERT_NE(t2, nullptr);
  // Head has StrCount=0, and its Header=2 does not show in this count. The format counts 2
  // although its definitions report 0 and 1, so the total is more than the sum of GetStringCount.
  EXPECT_EQ(t2->GetFirstExportFormat()->GetStringCount(), 0);
  EXPECT_EQ(t2->GetFirstImportFormat()->GetStringCount(), 1);
  EXPECT_EQ(t2->GetFormatStringCount(), 2);
}

TEST_F(FormatTemplateLoaded, LookupsFindTheFirstMatchAndMoveTheCursor) {
  // T1 now exists twice, and the templates stand in the order T1 of A, T2 of B, T1 of B.
  load(replaceLine(kTemplates, "TemplateList=T2", "TemplateList=T2,T1"));
  EXPECT_EQ(manager_->GetInstrumentList(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(manager_->FindTemplate("T1")->GetInstrument(), "A");
  // A successful find leaves the cursor behind its match, so the next template is T2.
  EXPECT_EQ(manager_->GetNextTemplate()->GetName(), "T2");
  // Names are compared with their case.
  EXPECT_EQ(manager_->FindTemplate("t1"), nullptr);

  CFormatTemplate& t1 = *manager_->FindTemplate("T1");
  // Output and input definitions share the id 12, so the kind has to be given too. Outputs come
  // before inputs, which makes the input block the next one.
  EXPECT_EQ(t1.FindFormat(12, kOutputKind)->GetFormatKind(), kOutputKind);
  EXPECT_EQ(t1.GetNextFormat()->GetFormatKind(), kInputKind);
  EXPECT_EQ(t1.FindFormat(12, kInputKind)->GetName(), "Coords");
  // The input block was the last definition; unlike the walk of the string pool, this one ends
  // with null and does not start again.
  EXPECT_EQ(t1.GetNextFormat(), nullptr);
  EXPECT_EQ(t1.FindFormat(13, kOutputKind), nullptr);
  EXPECT_EQ(t1.FindFormatName(12, kInputKind), "Coords");
  // An unknown id gives an empty name, where FindFormat gives null.
  EXPECT_EQ(t1.FindFormatName(99, kInputKind), "");
  EXPECT_EQ(t1.GetExportFormatCount(), 1);
  EXPECT_EQ(t1.GetImportFormatCount(), 1);
  EXPECT_EQ(t1.FindApplication(101)->GetHeader(), 20);
  EXPECT_EQ(t1.FindApplication(102), nullptr);

  CFTFormat& coords = *t1.GetFirstExportFormat();
  EXPECT_NE(coords.FindVariable(5), nullptr);
  EXPECT_EQ(coords.FindVariable(7), nullptr);  // the list ended at Code2=0
  // Code 2 is in the pool, but this block does not list it.
  EXPECT_EQ(coords.FindVariable(2), nullptr);
  // This lookup goes to the pool of all variables, so it finds code 7 although Coords does not
  // allow it.
  EXPECT_EQ(t1.ForwardVariableLookup(7), "North");
  EXPECT_EQ(t1.FindPoolVariable(5)->GetDefault(), "1.5");
  EXPECT_EQ(manager_->GetPoolVariableName(8), "");
  // A known name is enough even with the unknown code 99; an empty name matches nothing.
  EXPECT_TRUE(manager_->HasPoolVariable(99, "PtId"));
  EXPECT_FALSE(manager_->HasPoolVariable(99, ""));
}

TEST_F(FormatTemplateLoaded, ListsEndAtTheirFirstEmptyElementAndNumbersAtTheirFirstGap) {
  // The blank stays part of the second name, and the empty third element ends the list, so the
  // last B is not reached.
  std::string text = replaceLine(kTemplates, "InstrumentList=A,B", "InstrumentList=A, B,,B");
  // The new variable has number 5 while 4 is missing. Reading stops at the gap, and the pool keeps
  // its three variables.
  text = insertLineAfter(text, "Default3=2.5", "Name5=Far\r\nCode5=9\r\nType5=9\r\nUnitType5=2\r\nDefault5=3");
  load(text);
  EXPECT_EQ(manager_->GetInstrumentList(), (std::vector<std::string>{"A", " B"}));
  EXPECT_EQ(manager_->GetPool().size(), 3u);
  // The file has no section for " B" with its blank, so T2 is not loaded. The load still succeeds
  // because A has T1.
  EXPECT_EQ(manager_->FindTemplate("T2"), nullptr);
}

TEST_F(FormatTemplateLoaded, ItemsAreNumberedByTheirTemplate) {
  load(kTemplates);
  CFormatTemplate& t1 = *manager_->FindTemplate("T1");
  // Application first, then the output definition and its allowed variable (and the one
  // that ended the list), then the input definition.
  EXPECT_EQ(t1.GetFirstApplication()->GetItemNumber(), 1);
  // Numbers run on through the whole template: the output block has 2, its variable Code1=5 has 3,
  // and the closing Code2=0 takes 4, which moves the input block to 5. Code3=7 behind the end
  // takes no number.
  EXPECT_EQ(t1.GetFirstExportFormat()->GetItemNumber(), 2);
  EXPECT_EQ(t1.GetFirstExportFormat()->GetFirstVariable()->GetItemNumber(), 3);
  EXPECT_EQ(t1.GetFirstImportFormat()->GetItemNumber(), 5);
  // Pool variables belong to no single template and stay at 0.
  EXPECT_EQ(manager_->GetPool().front()->GetItemNumber(), 0);
}

}  // namespace
}  // namespace format
