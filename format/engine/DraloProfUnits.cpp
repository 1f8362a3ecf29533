/*
 * Reads the units offered for one unit type and keeps track of which is selected. A type creates
 * one item per key number, lets it load itself and keeps it until an item fails or has no name;
 * the selection is read afterwards. Selections count from 1, while positions in the list count
 * from 0.
 */
#include "format/engine/DraloProfUnits.h"

#include "format/engine/FormatFileKeys.h"
#include "format/engine/Utility.h"

namespace format {

using namespace keys;

CDraloProfUnitSelItem::CDraloProfUnitSelItem(CIniFile& ini, std::string section, int number)
    : m_ini(ini), m_csSection(std::move(section)), m_nNumber(number) {}

bool CDraloProfUnitSelItem::Load() {
  CFTBase::Load();
  return ReadEntries();
}

bool CDraloProfUnitSelItem::ReadEntries() {
  CFTBase::ReadEntries();
  const std::string suffix = CUtility::IntToString(m_nNumber, 0);
  m_csUnitName = GetStringEntry(m_ini, kProfileFileKind, m_csSection, kUnitNameStem + suffix, "", "", false, 0);
  // Returns before ReportError, so the missing name that ends a list shows no message. A named
  // unit goes on to need its value and code.
  if (m_csUnitName.empty()) return true;
  m_csValue = GetStringEntry(m_ini, kProfileFileKind, m_csSection, kUnitValueStem + suffix, "", "", false, 0);
  m_nCode = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kUnitCodeStem + suffix, false, 0, 0, false, 0);
  ReportError();
  return IsValid();
}

// The section is built from m_csName because name has been moved from; this relies on m_csName
// being declared before m_csSection.
CDraloProfUnitType::CDraloProfUnitType(CIniFile& ini, std::string name)
    : m_ini(ini), m_csName(std::move(name)), m_csSection(kUnitTypeSectionPrefix + m_csName) {}

CDraloProfUnitType::~CDraloProfUnitType() = default;

bool CDraloProfUnitType::Load() {
  CFTBase::Load();
  for (int number = 1;; ++number) {
    auto unit = std::make_unique<CDraloProfUnitSelItem>(m_ini, m_csSection, number);
    // A broken entry ends the list but not the type: the units before it stay usable.
    if (!unit->Load() || !unit->HasUnit()) break;
    m_units.push_back(std::move(unit));
  }
  // Must follow the loop, as the number of units is the upper limit for the selection: three units
  // allow 1 to 3, and no units allow nothing.
  return ReadEntries();
}

bool CDraloProfUnitType::ReadEntries() {
  CFTBase::ReadEntries();
  m_nSelected = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kUnitSelected, true, 1,
                                static_cast<int>(m_units.size()), false, 0);
  ReportError();
  return IsValid();
}


// Selection 2 gives m_units[1]; 0, meaning nothing selected, gives an empty text.
std::string CDraloProfUnitType::GetSelectedValue() const {
  if (m_nSelected < 1 || m_nSelected > static_cast<int>(m_units.size())) return std::string();
  return m_units[static_cast<std::size_t>(m_nSelected - 1)]->GetValue();
}

int CDraloProfUnitType::GetValueIndex(const std::string& value) const {
  for (std::size_t i = 0; i < m_units.size(); ++i)
    if (m_units[i]->GetValue() == value) return static_cast<int>(i);
  return -1;
}

std::string CDraloProfUnitType::GetValueAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_units.size())) return std::string();
  return m_units[static_cast<std::size_t>(index)]->GetValue();
}

}  // namespace format
