#pragma once
// The user-ASCII import wizard: four pages that describe a text file of points (free or
// fixed format, first and last data line, keyword, separators or column breaks, what each
// column holds, the unit) in a template record, and may store the template by name in the
// project database. RunUserAsciiWizard reads the file first (result 2 when it cannot).

#include "coordinate-editor/program/ColumnAssignMenu.h"
#include "coordinate-editor/points/UserAsciiPort.h"
#include "coordinate-editor/program/ListWizardView.h"
#include "maker/txq002/UserAsciiTemplate.h"
#include "maker/uxk002/PropertyPageEx.h"
#include "maker/uxk002/PropertySheetEx.h"

#include <QPointer>

#include <string>
#include <vector>

class IProjDb;

namespace mirel {

enum UserAsciiWizardId : int {
  IDS_WIZARD_CAPTION = 118,
  IDD_WIZARD_PAGE1 = 121,
  IDD_WIZARD_PAGE2 = 122,
  IDD_WIZARD_PAGE3 = 123,
  IDD_WIZARD_PAGE4 = 132,
  IDS_LINE = 152,
  IDS_FILE_DATA = 153,
  IDS_TEMPLATE_EXISTS = 61539,
  IDC_FREE = 1007,
  IDC_FIXED = 1008,
  IDC_START_ROW = 1010,
  IDC_KEYWORD = 1011,
  IDC_END_LINE = 1012,
  IDC_SEP_TAB = 1016,
  IDC_SEP_SEMICOLON = 1017,
  IDC_SEP_COMMA = 1018,
  IDC_SEP_SPACE = 1019,
  IDC_SEP_OTHER = 1020,
  IDC_SEP_OTHER_TEXT = 1021,
  IDC_UNIT_LIST = 1036,
  IDC_TEMPLATE_NAME = 1038,
  IDC_PREVIEW = 1047,
  IDC_SEPARATED_TEXT1 = 1059,
  IDC_FIXED_TEXT1 = 1062,
  IDC_SEPARATED_TEXT2 = 1063,
  IDC_FIXED_TEXT2 = 1064,
  IDC_FIXED_TEXT3 = 1065,
  IDC_FIXED_TEXT4 = 1066,
  IDC_FIXED_TEXT5 = 1068,
  IDC_MERGE = 1134,
};

// Largest file the wizard reads; lines are read in pieces of kWizardPiece bytes.
inline constexpr std::size_t kWizardFileLimit = std::size_t{64} << 20;
inline constexpr std::size_t kWizardPiece = 32768;

// The lines of a file by the wizard's rules; false when the file cannot be read, a piece
// other than the last holds no line feed, or the last holds nothing but blanks and control
// characters. An empty file gives no lines.
bool ReadWizardLines(const std::string& path, std::vector<std::string>& lines);

}  // namespace mirel

class CUserAsciiWizardSheet;

class CUserAsciiWizardPage : public CPropertyPageEx {
  Q_OBJECT

 public:
  CUserAsciiWizardPage(unsigned templateId, const char* title);
  CUserAsciiWizardSheet* WizardSheet() const;
  CListWizardView* View() const { return m_pView; }

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;
  QWidget* AddPreviewPlaceholder(QLayout* layout);
  QPointer<CListWizardView> m_pView;
};

class CUserAsciiWizardPage1 : public CUserAsciiWizardPage {
  Q_OBJECT

 public:
  CUserAsciiWizardPage1();
  bool OnSetActive() override;
  bool OnKillActive() override;
  int OnWizardBack() override;
  void OnChangeKeyword();
  void OnChangeStartRow();
  void OnChangeEndLine();
  void OnFormat(bool fixed);

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;

 private:
  void fillPreview();
  std::string m_strKeyword;
  bool m_bKeywordChanged = false;
};

class CUserAsciiWizardPage2 : public CUserAsciiWizardPage {
  Q_OBJECT

 public:
  CUserAsciiWizardPage2();
  bool OnSetActive() override;
  bool OnKillActive() override;
  void OnSeparatorsChanged();

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;

 private:
  void showControls(bool separated);
  // The check boxes as the template's separators and format say.
  void showSeparators(const UserAsciiFile::_USERDEFTEMPLATE& record);
  bool m_bUpdating = false;
};

class CUserAsciiWizardPage3 : public CUserAsciiWizardPage {
  Q_OBJECT

 public:
  CUserAsciiWizardPage3();
  bool OnSetActive() override;
  // The column page's actions: a field assigned to a column, a column cleared, all cleared.
  void AssignColumn(int column, int itemId);
  void ClearColumn(int column);
  void ClearAllColumns();
  void OpenMenu(int column, const QPoint& globalPosition);
  CColumnAssignMenu& Menu() { return m_menu; }
  void TakeViewBack();

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;

 private:
  void titleColumns();
  void updateButtons();
  CColumnAssignMenu m_menu;
  int m_nSelectedColumn = -1;
};

class CUserAsciiWizardPage4 : public CUserAsciiWizardPage {
  Q_OBJECT

 public:
  CUserAsciiWizardPage4();
  ~CUserAsciiWizardPage4() override;
  bool OnSetActive() override;
  bool OnWizardFinish() override;
  void OnChangeName();

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  bool storeTemplate(const std::string& name);
  void releaseDatabase();
  IProjDb* m_pDatabase = nullptr;
  std::vector<std::string> m_storedNames;
};

class CUserAsciiWizardSheet : public CPropertySheetEx {
  Q_OBJECT

 public:
  CUserAsciiWizardSheet(const std::string& path, UserAsciiFile::_USERDEFTEMPLATE& record, QWidget* parent);
  // Reads the file's lines; false when it cannot be read.
  bool ReadFile();
  // The data lines for a keyword, and the preview lines from the start row to the end line.
  void SetKeyword(const std::string& keyword);
  void SetPreviewRange(int startRow, int endLine);
  int DataLineCount() const { return static_cast<int>(m_dataLines.size()); }

  std::string m_strPath;
  UserAsciiFile::_USERDEFTEMPLATE& m_template;
  std::vector<std::string> m_lines;
  std::vector<std::string> m_dataLines;
  std::vector<std::string> m_previewLines;
  int m_nStartRow = 1;
  int m_nEndLine = 0;
  bool m_bPreviewsValid = false;

  CUserAsciiWizardPage1 m_page1;
  CUserAsciiWizardPage2 m_page2;
  CUserAsciiWizardPage3 m_page3;
  CUserAsciiWizardPage4 m_page4;
};

namespace mirel {
// 12325 finished, 678 Back on the first page, 2 cancelled or the file unreadable.
int RunUserAsciiWizard(const std::string& path, UserAsciiFile::_USERDEFTEMPLATE& record, QWidget* parent);
}  // namespace mirel
