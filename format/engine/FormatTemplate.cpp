/*
 * Builds one template from the ini reader its manager holds, and then answers lookups on it. Load
 * reads the general limits first, then the applications, then the output and input definitions;
 * the applications must come before the definitions, whose check looks at whether there are any.
 * Failures are collected in one flag so that the rest of the lists is still read. Definitions are
 * owned by the export and import lists, while m_allFormats points to both, outputs first.
 * Questions about pool variables go on to the manager.
 */
#include "format/engine/FormatTemplate.h"

#include "format/engine/FTPoolVariable.h"
#include "format/engine/FormatFileKeys.h"
#include "format/engine/FormatTemplateManager.h"

namespace format {

using namespace keys;

// Reads nothing; Load does that. The manager is kept by reference and must outlive the template.
CFormatTemplate::CFormatTemplate(CFormatTemplateManager& manager, std::string name, std::string instrument)
    : m_csName(std::move(name)), m_csInstrument(std::move(instrument)), m_manager(manager) {}

CFormatTemplate::~CFormatTemplate() = default;

CIniFile& CFormatTemplate::GetReader() const { return m_manager.GetReader(); }

bool CFormatTemplate::Load() {
  // Faulty general entries end the load here, before any list is read. Later faults only turn the
  // result to false.
  if (!ReadEntries()) return false;
  CFTBase::Load();
  bool ok = true;
  LoadApplications(ok);
  LoadDefinitions(kOutputKind, ok);
  LoadDefinitions(kInputKind, ok);
  // A template needs at least one definition, output or input.
  if (m_allFormats.empty()) {
    ShowError(kMsgStartFailed, "");
    ok = false;
  }
  return ok;
}

void CFormatTemplate::LoadApplications(bool& ok) {
  std::string list = GetStringEntry(GetReader(), kTemplateFileKind, m_csName + kApplicationsSuffix, kApplicationList,
                                    "", "", false, 0);
  for (std::string name = GetListEntry(list); !name.empty(); name = SplitList(list)) {
    auto application = std::make_unique<CFTAppl>(*this, m_csName + kApplicationInfix + name, name);
    // Load stands left of && so that it runs even when ok is already false; the other way round,
    // the first failure would leave the remaining applications unread.
    ok = application->Load() && ok;
    // Kept even when its load failed, so FindApplication can still return it.
    m_applications.push_back(std::move(application));
  }
}

// Both kinds share these steps and differ in the list entry, the section name and the owning
// vector. The vectors hold unique_ptr, so a definition keeps its address when they grow and the
// plain pointers in m_allFormats stay valid.
void CFormatTemplate::LoadDefinitions(int kind, bool& ok) {
  const bool output = kind == kOutputKind;
  std::string list = GetStringEntry(GetReader(), kTemplateFileKind, m_csName + kFormatStringListSuffix,
                                    output ? kExport : kImport, "", "", false, 0);
  for (std::string name = GetListEntry(list); !name.empty(); name = SplitList(list)) {
    const std::string section = m_csName + (output ? kExportInfix : kImportInfix) + name;
    CFTFormat* definition = nullptr;
    if (output) {
      m_exportFormats.push_back(std::make_unique<CFTExportFormat>(*this, section, name, kOutputKind));
      definition = m_exportFormats.back().get();
    } else {
      m_importFormats.push_back(std::make_unique<CFTImportFormat>(*this, section, name));
      definition = m_importFormats.back().get();
    }
    ok = definition->Load() && ok;
    // Checked against the definitions before this one: a repeated block type fails, but
    // the definition stays listed.
    if (FindFormat(definition->GetBlockType(), kind)) {
      ok = false;
      ShowError(kMsgStartFailed, "");
    }
    // Added only after the check above; earlier, FindFormat would meet the definition itself and
    // call each one a repeat. An output and an input definition may share a block type, because
    // the kind is compared too.
    m_allFormats.push_back(definition);
    // A definition that has strings fails when the template has no applications.
    if (m_applications.empty() && definition->GetStrCount() != 0) {
      ShowError(kMsgStartFailed, "");
      ok = false;
    }
  }
}

bool CFormatTemplate::ReadEntries() {
  CFTBase::ReadEntries();
  CIniFile& ini = GetReader();
  const std::string section = m_csName + kGeneralitiesSuffix;
  m_nStrLength = GetIntegerEntry(ini, kTemplateFileKind, section, kStrLength, true, 0, 10000, false, 0);
  m_nFileHeader = GetIntegerEntry(ini, kTemplateFileKind, section, kFileHeader, true, 0, 1, false, 0);
  m_nFileHeaderLength = GetIntegerEntry(ini, kTemplateFileKind, section, kFileHeaderLength, true, 0, 10000, false, 0);
  m_nFileFooter = GetIntegerEntry(ini, kTemplateFileKind, section, kFileFooter, true, 0, 1, false, 0);
  m_nFileFooterLength = GetIntegerEntry(ini, kTemplateFileKind, section, kFileFooterLength, true, 0, 10000, false, 0);
  m_nPrintFDefaultStrings =
      GetIntegerEntry(ini, kTemplateFileKind, section, kPrintFDefaultStrings, true, 0, 1, false, 0);
  // There is no early return above, so all six entries are read before the result is decided.
  ReportError();
  return IsValid();
}

// Walks with m_formatCursor and leaves it just behind the hit: a match at index 2 leaves it at 3,
// and GetNextFormat goes on from there. Without a match the cursor is at the end. If a block type
// is repeated, the definition listed first is returned.
CFTFormat* CFormatTemplate::FindFormat(int blockType, int kind) {
  for (CFTFormat* definition = GetFirstFormat(); definition; definition = GetNextFormat())
    if (definition->GetFormatKind() == kind && definition->GetBlockType() == blockType) return definition;
  return nullptr;
}

std::string CFormatTemplate::FindFormatName(int blockType, int kind) {
  // Moves the format cursor as well, since it goes through FindFormat.
  const CFTFormat* definition = FindFormat(blockType, kind);
  return definition ? definition->GetName() : std::string();
}

CFTAppl* CFormatTemplate::FindApplication(int id) {
  for (CFTAppl* application = GetFirstApplication(); application; application = GetNextApplication())
    if (application->GetId() == id) return application;
  return nullptr;
}

CFTFormat* CFormatTemplate::GetFirstFormat() {
  m_formatCursor = 0;
  return GetNextFormat();
}

// At the end the cursor stays put, so further calls keep answering null until GetFirstFormat. The
// other three lists work alike, each with its own cursor, so walks over different lists can be
// nested.
CFTFormat* CFormatTemplate::GetNextFormat() {
  return m_formatCursor < m_allFormats.size() ? m_allFormats[m_formatCursor++] : nullptr;
}

CFTExportFormat* CFormatTemplate::GetFirstExportFormat() {
  m_exportCursor = 0;
  return GetNextExportFormat();
}

CFTExportFormat* CFormatTemplate::GetNextExportFormat() {
  return m_exportCursor < m_exportFormats.size() ? m_exportFormats[m_exportCursor++].get() : nullptr;
}

CFTImportFormat* CFormatTemplate::GetFirstImportFormat() {
  m_importCursor = 0;
  return GetNextImportFormat();
}

CFTImportFormat* CFormatTemplate::GetNextImportFormat() {
  return m_importCursor < m_importFormats.size() ? m_importFormats[m_importCursor++].get() : nullptr;
}

CFTAppl* CFormatTemplate::GetFirstApplication() {
  m_applicationCursor = 0;
  return GetNextApplication();
}

CFTAppl* CFormatTemplate::GetNextApplication() {
  return m_applicationCursor < m_applications.size() ? m_applications[m_applicationCursor++].get() : nullptr;
}

// Adds one for each header or footer in use to the definitions' own counts. With a file header, no
// file footer, one application with a header, two export definitions with headers and counts of 3
// and 4, and an import definition with a count of 5, this is 1 + 1 + 2 + 12 = 16. Import
// definitions add no header.
int CFormatTemplate::GetFormatStringCount() const {
  int count = (m_nFileHeader == 1 ? 1 : 0) + (m_nFileFooter == 1 ? 1 : 0);
  for (const auto& application : m_applications)
    if (application->GetHeader() > 0) ++count;
  for (const auto& definition : m_exportFormats)
    if (definition->GetHeader() > 0) ++count;
  for (const CFTFormat* definition : m_allFormats) count += definition->GetStringCount();
  return count;
}

// The empty name makes the manager compare codes only.
bool CFormatTemplate::HasPoolVariable(int code) const { return m_manager.HasPoolVariable(code, std::string()); }

CFTPoolVariable* CFormatTemplate::FindPoolVariable(int code) const { return m_manager.FindPoolVariable(code); }

// An unknown code gives an empty string.
std::string CFormatTemplate::ForwardVariableLookup(int code) const { return m_manager.GetPoolVariableName(code); }

}  // namespace format
