#pragma once
// What a new format definition starts with: the four scale factors ("Scalings"), the three
// default values ("DefaultValues") and the eight output and input conversion defaults.
// Scale factors stay texts: they are checked as numbers when read and passed on as texts.

#include <string>

#include "format/engine/DraloPrintFDefaults.h"
#include "format/engine/DraloScanFDefaults.h"
#include "format/engine/FTBase.h"

namespace format {

class CDraloProfDefault : public CFTBase {
 public:
  explicit CDraloProfDefault(CIniFile& ini);
  ~CDraloProfDefault() override;

  // "Scalings" and "DefaultValues", then the eight conversion defaults, output before
  // input; the first that fails ends the loading.
  bool Load() override;
  bool ReadEntries() override;
  // Writes "Scalings" and "DefaultValues" in one step. Refuses, writing nothing, when a
  // scale factor would not read back as a number or the file cannot be written.
  bool Save() override;

  std::string m_csAngularScale;
  std::string m_csLinearScale;
  std::string m_csTemperatureScale;
  std::string m_csPressureScale;
  std::string m_csFloatDefault;
  std::string m_csIntegerDefault;
  std::string m_csStringDefault;

  CDraloPrintFDefStrings m_printFStrings;
  CDraloPrintFDefInteger m_printFInteger;
  CDraloPrintFDefFloat m_printFFloat;
  CDraloPrintFDefChar m_printFChar;
  CDraloScanFDefStrings m_scanFStrings;
  CDraloScanFDefInteger m_scanFInteger;
  CDraloScanFDefFloat m_scanFFloat;
  CDraloScanFDefChar m_scanFChar;

 private:
  bool CheckWritableScale(const char* key, const std::string& text);

  CIniFile& m_ini;
};

}  // namespace format
