#pragma once
// The editor pane of an edit window: it holds the string of the selected slot (text,
// variable codes and application codes, GBK) and shows its text read-only; its sample
// goes to the live sample pane below it.

#include <string>

#include "format/editor/DraloTextView.h"

class CDraloViewPre;

namespace format {
class CDocFormat;
}

class CDraloViewEdit : public CDraloTextView {
  Q_OBJECT

 public:
  explicit CDraloViewEdit(QWidget* parent = nullptr);

  void Bind(format::CDocFormat* format, CDraloViewPre* sample) {
    m_pFormat = format;
    m_pSample = sample;
  }

  void SetFormatString(int blockId, int section, const std::string& text, const std::string& codes,
                       const std::string& applications, bool modified);
  void ClearFormatString();
  // false when the text is not a valid format string (the pane has said why).
  bool GetFormatString(std::string& text, std::string& codes, std::string& applications) const;
  bool IsModified() const { return m_bModified; }
  void SetApplicationCodes(const std::string& applications) { m_csApplications = applications; }
  void UpdatePreview();

  int BlockId() const { return m_nBlockId; }
  const std::string& Text() const { return m_csText; }

 private:
  format::CDocFormat* m_pFormat = nullptr;
  CDraloViewPre* m_pSample = nullptr;
  int m_nBlockId = -1;
  int m_nSection = 0;
  std::string m_csText;
  std::string m_csCodes;
  std::string m_csApplications;
  bool m_bModified = false;
};
