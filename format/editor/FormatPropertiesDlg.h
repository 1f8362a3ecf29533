#pragma once
// The format's properties (dialog 229): its file header shown, and three of its texts
// (author, company, comment) edited. OK stores them in the header; Changed() tells the
// caller whether they differ from what the header held, so the document can be marked.

#include <string>

#include "platform/ui/Dialog.h"

class FrtFormat;

class CFormatPropertiesDlg : public platform::ui::Dialog {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 229 };
  enum : int {
    IDC_COMMENT = 2078,
    IDC_KIND = 2079,
    IDC_INSTRUMENT = 2080,
    IDC_DATE = 2081,
    IDC_COMPANY = 2082,
    IDC_APPLICATION = 2083,
    IDC_VERSION = 2084,
    IDC_NAME = 2085,
  };
  static constexpr int kMaxEditedText = 199;

  explicit CFormatPropertiesDlg(QWidget* parent = nullptr);
  void SetContext(FrtFormat* format, const std::string& nameText);
  bool Changed() const { return m_bChanged; }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  FrtFormat* m_pFormat = nullptr;
  std::string m_strCaptionSuffix;
  std::string m_strName, m_strVersion, m_strApplication, m_strCompany, m_strDate, m_strInstrument, m_strKind,
      m_strComment;
  bool m_bChanged = false;
};
