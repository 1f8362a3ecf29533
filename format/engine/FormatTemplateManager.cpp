/*
 * Loads the template file through one ini reader and owns what comes out of it: the pool variables
 * and the templates of each instrument. The constructor already reads the file and keeps the
 * result; Load reports a failure of that read, then takes the header, the pool and the templates
 * in turn. A fault in the header or pool stops the load, while a faulty template only makes the
 * result false. The templates refer back to this object for the reader and the pool, so the pool
 * is filled before they are built.
 */
#include "format/engine/FormatTemplateManager.h"

#include "format/engine/DraloFolders.h"
#include "format/engine/FormatFileKeys.h"
#include "platform/prompt/Reasons.h"
#include "platform/text/Codepage.h"

namespace format {

using namespace keys;

CFormatTemplateManager::CFormatTemplateManager(CIniFile& reader) : m_pReader(&reader) {
  m_pReader->Clear();
  // With an empty path nothing is loaded and m_loadResult keeps its initial value, so
  // ReportUnreadableFile has to test the path before the result.
  if (!m_csTemplatePath.empty()) m_loadResult = m_pReader->Load(m_csTemplatePath);
}

CFormatTemplateManager::~CFormatTemplateManager() = default;

// True means that a message was shown and Load must stop. Only a missing path and a file that did
// not open are reported here.
bool CFormatTemplateManager::ReportUnreadableFile() {
  if (m_csTemplatePath.empty()) {
    ShowError(kMsgStartFailed, "\n" + DescribeMissingSetting(kSharedFolderSetting));
    return true;
  }
  if (m_loadResult == IniLoadResult::NotOpened) {
    // The reason names a path (UTF-8); the message is engine text.
    ShowError(kMsgStartFailed, "\n" + platform::text::utf8ToGbk(platform::prompt::shownReason(m_pReader->GetLoadError())));
    return true;
  }
  return false;
}

bool CFormatTemplateManager::Load() {
  if (ReportUnreadableFile()) return false;
  bool ok = true;
  if (!ReadEntries()) return false;
  CFTBase::Load();
  if (!LoadPool()) return false;

  // A missing list leaves a note nobody reads; it simply names no instrument.
  std::string instruments =
      GetStringEntry(*m_pReader, kTemplateFileKind, kInstrumentsSection, kInstrumentList, "", "", false, 0);
  for (std::string instrument = GetListEntry(instruments); !instrument.empty(); instrument = SplitList(instruments)) {
    std::string templates = GetStringEntry(*m_pReader, kTemplateFileKind, kInstrumentSectionPrefix + instrument,
                                           kTemplateList, "", "", false, 0);
    for (std::string name = GetListEntry(templates); !name.empty(); name = SplitList(templates)) {
      // Listed before it is loaded and kept if that fails, so FindTemplate can return a template
      // whose Load answered false.
      m_templates.push_back(std::make_unique<CFormatTemplate>(*this, name, instrument));
      // Load comes first so that && cannot skip it after an earlier failure.
      ok = m_templates.back()->Load() && ok;
    }
    // Listed even when it names no templates or one of them failed.
    m_instruments.push_back(instrument);
  }
  // No template at all is a failure, even if nothing else went wrong.
  if (m_templates.empty()) {
    ShowError(kMsgStartFailed, "");
    ok = false;
  }
  return ok;
}

bool CFormatTemplateManager::ReadEntries() {
  CFTBase::ReadEntries();
  m_csFileType = GetStringEntry(*m_pReader, kTemplateFileKind, kTemplateHeaderSection, kTemplateType, "", "", false, 0);
  m_csVersion =
      GetStringEntry(*m_pReader, kTemplateFileKind, kTemplateHeaderSection, kTemplateVersion, "", "", false, 0);
  m_csCompany =
      GetStringEntry(*m_pReader, kTemplateFileKind, kTemplateHeaderSection, kTemplateCompany, "", "", false, 0);
  m_csCreated =
      GetStringEntry(*m_pReader, kTemplateFileKind, kTemplateHeaderSection, kTemplateCreated, "", "", false, 0);
  m_csComment =
      GetStringEntry(*m_pReader, kTemplateFileKind, kTemplateHeaderSection, kTemplateComment, "", "", false, 0);
  ReportError();
  // Type and version are judged only while the entries are valid, so an invalid header does not
  // bring this message as well.
  if (IsValid() && (m_csFileType != kTemplateTypeValue || m_csVersion.empty())) {
    ShowError(kMsgStartFailed, "");
    return false;
  }
  return IsValid();
}

bool CFormatTemplateManager::LoadPool() {
  // The pool has no stored count: numbers run from 1 until a variable has no name. If 1, 2 and 4
  // are named and 3 is not, the pool holds 1 and 2, and 4 is never read.
  for (int number = 1;; ++number) {
    auto variable = std::make_unique<CFTPoolVariable>(*m_pReader, number);
    if (!variable->Load()) return false;
    if (!variable->HasName()) return true;
    // Checked before the variable joins m_pool, or it would match itself. Sharing either the code
    // or the name with an earlier variable fails the load.
    if (HasPoolVariable(variable->GetCode(), variable->GetName())) {
      ShowError(kMsgStartFailed, "");
      return false;
    }
    m_pool.push_back(std::move(variable));
  }
}

// Uses the cursor of GetNextTemplate, so a call in the middle of a walk over the templates moves
// that walk.
CFormatTemplate* CFormatTemplateManager::FindTemplate(const std::string& name) {
  for (CFormatTemplate* found = GetFirstTemplate(); found; found = GetNextTemplate())
    if (found->GetName() == name) return found;
  return nullptr;
}

CFormatTemplate* CFormatTemplateManager::GetFirstTemplate() {
  m_templateCursor = 0;
  return GetNextTemplate();
}

CFormatTemplate* CFormatTemplateManager::GetNextTemplate() {
  return m_templateCursor < m_templates.size() ? m_templates[m_templateCursor++].get() : nullptr;
}

// Has no cursor, so unlike the template lookup it can be called during any walk.
CFTPoolVariable* CFormatTemplateManager::FindPoolVariable(int code) const {
  for (const auto& variable : m_pool)
    if (variable->GetCode() == code) return variable.get();
  return nullptr;
}

// With an empty name only the code is compared; CFormatTemplate asks this way.
bool CFormatTemplateManager::HasPoolVariable(int code, const std::string& name) const {
  for (const auto& variable : m_pool)
    if (variable->GetCode() == code || (!name.empty() && variable->GetName() == name)) return true;
  return false;
}

std::string CFormatTemplateManager::GetPoolVariableName(int code) const {
  const CFTPoolVariable* variable = FindPoolVariable(code);
  return variable ? variable->GetName() : std::string();
}

}  // namespace format
