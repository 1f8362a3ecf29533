#pragma once
// CNvxMessageBoxDialog: the dialog of the extended message box, made from one of five
// library templates (one per button set). It removes the buttons the type does not use
// and the help button, adds the to-all buttons on request, sizes itself to the message
// text (at most three quarters of the work area wide), places itself on its parent inside
// the work area and arranges the buttons from the right. The layout arithmetic lives in
// NvxMessageBoxLayout; this class measures and applies it.
//
// Its base is the framework dialog; the library's dialog class takes that place once it
// exists (the dialog needs nothing of it beyond running a library template modally).

#include "Nvx/Dll/NvxMessageBoxLayout.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/Dialog.h"

#include <vector>

class NVX_API CNvxMessageBoxDialog : public platform::ui::Dialog {
 public:
  CNvxMessageBoxDialog(QWidget* pParent, const CString& text, const CString& caption, UINT type,
                       int nDefaultAnswer, BOOL bOfferCheckBox);
  CNvxMessageBoxDialog(const CNvxMessageBoxDialog&) = delete;
  CNvxMessageBoxDialog& operator=(const CNvxMessageBoxDialog&) = delete;
  ~CNvxMessageBoxDialog() override;

  // Runs the dialog modally; the window that held the mouse gets it back afterwards.
  int ShowMessageBox();
  BOOL GetDoNotPromptUser() const { return m_bDoNotPromptUser; }

  UINT TemplateId() const { return m_nTemplate; }
  int CancelResult() const { return m_nCancelResult; }
  const std::vector<UINT>& VisibleButtons() const { return m_buttons; }
  // The rectangle the message text is painted into (client coordinates).
  QRect TextRect() const { return m_textRect; }
  bool TextWrapsAnywhere() const { return m_bWrapAnywhere; }

  static int ReturnValueToButtonID(int result) { return NvxMessageBoxButtonId(result); }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void paintEvent(QPaintEvent* event) override;

  void HideButtonsCheckCancelID();
  void SetOrDestroyIcon();
  int CalcMinWidthButtonRow() const;
  int CalcMinWidthTextRowAndDialogMinHeight(int nMinWidth, int& nHeight);
  void SizeDialog(int nWidth, int nHeight);
  void RightArrangePushButtons();

 private:
  void OnDoNotPromptInFuture(bool checked);
  QWidget* Item(UINT id) const { return GetDlgItem(static_cast<int>(id)); }
  void RemoveItem(UINT id);
  QRect WorkArea() const;

  CString m_strText;
  CString m_strCaption;
  UINT m_nType = 0;
  BOOL m_bToAll = FALSE;
  BOOL m_bHelp = FALSE;
  int m_nIcon = -1;
  int m_nDefaultAnswer = 1;
  BOOL m_bOfferCheckBox = TRUE;
  UINT m_nTemplate = IDD_NVX_MB_OKCANCEL;
  std::vector<UINT> m_buttons;
  int m_nCancelResult = -1;
  int m_nMargin = 0;
  int m_nHalfMargin = 0;
  bool m_bWrapAnywhere = false;
  QRect m_textRect;
  BOOL m_bDoNotPromptUser = FALSE;
};

// The pictures of the four message icons, by icon resource id 26233 (information) to 26236
// (question); put into the library module on first use.
NVX_API UINT NvxMessageBoxIconResource(int icon);
