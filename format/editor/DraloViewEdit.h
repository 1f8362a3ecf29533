#pragma once
// The format-string editor of an edit window. It holds one format string of the format in
// display form (Dralo tokens 0x01 name 0x02 for variables, 0x03 and 0x04 for tab and
// space) with one edit model per token in text order, and keeps the two in step through
// every keystroke, paste, undo and insertion. The tree loads a string into it (stored
// form, codes, applications) and takes it back when the selection moves on; its sample
// goes to the live sample pane below it.

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "format/editor/DraloEditControl.h"
#include "format/editor/DraloExpVarPage.h"
#include "format/editor/DraloVariableFlagsPage.h"
#include "format/editor/DraloTextView.h"

class CDraloViewPre;
class CDraloViewTree;

namespace format {
class CDocFormat;
class CDraloEditVar;
}  // namespace format

class CDraloViewEdit : public CDraloTextView, private CDraloEditControl::Owner {
  Q_OBJECT

 public:
  enum Kind { kNone = 0, kHeaderKind = 1, kInputKind = 2, kOutputKind = 3 };

  explicit CDraloViewEdit(QWidget* parent = nullptr);
  ~CDraloViewEdit() override;

  void Bind(format::CDocFormat* format, CDraloViewPre* sample, CDraloViewTree* tree = nullptr);

  // false when a variable of the string could not be set up: the editor is then empty,
  // holds nothing of the string and stays disabled.
  bool SetFormatString(int blockId, int kind, const std::string& text, const std::string& codes,
                       const std::string& applications, bool modified);
  void ClearFormatString();
  // false when the string breaks a limit of its block (the editor has said which).
  bool GetFormatString(std::string& text, std::string& codes, std::string& applications);
  bool IsModified() const { return m_bModified; }
  void SetApplicationCodes(const std::string& applications) { m_strApplications = applications; }
  void UpdatePreview();

  // WM_INSERT_VARIABLE: inserts the pool variable code at the caret.
  void InsertVariable(int code);
  void OnEditUndo();
  void OnEditPaste() override;

  int BlockId() const { return m_nBlockId; }
  int Kind() const { return m_nKind; }
  int MaxVariables() const { return m_nMaxVariables; }
  int MaxLength() const { return m_nMaxLength; }
  // The display text (0x01 to 0x04 as they are, line breaks LF).
  const QString& DisplayText() const { return m_text; }
  // The codes of the models, in list order.
  std::string VariableCodes() const;
  std::vector<std::string> VariableNames() const;
  // The edit model of the index-th token (from 0); null when there is none.
  const format::CDraloEditVar* Variable(int index) const;
  CDraloEditControl& Control() const { return *m_pControl; }

 private:
  bool OnKeyDown(QKeyEvent& event) override;
  void OnChar(char16_t c) override;
  void OnDoubleClick() override;
  void OnRightButton(const QPoint& screenPoint) override;

  void ComputeLimits();
  void DeleteVariables();
  void OnBackspace();
  void OnDelete();
  void OnEnter();
  // The options sheet of the variable whose token holds the selection (output strings).
  void EditVariable();

  // The selection of the control, start <= end.
  void Selection(int& start, int& end) const;
  void Select(int start, int end);
  bool IsInToken(bool select, bool whole);
  bool IsCaretBeforeToken(bool select, bool whole);
  bool IsCaretAfterToken(bool select, bool whole);
  void DeleteVariableAtSelection();
  bool SelectionHoldsTokenByte() const;

  // Replaces start..end by with and puts the caret after it; undoable unless told.
  void Replace(int start, int end, const QString& with, bool undoStep = true);
  // Sets the whole text (which empties the undo steps) with the caret at caret.
  void SetText(const QString& text, int caret);
  // After an edit that replaced text: the one before is put back when the tokens differ.
  bool KeepsTokens(const QString& before, int caret);
  void Changed();
  void MarkDocumentModified();
  void ShowTextKeepingSelection(int start, int end);

  format::CDocFormat* m_pFormat = nullptr;
  CDraloViewPre* m_pSample = nullptr;
  CDraloViewTree* m_pTree = nullptr;
  CDraloEditControl* m_pControl;
  int m_nBlockId = -1;
  int m_nKind = kNone;
  bool m_bInsertMode = true;
  bool m_bModified = false;
  std::string m_strApplications;
  std::string m_strLoadedText;
  std::string m_strLoadedCodes;
  std::string m_strLoadedApplications;
  int m_nMaxVariables = 0;
  int m_nMaxLength = 0;
  QString m_text;
  struct UndoStep {
    QString text;
    int caret;
  };
  std::vector<UndoStep> m_undo;
  std::vector<std::unique_ptr<format::CDraloEditVar>> m_variables;
  // Reused for every variable.
  CDraloExpVarPage m_pageExportVariable;
  CDraloVariableFlagsPage m_pageVariableFlags;
};
