/*
 * Brings the profile file into the shared reader and builds the unit types, flags and defaults
 * from it. The constructor does the file access and only remembers the outcome; Load reports it,
 * then checks the header, the unit types, the flags and the defaults in that order, stopping at
 * the first stage that fails. Later calls look up and change unit selections in memory, and
 * SaveUnits writes them back. The destructor sets the file read-only, so writes belong before it.
 */
#include "format/engine/DraloProfile.h"

#include "format/engine/DraloFolders.h"
#include "format/engine/FormatFileKeys.h"
#include "format/engine/Utility.h"
#include "platform/prompt/Reasons.h"
#include "platform/process/Launch.h"
#include "format/engine/ReadOnlyAttribute.h"
#include "platform/fs/Path.h"
#include "platform/text/Codepage.h"

namespace format {

using namespace keys;

CDraloProfile::CDraloProfile(CIniFile& reader)
    : m_pReader(&reader),
      m_pDefaults(std::make_unique<CDraloProfDefault>(reader)),
      m_csProgramFolder(platform::process::executableFolder()),
      m_pFlags(std::make_unique<CDraloProfFlags>(reader)) {
  // Cleared before the path test, so that without a path the reader holds nothing from an earlier
  // load.
  m_pReader->Clear();
  if (m_csProfilePath.empty()) return;
  // Not fatal when it fails: the writes made while the editor runs then report it.
  if (platform::fs::fileExists(m_csProfilePath)) ClearReadOnly(m_csProfilePath);
  // A layout fault is not reported here: the reads that follow find nothing and say what
  // is missing.
  m_loadResult = m_pReader->Load(m_csProfilePath);
}

CDraloProfile::~CDraloProfile() {
  if (!m_csProfilePath.empty() && platform::fs::fileExists(m_csProfilePath)) SetReadOnly(m_csProfilePath);
}

// Returns true when it has shown a message. The path is tested first because m_loadResult is also
// NotOpened when no load was tried, and then the missing setting is the real reason. A file that
// was opened but has a faulty layout gives false, leaving the reads to complain.
bool CDraloProfile::ReportUnreadableFile() {
  if (m_csProfilePath.empty()) {
    ShowError(kMsgStartFailed, "\n" + DescribeMissingSetting(kSuiteFolderSetting));
    return true;
  }
  if (m_loadResult == IniLoadResult::NotOpened) {
    // The reason names a path (UTF-8); the message is engine text.
    ShowError(kMsgStartFailed, "\n" + platform::text::utf8ToGbk(platform::prompt::shownReason(m_pReader->GetLoadError())));
    return true;
  }
  return false;
}

// Meant to run once per object: m_unitTypes is not cleared, so a second run would report the first
// listed type as a duplicate.
bool CDraloProfile::Load() {
  CFTBase::Load();
  if (ReportUnreadableFile()) return false;
  if (!ReadEntries()) return false;

  std::string list = GetStringEntry(*m_pReader, kProfileFileKind, kUnitsSection, kUnitsList, "", "", false, 0);
  bool failed = false;
  // GetListEntry supplies the first name and SplitList each later one, until an empty name ends
  // the loop. An empty list builds no types and is caught by the check for the standard types
  // below.
  for (std::string name = GetListEntry(list); !name.empty() && !failed; name = SplitList(list)) {
    // FindUnitType returns the first match, so a second type of the same name could never be
    // reached.
    if (FindUnitType(name)) {
      ShowError(kMsgDuplicateUnitType, std::string("\n") + kUnitsSection + "\n" + kUnitsList + "=" + name);
      failed = true;
      break;
    }
    auto type = std::make_unique<CDraloProfUnitType>(*m_pReader, name);
    failed = !type->Load();
    m_unitTypes.push_back(std::move(type));
  }
  if (failed) return false;

  std::string standard = kStandardUnitTypes;
  // Runs on after a missing type, so each absent standard type gets its own message before Load
  // fails.
  for (std::string name = GetListEntry(standard); !name.empty(); name = SplitList(standard)) {
    if (!FindUnitType(name)) {
      ShowError(kMsgMissingUnitType, m_csError);
      failed = true;
    }
  }
  if (failed) return false;

  if (!m_pFlags->Load()) return false;
  return m_pDefaults->Load();
}

// Type is the one key read along with a fixed text, kProfileTypeValue; the version is kept without
// being compared with anything here.
bool CDraloProfile::ReadEntries() {
  CFTBase::ReadEntries();
  m_csFileType = GetStringEntry(*m_pReader, kProfileFileKind, kProfileHeaderSection, kProfileType, kProfileTypeValue,
                                "", false, 0);
  m_csFileVersion =
      GetStringEntry(*m_pReader, kProfileFileKind, kProfileHeaderSection, kProfileVersion, "", "", false, 0);
  m_csCompany = GetStringEntry(*m_pReader, kProfileFileKind, kProfileHeaderSection, kProfileCompany, "", "", false, 0);
  m_csCreated = GetStringEntry(*m_pReader, kProfileFileKind, kProfileHeaderSection, kProfileCreated, "", "", false, 0);
  m_csComment = GetStringEntry(*m_pReader, kProfileFileKind, kProfileHeaderSection, kProfileComment, "", "", false, 0);
  ReportError();
  return IsValid();
}

void CDraloProfile::WriteLastActiveTemplate(const std::string& instrument, const std::string& templateName) {
  CFTBase::WriteEntries();
  // One change: one wait for another program's hold, and both keys or neither.
  WriteEntriesAtOnce([&] {
    WriteEntry(kLastActiveTemplateSection, kLastActiveTemplate, templateName);
    WriteEntry(kLastActiveTemplateSection, kLastActiveInstrument, instrument);
  });
  ReportSaveError();
}

// The comparison is exact, including case. The profile owns the returned object; the pointer stays
// good while the list grows, because the list holds pointers and not the objects themselves.
CDraloProfUnitType* CDraloProfile::FindUnitType(const std::string& name) const {
  for (const auto& type : m_unitTypes)
    if (type->GetName() == name) return type.get();
  return nullptr;
}

std::string CDraloProfile::GetSelectedUnitValue(const std::string& typeName) const {
  const CDraloProfUnitType* type = FindUnitType(typeName);
  return type ? type->GetSelectedValue() : std::string();
}

// Turns the 0-based position into the 1-based selection: the third unit has position 2 and becomes
// 3. An unknown value gives -1 + 1 = 0, nothing selected, and SaveUnits then refuses to write. An
// unknown type is ignored.
void CDraloProfile::SelectUnit(const std::string& typeName, const std::string& unitValue) {
  if (CDraloProfUnitType* type = FindUnitType(typeName)) type->SetSelected(type->GetValueIndex(unitValue) + 1);
}

// -1 stands for an unknown type as well as an unknown value.
int CDraloProfile::GetUnitIndex(const std::string& typeName, const std::string& unitValue) const {
  const CDraloProfUnitType* type = FindUnitType(typeName);
  return type ? type->GetValueIndex(unitValue) : -1;
}

std::string CDraloProfile::GetUnitValue(const std::string& typeName, int index) const {
  const CDraloProfUnitType* type = FindUnitType(typeName);
  return type ? type->GetValueAt(index) : std::string();
}

bool CDraloProfile::SaveUnits() {
  CFTBase::WriteEntries();
  bool writable = true;
  // The check stands left of && so that it runs for every type even after one has failed. With
  // three units and selection 0 in one type, no type's selection is written.
  for (const auto& type : m_unitTypes)
    writable = CheckWritableRange(type->GetSection(), keys::kUnitSelected, type->GetSelected(), 1,
                                  static_cast<int>(type->GetUnits().size())) &&
               writable;
  if (writable)
    WriteEntriesAtOnce([this] {
      for (const auto& type : m_unitTypes)
        WriteEntry(type->GetSection(), keys::kUnitSelected, CUtility::IntToString(type->GetSelected(), 0));
    });
  ReportSaveError();
  return IsValid();
}

}  // namespace format
