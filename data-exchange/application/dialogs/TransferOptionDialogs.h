#pragma once
// The modal dialogs a transfer asks its details with: the PC file name of a received code
// list (CDataDnLoadDlg) or job part with its output format (CDataFmtDnLoadDlg), the code
// list or format slot an upload replaces (CDataUploadDlg), the job and format a point file
// goes to (CDataFmtUploadDlg), a new name (CEnterName), the file information
// (CFileInfoDlg) and the overwrite question (COverwriteAppend); the location warning is
// the drivers' question (OstraEWindows::locationWarning), asked with its stated default.
// The caller fills the public members, runs DoModal and reads them back on IDOK. Texts are
// UTF-8; the lists are the drivers' own (names in code page 936).

#include "data-exchange/drivers/InstrumentLists.h"
#include "maker/uxk002/DialogEx.h"

#include <QLineEdit>
#include <QString>
#include <string>
#include <vector>

class CComboBoxEx;
class QComboBox;
class QLabel;
class QPushButton;

// The OK rule: OK enabled and the default button when the condition holds, else disabled
// with Cancel the default.
void ApplyOkRule(CDialogEx& dialog, bool condition);

// The file-name edit of the code-list download: Delete never removes the extension's dot
// unless the whole text is selected.
class CEditFilename : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class CDataDnLoadDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 116 };
  explicit CDataDnLoadDlg(QWidget* parent = nullptr) : CDialogEx(IDD, parent) {}

  QString m_fileName, m_source, m_target;

  void UpdateFileName();

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  void OnUpdateFileName();
  CEditFilename* m_edit = nullptr;
};

class CDataFmtDnLoadDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 117 };
  explicit CDataFmtDnLoadDlg(QWidget* parent = nullptr) : CDialogEx(IDD, parent) {}

  const std::vector<drivers::FormatEntry>* m_formats = nullptr;
  int m_format = -1;
  int m_dataKind = 368;
  QString m_fileName, m_source, m_target, m_formatLabel;
  // The file is named already (dialog mode): its name is shown as it is and only the format
  // is chosen.
  bool m_nameFixed = false;

  void UpdateExtension();
  void RememberExtension();

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  QString SelectedFormatText() const;
  CComboBoxEx* m_list = nullptr;
  QLineEdit* m_edit = nullptr;
};

class CDataUploadDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 118 };
  explicit CDataUploadDlg(QWidget* parent = nullptr) : CDialogEx(IDD, parent) {}

  const std::vector<drivers::FormatEntry>* m_formats = nullptr;  // none: the code lists
  const std::vector<drivers::CodeListEntry>* m_codeLists = nullptr;
  int m_number = -1;
  QString m_label, m_source, m_target;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  CComboBoxEx* m_list = nullptr;
};

class CDataFmtUploadDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 119 };
  explicit CDataFmtUploadDlg(QWidget* parent = nullptr) : CDialogEx(IDD, parent) {}

  const std::vector<drivers::JobEntry>* m_jobs = nullptr;
  const std::vector<drivers::FormatEntry>* m_formats = nullptr;
  int m_job = -1;
  int m_format = -1;  // in: 100 Tesk, 101 Ivra or a format number; out: the chosen number
  QString m_formatLabel, m_jobLabel, m_source, m_target;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  void ApplyRule();
  QComboBox* m_jobList = nullptr;
  QComboBox* m_formatList = nullptr;
};

class CEnterName : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 115 };
  static constexpr int kLongestName = 16;
  explicit CEnterName(QWidget* parent = nullptr) : CDialogEx(IDD, parent) {}

  QString m_prompt, m_name, m_caption;
  const std::vector<QString>* m_existing = nullptr;
  bool m_ok = true;

  void CheckName();
  bool OnEnableOk() override { return m_ok; }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;

 private:
  QLineEdit* m_edit = nullptr;
};

class CFileInfoDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 111 };
  explicit CFileInfoDlg(QWidget* parent = nullptr) : CDialogEx(IDD, parent) {}

  QString m_date, m_name, m_size, m_format, m_path, m_type;

 protected:
  void BuildTemplate() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
};

class COverwriteAppend : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 113 };
  enum : int { IDC_OVERWRITE = 32772, IDC_APPEND = 32773 };
  explicit COverwriteAppend(QWidget* parent = nullptr) : CDialogEx(IDD, parent) {}

  QString m_question, m_secondLine;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
};
