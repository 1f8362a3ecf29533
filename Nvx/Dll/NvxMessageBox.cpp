/*
 * Decides whether a message box has to appear at all, shows it when it does and files the answer.
 * Both ShowMessage forms end in ShowMessageDialog, which normalises the key, reads the stored
 * settings and then either returns the remembered answer or runs a CNvxMessageBoxDialog and writes
 * the outcome back under the same key. The registration and query calls go straight to one shared
 * settings table. The four level texts are separate static strings that this code only stores and
 * hands out.
 */
#include "Nvx/Dll/NvxMessageBox.h"

#include "Nvx/Dll/NvxMessageBoxDialog.h"
#include "Nvx/Dll/NvxMessageBoxKeys.h"
#include "Nvx/Dll/NvxMessageBoxLayout.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

IMPLEMENT_DYNAMIC(CNvxMessageBox, CObject)

namespace {

// The level must be 0 to 3. A reference is returned so that the setters write into the shared
// string, while the getters hand out a copy.
CString& levelText(int level) {
  static CString texts[4];
  return texts[level];
}

CString resourceText(HINSTANCE hInst, UINT id) {
  std::string text;
  NvxLoadString(hInst, id, text);
  return text;
}

bool waitCursorShown() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

}  // namespace

// The table is built on the first call and lives until the process ends, so the pointer stays
// valid between calls.
CNvxMessageBoxSettingsLookupTable* CNvxMessageBox::GetMessageBoxTable() {
  static CNvxMessageBoxSettingsLookupTable table;
  return &table;
}

BOOL CNvxMessageBox::CheckKey(CString& key) { return NvxMessageBoxCheckKey(key); }

int CNvxMessageBox::ShowMessage(QWidget* pParent, const CString& key, const CString& text) {
  PERSISTENT_MSG msg;
  if (!LookUpMessage(key, msg)) return -1;
  // The registered text stands in when the caller gives none; the type comes from the registration
  // in either case.
  return ShowMessageDialog(key, pParent, text.empty() ? msg.strMessage : text, CString(), msg.nType);
}

int CNvxMessageBox::ShowMessage(QWidget* pParent, HINSTANCE hInst, UINT nIDKey, const CString& text) {
  return ShowMessage(pParent, resourceText(hInst, nIDKey), text);
}

int CNvxMessageBox::ShowMessageDialog(CString key, QWidget* pParent, const CString& text, CString caption,
                                      UINT type) {
  // The application name is converted because the strings here hold GBK bytes.
  if (caption.empty() && platform::ui::Application::Instance())
    caption = platform::text::toGbk(QCoreApplication::applicationName());
  CheckKey(key);
  // Boxes without a key share the settings stored under their caption.
  if (key.empty()) key = caption;
  const CString fullKey = CNvxProfileEntries::MessageBoxDialogSettings() + key;
  PERSISTENT_MSG msg;
  if (!LookUpMessage(fullKey, msg)) msg.nType = type;  // remembered with the buttons it was shown with
  // A remembered answer is returned only when it is one of this box's buttons.
  if (msg.bDoNotPrompt && NvxMessageBoxIsAnswer(type, msg.nDefaultAnswer)) return msg.nDefaultAnswer;
  // Noted before the dialog runs, because the wait cursor may be gone by the time it closes; it is
  // then set again below.
  const bool wasWaiting = waitCursorShown();
  CNvxMessageBoxDialog dialog(pParent, text, caption, type, msg.nDefaultAnswer, msg.bOfferCheckBox);
  const int result = dialog.ShowMessageBox();
  // Cancel (2) and Abort (3) leave the stored settings as they were, and so does any result that
  // is not one of this box's buttons.
  if (result != 2 && result != 3 && NvxMessageBoxIsAnswer(type, result)) {
    // An excluded answer of -1 excludes nothing. The excluded answer still becomes the new
    // default, but the check box is ignored for it: with 7 excluded and bDoNotPrompt FALSE, a
    // ticked box answered with No is shown again next time.
    if (msg.bOfferCheckBox && (msg.nExcludedAnswer == -1 || msg.nExcludedAnswer != result))
      msg.bDoNotPrompt = dialog.GetDoNotPromptUser();
    msg.nDefaultAnswer = result;
    GetMessageBoxTable()->UpdateMessage(fullKey.c_str(), msg, TRUE);
  }
  if (wasWaiting && !waitCursorShown()) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  return result;
}

