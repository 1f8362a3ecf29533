// Finding and loading ulm.ini, the list form, instruments and classes, settings and units.

#include "platform/profile/PrivateProfile.h"
#include "platform/fs/StoredPath.h"
#include "platform/registry/Registry.h"
#include "platform/strings/StringTable.h"
#include "platform/text/GbkPath.h"
#include "settings/tests/UlmIniFixture.h"

#include <filesystem>

#include <sys/stat.h>

namespace {

using platform::registry::Hive;

// FillStringList works on a copy, so the caller's text stays whole whatever the call does to it.
std::vector<std::string> split(const std::string& text) {
  std::string rest = text;
  std::vector<std::string> items;
  UlmIniAccess::FillStringList(rest, items);
  return items;
}

// The parent is what stands before the last separator, backslash or slash. A trailing separator is
// therefore the one cut at, and a text without any comes back unchanged. In the last case the
// bytes 0x95 0x5C form one GBK character, so the cut falls at the backslash after "C:".
TEST_F(UlmIniTest, SharedFolderParentAndSuiteFolder) {
  const struct {
    const char* shared;
    const char* parent;
  } cases[] = {
      {"C:\\Suite\\Shared", "C:\\Suite"},
      {"C:\\Suite\\Shared\\", "C:\\Suite\\Shared"},
      {"NoSeparator", "NoSeparator"},
      {"/opt/terrak/Shared", "/opt/terrak"},
      {"C:\\\x95\x5C" "abc", "C:"},  // 0x5C as a trail byte is no separator
  };
  for (const auto& c : cases) {
    // The value changes in each round without a reset, so this also shows that the folder is read
    // from the registry at each call.
    ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", c.shared));
    const char* parent = CUlmIni::GetCorvexPath();
    ASSERT_NE(parent, nullptr);
    EXPECT_STREQ(parent, c.parent) << c.shared;
  }
  EXPECT_EQ(CUlmIni::GetApplicationPath(), nullptr) << "no ApplicationPath";
  // The last round left the shared folder registered, so ApplicationPath was the only value
  // lacking. With both present the result is that folder with "/Global" added.
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", "/opt/terrak"));
  EXPECT_STREQ(CUlmIni::GetApplicationPath(), "/opt/terrak/Global");
  ASSERT_TRUE(platform::registry::deleteValue(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path"));
  EXPECT_EQ(CUlmIni::GetCorvexPath(), nullptr);
  EXPECT_EQ(CUlmIni::GetApplicationPath(), nullptr) << "the shared folder must be registered too";
}

// The registry holds its folders as engine text (GBK); the store gives them back as paths.
TEST_F(UlmIniTest, ChineseFoldersComeBackAsPaths) {
  // Separators keep their kind in the converted path, and where both kinds occur the last one of
  // either kind is the cut: the third case is cut at its backslash.
  const struct {
    const char* shared;  // as registered: GBK
    const char* parent;  // the path: UTF-8
  } cases[] = {
      {"/opt/\xB2\xE2/Shared", "/opt/测"},
      {"C:\\\xB2\xE2\xCA\xD4\\Shared", "C:\\测试"},
      {"/opt/\xB2\xE2\\Shared", "/opt/测"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", c.shared));
    const char* parent = CUlmIni::GetCorvexPath();
    ASSERT_NE(parent, nullptr);
    EXPECT_STREQ(parent, c.parent) << c.shared;
  }
  // UTF-8 bytes are no GBK text: the value is unusable rather than cut at a wrong place.
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", "/opt/测/Shared"));
  // In UTF-8 the character ends in the byte 0x8B, which GBK takes as a lead byte; the slash 0x2F
  // after it is below 0x40 and cannot be a trail byte, so the conversion fails.
  EXPECT_EQ(CUlmIni::GetCorvexPath(), nullptr);
}

// The suite lies in a folder of this test's own, not in the fixture's. The registry gets the GBK
// form, while the paths expected back from the store are UTF-8, the form the file was created
// under.
TEST_F(UlmIniTest, SuiteInAChineseFolderLoads) {
  const testsupport::TempDir root;
  const std::string suite = root.path() + "/测量软件";
  root.write("测量软件/Global/ulm.ini", kBaseIni);
  const auto gbk = platform::text::gbkFromPath(suite);
  ASSERT_TRUE(gbk);
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", *gbk + "/Shared"));
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", *gbk));
  EXPECT_STREQ(CUlmIni::GetApplicationPath(), (suite + "/Global").c_str());
  ASSERT_TRUE(CUlmIni::Initialize());
  EXPECT_EQ(UlmIniAccess::path(), suite + "/Global/ulm.ini");
  EXPECT_EQ(CUlmIni::GetInstrCount(), 4);
}

// A suite installed in a folder named in GBK bytes (by a program of code page 936), beside its
// UTF-8 twin holding another ulm.ini: the value the installer wrote names the folder in GBK
// bytes, whether it was written as a Windows installer writes it (the bytes as text) or
// through the suite's codec of stored paths, and the store reads that folder's file.
TEST_F(UlmIniTest, SuiteInAFolderNamedInGbkBytesLoadsItsOwnFile) {
  const testsupport::TempDir root;
  const std::string gbkName = "\xB2\xE2\xC1\xBF";  // 测量 in GBK bytes
  const std::string suite = root.path() + "/" + gbkName;
  root.write(gbkName + "/Global/ulm.ini", kBaseIni);
  // The first round tries both forms of the value, the second only the codec's, which makes three
  // loads. The twin's file has no class list and Initialize refuses such a file, so reading the
  // wrong folder cannot pass.
  for (const bool twin : {false, true}) {
    if (twin) root.write("测量/Global/ulm.ini", "[FileHeader]\r\nType=ULM_INI\r\n");
    for (const std::string& value : {suite, platform::fs::storedPathText(suite)}) {
      if (twin && value == suite) continue;  // beside its twin, only the codec's text tells them apart
      SCOPED_TRACE(value);
      // A loaded store would answer from memory and never look at the newly registered value.
      UlmIniAccess::reset();
      ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", value + "/Shared"));
      ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", value));
      ASSERT_TRUE(CUlmIni::Initialize());
      EXPECT_EQ(UlmIniAccess::path(), suite + "/Global/ulm.ini");
      EXPECT_EQ(CUlmIni::GetInstrCount(), 4);
    }
  }
}

// A load that fails must leave the store empty and not marked as loaded, so that a later call can
// try again in the same process.
TEST_F(UlmIniTest, InitializeFailsCleanlyAndARetryLoadsOnce) {
  const struct {
    const char* what;
    const char* ini;
  } broken[] = {
      {"wrong type", "[FileHeader]\nType=ULM_XXX\n[INSTRUMENT_CLASSES]\nList=A\n[INSTRUMENTS_A]\nList=a\n"},
      {"no type", "[INSTRUMENT_CLASSES]\nList=A\n[INSTRUMENTS_A]\nList=a\n"},
      {"no class list", "[FileHeader]\nType=ULM_INI\n[INSTRUMENTS_A]\nList=a\n"},
      {"classes without instruments", "[FileHeader]\nType=ULM_INI\n[INSTRUMENT_CLASSES]\nList=A,B\n"},
  };
  EXPECT_FALSE(CUlmIni::Initialize()) << "nothing registered";
  registerSuite();
  EXPECT_FALSE(CUlmIni::Initialize()) << "no file";
  // No reset stands between the rounds: each Initialize has to read the new file by itself. The
  // counts of 0 show that classes read before the failure are dropped, as with "A,B", whose
  // instrument lists are missing.
  for (const auto& c : broken) {
    suite_.write("Global/ulm.ini", c.ini);
    EXPECT_FALSE(CUlmIni::Initialize()) << c.what;
    EXPECT_EQ(CUlmIni::GetClassCount(), 0u) << c.what;
    EXPECT_EQ(CUlmIni::GetInstrCount(), 0) << c.what;
  }
  // After all the failed tries the counts are exactly those of kBaseIni, 3 classes and 4
  // instruments, so nothing was left over or added twice.
  writeIni("[AVAILABLE_GROUPS]\r\nList=Tools\r\n");
  ASSERT_TRUE(CUlmIni::Initialize());
  EXPECT_EQ(CUlmIni::GetClassCount(), 3u);
  EXPECT_EQ(CUlmIni::GetInstrCount(), 4);
  std::vector<std::string> groups;
  ASSERT_TRUE(CUlmIni::GetAvailableGroups(groups));
  EXPECT_EQ(groups, std::vector<std::string>{"Tools"});

  // With the file gone, success can only come from the lists already in memory.
  std::filesystem::remove(iniPath());
  EXPECT_TRUE(CUlmIni::Initialize()) << "loaded once per process";
}

// Instruments are numbered through all classes in file order: OstraB/D takes 0 and 1, Vint600/800
// takes 2 and Levra 3. An index outside 0 to 3 or an unknown name gives an empty string, not an
// error.
TEST_F(UlmIniTest, EveryClassBringsItsInstruments) {
  writeIni();
  ASSERT_TRUE(CUlmIni::Initialize());
  const struct {
    int index;
    const char* name;
    const char* className;
  } expected[] = {{0, "Model 6", "OstraB/D"}, {1, "Model 8", "OstraB/D"}, {2, "Vint600/800", "Vint600/800"}, {3, "Levra", "Levra"}};
  for (const auto& e : expected) {
    EXPECT_EQ(CUlmIni::GetInstr(e.index), e.name);
    EXPECT_EQ(CUlmIni::FindClass(e.name), e.className);
  }
  EXPECT_EQ(CUlmIni::GetInstr(-1), "");
  EXPECT_EQ(CUlmIni::GetInstr(4), "");
  EXPECT_EQ(CUlmIni::FindClass("Model 10"), "");
}

TEST_F(UlmIniTest, ClassesByIndex) {
  writeIni();
  // The starting text shows that a failing GetClass sets the caller's pointer to null instead of
  // leaving it.
  const char* name = "untouched";
  EXPECT_EQ(CUlmIni::GetClassCount(), 0u) << "nothing loaded before the first initialising call";
  EXPECT_FALSE(CUlmIni::GetClass(0, &name));
  EXPECT_EQ(name, nullptr);
  std::vector<std::string> classes;
  // GetInstalledClasses loads the store when needed; GetClassCount and GetClass only look at what
  // is already loaded.
  ASSERT_TRUE(CUlmIni::GetInstalledClasses(classes));
  EXPECT_EQ(classes, (std::vector<std::string>{"OstraB/D", "Vint600/800", "Levra"}));
  ASSERT_EQ(CUlmIni::GetClassCount(), 3u);
  ASSERT_TRUE(CUlmIni::GetClass(2, &name));
  EXPECT_STREQ(name, "Levra");
  EXPECT_FALSE(CUlmIni::GetClass(3, &name));
  EXPECT_EQ(name, nullptr);
}

// An empty item ends the list, and what follows it is lost: "A,,B,C" gives only A, and ",A" gives
// nothing. A trailing comma does no harm.
TEST(UlmIniList, SplitsAtEveryCommaUntilAnEmptyItem) {
  const struct {
    const char* text;
    std::vector<std::string> items;
  } cases[] = {
      {"A,B,C", {"A", "B", "C"}}, {"A", {"A"}},         {"A,,B,C", {"A"}}, {"A,", {"A"}},
      {"", {}},                   {",A", {}},           {"OstraB/D,Vint600/800", {"OstraB/D", "Vint600/800"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.text), c.items) << c.text;
  std::string text = "A,B";
  // ParseItem takes the first item and its comma off the text it is given, so repeated calls walk
  // through the list.
  EXPECT_EQ(UlmIniAccess::ParseItem(text), "A");
  EXPECT_EQ(text, "B");
}

TEST_F(UlmIniTest, ListsWriteJoinedAndReadBackWhole) {
  writeIni();
  std::vector<std::string> many;
  // The names take 3000 letters and 790 digits, and 299 commas join them: 4089 characters, well
  // beyond the 1023 checked below.
  for (int i = 0; i < 300; ++i) many.push_back("Instrument" + std::to_string(i));
  ASSERT_TRUE(CUlmIni::StoreInstalledInstruments(many));
  EXPECT_GT(value("INSTRUMENTS_IN_USE", "List").size(), 1023u);
  std::vector<std::string> read;
  ASSERT_TRUE(CUlmIni::GetInstalledInstruments(read));
  EXPECT_EQ(read, many);

  ASSERT_TRUE(CUlmIni::InstallInstrumentsByClass("Levra"));
  // The vector is emptied so that the count of 301 comes from this read alone: the 300 names and
  // Levra, which was not among them.
  read.clear();
  ASSERT_TRUE(CUlmIni::GetInstalledInstruments(read));
  ASSERT_EQ(read.size(), 301u) << "a long list is stored back whole";
  EXPECT_EQ(read.back(), "Levra");

  // An empty list is stored as an empty value and the key stays, but reading it back counts as a
  // failure.
  ASSERT_TRUE(CUlmIni::StoreInstalledInstruments({}));
  EXPECT_EQ(value("INSTRUMENTS_IN_USE", "List"), "");
  EXPECT_FALSE(CUlmIni::GetInstalledInstruments(read));
}

// Names already in use keep their place, and those of the class that are missing go to the end in
// class order: "Model 8,Levra" with OstraB/D gains only Model 6. An unknown class adds nothing and
// still succeeds; only a null name is refused.
TEST_F(UlmIniTest, InstallInstrumentsByClassAddsWhatIsMissing) {
  const struct {
    const char* inUse;  // nullptr: no in-use list
    const char* className;
    const char* stored;
  } cases[] = {
      {"Levra", "OstraB/D", "Levra,Model 6,Model 8"},
      {"Model 8,Levra", "OstraB/D", "Model 8,Levra,Model 6"},
      {nullptr, "OstraB/D", "Model 6,Model 8"},
      {"", "Vint600/800", "Vint600/800"},
      {"Levra", "NoSuchClass", "Levra"},
  };
  writeIni();
  for (const auto& c : cases) {
    // The file is shared by all rounds, so the case without a list has to delete the section the
    // round before left behind.
    if (c.inUse != nullptr)
      setValue("INSTRUMENTS_IN_USE", "List", c.inUse);
    else
      ASSERT_TRUE(platform::profile::deleteSection(iniPath(), "INSTRUMENTS_IN_USE"));
    EXPECT_TRUE(CUlmIni::InstallInstrumentsByClass(c.className));
    EXPECT_EQ(value("INSTRUMENTS_IN_USE", "List"), c.stored) << c.className;
  }
  EXPECT_FALSE(CUlmIni::InstallInstrumentsByClass(nullptr));
}

TEST_F(UlmIniTest, AReadOnlyFileIsMadeWritable) {
  writeIni();
  ASSERT_EQ(::chmod(iniPath().c_str(), 0444), 0);
  ASSERT_TRUE(CUlmIni::Initialize());
  struct stat status {};
  ASSERT_EQ(::stat(iniPath().c_str(), &status), 0);
  // The mode itself is checked, since a trial write would succeed for root even on a read-only
  // file.
  EXPECT_TRUE(status.st_mode & S_IWUSR);
}

// The values are read in the order baud rate, parity, data bits, end mark. The first missing one
// ends the reading: it becomes empty if it is text, and later fields keep the caller's values.
// Parity 0 ends it too and comes back as 1, and 256 does the same, being 0 once cut to 8 bits.
TEST_F(UlmIniTest, SettingsReadStopAtTheFirstMissingValueAndNeverGiveParityZero) {
  const struct {
    const char* what;
    const char* section;  // body of [CURRENTSETTINGS_Model 6]
    int result;
    std::uint8_t parity;
    const char* baud;
    const char* databits;
    const char* endmark;
  } cases[] = {
      {"complete", "Baudrate=19200\r\nParity=2\r\nDatabits=8\r\nEndmark=CR\r\nStopbits=2\r\n", 1, 2, "19200", "8", "CR"},
      {"no data bits", "Baudrate=4800\r\nParity=3\r\nEndmark=CR\r\nStopbits=2\r\n", 0, 3, "4800", "", "keep"},
      {"parity 0", "Baudrate=2400\r\nParity=0\r\nDatabits=8\r\nEndmark=CR\r\nStopbits=2\r\n", 0, 1, "2400", "keep", "keep"},
      {"parity 256", "Baudrate=2400\r\nParity=256\r\nDatabits=8\r\nEndmark=CR\r\nStopbits=2\r\n", 0, 1, "2400", "keep", "keep"},
      {"no parity", "Baudrate=2400\r\nDatabits=8\r\n", 0, 1, "2400", "keep", "keep"},
      {"nothing", "", 0, 1, "", "keep", "keep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UlmIniAccess::reset();
    // Both sections get the same body, because GetSettings reads by instrument and
    // GetDefaultSettings by class, and both must follow the same rules.
    writeIni(std::string("[CURRENTSETTINGS_Model 6]\r\n") + c.section + "[SETTINGS_OstraB/D]\r\n" + c.section);
    for (int defaults = 0; defaults < 2; ++defaults) {
      SETTINGS settings;
      // The word "keep" marks fields the reading never reached, in contrast to a missing value,
      // which is emptied.
      settings.m_csDatabits = settings.m_csEndmark = settings.m_csStopbits = "keep";
      const int result = defaults ? CUlmIni::GetDefaultSettings("OstraB/D", settings) : CUlmIni::GetSettings("Model 6", settings);
      EXPECT_EQ(result, c.result);
      EXPECT_EQ(settings.m_byParity, c.parity);
      EXPECT_EQ(settings.m_csBaudrate, c.baud);
      EXPECT_EQ(settings.m_csDatabits, c.databits);
      EXPECT_EQ(settings.m_csEndmark, c.endmark);
    }
  }
}

// Only parity and baud rate are set here; the 7, CRLF and 1 read back are what a new SETTINGS
// starts with.
TEST_F(UlmIniTest, StoreSettingsWritesAllFiveOrRefusesParityZero) {
  writeIni();
  SETTINGS settings;
  settings.m_byParity = 3;
  settings.m_csBaudrate = "38400";
  ASSERT_TRUE(CUlmIni::StoreSettings("OstraB/D", settings));
  SETTINGS read;
  // A parity other than the stored 3 shows that the value really comes from the file.
  read.m_byParity = 1;
  ASSERT_TRUE(CUlmIni::GetSettings("OstraB/D", read));
  EXPECT_EQ(read.m_byParity, 3);
  EXPECT_EQ(read.m_csBaudrate, "38400");
  EXPECT_EQ(read.m_csDatabits, "7");
  EXPECT_EQ(read.m_csEndmark, "CRLF");
  EXPECT_EQ(read.m_csStopbits, "1");

  // The check comes before the first write, so no baud rate is left in the file for Levra.
  settings.m_byParity = 0;
  settings.m_csBaudrate = "2400";
  EXPECT_FALSE(CUlmIni::StoreSettings("Levra", settings));
  EXPECT_EQ(value("CURRENTSETTINGS_Levra", "Baudrate"), "<missing>");
}

TEST_F(UlmIniTest, AllowedValueListsPerClass) {
  writeIni(
      "[COM_BAUDRATE_OstraB/D]\r\nList=2400,9600,19200\r\n[COM_PARITY_OstraB/D]\r\nList=1,2,3,9\r\n"
      "[COM_DATABITS_OstraB/D]\r\nList=7,8\r\n[COM_ENDMARK_OstraB/D]\r\nList=CRLF,CR\r\n"
      "[COM_STOPBITS_OstraB/D]\r\nList=1\r\n");
  // Parity texts come from a string table, for which the getters switch the current module. The
  // name set here must be current again afterwards.
  platform::strings::setCurrentModule("TheProgram");
  using Getter = int (*)(const std::string&, std::vector<std::string>&);
  const struct {
    Getter get;
    std::vector<std::string> items;
  } cases[] = {
      {CUlmIni::GetBaudrates, {"2400", "9600", "19200"}},
      {CUlmIni::GetParities, {"None_1", "Even_2", "Odd_3", "<no parity>_9"}},
      {CUlmIni::GetDatabits, {"7", "8"}},
      {CUlmIni::GetEndmarks, {"CRLF", "CR"}},
      {CUlmIni::GetStopBits, {"1"}},
  };
  // Parities come back as text, an underscore and the number, and 9, which has no text, still gets
  // an entry. Levra has none of these sections, so each getter fails and adds nothing.
  for (const auto& c : cases) {
    std::vector<std::string> items;
    EXPECT_TRUE(c.get("OstraB/D", items));
    EXPECT_EQ(items, c.items);
    items.clear();
    EXPECT_FALSE(c.get("Levra", items));
    EXPECT_TRUE(items.empty());
  }
  EXPECT_EQ(platform::strings::currentModule(), "TheProgram") << "the library's table is current only while used";
  // The last call was a failing one, so the switch is undone on that way out as well.
  EXPECT_EQ(platform::strings::ResourceModuleSwitch::depth(), 0);
}

// Kind 1 is angular, 2 linear, 3 temperature and 4 pressure; the unknown kind 7 is answered like
// 2. Units end at the first gap, so Unit4 is not read without a Unit3. Without a Selected value
// the call fails with selection 0, but the units are still filled in.
TEST_F(UlmIniTest, UnitsByKind) {
  writeIni(
      "[UNITS_Angular]\r\nUnit1=gon\r\nUnit2=deg\r\nUnit4=mil\r\nSelected=2\r\n"
      "[UNITS_Linear]\r\nUnit1=m\r\nUnit2=ft\r\n"
      "[UNITS_Pressure]\r\nUnit1=mbar\r\nSelected=1\r\n");
  const struct {
    unsigned kind;
    int result;
    std::vector<std::string> units;
    unsigned selected;
  } cases[] = {
      {1, 1, {"gon", "deg"}, 2}, {2, 0, {"m", "ft"}, 0}, {7, 0, {"m", "ft"}, 0}, {3, 0, {}, 0}, {4, 1, {"mbar"}, 1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> units;
    unsigned selected = 99;
    EXPECT_EQ(CUlmIni::GetUnits(units, selected, c.kind), c.result) << c.kind;
    EXPECT_EQ(units, c.units) << c.kind;
    EXPECT_EQ(selected, c.selected) << c.kind;
  }
  // The section did not exist before: storing a selection creates it, even with no units listed.
  ASSERT_TRUE(CUlmIni::StoreUnitSelection(3, 3));
  EXPECT_EQ(value("UNITS_Temperature", "Selected"), "3");
}

}  // namespace
