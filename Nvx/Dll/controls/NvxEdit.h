#pragma once
// CNvxEdit: the validated single-line edit every edit of the library derives from. Its
// window is a QLineEdit whose keys, typed characters and context menu the edit handles
// itself (Qt's own undo, shortcuts and menu never run). It keeps the value as text of
// its own, the raw string, apart from the window text: a display form while it is not
// edited, the input form while it is. Typed and pasted characters are filtered by a
// character class (characters, not bytes; a character GBK cannot hold is refused) and
// converted in case; the length is limited; white space is trimmed on leaving; each
// change is one undo step; the last 10 valid values live in an INI file; a spin control
// and a "..." button may sit beside it (NvxEditCompanions.cpp). Refused input beeps
// through the library's beep port.

#include "Nvx/Dll/NvxInputControl.h"
#include "Nvx/Dll/NvxLastDocuments.h"
#include "Nvx/Dll/NvxUndoRedo.h"
#include "Nvx/Dll/controls/NvxEditUndoRedoItem.h"
#include "platform/ui/Wnd.h"

#include <QString>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QObject;

// Edit styles of the window.
enum : DWORD {
  ES_RIGHT = 0x0002,
  ES_PASSWORD = 0x0020,
  ES_AUTOHSCROLL = 0x0080,
  ES_READONLY = 0x0800,
};

class NVX_API CNvxEdit : public CWnd, public CNvxInputControl {
  DECLARE_DYNAMIC(CNvxEdit)

 public:
  enum eAllowedChars : long {
    eAllowedAll = 0,
    eAllowedAlpha = 1,
    eAllowedDigits = 2,
    eAllowedAlphaNum = 3,
    eAllowedCustom = 4,
  };
  enum eConversion : long { eConversionNone = 0, eConversionUpper = 1, eConversionLower = 2 };

  // The context menu of the edit commands and the first insert command.
  static constexpr UINT kEditMenuId = 26263;
  static constexpr UINT kInsertFirstCommand = 2024;
  static constexpr UINT kLastItemsCount = 10;

  class NVX_API CNvxKeepFlag {
   public:
    explicit CNvxKeepFlag(int* flag) : m_pFlag(flag), m_nSaved(*flag) {}
    ~CNvxKeepFlag() { *m_pFlag = m_nSaved; }
    CNvxKeepFlag(const CNvxKeepFlag&) = delete;
    CNvxKeepFlag& operator=(const CNvxKeepFlag&) = default;

   private:
    int* m_pFlag;
    int m_nSaved;
  };

  class NVX_API CNvxIgnoreEditChange {
   public:
    explicit CNvxIgnoreEditChange(CNvxEdit* edit) : m_pEdit(edit), m_bSaved(edit->IgnoreEditChanged()) {
      m_pEdit->IgnoreEditChanged(TRUE);
    }
    virtual ~CNvxIgnoreEditChange() { m_pEdit->IgnoreEditChanged(m_bSaved); }
    CNvxIgnoreEditChange(const CNvxIgnoreEditChange&) = default;
    CNvxIgnoreEditChange& operator=(const CNvxIgnoreEditChange&) = default;

   private:
    CNvxEdit* m_pEdit;
    BOOL m_bSaved;
  };

  class CNvxEditButton;
  class CNvxEditSpin;

  CNvxEdit();
  ~CNvxEdit() override;
  CNvxEdit(const CNvxEdit&) = delete;
  CNvxEdit& operator=(const CNvxEdit&) = delete;

