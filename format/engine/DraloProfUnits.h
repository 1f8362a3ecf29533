#pragma once
// The unit types of Dralo.ini ("Linear", "Angular", "Temperature", "Pressure" and any
// further type the profile lists): for each, the units a user may choose, read from the
// numbered keys "Unit"n / "Value"n / "Code"n of section "UNITS_"<type>, and the number of
// the selected one ("Selected", counted from 1).

#include <memory>
#include <string>
#include <vector>

#include "format/engine/FTBase.h"

namespace format {

class CDraloProfUnitSelItem : public CFTBase {
 public:
  CDraloProfUnitSelItem(CIniFile& ini, std::string section, int number);

  bool Load() override;
  // An entry without "Unit"n is the end of the list and reads as valid.
  bool ReadEntries() override;
  bool HasUnit() const { return !m_csUnitName.empty(); }

  const std::string& GetUnitName() const { return m_csUnitName; }
  // The text a format header stores and units are looked up by.
  const std::string& GetValue() const { return m_csValue; }
  int GetCode() const { return m_nCode; }
  int GetNumber() const { return m_nNumber; }

 private:
  CIniFile& m_ini;
  std::string m_csUnitName;
  std::string m_csValue;
  int m_nCode = 0;
  std::string m_csSection;
  int m_nNumber;
};

class CDraloProfUnitType : public CFTBase {
 public:
  using Units = std::vector<std::unique_ptr<CDraloProfUnitSelItem>>;

  CDraloProfUnitType(CIniFile& ini, std::string name);
  ~CDraloProfUnitType() override;

  // Reads the units up to the first gap or broken entry, then "Selected".
  bool Load() override;
  bool ReadEntries() override;

  // The selected number must lie between 1 and the number of units.
  std::string GetSelectedValue() const;
  // 0-based position of the first unit with that value, -1 when none has it.
  int GetValueIndex(const std::string& value) const;
  // index must be valid.
  std::string GetValueAt(int index) const;
  const Units& GetUnits() const { return m_units; }

  const std::string& GetName() const { return m_csName; }
  const std::string& GetSection() const { return m_csSection; }
  int GetSelected() const { return m_nSelected; }
  void SetSelected(int selected) { m_nSelected = selected; }

 private:
  CIniFile& m_ini;
  std::string m_csName;
  int m_nSelected = 0;
  std::string m_csSection;
  Units m_units;
};

}  // namespace format
