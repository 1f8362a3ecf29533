/*
 * Reads one numbered pool code that a format-string definition allows.
 */
#include "format/engine/FTVariable.h"

#include "format/engine/FormatFileKeys.h"
#include "format/engine/FormatTemplate.h"
#include "format/engine/Utility.h"

namespace format {

using namespace keys;

CFTVariable::CFTVariable(CFormatTemplate& owner, std::string section, int number)
    : CFTBase(static_cast<CFTItemOwner&>(owner)),
      m_ini(owner.GetReader()),
      m_csSection(std::move(section)),
      m_nNumber(number) {}

bool CFTVariable::Load() {
  CFTBase::Load();
  return ReadEntries();
}

bool CFTVariable::ReadEntries() {
  CFTBase::ReadEntries();
  m_nCode = GetIntegerEntry(m_ini, kTemplateFileKind, m_csSection,
                            kDefinitionVariableStem + CUtility::IntToString(m_nNumber, 0), true, 0, 999, false, 0);
  // The answer depends on the code and not on IsValid: a missing key reads as -9999 and a 0 stays
  // 0, so both give false and end the loop in CFTFormat::Load.
  return m_nCode > 0;
}

}  // namespace format
