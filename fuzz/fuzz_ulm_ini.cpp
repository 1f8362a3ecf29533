// The settings store's ulm.ini, loaded as every program loads it at its first use and read
// through the store's lookups of classes, instruments, serial settings, units and tools.

#include "fuzz/FuzzWorkspace.h"
#include "settings/UlmIni.h"

#include <string>
#include <vector>

namespace {

// The store loads once per process; every input starts it afresh.
class FreshStore : public CUlmIni {
 public:
  static void reset() {
    m_bInit = 0;
    m_csPath.clear();
    m_arrClasses.clear();
    m_arrInstruments.clear();
    m_arrGroups.clear();
  }
};

// Every lookup reads the file again, so only the first few of each kind are made.
constexpr unsigned kLookups = 2;

void readClasses() {
  for (unsigned i = 0; i < CUlmIni::GetClassCount() && i < kLookups; ++i) {
    const char* name = nullptr;
    if (!CUlmIni::GetClass(i, &name) || !name) continue;
    SETTINGS settings;
    CUlmIni::GetDefaultSettings(name, settings);
    std::vector<std::string> values;
    CUlmIni::GetBaudrates(name, values);
    CUlmIni::GetParities(name, values);
  }
}

void readInstruments() {
  for (int i = 0; i < CUlmIni::GetInstrCount() && i < static_cast<int>(kLookups); ++i) {
    const std::string instrument = CUlmIni::GetInstr(i);
    CUlmIni::FindClass(instrument);
    SETTINGS settings;
    CUlmIni::GetSettings(instrument, settings);
  }
  std::vector<std::string> mapped;
  CUlmIni::GetMappedInstruments(mapped);
  unsigned port = 0;
  std::string instrument;
  CUlmIni::GetSelectedPortInstrument(port, instrument);
}

void readUnitsAndTools() {
  std::vector<std::string> units;
  unsigned selected = 0;
  for (unsigned kind = 0; kind < 4; ++kind) CUlmIni::GetUnits(units, selected, kind);
  std::vector<std::string> groups;
  CUlmIni::GetAvailableGroups(groups);
  for (unsigned i = 0; i < groups.size() && i < kLookups; ++i) {
    CUlmIni::GetMenuText(groups[i]);
    std::vector<std::string> tools;
    CUlmIni::GetInstalledTools(groups[i], tools);
    if (tools.empty()) continue;
    std::string path;
    std::string exeName;
    CUlmIni::GetToolSettings(tools.front(), path, exeName);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::registerSuiteFolders();
  fuzz::writeInput("suite/Global/ulm.ini", data, size);
  FreshStore::reset();
  if (!CUlmIni::Initialize()) return 0;
  readClasses();
  readInstruments();
  readUnitsAndTools();
  return 0;
}
