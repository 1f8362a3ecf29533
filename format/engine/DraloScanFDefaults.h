#pragma once
// The input (scanf-like) conversion defaults of Dralo.ini, one object per data type.
// The base reads "SubpressAssignment" and "Length"; integers add "Base" (read only) and
// floating-point values "Representation". The editor only reads these.

#include <string>

#include "format/engine/FTBase.h"

namespace format {

class CDraloScanFDefaultBase : public CFTBase {
 public:
  explicit CDraloScanFDefaultBase(CIniFile& ini, std::string section = std::string());

  bool Load() override;
  bool Save() override;
  bool ReadEntries() override;
  bool WriteEntries() override;

  const std::string& GetSection() const { return m_csSection; }

  int m_nSubpressAssignment = 0;  // 1: read the field without assigning it (the "*" flag)
  int m_nLength = 0;              // largest field width 1..20; -1: none

 protected:
  bool ReadBaseEntries();
  bool WriteBaseEntries();
  // Leaves a note for every value that would not read back; false when there is one.
  virtual bool CheckWritableValues();

  CIniFile& m_ini;
  std::string m_csSection;
};

class CDraloScanFDefStrings : public CDraloScanFDefaultBase {
 public:
  explicit CDraloScanFDefStrings(CIniFile& ini);
};

class CDraloScanFDefInteger : public CDraloScanFDefaultBase {
 public:
  explicit CDraloScanFDefInteger(CIniFile& ini);
  bool Load() override;
  // "Base" is read but never written: saving writes the base keys only.
  bool ReadEntries() override;

  int m_nBase = 0;
};

class CDraloScanFDefFloat : public CDraloScanFDefaultBase {
 public:
  explicit CDraloScanFDefFloat(CIniFile& ini);
  bool Load() override;
  bool Save() override;
  bool ReadEntries() override;
  bool WriteEntries() override;

  int m_nRepresentation = 0;  // 0 "f", 1 "e", 2 "E"

 protected:
  bool CheckWritableValues() override;
};

class CDraloScanFDefChar : public CDraloScanFDefaultBase {
 public:
  explicit CDraloScanFDefChar(CIniFile& ini);
};

}  // namespace format