  // Makes the window: a line edit child of parent.
  virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  virtual BOOL Create(DWORD style, const RECT& rect, QWidget* parent, UINT id);
  // The item's text is not taken as the value.
  virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);
  BOOL SubclassDlgItem(UINT id, QWidget* parent);
  // The window's text becomes the value.
  virtual BOOL SubclassWindow(HWND hwnd);
  HWND UnsubclassWindow();
  QLineEdit* LineEdit() const;

  virtual operator CNvxInputControl*() { return this; }
  virtual void Empty();
  virtual void SetLastItemsIniFile(const CString& file);
  virtual void SetLastItemsSection(const CString& section);
  const CString& GetLastItemsSection() const { return m_strLastItemsSection; }
  virtual void GetMenu(HINSTANCE& module, UINT& id) const;
  virtual void SetMenu(HINSTANCE module, UINT id);
  virtual CString GetDisplayFormat() const { return m_strDisplayFormat; }
  virtual BOOL SetDisplayFormat(HINSTANCE module, UINT id);
  virtual BOOL SetDisplayFormat(const CString& format);
  virtual void SetColorText(COLORREF color);
  virtual void SetColorTextReadOnly(COLORREF color);
  virtual void SetColorTextDisabled(COLORREF color);
  virtual void SetColorBk(COLORREF color);
  virtual void SetColorBkReadOnly(COLORREF color);
  virtual void SetColorBkDisabled(COLORREF color);
  virtual COLORREF GetColorText() const { return m_crText; }
  virtual COLORREF GetColorTextReadOnly() const { return m_crTextReadOnly; }
  virtual COLORREF GetColorTextDisabled() const { return m_crTextDisabled; }
  virtual COLORREF GetColorBk() const { return m_crBk; }
  virtual COLORREF GetColorBkReadOnly() const { return m_crBkReadOnly; }
  virtual COLORREF GetColorBkDisabled() const { return m_crBkDisabled; }
  virtual void SetConversion(eConversion conversion) { m_eConversion = conversion; }
  virtual eConversion GetConversion() const { return m_eConversion; }
  virtual void SetAllowedChars(eAllowedChars allowed, CString* chars = nullptr);
  virtual eAllowedChars GetAllowedChars() const { return m_eAllowedChars; }
  virtual void SetNotAllowedChars(const CString& chars) { m_strNotAllowedChars = chars; }
  virtual CString GetNotAllowedChars() const { return m_strNotAllowedChars; }
  virtual void SetMinChars(UINT count) { m_nMinChars = count; }
  virtual UINT GetMinChars() const { return m_nMinChars; }
  virtual void SetMaxChars(UINT count);
  virtual UINT GetMaxChars() const { return m_nMaxChars; }
  virtual void SetTrimLeft(BOOL trim) { m_bTrimLeft = trim; }
  virtual BOOL GetTrimLeft() const { return m_bTrimLeft; }
  virtual void SetTrimRight(BOOL trim) { m_bTrimRight = trim; }
  virtual BOOL GetTrimRight() const { return m_bTrimRight; }
  virtual void SetWrapRange(BOOL wrap) { m_bWrapRange = wrap; }
  virtual BOOL GetWrapRange() const { return m_bWrapRange; }
  virtual void SetSpinDelta(int delta) { m_nSpinDelta = delta; }
  virtual int GetSpinDelta() const { return m_nSpinDelta; }
  virtual BOOL IgnoreEditChanged() const { return m_bIgnoreEditChanged; }
  virtual BOOL IgnoreKillFocusAction() const { return m_bIgnoreKillFocusAction; }

  virtual UINT CanInsert() const;
  virtual BOOL CanUndo() const;
  virtual BOOL CanRedo() const;
  virtual BOOL CanCut() const;
  virtual BOOL CanCopy() const;
  virtual BOOL CanPaste() const;
  virtual BOOL CanDelete() const;
  virtual BOOL CanBackspace() const;
  virtual BOOL CanSelectAll() const;
  virtual BOOL Insert(UINT item);
  virtual BOOL Undo();
  virtual BOOL Redo();
  virtual BOOL Cut();
  virtual BOOL Copy();
  virtual BOOL Paste();
  virtual BOOL Delete();
  virtual BOOL Backspace();
  virtual BOOL SelectAll();
  virtual void RemoveAllLastItems();
  // Shows the edit commands' menu at a screen point.
  virtual void ContextMenu(CWnd* wnd, CPoint point);
  // A menu command of the edit (undo, cut, insert n, ...); FALSE when it is none of them.
  virtual BOOL OnCommand(UINT id);
  // Whether the command of that id is enabled now.
  virtual BOOL IsCommandEnabled(UINT id) const;
  virtual void DispatchSpinDeltapos(BOOL up, int delta);
  virtual void DispatchButtonClicked();

  static BOOL GetTrimLeftDefault() { return m_bTrimLeftDefault; }
  static void SetTrimLeftDefault(BOOL trim) { m_bTrimLeftDefault = trim; }
  static BOOL GetTrimRightDefault() { return m_bTrimRightDefault; }
  static void SetTrimRightDefault(BOOL trim) { m_bTrimRightDefault = trim; }
  static BOOL m_bTrimLeftDefault;
  static BOOL m_bTrimRightDefault;

  // The input-control part.
  int ResetAttributes() override;
  int SetupInlineRect(CRect& item, CRect& edit, HFONT font, unsigned long flags) override;
  int CreateInline(unsigned long style, const CRect& rect, CWnd* parent, unsigned int id, HFONT font) override;
  int CreateInline(unsigned long style, const CRect& rect, QWidget* parent, unsigned int id, HFONT font);
  void UnhookControl() override;
  CString GetRawString() override { return m_strRawString; }
  int IsEmpty() override;
  int SetReadOnlyMode(int readOnly) override;
  CWnd* GetWnd() override { return this; }

  // The companions (NvxEditCompanions.cpp); null while there is none.
  CNvxEditButton* EditButton() const { return m_pEditButton; }
  CNvxEditSpin* Spin() const { return m_pSpin; }
  int EditButtonWidth() const { return m_nEditButtonWidth; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual void IgnoreEditChanged(BOOL ignore) { m_bIgnoreEditChanged = ignore; }
  virtual void IgnoreKillFocusAction(BOOL ignore) { m_bIgnoreKillFocusAction = ignore; }
  virtual void OnEditChanged(UINT id);
  virtual void OnButtonClicked() {}
  virtual void OnSpinDeltapos(BOOL, int) {}
  virtual void InitializeEdit();
  virtual eState InternalValidate(const CString& text, CString* message);
  virtual CString GetLastItem(UINT item);
  virtual std::vector<CString>* GetAllLastItems();
  virtual void AddCurrentToLastItems();
  virtual void AddPreviousToUndoRedo();
  virtual CNvxEditUndoRedoItem* CopyUndoRedoItem(CNvxEditUndoRedoItem* item);
  virtual void FillUndoRedoItemWithCurrent(CNvxEditUndoRedoItem* item);
  virtual void PrepareColors();
  virtual void Convert(CString& text) const;
  virtual BOOL CharAllowed(const QString& character) const;
  virtual void RemoveNotAllowedChars(CString& text) const;
  virtual void InternalSetWindowTextNoTrimNoUndoRedo(const CString& text);
  virtual BOOL TrimString(CString& text, BOOL trim) const;
  virtual BOOL GetClipboardText(CString& text) const;
  virtual BOOL SetClipboardText(const CString& text) const;
  virtual BOOL ControlOrChildHasFocus() const;
  virtual BOOL ConvertDisplayToInputPos(int&) { return FALSE; }
  virtual void ShowValue();
  virtual void ShowDisplayValue();
  virtual void ShowInputValue();
  virtual void LimitTextValue();
  virtual void LimitTextDisplayValue();
  virtual void LimitTextInputValue();
  virtual void Beep();
  virtual BOOL CreateEditButton(const CString& caption);
  virtual BOOL DeleteEditButton();
  virtual BOOL CreateSpinButton();
  virtual BOOL DeleteSpinButton();
  virtual void SpinButtonSetBuddy();
  // The button object CreateEditButton makes.
  virtual CNvxEditButton* NewEditButton();

  // The window text as the raw string's encoding, and setting it.
  CString WindowText() const;
  void SetWindowText(const CString& text);
  // The selection in characters; start == end is the caret.
  void GetSel(int& start, int& end) const;
  void SetSel(int start, int end);
  // A text limit of 0 is the largest the control allows.
  void LimitText(UINT count);
  int CharCount(const CString& text) const;
  BOOL HasWindow() const { return LineEdit() != nullptr; }

  // Steps of the number edits (NvxEditNumberSteps.cpp).
  // Shows the raw string, made `valueText` first when the edit holds a value and `refresh`.
  void ShowNumberText(BOOL refresh, const CString& valueText);
  // Outside editing: the raw string follows `shown` (the value's text), shown and recorded.
  void FollowNumberText(const CString& shown);
  // After the program set the value: not empty, not the user's, shown, no undo history.
  void ShowProgramNumber();
  // No value: the raw string and the window empty, not the user's.
  void EmptyNumberText();
  // A position in the display text `shown` as one in the raw string.
  BOOL NumberDisplayToInputPos(const CString& shown, int& pos) const;
  // The text to check: typed text that is no number stays as typed while editing.
  CString NumberTextToValidate(BOOL focused, BOOL valueFit, const CString& inputText) const;

  HINSTANCE m_hMenuInstance;
  UINT m_nMenuID = kEditMenuId;
  COLORREF m_crText = 0xFFFFFFFF, m_crTextReadOnly = 0xFFFFFFFF, m_crTextDisabled = 0xFFFFFFFF;
  COLORREF m_crBk = 0xFFFFFFFF, m_crBkReadOnly = 0xFFFFFFFF, m_crBkDisabled = 0xFFFFFFFF;
  eConversion m_eConversion = eConversionNone;
  eAllowedChars m_eAllowedChars = eAllowedAll;
  CString m_strAllowedChars;
  CString m_strNotAllowedChars;
  UINT m_nMinChars = 0;
  UINT m_nMaxChars = 0xFFFFFFFF;
  BOOL m_bTrimLeft;
  BOOL m_bTrimRight;
  BOOL m_bWrapRange = TRUE;
  CString m_strDisplayFormat;
  int m_nClickPos = -1;
  BOOL m_bClickPending = FALSE;
  const CRuntimeClass* m_pUndoRedoItemClass;
  CNvxEditUndoRedoItem* m_pCurrentUndoRedoItem = nullptr;
  CNvxUndoRedo m_undoRedo;
  BOOL m_bNoUndoRedo = FALSE;
  CString m_strLastItemsIniFile;
  CString m_strLastItemsSection;
  CNvxLastDocuments m_lastItems;
  BOOL m_bParentIsDialog = FALSE;
  BOOL m_bParentIsFormView = FALSE;
  BOOL m_bParentIsEdit = FALSE;
  CString m_strRawString;
  BOOL m_bEmpty = TRUE;
  BOOL m_bIgnoreKillFocusAction = FALSE;
  BOOL m_bFirstFocus = TRUE;
  BOOL m_bPassword = FALSE;
  CNvxEditButton* m_pEditButton = nullptr;
  int m_nEditButtonWidth = 0;
  CNvxEditSpin* m_pSpin = nullptr;
  int m_nSpinDelta = 1;
  BOOL m_bIgnoreEditChanged = FALSE;
  BOOL m_bSettingBuddy = FALSE;
  BOOL m_bSpinRemovedWhileHidden = FALSE;

 private:
  class EventFilter;
  friend class EventFilter;

  // The Qt events the edit handles itself; true when it took the event.
  bool HandleEvent(QObject* watched, QEvent* event);
  bool OnKeyDown(QKeyEvent* key);
  // One step back (undo) or forward through the history: a beep when there is none.
  BOOL StepUndoRedo(bool undo);
  // Delete (forward) or Backspace: the selection, else one character; a beep when nothing can go.
  BOOL RemoveSelectionOrCharacter(bool forward);
  void OnChar(const QString& text);
  void OnSetFocus();
  void OnKillFocus();
  void OnShowWindow(BOOL show);
  void OnMouseDown(QObject* watched, QEvent* event);
  void OnContextMenu(CPoint point);
  void BindWindow();
  void ApplyColors();
  void LayoutCompanions();

  EventFilter* m_pEventFilter = nullptr;
};
