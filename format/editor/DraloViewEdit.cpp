#include "format/editor/DraloViewEdit.h"

#include "format/editor/BlockIds.h"
#include "format/editor/DraloViewPre.h"
#include "format/engine/DocFormat.h"
#include "platform/text/qt/QtText.h"

CDraloViewEdit::CDraloViewEdit(QWidget* parent) : CDraloTextView(parent) { setEnabled(false); }

void CDraloViewEdit::SetFormatString(int blockId, int section, const std::string& text, const std::string& codes,
                                     const std::string& applications, bool modified) {
  m_nBlockId = blockId;
  m_nSection = section;
  m_csText = text;
  m_csCodes = codes;
  m_csApplications = applications;
  m_bModified = modified;
  SetWindowText(platform::text::fromGbk(text));
  UpdatePreview();
}

void CDraloViewEdit::ClearFormatString() {
  m_nBlockId = -1;
  m_nSection = 0;
  m_csText.clear();
  m_csCodes.clear();
  m_csApplications.clear();
  m_bModified = false;
  SetWindowText(QString());
  if (m_pSample) m_pSample->SetText(QString());
}

bool CDraloViewEdit::GetFormatString(std::string& text, std::string& codes, std::string& applications) const {
  text = m_csText;
  codes = m_csCodes;
  applications = m_csApplications;
  return true;
}

void CDraloViewEdit::UpdatePreview() {
  if (!m_pSample) return;
  // Input strings read data rather than write it: there is nothing to show.
  if (m_nSection == dralo::blockid::kInputSection || !m_pFormat || m_csText.empty()) {
    m_pSample->SetText(QString());
    return;
  }
  m_pSample->SetText(platform::text::fromGbk(m_pFormat->ParseFormatString(m_csText, m_csCodes)));
}
