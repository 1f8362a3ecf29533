/*
 * Builds the surroundings the settings tests run in: a temporary suite folder, two HKLM values
 * naming it and an emptied store. The store's state is static, so constructors and destructors
 * both reset it and nothing loaded in one test reaches the next. A test writes its file with
 * writeIni, which registers the folder first, and then calls the store; value and setValue go
 * straight to the file and so check the store from outside.
 */
#include "settings/tests/UlmIniFixture.h"

#include "platform/fs/StoredPath.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"
#include "platform/text/GbkPath.h"

using platform::registry::Hive;

// Tests rely on the order and number of these instruments: 2 + 1 + 1 gives indexes 0 to 3. The
// text ends with a line break, so further sections can be appended directly.
const char* const kBaseIni =
    "[FileHeader]\r\nType=ULM_INI\r\nVersion=1.00\r\n"
    "[INSTRUMENT_CLASSES]\r\nList=OstraB/D,Vint600/800,Levra\r\n"
    "[INSTRUMENTS_OstraB/D]\r\nList=Model 6,Model 8\r\n"
    "[INSTRUMENTS_Vint600/800]\r\nList=Vint600/800\r\n"
    "[INSTRUMENTS_Levra]\r\nList=Levra\r\n";

// With the flag cleared, the next initialising call reads the file again.
void UlmIniAccess::reset() {
  m_bInit = 0;
  m_csPath.clear();
  m_arrClasses.clear();
  m_arrInstruments.clear();
  m_arrGroups.clear();
}

SuiteWithoutInstrument::SuiteWithoutInstrument() {
  UlmIniAccess::reset();
  // Slot 1 is selected and has a port name, but its COM1 value is empty: a port without an
  // instrument.
  suite_.write("Global/ulm.ini", std::string(kBaseIni) + "[COM]\r\nSelected=1\r\nPortname1=COM1\r\nCOM1=\r\n");
  platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path",
                                  platform::fs::storedPathText(suite_.path() + "/Shared"));
  platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath",
                                  platform::fs::storedPathText(suite_.path()));
}

SuiteWithoutInstrument::~SuiteWithoutInstrument() { UlmIniAccess::reset(); }

UlmIniTest::UlmIniTest() { UlmIniAccess::reset(); }

UlmIniTest::~UlmIniTest() { UlmIniAccess::reset(); }

void UlmIniTest::registerSuite() {
  // The registry holds engine text: folders go in as GBK.
  const auto suite = platform::text::gbkFromPath(suite_.path());
  ASSERT_TRUE(suite);
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", *suite + "/Shared"));
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", *suite));
}

// The store is not reset here, so lists it has already loaded stay as they are.
void UlmIniTest::writeIni(const std::string& extra) {
  registerSuite();
  suite_.write("Global/ulm.ini", std::string(kBaseIni) + extra);
}

// The default tells a missing key from an empty value, which comes back as "".
std::string UlmIniTest::value(const std::string& section, const std::string& key) const {
  return platform::profile::getString(iniPath(), section, key, "<missing>");
}

void UlmIniTest::setValue(const std::string& section, const std::string& key, const std::string& text) const {
  ASSERT_TRUE(platform::profile::writeString(iniPath(), section, key, text));
}
