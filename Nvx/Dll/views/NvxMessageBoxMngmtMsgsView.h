#pragma once
// CNvxMessageBoxMngmtMsgsView: the messages of the message box management as a report view,
// one row per registered box below a key path, with a check box per row ("checked": the box
// is shown again). Columns (menu 26262 of the library): "Show" (the check box), the key
// levels "I" to "IV" (or the captions CNvxMessageBox::SetSub1Text... gave them), "Message",
// "Default" (the remembered answer as a word) and whether the box offers "Do not prompt in
// future". Level columns the selected tree node fixes, and levels no key reaches, are
// hidden. A check change is made in the table the view was given, never in the profile.

#include "Nvx/Dll/NvxMessageBoxTable.h"
#include "Nvx/Dll/views/NvxReportView.h"

#include <array>

class NVX_API CNvxMessageBoxMngmtMsgsView : public CNvxReportView {
  DECLARE_DYNCREATE(CNvxMessageBoxMngmtMsgsView)

 public:
  // One registered box: its normalised key and the texts of the seven columns after "Show".
  class NVX_API CItem : public CNvxReportViewItem {
   public:
    CItem(CNvxMessageBoxMngmtMsgsView* pOwner, const CString& fullKey, const CString& level1, const CString& level2,
          const CString& level3, const CString& level4, const CString& message, const CString& answer,
          const CString& offersCheckBox);
    CItem(const CItem&) = default;
    CItem& operator=(const CItem&) = default;

    CNvxMessageBoxMngmtMsgsView* Owner() const;
    const CString& GetFullKey() const { return m_texts[0]; }
    // TRUE when the owner's table holds the key and the box is not suppressed.
    BOOL ShowMessage() const;

    // Column 0 is empty (it carries the check box), 1 to 7 the texts; others: FALSE.
    BOOL OnGetItemText(UINT nRealItem, UINT nRealCol, CString& text) override;
    using CNvxReportViewItem::OnGetItemText;
    int OnCompareItem(const CNvxReportViewItem* pOther, UINT nRealCol) const override;
    // "Show": suppressed boxes first; a text column compares its text, then the columns to
    // its right; other columns are equal.
    virtual int OnCompareItem(const CItem* pOther, UINT nRealCol) const;

   private:
    // Full key, levels I-IV, message, answer, check box: the column's text is m_texts[col].
    std::array<CString, 8> m_texts;
  };

  enum : UINT {
    IDR_COLUMNS = 26262,
    ID_SHOW_MSGBOX = 56117,
    IDS_PRINT_TITLE = 26114,
  };
  enum eRealCol : UINT {
    ColShow = 0,
    ColLevel1 = 1,
    ColLevel4 = 4,
    ColMessage = 5,
    ColDefault = 6,
    ColCheckBox = 7,
    ColCount = 8
  };

  CNvxMessageBoxMngmtMsgsView();
  ~CNvxMessageBoxMngmtMsgsView() override;

  // Lists the keys below the prefix (a path of levels, "\" or "/" between them) that has
  // nLevels levels below it. Nothing happens when all four equal what the view holds;
  // otherwise the rows are removed and, with a table and after the initial update, listed
  // again. With bOnlyHeld only boxes that were suppressed when the table was held are listed.
  void GetKeysFromLookupTable(CNvxMessageBoxSettingsLookupTable* pTable, BOOL bOnlyHeld, const CString& prefix,
                              UINT nLevels);
  // Every box of the table shown again (FALSE) or suppressed (TRUE); the check marks follow
  // the table, with notifications.
  void DoNotPromptInFutureAllMessages(BOOL b);

  CNvxMessageBoxSettingsLookupTable* GetLookupTable() const { return m_pTable; }
  BOOL GetOnlyHeld() const { return m_bOnlyHeld; }
  const CString& GetKeyPrefix() const { return m_strPrefix; }
  UINT GetLevels() const { return m_nLevels; }

  void OnInitialUpdate() override;
  CString OnGetPrintTitle() override;

 protected:
  virtual void InsertColumns();
  virtual void InsertItems();
  // The remembered answer as a word: "OK", "si", "Yes to all", ...; "Nessuna" for a value
  // that is no answer. "&" is removed.
  virtual CString GetTextForReturnValue(int value) const;
  // The box of the row is shown again (checked) or suppressed, in the table only.
  void OnCheckRealItem(UINT nRealItem, UINT nScreenItem, BOOL bChecked) override;
  // "Show Message-Box" of the row menu: every selected row takes the opposite of the check
  // mark of the row the menu was opened on; the entry's check mark shows that row's.
  virtual void OnCmdShowMsgBox();
  virtual void OnCmdUpdateShowMsgBox(CCmdUI& ui);

 private:
  enum eText : std::size_t {
    TextOk,
    TextCancel,
    TextYes,
    TextNo,
    TextAbort,
    TextIgnore,
    TextRetry,
    TextNoAll,
    TextYesAll,
    TextIgnoreAll,
    TextTryAgain,
    TextContinue,
    TextNone,
    TextOffered,
    TextNotOffered,
    TextCount
  };

  CNvxMessageBoxSettingsLookupTable* m_pTable = nullptr;
  BOOL m_bOnlyHeld = FALSE;
  UINT m_nLevels = 4;
  CString m_strPrefix;
  std::array<CString, TextCount> m_texts;
};