BOOL CNvxMessageBox::AddMessage(const CString& key, const CString& text, UINT type, BOOL bDoNotPrompt,
                                BOOL bOfferCheckBox, int nDefaultAnswer, UINT nExcludedAnswer) {
  PERSISTENT_MSG msg;
  msg.bDoNotPrompt = bDoNotPrompt;
  msg.bOfferCheckBox = bOfferCheckBox;
  msg.nDefaultAnswer = nDefaultAnswer;
  msg.nType = type;
  msg.strMessage = text;
  msg.bHeldDoNotPrompt = FALSE;
  // An unsigned 0xFFFFFFFF becomes -1 here, which ShowMessageDialog reads as no excluded answer.
  msg.nExcludedAnswer = static_cast<int>(nExcludedAnswer);
  return GetMessageBoxTable()->AddMessage(key.c_str(), msg);
}

BOOL CNvxMessageBox::AddMessage(HINSTANCE hInst, UINT nIDKey, UINT nIDText, UINT type, BOOL bDoNotPrompt,
                                BOOL bOfferCheckBox, int nDefaultAnswer, UINT nExcludedAnswer) {
  return AddMessage(resourceText(hInst, nIDKey), resourceText(hInst, nIDText), type, bDoNotPrompt, bOfferCheckBox,
                    nDefaultAnswer, nExcludedAnswer);
}

BOOL CNvxMessageBox::LookUpMessage(const CString& key, PERSISTENT_MSG& msg) {
  return GetMessageBoxTable()->LookUpMessage(key.c_str(), msg);
}

int CNvxMessageBox::GetMessages(std::vector<PERSISTENT_MSG>& msgs, const CString& prefix) {
  return GetMessageBoxTable()->GetMessages(msgs, prefix.c_str());
}

int CNvxMessageBox::GetMessageKeys(std::vector<CString>& keys, const CString& prefix) {
  return GetMessageBoxTable()->GetMessageKeys(keys, prefix.c_str());
}

int CNvxMessageBox::GetMessageSubKeys(std::vector<CString>& subKeys, const CString& prefix) {
  return GetMessageBoxTable()->GetMessageSubKeys(subKeys, prefix.c_str(), FALSE);
}

void CNvxMessageBox::DoNotPromptInFutureAllMessages(BOOL b) { GetMessageBoxTable()->DoNotPromptInFutureAllMessages(b); }

CString CNvxMessageBox::GetFirst(const CString& key) { return NvxMessageBoxFirst(key); }
CString CNvxMessageBox::GetRest(const CString& key) { return NvxMessageBoxRest(key); }

CString CNvxMessageBox::GetSub1Text() { return levelText(0); }
CString CNvxMessageBox::GetSub2Text() { return levelText(1); }
CString CNvxMessageBox::GetSub3Text() { return levelText(2); }
CString CNvxMessageBox::GetSub4Text() { return levelText(3); }
void CNvxMessageBox::SetSub1Text(const CString& text) { levelText(0) = text; }
void CNvxMessageBox::SetSub2Text(const CString& text) { levelText(1) = text; }
void CNvxMessageBox::SetSub3Text(const CString& text) { levelText(2) = text; }
void CNvxMessageBox::SetSub4Text(const CString& text) { levelText(3) = text; }
void CNvxMessageBox::SetSub1Text(HINSTANCE hInst, UINT nID) { levelText(0) = resourceText(hInst, nID); }
void CNvxMessageBox::SetSub2Text(HINSTANCE hInst, UINT nID) { levelText(1) = resourceText(hInst, nID); }
void CNvxMessageBox::SetSub3Text(HINSTANCE hInst, UINT nID) { levelText(2) = resourceText(hInst, nID); }
void CNvxMessageBox::SetSub4Text(HINSTANCE hInst, UINT nID) { levelText(3) = resourceText(hInst, nID); }
