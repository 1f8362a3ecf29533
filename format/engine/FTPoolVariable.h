#pragma once
// One entry of the variable pool that every template of Dralo.tpl shares (section
// "Variables", keys Name<n>, Code<n>, Type<n>, UnitType<n>, Default<n>): the variable's
// name, the code format strings refer to it by, its engine data type, its unit kind and a
// sample value for previews.

#include <string>

#include "format/engine/FTBase.h"

namespace format {

class CFTPoolVariable : public CFTBase {
 public:
  CFTPoolVariable(CIniFile& ini, int number);

  bool Load() override;
  // A variable without a name ends the pool and reads as valid.
  bool ReadEntries() override;
  bool HasName() const { return !m_csName.empty(); }

  const std::string& GetName() const { return m_csName; }
  int GetCode() const { return m_nCode; }
  int GetType() const { return m_nType; }          // 1..12
  int GetUnitType() const { return m_nUnitType; }  // 0 none, 1 W, 2 L, 3 T, 4 P
  int GetFixed() const { return m_nFixed; }
  int GetFlags() const { return m_nFlags; }
  const std::string& GetDefault() const { return m_csDefault; }
  int GetNumber() const { return m_nNumber; }

 private:
  CIniFile& m_ini;
  std::string m_csName;
  int m_nCode = 0;
  int m_nType = 0;
  int m_nUnitType = 0;
  int m_nFixed = 1;
  int m_nFlags = 0;
  std::string m_csDefault;
  int m_nNumber;
};

}  // namespace format
