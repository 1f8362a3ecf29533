#pragma once
// CNvxMessageBoxDialog: the dialog of the extended message box, made from one of five
// library templates (one per button set). It removes the buttons the type does not use
// and the help button, adds the to-all buttons on request, sizes itself to the message
// text (at most three quarters of the work area wide), places itself on its parent inside
// the work area and arranges the buttons from the right. The layout arithmetic lives in
// NvxMessageBoxLayout; this class measures and applies it.
//
// A CNvxDialog on the library's own templates: ShowMessageBox runs it modally from the
// library module, the template's controls are direct children of the dialog and its
// buttons arrive as WM_COMMAND. Never deleted by itself (no AutoDelete).

#include "Nvx/Dll/NvxMessageBoxLayout.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"

#include <vector>

class NVX_API CNvxMessageBoxDialog : public CNvxDialog {
 public:
  CNvxMessageBoxDialog(QWidget* pParent, const CString& text, const CString& caption, UINT type,
                       int nDefaultAnswer, BOOL bOfferCheckBox);
  CNvxMessageBoxDialog(const CNvxMessageBoxDialog&) = delete;
  CNvxMessageBoxDialog& operator=(const CNvxMessageBoxDialog&) = delete;
  ~CNvxMessageBoxDialog() override;

  // Runs the dialog modally; the window that held the mouse gets it back afterwards.
  int ShowMessageBox();
  // Makes the dialog modeless from the library's template (for pictures of it).
  BOOL CreateModeless(QWidget* parent = nullptr);
  BOOL GetDoNotPromptUser() const { return m_bDoNotPromptUser; }

  UINT TemplateId() const { return m_nTemplate; }
  int CancelResult() const { return m_nCancelResult; }
  const std::vector<UINT>& VisibleButtons() const { return m_buttons; }
  // The rectangle the message text is painted into (client coordinates).
  QRect TextRect() const { return m_textRect; }
  bool TextWrapsAnywhere() const { return m_bWrapAnywhere; }

  static int ReturnValueToButtonID(int result) { return NvxMessageBoxButtonId(result); }

 protected:
  bool OnInitDialog() override;
  // A click on one of the box's buttons ends the dialog with its answer.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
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
