#pragma once
// The descriptive texts of one pooled format string (dialog 165): name, length, template
// and block type shown; author and description edited; an empty creation date is filled
// with today's date. CFormatStringInfo is the record the dialog edits (GBK texts).

#include <string>

#include "maker/uxk002/DialogEx.h"

struct CFormatStringInfo {
  std::string m_strName;
  std::string m_strAuthor;
  std::string m_strDescription;
  std::string m_strTemplate;
  std::string m_strBlockType;
  std::string m_strCreationDate;
  std::string m_strLength;
};

class CFormatStringInfoDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 165 };
  enum : int {
    IDC_TEMPLATE = 1007,
    IDC_AUTHOR = 1015,
    IDC_DESCRIPTION = 1017,
    IDC_NAME = 1018,
    IDC_BLOCK_TYPE = 1020,
    IDC_LENGTH = 1027,
    IDC_DATE = 1031,
  };
  // The pool's fields hold 127 bytes and a terminator.
  static constexpr int kMaxText = 127;

  CFormatStringInfoDlg(CFormatStringInfo* record, QWidget* parent);

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  CFormatStringInfo* m_pRecord;
};
