#pragma once
// The format editor's profile, Dralo.ini: unit types and their units, the variable flags,
// scale factors, default values and the conversion defaults of every data type. The
// editor builds one at start-up, before the template manager (which reloads the shared
// reader with Dralo.tpl), and does not start when Load fails.
//
// Layout of the file (every required key must be there; nothing has a built-in default):
//   [FileHeader]  Type=FRT_INI, Version, Company, Created, Comment
//   [UNITS]       List=Linear,Angular,Temperature,Pressure[,further types]
//   [UNITS_<type>] Unit<n>, Value<n>, Code<n> (n = 1, 2, ... up to the first gap), Selected
//   [FLAGS]       Flag<n>, Value<n> (0/1), Valid<n> (0/1)
//   [Scalings]    Angular, Linear, Temperature, Pressure (numbers)
//   [DefaultValues] FloatValue, IntegerValue, StringValue (optional)
//   [PrintFDefaultSettings_String|_Integer|_Float|_Character], [ScanFDefaultSettings_...]
//   [LastActiveTemplate] Template, Instrument (written when the editor ends, never read)

#include <memory>
#include <string>
#include <vector>

#include "format/engine/DraloProfDefault.h"
#include "format/engine/DraloProfFlags.h"
#include "format/engine/DraloProfUnits.h"
#include "format/engine/FTBase.h"
#include "format/engine/IniFile.h"

namespace format {

class CDraloProfile : public CFTBase {
 public:
  using UnitTypes = std::vector<std::unique_ptr<CDraloProfUnitType>>;

  // Makes a read-only profile writable (where the user owns it) and loads it into reader.
  explicit CDraloProfile(CIniFile& reader);
  // Leaves the profile file read-only again.
  ~CDraloProfile() override;

  // Reads the whole profile from the reader; false stops the editor's start-up after the
  // message that says why.
  bool Load() override;
  bool ReadEntries() override;

  // Writes the section LastActiveTemplate in one step; a write refused (or given up while
  // another program held the file) shows message 1104 with why, and IsValid is false.
  void WriteLastActiveTemplate(const std::string& instrument, const std::string& templateName);

  CDraloProfUnitType* FindUnitType(const std::string& name) const;
  std::string GetSelectedUnitValue(const std::string& typeName) const;
  void SelectUnit(const std::string& typeName, const std::string& unitValue);
  int GetUnitIndex(const std::string& typeName, const std::string& unitValue) const;
  std::string GetUnitValue(const std::string& typeName, int index) const;
  // Saves "Selected" of every unit type in one step; a selection out of range, or a file
  // that cannot be written, writes none of them.
  bool SaveUnits();

  CDraloProfDefault* GetDefaultSettings() const { return m_pDefaults.get(); }
  CDraloProfFlags* GetFlags() const { return m_pFlags.get(); }
  const UnitTypes& GetUnitTypes() const { return m_unitTypes; }
  std::string GetProgramFolder() const { return m_csProgramFolder; }

  const std::string& GetFileType() const { return m_csFileType; }
  const std::string& GetFileVersion() const { return m_csFileVersion; }
  const std::string& GetCompany() const { return m_csCompany; }
  const std::string& GetCreated() const { return m_csCreated; }
  const std::string& GetComment() const { return m_csComment; }

 private:
  // The message for a profile that could not be read at all; false when there is none.
  bool ReportUnreadableFile();

  CIniFile* m_pReader;
  std::string m_csFileType;
  std::string m_csFileVersion;
  std::string m_csCompany;
  std::string m_csCreated;
  std::string m_csComment;
  std::unique_ptr<CDraloProfDefault> m_pDefaults;
  std::string m_csProgramFolder;
  std::unique_ptr<CDraloProfFlags> m_pFlags;
  UnitTypes m_unitTypes;
  IniLoadResult m_loadResult = IniLoadResult::NotOpened;
};

}  // namespace format
