#pragma once
// The string pool window (dialog 164). Load mode lists the pooled strings that fit the
// tree's string (its kind and block type, in a template), filtered by template and block
// type, and answers the chosen name; save mode takes the name under which the edited
// string is to be pooled. Both modes delete pooled strings and edit their descriptive
// texts through the information dialog. Loading and saving the string itself are the
// caller's work after IDOK.

#include <memory>
#include <string>

#include "format/editor/FormatStringInfoDlg.h"
#include "format/engine/FrtStringKey.h"
#include "maker/uxk002/DialogEx.h"

class CComboBoxEx;
class FrtFormatString;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace format {
class CFormatStringPool;
}

class CStringPoolDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 164 };
  enum Mode : int { kLoad = 0, kSave = 1 };
  enum : int {
    IDC_ACTION = 1006,
    IDC_TEMPLATES = 1007,
    IDC_BLOCK_TYPES = 1008,
    IDC_STRINGS = 1009,
    IDC_INFO = 1010,
    IDC_DELETE = 1011,
    IDC_NAME = 1013,
    IDC_POOL_COUNT = 1025,
    IDC_POOL_LABEL = 1026,
    IDC_LENGTH = 1028,
    IDC_VARIABLES = 1029,
    IDC_CLOSE = 2086,
  };
  static constexpr std::size_t kMaxName = 127;

  CStringPoolDlg(format::CFormatStringPool* pool, const std::string& templateName, const FrtFormatString& string,
                 int mode, QWidget* parent);
  ~CStringPoolDlg() override;

  // The name chosen or typed (GBK); null when there is no record.
  const char* GetSelectedName() const { return m_pRecord ? m_pRecord->m_strName.c_str() : nullptr; }

  void OnSelChangeTemplate();
  void OnSelChangeBlockType();
  void OnSelChangeList();
  void OnChangeName();
  void OnInfo();
  void OnDelete();
  void OnAction();

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override { OnAction(); }

 private:
  std::string BlockTypeName(int blockType, const std::string& templateName) const;
  void FillBoxes();
  void FillList();
  void SelectFirstEntry();
  void ShowPoolCount();
  void ShowSizes();
  void UpdateControls();
  QString SelectedName() const;

  format::CFormatStringPool* m_pPool;
  std::unique_ptr<CFormatStringInfo> m_pRecord;
  FrtStringKey m_key;
  int m_nMode;
  int m_nAddedEntry = 255;
  int m_nInitialBlockType;
  QListWidget* m_pList = nullptr;
  CComboBoxEx* m_pTemplates = nullptr;
  CComboBoxEx* m_pBlockTypes = nullptr;
  QLineEdit* m_pName = nullptr;
  QPushButton* m_pAction = nullptr;
  QPushButton* m_pClose = nullptr;
  QPushButton* m_pInfo = nullptr;
  QPushButton* m_pDelete = nullptr;
};
