/*
 * Drives the Dralo profile through real files in a private suite folder and checks what it
 * returns, what it shows and what it leaves on disk. A table of edits to the shipped text covers
 * loading, and a fixture that starts from a loaded profile covers look-ups and saves. The profile
 * works on a CIniFile handed to its constructor, so the reader has to outlive it. The scripted
 * prompt stands ready before a load or save, because the expected message ids are read back from
 * it. Saves are judged by loading again or by comparing the file's text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>

#include "DraloSuiteFolders.h"
#include "format/engine/DraloFolders.h"
#include "format/engine/DraloProfile.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/IniFile.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/text/Codepage.h"
#include "platform/text/GbkPath.h"

namespace format {
namespace {

using test::insertLineAfter;
using test::removeSection;
using test::replaceLine;
using Ids = std::vector<unsigned>;

// One row of the load table: an edit, and the outcome it must have. The outcome has two
// independent parts, since a profile may load and still show a message, as the unitWithoutValue
// row does.
struct ProfileCase {
  const char* name;
  std::function<std::string(const std::string&)> edit;  // applied to the shipped profile
  // The result expected from Load().
  bool loads;
  // Ids in the order shown, repeats included. An empty list demands that nothing is shown.
  Ids messages;
  // Left empty, the text is not checked. The test adds the closing line break itself, so a row
  // leaves it out.
  const char* detail = "";  // what the last message's text ends with
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failing row would be dumped as raw bytes, as the struct has no stream operator.
void PrintTo(const ProfileCase& c, std::ostream* os) { *os << c.name; }

const std::function<std::string(const std::string&)> kUnchanged = [](const std::string& text) { return text; };

// Needs no members: each row builds its own folder, prompt, reader and profile, so no row sees
// another's file.
class DraloProfileLoad : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(DraloProfileLoad, ShowsTheMessagesOfEachFault) {
  test::DraloSuiteFolders folders;
  folders.writeProfile(GetParam().edit(test::shippedProfile()));
  platform::prompt::ScriptedPrompt prompt;
  CIniFile reader;
  CDraloProfile profile(reader);
  EXPECT_EQ(profile.Load(), GetParam().loads);
  EXPECT_EQ(prompt.shownIds(), GetParam().messages);
  // The ending alone is compared, so the wording before it may change without touching the table.
  if (*GetParam().detail) {
    ASSERT_FALSE(prompt.shown().empty());
    const std::string text = prompt.shown().back().text;
    const std::string detail = std::string(GetParam().detail) + "\n";
    // Keeps the subtraction below from wrapping: a text of 3 bytes and a detail of 5 would give a
    // huge unsigned start, and substr would throw.
    ASSERT_GE(text.size(), detail.size());
    EXPECT_EQ(text.substr(text.size() - detail.size()), detail) << text;
  }
}

// The lambda at the end turns a row's name into the test's name, so names must be unique and made
// of letters, digits or underscores. Numbered lists end quietly at a gap: Unit4 without Unit3 is
// ignored, while Unit3 without its value is reported but does not fail the load. A flag value of 2
// likewise ends the flags without a message. Lengths depend on direction: output accepts -5, input
// accepts -1 but refuses 0 and 21.
INSTANTIATE_TEST_SUITE_P(
    Faults, DraloProfileLoad,
    ::testing::Values(
        ProfileCase{"shipped", kUnchanged, true, {}},
        ProfileCase{
            "templateType", [](auto t) { return replaceLine(t, "Type=FRT_INI", "Type=FRT_TPL"); }, false, {1010}},
        ProfileCase{
            "typeWithBlank", [](auto t) { return replaceLine(t, "Type=FRT_INI", "Type=FRT_INI "); }, false, {1010}},
        ProfileCase{
            "noComment",
            [](auto t) { return replaceLine(t, "Comment=" + platform::text::utf8ToGbk("格式编辑器的初始化文件"), ""); },
            false,
            {1010}},
        ProfileCase{"emptyFirstLine", [](auto t) { return "\r\n" + t; }, false, {1010}},
        ProfileCase{"duplicateUnitType",
                    [](auto t) {
                      // The repeated type is caught although its section exists and reads well,
                      // and the message ends with the list's section and the name that came twice.
                      return replaceLine(t, "List=Linear,Angular,Temperature,Pressure",
                                         "List=Linear,Angular,Temperature,Pressure,Linear");
                    },
                    false,
                    {1106},
                    "\nUNITS\nList=Linear"},
        ProfileCase{"lowerCaseType",
                    [](auto t) {
                      // Names are matched with their case, so "linear" does not find the section
                      // written for "Linear".
                      return replaceLine(t, "List=Linear,Angular,Temperature,Pressure",
                                         "List=linear,Angular,Temperature,Pressure");
                    },
                    false,
                    {1010}},
        ProfileCase{"missingPressure",
                    [](auto t) {
                      // Linear, Angular, Temperature and Pressure are required. Each one absent
                      // from the list gives its own 1105, so one missing type means one message.
                      return replaceLine(t, "List=Linear,Angular,Temperature,Pressure",
                                         "List=Linear,Angular,Temperature");
                    },
                    false,
                    {1105},
                    "Dralo.ini无单位错误:"},
        ProfileCase{"emptyElementEndsList",
                    [](auto t) {
                      // Reading stops at the empty element, which leaves only Linear. The three
                      // required types behind it count as missing, hence three messages.
                      return replaceLine(t, "List=Linear,Angular,Temperature,Pressure",
                                         "List=Linear,,Angular,Temperature,Pressure");
                    },
                    false,
                    {1105, 1105, 1105}},
        ProfileCase{"noUnitList",
                    [](auto t) { return replaceLine(t, "List=Linear,Angular,Temperature,Pressure", ""); },
                    false,
                    {1105, 1105, 1105, 1105},
                    "\n\n[UNITS]\nList="},
        ProfileCase{"blankAfterComma",
                    [](auto t) {
                      // The blank is not trimmed: the type is called " Angular", and no section
                      // carries that name. This fails before the check for required types, so 1010
                      // appears and not 1105.
                      return replaceLine(t, "List=Linear,Angular,Temperature,Pressure",
                                         "List=Linear, Angular,Temperature,Pressure");
                    },
                    false,
                    {1010}},
        ProfileCase{"fifthUnitType",
                    [](auto t) {
                      // Types beyond the required four are welcome as long as they bring a section
                      // of their own.
                      t = replaceLine(t, "List=Linear,Angular,Temperature,Pressure",
                                      "List=Linear,Angular,Temperature,Pressure,Speed");
                      // Appending works because the order of sections in the file does not matter
                      // to the look-up by name.
                      return t + "[UNITS_Speed]\r\nUnit1=m/s\r\nValue1=V\r\nCode1=50\r\nSelected=1\r\n";
                    },
                    true,
                    {}},
        ProfileCase{
            "selectedBeyondUnits", [](auto t) { return replaceLine(t, "Selected=1", "Selected=3"); }, false, {1010}},
        ProfileCase{
            "unitWithoutValue", [](auto t) { return insertLineAfter(t, "Code2=21", "Unit3=yd"); }, true, {1010}},
        ProfileCase{"unitNumberGap", [](auto t) { return insertLineAfter(t, "Code2=21", "Unit4=yd"); }, true, {}},
        ProfileCase{"duplicateFlag",
                    [](auto t) {
                      // The file holds the name in GBK, while the expected detail is UTF-8, so
                      // this row also checks that the message text is converted.
                      return insertLineAfter(t, "Valid3=1",
                                             "Flag4=" + platform::text::utf8ToGbk("乘比例系数") + "\r\nValue4=0");
                    },
                    false,
                    {1010},
                    "\n\n[FLAGS]\nFlag4=乘比例系数"},
        ProfileCase{"flagValueEndsList", [](auto t) { return replaceLine(t, "Value2=0", "Value2=2"); }, true, {}},
        ProfileCase{"noFlags", [](auto t) { return removeSection(t, "[FLAGS]"); }, true, {}},
        ProfileCase{
            "scaleNotANumber", [](auto t) { return replaceLine(t, "Linear=1.000000", "Linear=abc"); }, false, {1010}},
        ProfileCase{
            "scaleLeadingNumber", [](auto t) { return replaceLine(t, "Linear=1.000000", "Linear=1.0abc"); }, true, {}},
        ProfileCase{"noDefaultValues", [](auto t) { return removeSection(t, "[DefaultValues]"); }, true, {}},
        ProfileCase{"badRepresentation",
                    [](auto t) {
                      return replaceLine(t, "Representation=0", "Representation=3");  // the output one comes first
                    },
                    false,
                    {1010}},
        ProfileCase{"negativeOutputLength", [](auto t) { return replaceLine(t, "Length=6", "Length=-5"); }, true, {}},
        ProfileCase{"inputLengthZero", [](auto t) { return replaceLine(t, "Length=-1", "Length=0"); }, false, {1010}},
        ProfileCase{"inputLength21", [](auto t) { return replaceLine(t, "Length=-1", "Length=21"); }, false, {1010}},
        ProfileCase{"badAlignStopsBeforeOwnKeys",
                    [](auto t) {
                      // A bad own key too: it is never read, so it adds no second message.
                      return replaceLine(replaceLine(t, "Align=1", "Align=2"), "FillCharacter=1", "FillCharacter=2");
                    },
                    false,
                    {1010}},
        ProfileCase{"badOutputIntegerEndsTheLoading",
                    [](auto t) {
                      // The later output and input sections are bad as well but never read.
                      t = replaceLine(t, "Base=0", "Base=3");
                      t = replaceLine(t, "Representation=0", "Representation=3");
                      return replaceLine(t, "SubpressAssignment=0", "SubpressAssignment=2");
                    },
                    false,
                    {1010}},
        ProfileCase{"blankAfterCommaWithItsSection",
                    [](auto t) {
                      // Counterpart of blankAfterComma: now " Angular" has a section and loads as
                      // a type, so reading goes on to the required types and finds "Angular"
                      // missing.
                      t = replaceLine(t, "List=Linear,Angular,Temperature,Pressure",
                                      "List=Linear, Angular,Temperature,Pressure");
                      // The blank after the underscore is deliberate, as it has to match the
                      // untrimmed list element.
                      return t + "[UNITS_ Angular]\r\nUnit1=gon\r\nValue1=G\r\nCode1=10\r\nSelected=1\r\n";
                    },
                    false,
                    {1105},
                    "Dralo.ini无单位错误:"},
        ProfileCase{"sectionNameCase",
                    [](auto t) { return replaceLine(t, "[UNITS]", "[Units]"); },
                    false,
                    {1105, 1105, 1105, 1105}},
        ProfileCase{"misspeltSubpress",
                    [](auto t) { return replaceLine(t, "SubpressAssignment=0", "SuppressAssignment=0"); },
                    false,
                    {1010}},
        ProfileCase{"noLastActiveTemplate", [](auto t) { return removeSection(t, "[LastActiveTemplate]"); }, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both failures come before any content is read and share one id, so only the text tells a missing
// registry setting from a missing file.
TEST(DraloProfileFile, UnreadableOrUnconfiguredProfileSaysWhy) {
  struct Case {
    const char* name;
    bool registerFolders;
    const char* named;  // what the message must name
  } cases[] = {
      {"noRegistry", false, "ApplicationPath"},
      {"noFile", true, "Dralo.ini"},
  };
  for (const auto& c : cases) {
    // No profile is written in either case. With the folders registered the path can be built, and
    // the load then fails on the file itself.
    test::DraloSuiteFolders folders(c.registerFolders);
    platform::prompt::ScriptedPrompt prompt;
    CIniFile reader;
    CDraloProfile profile(reader);
    EXPECT_FALSE(profile.Load()) << c.name;
    // Stops the test here on a mismatch, since the next line reads the first message.
    ASSERT_EQ(prompt.shownIds(), Ids{1010}) << c.name;
    EXPECT_NE(prompt.shown()[0].text.find(c.named), std::string::npos) << c.name << ": " << prompt.shown()[0].text;
  }
}

// The registry holds the folders as GBK; the files are found under the path they name.
TEST(DraloFolders, ChineseFoldersBecomePaths) {
  testsupport::ScopedRegistry registry;
  using platform::registry::Hive;
  // The four bytes after "/opt/" are the GBK form of 测量, two bytes a character. The expected paths
  // below hold the same characters as UTF-8.
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kSuiteFolderSetting.key, kSuiteFolderSetting.value,
                                              "/opt/\xB2\xE2\xC1\xBF"));
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kSharedFolderSetting.key, kSharedFolderSetting.value,
                                              "/opt/\xB2\xE2\xC1\xBF/Shared"));
  EXPECT_EQ(DraloProfilePath(), "/opt/测量/Global/Dralo.ini");
  // Templates hang off the shared folder, whereas the profile and the pool hang off the suite
  // folder, so both settings are needed.
  EXPECT_EQ(DraloTemplatePath(), "/opt/测量/Shared/Templates/Dralo/Dralo.tpl");
  EXPECT_EQ(DraloPoolPath(), "/opt/测量/pool.dat");
  // These are the three UTF-8 bytes of one character. Read as GBK, E6 B5 forms a pair and 8B is a
  // lead byte with nothing after it, so the conversion fails and no path is returned.
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kSuiteFolderSetting.key, kSuiteFolderSetting.value,
                                              "/opt/\xE6\xB5\x8B"));
  EXPECT_EQ(DraloProfilePath(), std::nullopt) << "UTF-8 bytes are no GBK text";
}

// A message about a file in a Chinese folder names it readably: the reason (a path, UTF-8)
// becomes engine text before it joins the message.
TEST(DraloFolders, MissingFilesInChineseFoldersAreNamedReadably) {
  testsupport::ScopedRegistry registry;
  testsupport::TempDir dir;
  const std::string suite = dir.path() + "/测量软件";
  // Only the suite folder is made, without Global or Shared, so both loads get a valid path and
  // fail for want of the file.
  std::filesystem::create_directories(suite);
  // The registry takes GBK, the file system UTF-8; the same folder is therefore kept in both
  // forms, one to register and one to search for in the messages.
  const auto gbk = platform::text::gbkFromPath(suite);
  ASSERT_TRUE(gbk);
  using platform::registry::Hive;
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kSuiteFolderSetting.key, kSuiteFolderSetting.value, *gbk));
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, kSharedFolderSetting.key, kSharedFolderSetting.value,
                                              *gbk + "/Shared"));
  platform::prompt::ScriptedPrompt prompt;
  CIniFile profileReader;
  CDraloProfile profile(profileReader);
  EXPECT_FALSE(profile.Load());
  CIniFile templateReader;
  CFormatTemplateManager templates(templateReader);
  EXPECT_FALSE(templates.Load());
  // Message 0 belongs to the profile and message 1 to the templates, following the order of the
  // two loads.
  ASSERT_EQ(prompt.shownIds(), (Ids{1010, 1010}));
  EXPECT_NE(prompt.shown()[0].text.find(suite + "/Global/Dralo.ini"), std::string::npos) << prompt.shown()[0].text;
  EXPECT_NE(prompt.shown()[1].text.find(suite + "/Shared/Templates/Dralo/Dralo.tpl"), std::string::npos)
      << prompt.shown()[1].text;
}

// Starts each test from the shipped profile, loaded without failure. Tests change the profile in
// memory and look at the file through folders_.
class DraloProfileShipped : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file must exist before the profile is constructed, because construction already makes it
    // writable.
    folders_.writeProfile(test::shippedProfile());
    profile_ = std::make_unique<CDraloProfile>(reader_);
    ASSERT_TRUE(profile_->Load());
  }

  // Declaration order matters: members are destroyed in reverse, so the profile goes first, while
  // its reader, the prompt and the folder with its file are still there.
  test::DraloSuiteFolders folders_;
  platform::prompt::ScriptedPrompt prompt_;
  CIniFile reader_;
  std::unique_ptr<CDraloProfile> profile_;
};

TEST_F(DraloProfileShipped, LooksUnitsUpByTypeAndValue) {
  EXPECT_EQ(profile_->GetUnitTypes().size(), 4u);
  EXPECT_EQ(profile_->GetSelectedUnitValue("Linear"), "M");
  // Indexes count from 0 and -1 means not found, whether the value or the type is unknown.
  EXPECT_EQ(profile_->GetUnitIndex("Angular", "S"), 2);
  EXPECT_EQ(profile_->GetUnitIndex("Angular", "Q"), -1);
  EXPECT_EQ(profile_->GetUnitIndex("Speed", "M"), -1);
  EXPECT_EQ(profile_->GetUnitValue("Pressure", 1), "T");
  EXPECT_EQ(profile_->GetUnitValue("Speed", 0), "");
  EXPECT_EQ(profile_->GetSelectedUnitValue("Speed"), "");
  // An unknown type is passed over without a message or a crash.
  profile_->SelectUnit("Speed", "M");
  profile_->SelectUnit("Angular", "S");
  EXPECT_EQ(profile_->GetSelectedUnitValue("Angular"), "S");
  // The selection counts from 1, like the file's Selected key: "S" has index 2 and so selection 3.
  EXPECT_EQ(profile_->FindUnitType("Angular")->GetSelected(), 3);
  EXPECT_EQ(profile_->FindUnitType("linear"), nullptr);
}

// The first flag is the lowest bit. The shipped states give 1, so only the first flag is on.
TEST_F(DraloProfileShipped, FlagsMoveToAndFromAByte) {
  CDraloProfFlags flags(*profile_->GetFlags());
  ASSERT_EQ(flags.GetCount(), 3);
  EXPECT_EQ(flags.ToByte(), 1);
  // 5 is binary 101 and sets flags one and three. 0xFF carries eight bits for three flags, so the
  // surplus is dropped and 1+2+4 = 7 comes back.
  struct Case {
    std::uint8_t byte;
    std::vector<int> values;
    std::uint8_t back;
  } cases[] = {{5, {1, 0, 1}, 5}, {0, {0, 0, 0}, 0}, {0xFF, {1, 1, 1}, 7}};
  for (const auto& c : cases) {
    flags.SetFromByte(c.byte);
    for (int i = 0; i < flags.GetCount(); ++i) EXPECT_EQ(flags.GetAt(i).value, c.values[i]) << int(c.byte);
    EXPECT_EQ(flags.ToByte(), c.back);
  }
  // An unknown name reads as 0, just like a flag that is off; FindFlag is the way to tell them
  // apart.
  EXPECT_EQ(flags.GetFlagValue("nothing"), 0);
  EXPECT_EQ(flags.FindFlag("nothing"), nullptr);
  // The copy is the variable's own: the profile's list keeps its states.
  EXPECT_EQ(profile_->GetFlags()->ToByte(), 1);
}

TEST_F(DraloProfileShipped, MoreThanEightFlagsDoNotFitAByte) {
  // Holds three flags for now; the assignment at the end must replace them with nine.
  CDraloProfFlags flags(*profile_->GetFlags());
  // Nine entries: reuse the loader on a file that has them.
  std::string text = "[FLAGS]\r\n";
  for (int n = 1; n <= 9; ++n)
    text += "Flag" + std::to_string(n) + "=F" + std::to_string(n) + "\r\nValue" + std::to_string(n) + "=1\r\n";
  testsupport::TempDir dir;
  CIniFile nine;
  ASSERT_EQ(nine.Load(dir.write("nine.ini", text)), IniLoadResult::Loaded);
  CDraloProfFlags nineFlags(nine);
  ASSERT_TRUE(nineFlags.Load());
  ASSERT_EQ(nineFlags.GetCount(), 9);
  // All nine flags are on, yet the result is 0 and not a byte cut down to the first eight.
  EXPECT_EQ(nineFlags.ToByte(), 0);
  nineFlags.SetFromByte(0xFF);
  EXPECT_EQ(nineFlags.GetAt(7).value, 1);
  // The ninth flag has no bit to take its state from, so it goes from the loaded 1 to 0.
  EXPECT_EQ(nineFlags.GetAt(8).value, 0);
  flags = nineFlags;
  EXPECT_EQ(flags.GetCount(), 9);
}

TEST_F(DraloProfileShipped, EverySaveReadsBackOnTheNextStart) {
  profile_->SelectUnit("Angular", "S");
  EXPECT_TRUE(profile_->SaveUnits());
  // Switching on the third flag adds 4 to the shipped 1, which is the 5 expected after the
  // restart.
  profile_->GetFlags()->SetFlagValue(profile_->GetFlags()->GetAt(2).name, 1);
  EXPECT_TRUE(profile_->GetFlags()->Save());
  CDraloProfDefault& defaults = *profile_->GetDefaultSettings();
  defaults.m_csLinearScale = "0.999";
  // An empty default string is a legal value and must survive the round trip, unlike an empty
  // scale, which Save refuses.
  defaults.m_csStringDefault = "";
  EXPECT_TRUE(defaults.Save());
  // The format settings are saved by their own Save calls, apart from that of the defaults.
  defaults.m_printFFloat.m_nPrecision = 4;
  defaults.m_printFFloat.m_nRepresentation = 1;
  EXPECT_TRUE(defaults.m_printFFloat.Save());
  EXPECT_TRUE(defaults.m_printFChar.Save());
  EXPECT_TRUE(defaults.m_scanFFloat.Save());
  profile_->WriteLastActiveTemplate("OstraB", "OstraB_Basic");
  // WriteLastActiveTemplate returns nothing, so its success is asked for here.
  EXPECT_TRUE(profile_->IsValid());
  // Ends the first run before the second one opens the same file.
  profile_.reset();

  CIniFile reader;
  CDraloProfile next(reader);
  ASSERT_TRUE(next.Load());
  // The prompt has been listening since the fixture was set up, so this covers the saves as well
  // as the second load.
  EXPECT_TRUE(prompt_.shownIds().empty());
  EXPECT_EQ(next.GetSelectedUnitValue("Angular"), "S");
  EXPECT_EQ(next.GetFlags()->ToByte(), 5);
  EXPECT_EQ(next.GetDefaultSettings()->m_csLinearScale, "0.999");
  EXPECT_EQ(next.GetDefaultSettings()->m_csStringDefault, "");
  EXPECT_EQ(next.GetDefaultSettings()->m_printFFloat.m_nPrecision, 4);
  EXPECT_EQ(next.GetDefaultSettings()->m_printFFloat.m_nRepresentation, 1);
  std::string value;
  // The reader was filled by next.Load(), which is why it can be asked directly. The write takes
  // the instrument first and the template second.
  reader.GetString("LastActiveTemplate", "Template", value);
  EXPECT_EQ(value, "OstraB_Basic");
  reader.GetString("LastActiveTemplate", "Instrument", value);
  EXPECT_EQ(value, "OstraB");
}

TEST_F(DraloProfileShipped, RefusesSavesTheNextStartCouldNotRead) {
  const std::string before = folders_.readProfile();
  CDraloProfFlags& flags = *profile_->GetFlags();
  // Two flags of one name would be refused as duplicates on loading.
  flags.GetAt(1).name = flags.GetAt(0).name;
  EXPECT_FALSE(flags.Save());
  CDraloProfDefault& defaults = *profile_->GetDefaultSettings();
  defaults.m_csAngularScale = "";
  EXPECT_FALSE(defaults.Save());
  // A base of 3 is out of range, in memory as in the file.
  defaults.m_printFInteger.m_nBase = 3;
  EXPECT_FALSE(defaults.m_printFInteger.Save());
  EXPECT_EQ(folders_.readProfile(), before);
  // With a known type an unknown value is not ignored: it leaves a selection that SaveUnits
  // refuses.
  profile_->SelectUnit("Linear", "no such unit");
  EXPECT_FALSE(profile_->SaveUnits());
  // A refused save says that Dralo.ini was not written, and why.
  EXPECT_EQ(prompt_.shownIds(), (Ids{1104, 1104, 1104, 1104}));
  for (const auto& shown : prompt_.shown())
    EXPECT_NE(shown.text.find("\n"), std::string::npos) << shown.text;
}

// Linear is invalid while Angular and Pressure are fine. The valid ones must not be written on
// their own, and one refusal gives one message.
TEST_F(DraloProfileShipped, SaveUnitsWritesNothingAfterARefusal) {
  const std::string before = folders_.readProfile();
  profile_->SelectUnit("Linear", "no such unit");
  profile_->SelectUnit("Angular", "S");
  profile_->SelectUnit("Pressure", "I");
  EXPECT_FALSE(profile_->SaveUnits());
  EXPECT_EQ(prompt_.shownIds(), Ids{1104});
  EXPECT_EQ(folders_.readProfile(), before);
}

// Every save of the profile is one locked, atomic change: when the file cannot be
// written (here its lock cannot be taken), none of the save's keys reach it, and the
// message names the file.
TEST_F(DraloProfileShipped, ASaveTheFileRefusesChangesNothingAndSaysWhy) {
  const std::string before = folders_.readProfile();
  // The lock is a hidden file beside the profile, its name in lower case.
  const std::filesystem::path lock = std::filesystem::path(folders_.profilePath()).parent_path() / ".dralo.ini.lock";
  // A lock file left by an earlier write would keep the directory from being created under that
  // name.
  std::filesystem::remove(lock);
  ASSERT_TRUE(std::filesystem::create_directory(lock));
  // The new values are all valid, so a refusal can only come from the file.
  CDraloProfDefault& defaults = *profile_->GetDefaultSettings();
  defaults.m_csAngularScale = "2";
  defaults.m_printFFloat.m_nPrecision = 5;
  profile_->SelectUnit("Angular", "S");
  profile_->GetFlags()->GetAt(1).value = 1;
  const std::function<bool()> saves[] = {
      [&] { return defaults.Save(); },
      [&] { return defaults.m_printFFloat.Save(); },
      [&] { return profile_->SaveUnits(); },
      [&] { return profile_->GetFlags()->Save(); },
  };
  for (const auto& save : saves) {
    // Leaves only the message of the save under test, so one id is expected each time round.
    prompt_.clear();
    EXPECT_FALSE(save());
    ASSERT_EQ(prompt_.shownIds(), Ids{1104});
    EXPECT_NE(prompt_.shown().front().text.find(folders_.profilePath()), std::string::npos) << prompt_.shown().front().text;
    EXPECT_EQ(folders_.readProfile(), before);
  }
  // The same call removes an empty directory as well as a file.
  std::filesystem::remove(lock);
}

// Linear gets a third unit with the second one's value "F". Look-up by value stops at the first
// match, index 1 or selection 2, so the third unit cannot be reached this way.
TEST(DraloProfileUnits, RepeatedValueTextFindsTheFirstUnit) {
  test::DraloSuiteFolders folders;
  folders.writeProfile(insertLineAfter(test::shippedProfile(), "Code2=21", "Unit3=yard\r\nValue3=F\r\nCode3=22"));
  platform::prompt::ScriptedPrompt prompt;
  CIniFile reader;
  CDraloProfile profile(reader);
  ASSERT_TRUE(profile.Load());
  ASSERT_EQ(profile.FindUnitType("Linear")->GetUnits().size(), 3u);
  EXPECT_EQ(profile.GetUnitIndex("Linear", "F"), 1);
  profile.SelectUnit("Linear", "F");
  EXPECT_EQ(profile.FindUnitType("Linear")->GetSelected(), 2);
}

TEST(DraloProfileFlags, SaveKeepsTheKeysBeyondTheList) {
  // Value3=2 ends the list after two flags; Flag3 and Value3 stay in the file untouched.
  test::DraloSuiteFolders folders;
  const std::string path = folders.writeProfile(replaceLine(test::shippedProfile(), "Value3=0", "Value3=2"));
  platform::prompt::ScriptedPrompt prompt;
  CIniFile reader;
  CDraloProfile profile(reader);
  ASSERT_TRUE(profile.Load());
  CDraloProfFlags& flags = *profile.GetFlags();
  ASSERT_EQ(flags.GetCount(), 2);
  // 2 is binary 10: the first flag goes off and the second on, which changes both listed values.
  flags.SetFromByte(2);
  EXPECT_TRUE(flags.Save());
  struct Case {
    const char* key;
    std::string value;
  } cases[] = {{"Value1", "0"},
               {"Value2", "1"},
               {"Flag3", platform::text::utf8ToGbk("按字段宽度截取")},
               {"Value3", "2"},
               {"Valid1", "0"}};
  for (const auto& c : cases)
    EXPECT_EQ(platform::profile::getString(path, "FLAGS", c.key, "<none>"), c.value) << c.key;
  EXPECT_TRUE(prompt.shownIds().empty());
}

TEST(DraloProfileReadOnly, WritableWhileTheEditorRunsReadOnlyAfter) {
  test::DraloSuiteFolders folders;
  // Without the section the write at the end of the editor appends it.
  const std::string path = folders.writeProfile(removeSection(test::shippedProfile(), "[LastActiveTemplate]"));
  // Read-only for everybody, the state in which a finished run leaves the file.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  platform::prompt::ScriptedPrompt prompt;
  struct stat info {};
  // The second run starts from the read-only file the first one left, and finds the section
  // already there instead of appending it.
  for (int run = 0; run < 2; ++run) {
    CIniFile reader;
    CDraloProfile profile(reader);
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Checked before Load(), so the constructor is what restores the write bit.
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
    ASSERT_TRUE(profile.Load()) << "run " << run;
    profile.WriteLastActiveTemplate("OstraD", "OstraD_Basic");
    EXPECT_TRUE(profile.IsValid());
  }
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Looked at after the loop, once the last profile is gone, and for owner, group and others
  // alike.
  EXPECT_EQ(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);
  EXPECT_TRUE(prompt.shownIds().empty());
}

TEST(DraloProfileReadOnly, OwnerWithoutWriteBitGetsItBack) {
  // Group may write, the owner may not: the owner's own writes would still be refused.
  test::DraloSuiteFolders folders;
  const std::string path = folders.writeProfile(test::shippedProfile());
  // 0464 gives the owner read, the group read and write, others read. A test for just any write
  // bit would take this file for writable.
  ASSERT_EQ(::chmod(path.c_str(), 0464), 0);
  platform::prompt::ScriptedPrompt prompt;
  struct stat info {};
  {
    CIniFile reader;
    CDraloProfile profile(reader);
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
    ASSERT_TRUE(profile.Load());
    profile.WriteLastActiveTemplate("OstraB", "OstraB_Basic");
    EXPECT_TRUE(profile.IsValid()) << profile.GetErrorText();
  }
  // Read from the file after the profile is gone, to show that the write really arrived.
  EXPECT_EQ(platform::profile::getString(path, "LastActiveTemplate", "Template", ""), "OstraB_Basic");
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The group's write bit, present at the start, is cleared too.
  EXPECT_EQ(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u);
  EXPECT_TRUE(prompt.shownIds().empty());
}

}  // namespace
}  // namespace format
