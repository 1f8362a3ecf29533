#pragma once
// CNvxMessageBox: the extended message box, whose user can answer "Do not prompt in
// future". Each box has a key (App/Group/Msg, up to four levels); the process-wide settings
// table holds its text, type, whether the check box is offered, whether it is suppressed
// and its last answer; a suppressed box is not shown and its answer is returned at once.
// Answers: IDOK 1 … IDCONTINUE 11 and 101-104 for the buttons that answer for all
// following cases. Cancel and Abort are never remembered. All operations are static.

#include "Nvx/Dll/NvxMessageBoxTable.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <vector>

class QWidget;

class NVX_API CNvxMessageBox : public CObject {
  DECLARE_DYNAMIC(CNvxMessageBox)

 public:
  using PERSISTENT_MSG = NVX_PERSISTENT_MSG;

  CNvxMessageBox() = default;
  CNvxMessageBox(const CNvxMessageBox&) = delete;
  CNvxMessageBox& operator=(const CNvxMessageBox&) = delete;

  // -1, nothing shown, for a key that was never registered.
  static int ShowMessage(QWidget* pParent, const CString& key, const CString& text);
  static int ShowMessage(QWidget* pParent, HINSTANCE hInst, UINT nIDKey, const CString& text);
  static int ShowMessageDialog(CString key, QWidget* pParent, const CString& text, CString caption, UINT type);
  static BOOL AddMessage(const CString& key, const CString& text, UINT type, BOOL bDoNotPrompt, BOOL bOfferCheckBox,
                         int nDefaultAnswer, UINT nExcludedAnswer);
  static BOOL AddMessage(HINSTANCE hInst, UINT nIDKey, UINT nIDText, UINT type, BOOL bDoNotPrompt,
                         BOOL bOfferCheckBox, int nDefaultAnswer, UINT nExcludedAnswer);
  static BOOL LookUpMessage(const CString& key, PERSISTENT_MSG& msg);
  static int GetMessages(std::vector<PERSISTENT_MSG>& msgs, const CString& prefix);
  static int GetMessageKeys(std::vector<CString>& keys, const CString& prefix);
  static int GetMessageSubKeys(std::vector<CString>& subKeys, const CString& prefix);
  static void DoNotPromptInFutureAllMessages(BOOL b);

  static CString GetFirst(const CString& key);
  static CString GetRest(const CString& key);
  static CString GetSub1Text();
  static CString GetSub2Text();
  static CString GetSub3Text();
  static CString GetSub4Text();
  static void SetSub1Text(const CString& text);
  static void SetSub2Text(const CString& text);
  static void SetSub3Text(const CString& text);
  static void SetSub4Text(const CString& text);
  static void SetSub1Text(HINSTANCE hInst, UINT nID);
  static void SetSub2Text(HINSTANCE hInst, UINT nID);
  static void SetSub3Text(HINSTANCE hInst, UINT nID);
  static void SetSub4Text(HINSTANCE hInst, UINT nID);

  // The process-wide table (the management dialog edits a copy and puts it back).
  static CNvxMessageBoxSettingsLookupTable* GetMessageBoxTable();

 protected:
  // Blanks, backslashes, leading and trailing slashes; FALSE for "//" or more than four
  // levels (the key is normalised either way).
  static BOOL CheckKey(CString& key);
};
