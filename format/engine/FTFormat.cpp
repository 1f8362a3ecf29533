/*
 * Loads a format-string definition in two stages: its limits from its own section, then its
 * allowed variables from the companion section, each looked up in the template's pool. ReadEntries
 * is virtual, so Load on an input block also reads the restriction. The definition owns its
 * variables and hands them out as plain pointers through one shared cursor.
 */
#include "format/engine/FTFormat.h"

#include "format/engine/FormatFileKeys.h"
#include "format/engine/FormatTemplate.h"

namespace format {

using namespace keys;

CFTFormat::CFTFormat(CFormatTemplate& owner, std::string section, std::string name, int kind)
    : CFTBase(static_cast<CFTItemOwner&>(owner)),
      m_template(owner),
      m_ini(owner.GetReader()),
      m_csName(std::move(name)),
      m_csSection(std::move(section)),
      m_nKind(kind) {}

CFTFormat::~CFTFormat() = default;

bool CFTFormat::Load() {
  const std::string variableSection = m_csSection + kDefinitionVariablesSuffix;
  CFTBase::Load();
  if (!ReadEntries()) return false;

  bool ok = true;
  // Numbering must have no gaps: if Code3 is missing, Code4 is not reached.
  for (int number = 1; ok; ++number) {
    auto variable = std::make_unique<CFTVariable>(m_template, variableSection, number);
    // The object that ends the list is dropped together with its note, but it has already asked
    // the owner for an item number.
    if (!variable->Load()) break;
    ok = m_template.HasPoolVariable(variable->GetCode());
    if (ok) m_variables.push_back(std::move(variable));
  }
  if (!ok) {
    ShowError(kMsgStartFailed, "");
  } else if (m_nStrCount <= 0 && m_nHeader <= 0 && m_template.GetPrintFDefaultStrings() <= 0) {
    // All three possible sources of a string are 0 here. No note is left, so the returned false,
    // and not IsValid, tells the caller.
    ShowError(kMsgStartFailed, "");
    ok = false;
  }
  return ok;
}

bool CFTFormat::ReadEntries() {
  CFTBase::ReadEntries();
  m_nBlockType = GetIntegerEntry(m_ini, kTemplateFileKind, m_csSection, kDefinitionId, true, 0, 99, false, 0);
  m_nLength = GetIntegerEntry(m_ini, kTemplateFileKind, m_csSection, kDefinitionLength, true, 0, 10000, false, 0);
  m_nStrCount = GetIntegerEntry(m_ini, kTemplateFileKind, m_csSection, kDefinitionStrCount, true, 0, 10000, false, 0);
  m_nVarCount = GetIntegerEntry(m_ini, kTemplateFileKind, m_csSection, kDefinitionVarCount, true, 0, 10000, false, 0);
  m_nHeader = GetIntegerEntry(m_ini, kTemplateFileKind, m_csSection, kDefinitionHeader, true, 0, 10000, false, 0);
  ReportError();
  return IsValid();
}

int CFTFormat::GetStringCount() const { return 0; }

// The search moves the cursor that GetFirstVariable and GetNextVariable use, so a lookup inside
// such a loop changes the loop's position.
CFTVariable* CFTFormat::FindVariable(int code) {
  for (CFTVariable* variable = GetFirstVariable(); variable; variable = GetNextVariable())
    if (variable->GetCode() == code) return variable;
  return nullptr;
}

CFTVariable* CFTFormat::GetFirstVariable() {
  m_variableCursor = 0;
  return GetNextVariable();
}

CFTVariable* CFTFormat::GetNextVariable() {
  if (m_variableCursor >= m_variables.size()) return nullptr;
  return m_variables[m_variableCursor++].get();
}

CFTExportFormat::CFTExportFormat(CFormatTemplate& owner, std::string section, std::string name, int kind)
    : CFTFormat(owner, std::move(section), std::move(name), kind) {}

int CFTExportFormat::GetStringCount() const {
  // A StrCount of 3 gives 4 when the template's setting is exactly 1, and otherwise stays 3.
  return m_nStrCount + (m_template.GetPrintFDefaultStrings() == 1 ? 1 : 0);
}

CFTImportFormat::CFTImportFormat(CFormatTemplate& owner, std::string section, std::string name)
    : CFTFormat(owner, std::move(section), std::move(name), kInputKind) {}

bool CFTImportFormat::ReadEntries() {
  // The base has already shown its error box, so returning here avoids a second one.
  if (!CFTFormat::ReadEntries()) return false;
  m_nRestriction = GetIntegerEntry(m_ini, kTemplateFileKind, m_csSection, kDefinitionRestriction, true, 0, 1, false, 0);
  ReportError();
  return IsValid();
}

int CFTImportFormat::GetStringCount() const {
  // A StrCount of 2 with restriction 1 and header 1 gives 4; with header 80 it gives 3.
  return m_nStrCount + (m_nRestriction == 1 ? 1 : 0) + (m_nHeader == 1 ? 1 : 0);
}

}  // namespace format
