#pragma once
// CNvxInlineControlContainer: the small frameless popup (template 26256) in which list and
// report views edit one cell in place. The owner creates an input control in the popup
// (dialog id 4711), InitializeControl places popup and control over the cell, and the end
// of editing reaches the owner as posted registered messages: WM_NVX_INPUT_CONTROL_SAVE_
// VALUE_INLINE (WPARAM 1 when left forward with Tab, LPARAM 1 when left backward) or
// WM_NVX_INPUT_CONTROL_CANCEL_INLINE. With tab navigation Tab moves between the popup's
// controls and leaves it at the ends (an invalid value keeps it open and shows why). While it
// edits the popup is the active window (the user's keys reach its control, also after a
// choice in the control's dropped list); losing the activation to another window, or a
// click outside the popup, saves a valid value and cancels an invalid one with a beep,
// unless a dialog box of the control is pending. Its end gives the activation back to the
// owner's window.

#include "Nvx/Dll/NvxInputControl.h"
#include "Nvx/Dll/NvxInputControlContainer.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"

enum : UINT { IDD_NVX_INLINE_CONTROL_CONTAINER = 26256, NVX_INLINE_CONTROL_ID = 4711 };

// Where popup and control go over the cell (step 2 of InitializeControl): unchanged when the
// popup is as wide as the cell or alignment is 0; alignment 2 moves both left so the popup
// ends where the cell does; any other centres each on the cell (halves cut toward zero).
NVX_API void NvxPlaceInlinePopup(const CRect& cell, CRect& popup, CRect& control, unsigned long alignment);

// The dialog-box-pending flag of the popup whose window is container (nothing for others).
NVX_API void NvxSetInlineDialogBoxPending(HWND container, int pending);

class NVX_API CNvxInlineControlContainer : public CNvxDialog, public CNvxInputControlContainer {
  DECLARE_DYNCREATE(CNvxInlineControlContainer)

 public:
  static constexpr UINT kValidationTextMs = 3000;

  CNvxInlineControlContainer();
  ~CNvxInlineControlContainer() override;
  CNvxInlineControlContainer(const CNvxInlineControlContainer&) = delete;
  CNvxInlineControlContainer& operator=(const CNvxInlineControlContainer&) = delete;

  virtual int InitializeContainer(CWnd* owner, int tabNavigation);
  virtual int InitializeControl(const RECT& rect, CNvxInputControl* control, HFONT font, int fitToControl,
                                unsigned long alignment);
  virtual void SetDialogBoxPending(int pending) { m_bDialogBoxPending = pending; }
  virtual void OnSaveValue(int next, int previous);

  void OnShowValidationText(HWND window, UINT id, unsigned long errorId, CString* message) override;
  void OnHideValidationText() override;
  int OnNextDlgCtl(int previous) override;

  // The popup's window object: the parent for the controls the owner creates in it.
  CWnd* PopupWnd() { return DialogWnd(); }
  // The popup whose window is hwnd; null for any other window.
  static CNvxInlineControlContainer* FromHandle(HWND hwnd);
  void setVisible(bool visible) override;
  int IsClosing() const { return m_bClosing; }

 protected:
  void OnOK() override;
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The popup lost (state 0) or gained the activation; other: the window on the other side.
  virtual void OnActivate(UINT state, QWidget* other, BOOL minimized);

 private:
  // The popup ends its editing: the activation goes back to the owner's window.
  void ReturnActivation();

  CWnd* m_pOwner = nullptr;
  int m_bTabNavigation = 0;
  int m_bClosing = 0;
  int m_bDialogBoxPending = 0;
  bool m_bPlaced = false;  // over a cell once: shown from then on
};
