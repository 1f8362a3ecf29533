/*
 * Reads an application's number and header limit from the template file through the owner's
 * reader, and fails with an error box when either is missing or out of range.
 */
#include "format/engine/FTAppl.h"

#include "format/engine/FormatFileKeys.h"
#include "format/engine/FormatTemplate.h"

namespace format {

using namespace keys;

CFTAppl::CFTAppl(CFormatTemplate& owner, std::string section, std::string name)
    : CFTBase(static_cast<CFTItemOwner&>(owner)),
      m_ini(owner.GetReader()),
      m_csName(std::move(name)),
      m_csSection(std::move(section)) {}

bool CFTAppl::Load() {
  // Reading comes first because CFTBase::Load empties the error text; called after a failed read,
  // it would lose the notes.
  if (!ReadEntries()) return false;
  CFTBase::Load();
  return true;
}

bool CFTAppl::ReadEntries() {
  CFTBase::ReadEntries();
  m_nId = GetIntegerEntry(m_ini, kTemplateFileKind, m_csSection, kApplicationId, true, 0, 999, false, 0);
  m_nHeader = GetIntegerEntry(m_ini, kTemplateFileKind, m_csSection, kApplicationHeader, true, 0, 10000, false, 0);
  ReportError();
  return IsValid();
}

}  // namespace format
