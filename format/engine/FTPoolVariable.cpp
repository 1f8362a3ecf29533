/*
 * Reads one numbered entry of the variable pool, so number 3 stands for Name3, Code3, Type3,
 * UnitType3 and Default3; once it has a name, the other four keys are required.
 */
#include "format/engine/FTPoolVariable.h"

#include "format/engine/FormatFileKeys.h"
#include "format/engine/Utility.h"

namespace format {

using namespace keys;

CFTPoolVariable::CFTPoolVariable(CIniFile& ini, int number) : m_ini(ini), m_nNumber(number) {}

bool CFTPoolVariable::Load() {
  CFTBase::Load();
  return ReadEntries();
}

bool CFTPoolVariable::ReadEntries() {
  CFTBase::ReadEntries();
  const std::string suffix = CUtility::IntToString(m_nNumber, 0);
  m_csName = GetStringEntry(m_ini, kTemplateFileKind, kPoolSection, kPoolNameStem + suffix, "", "", false, 0);
  // The result is true although the missing name has left a note, and no box is shown. The caller
  // has to recognise the end of the pool by HasName.
  if (m_csName.empty()) return true;
  m_nCode = GetIntegerEntry(m_ini, kTemplateFileKind, kPoolSection, kPoolCodeStem + suffix, true, 0, 999, false, 0);
  m_nType = GetIntegerEntry(m_ini, kTemplateFileKind, kPoolSection, kPoolTypeStem + suffix, true, 1, 12, false, 0);
  m_nUnitType =
      GetIntegerEntry(m_ini, kTemplateFileKind, kPoolSection, kPoolUnitTypeStem + suffix, true, 0, 4, false, 0);
  m_csDefault = GetStringEntry(m_ini, kTemplateFileKind, kPoolSection, kPoolDefaultStem + suffix, "", "", false, 0);
  ReportError();
  return IsValid();
}

}  // namespace format
