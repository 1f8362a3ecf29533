// Instrument classes, the known instruments and the instruments in use.

#include "platform/profile/LockedFile.h"
#include "settings/UlmIni.h"

#include <algorithm>

int CUlmIni::GetInstalledInstruments(std::vector<std::string>& instruments) {
  if (!Initialize()) return 0;
  return readList(INSTRINUSE_SECTION, instruments);
}

int CUlmIni::StoreInstalledInstruments(const std::vector<std::string>& instruments) {
  if (!Initialize()) return 0;
  return setProfileString(INSTRINUSE_SECTION, instruments);
}

int CUlmIni::GetInstalledClasses(std::vector<std::string>& classes) {
  if (!Initialize()) return 0;
  return readList(INSTRCLASSES_SECTION, classes);
}

unsigned CUlmIni::GetClassCount() { return static_cast<unsigned>(m_arrClasses.size()); }

// The pointer handed out points into the text held by m_arrClasses: the caller must not free it,
// and it is good only while the loaded classes stay unchanged.
int CUlmIni::GetClass(unsigned index, const char** className) {
  if (className == nullptr) return 0;
  // An index at or past the end also sets the caller's pointer to nullptr, so no earlier name
  // lingers there.
  if (index >= m_arrClasses.size()) {
    *className = nullptr;
    return 0;
  }
  *className = m_arrClasses[index].c_str();
  return 1;
}

int CUlmIni::InstallInstrumentsByClass(const char* className) {
  if (className == nullptr || !Initialize()) return 0;
  // Held from the read of the list to its rewrite. The whole list is replaced, so an instrument
  // another program added in between would otherwise be lost.
  const platform::profile::ProfileLock lock(m_csPath);
  if (!lock.locked()) return 0;
  // Nothing in use yet is the usual state of a fresh installation, not a fault.
  std::vector<std::string> inUse;
  readList(INSTRINUSE_SECTION, inUse);
  for (const INSTRUMENT& instrument : m_arrInstruments) {
    if (instrument.m_csClass != className) continue;
    // With A,B in use and B,C in the class the list becomes A,B,C: the order is kept, and
    // installing a class twice adds nothing.
    if (std::find(inUse.begin(), inUse.end(), instrument.m_csName) == inUse.end()) inUse.push_back(instrument.m_csName);
  }
  return setProfileString(INSTRINUSE_SECTION, inUse);
}

// Searches the loaded instruments without calling Initialize; the first name that matches exactly
// wins. GetPortSettings relies on the empty answer to recognise a name that is no instrument.
std::string CUlmIni::FindClass(const std::string& instrument) {
  for (const INSTRUMENT& known : m_arrInstruments)
    if (known.m_csName == instrument) return known.m_csClass;
  return EMPTYSTR;
}

int CUlmIni::GetInstrCount() { return static_cast<int>(m_arrInstruments.size()); }

const std::string& CUlmIni::GetInstr(int index) {
  // The answer is a reference, so a bad index gets the static empty text, which outlives the call.
  if (index < 0 || index >= GetInstrCount()) return EMPTYSTR;
  return m_arrInstruments[static_cast<std::size_t>(index)].m_csName;
}
