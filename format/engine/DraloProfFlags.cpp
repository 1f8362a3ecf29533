/*
 * Keeps an ordered list of named flags, reads and writes it as numbered keys, and converts the
 * flag states to and from one byte. The position in the list carries the meaning: entry i has the
 * keys numbered i + 1 and bit i of the byte, so reordering entries changes both. Lookups go by
 * name, which is why loading and saving both refuse a repeated name.
 */
#include "format/engine/DraloProfFlags.h"

#include <set>

#include "format/engine/ErrorMessage.h"
#include "format/engine/FormatFileKeys.h"
#include "format/engine/Utility.h"

namespace format {

using namespace keys;

CDraloProfFlags::CDraloProfFlags(CIniFile& ini) : m_ini(ini), m_csSection(kFlagsSection) {}

CDraloProfFlags::CDraloProfFlags(const CDraloProfFlags& other) = default;

CDraloProfFlags::~CDraloProfFlags() = default;

// Written out because the reference m_ini cannot be rebound, which rules out a default assignment.
// The target goes on using its own reader.
CDraloProfFlags& CDraloProfFlags::operator=(const CDraloProfFlags& other) {
  if (this != &other) m_entries = other.m_entries;
  return *this;
}

bool CDraloProfFlags::Load() {
  CFTBase::Load();
  return ReadEntries();
}

// Appends to m_entries without clearing it, so it expects an empty list; on a second run the first
// flag would already count as repeated.
bool CDraloProfFlags::ReadEntries() {
  CFTBase::ReadEntries();
  // Notes on the key that ends the list stay in the error text and are never shown.
  for (int number = 1;; ++number) {
    const std::string suffix = CUtility::IntToString(number, 0);
    CDraloFlagEntry entry;
    entry.name = GetStringEntry(m_ini, kProfileFileKind, m_csSection, kFlagNameStem + suffix, "", "", false, 0);
    entry.value = GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kFlagValueStem + suffix, true, 0, 1, false, 0);
    entry.validity =
        GetIntegerEntry(m_ini, kProfileFileKind, m_csSection, kFlagValidStem + suffix, true, 0, 1, false, 0);
    // The state, not the name, ends the list: with Value1 to Value3 valid and Value4 missing,
    // three entries remain. The result is true whatever notes the last reads left, since running
    // out of keys is the normal end.
    if (entry.value != 0 && entry.value != 1) return true;
    if (FindEntry(entry.name)) {
      // Flags are found by name, so a repeated one cannot be used; say which it is rather
      // than end the start silently.
      ShowError(kMsgStartFailed, CErrorMessage::MissingKeyText(m_csSection, kFlagNameStem + suffix) + entry.name);
      return false;
    }
    m_entries.push_back(std::move(entry));
  }
}

bool CDraloProfFlags::Save() {
  CFTBase::Save();
  std::set<std::string> names;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const std::string suffix = CUtility::IntToString(static_cast<long>(i + 1), 0);
    // insert reports false for a name already in the set: with A, B, A the note names the third
    // key. The loop goes on, so all faults are noted before the IsValid test decides about
    // writing.
    if (!names.insert(m_entries[i].name).second)
      AppendNote(CErrorMessage::MissingKeyText(m_csSection, kFlagNameStem + suffix) + m_entries[i].name);
    CheckWritableRange(m_csSection, kFlagValueStem + suffix, m_entries[i].value, 0, 1);
  }
  if (IsValid())
    WriteEntriesAtOnce([this] {
      for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const std::string suffix = CUtility::IntToString(static_cast<long>(i + 1), 0);
        WriteEntry(m_csSection, kFlagNameStem + suffix, m_entries[i].name);
        WriteEntry(m_csSection, kFlagValueStem + suffix, CUtility::IntToString(m_entries[i].value, 1));
      }
    });
  ReportSaveError();
  return IsValid();
}

const CDraloFlagEntry* CDraloProfFlags::FindEntry(const std::string& name) const {
  for (const auto& entry : m_entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

CDraloFlagEntry* CDraloProfFlags::FindFlag(const std::string& name) {
  return const_cast<CDraloFlagEntry*>(FindEntry(name));
}

int CDraloProfFlags::GetFlagValue(const std::string& name) const {
  const CDraloFlagEntry* entry = FindEntry(name);
  return entry ? entry->value : 0;
}

// An unknown name changes nothing. The value is stored unchecked; Save is what refuses states
// other than 0 and 1.
void CDraloProfFlags::SetFlagValue(const std::string& name, int value) {
  for (auto& entry : m_entries)
    if (entry.name == name) entry.value = value;
}

// States 1, 0, 1 give bits 0 and 2, so the byte is 5. Any state other than 0 counts as set.
std::uint8_t CDraloProfFlags::ToByte() const {
  if (m_entries.size() > 8) return 0;
  std::uint8_t byte = 0;
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].value != 0) byte = static_cast<std::uint8_t>(byte | (1u << i));
  return byte;
}

// The byte 5 turns three entries into 1, 0, 1. The test i < 8 also keeps the shift from growing
// with a long list.
void CDraloProfFlags::SetFromByte(std::uint8_t byte) {
  for (std::size_t i = 0; i < m_entries.size(); ++i) m_entries[i].value = i < 8 ? (byte >> i) & 1 : 0;
}

}  // namespace format
