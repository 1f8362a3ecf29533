#pragma once
// CMirelBrowseDlg: the File Open dialog with the list of stored user-ASCII templates below
// the file list ("Templet:"), enabled only for the third file type; OK keeps the chosen
// template's name.

#include "maker/uxk002/CustomFileDialog.h"

#include <string>

class CTemplateComboBox;
class QLabel;

class CMirelBrowseDlg : public CCustomFileDialog {
  Q_OBJECT

 public:
  enum : int { IDC_TEMPLATES = 1002, IDC_TEMPLATES_LABEL = 1003 };
  CMirelBrowseDlg(unsigned templateId, bool openFileDialog, const void* instance, const QString& defaultExt,
                  const QString& fileName, unsigned flags, const QString& filter, QWidget* parent);
  ~CMirelBrowseDlg() override;

  // The chosen template's name (GBK), "" for none.
  const std::string& GetTemplateName() const { return m_szTemplate; }
  CTemplateComboBox* TemplateList() const { return m_pTemplateList; }
  QLabel* TemplateLabel() const { return m_pLabel; }
  void OnTypeChange() override;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnInitDone() override;
  int OnFileNameOK() override;

 private:
  std::string m_szTemplate;
  CTemplateComboBox* m_pTemplateList;
  QLabel* m_pLabel = nullptr;
};
