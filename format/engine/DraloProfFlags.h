#pragma once
// The named flags of a variable's flag byte, section "FLAGS" of Dralo.ini: flag n is bit
// n - 1. The profile's list gives each flag's name, the state a new variable starts with
// and whether it is offered for every variable type; the variable edit model keeps a copy
// and moves it to and from a flag byte.

#include <cstdint>
#include <string>
#include <vector>

#include "format/engine/FTBase.h"

namespace format {

struct CDraloFlagEntry {
  std::string name;
  int value = 0;     // 0 clear, 1 set
  int validity = 0;  // 0: offered for some variable types only
};

class CDraloProfFlags : public CFTBase {
 public:
  explicit CDraloProfFlags(CIniFile& ini);
  CDraloProfFlags(const CDraloProfFlags& other);
  ~CDraloProfFlags() override;
  // Copies the entries; the section and the error text stay.
  CDraloProfFlags& operator=(const CDraloProfFlags& other);

  bool Load() override;
  // Flag1/Value1/Valid1, ... up to the first n whose "Value"n is missing or not 0 or 1.
  // A name that repeats fails the list with a message naming it.
  bool ReadEntries() override;
  // Writes "Flag"n and "Value"n of every entry in one step. Refuses, writing nothing, a list
  // that the next start could not read back whole (a repeated name, a state other than 0
  // or 1), and writes nothing when the file cannot be written.
  bool Save() override;

  int GetCount() const { return static_cast<int>(m_entries.size()); }
  const CDraloFlagEntry& GetAt(int index) const { return m_entries.at(static_cast<std::size_t>(index)); }
  CDraloFlagEntry& GetAt(int index) { return m_entries.at(static_cast<std::size_t>(index)); }
  CDraloFlagEntry* FindFlag(const std::string& name);
  int GetFlagValue(const std::string& name) const;
  void SetFlagValue(const std::string& name, int value);

  // Bit i set when entry i is set; 0 when the list has more than eight entries.
  std::uint8_t ToByte() const;
  // Entry i takes bit i of the byte; entries from the ninth on become 0.
  void SetFromByte(std::uint8_t byte);

  const std::string& GetSection() const { return m_csSection; }

 private:
  const CDraloFlagEntry* FindEntry(const std::string& name) const;

  CIniFile& m_ini;
  std::vector<CDraloFlagEntry> m_entries;
  std::string m_csSection;
};

}  // namespace format
