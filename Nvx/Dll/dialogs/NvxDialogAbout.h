#pragma once
// CNvxDialogAbout: the About dialog the library offers its programs (template 26257 of the
// library). It shows the version values of a module the caller names (copyright, company,
// description, product version, special build, comments, trademarks; a value the module
// lacks leaves its field empty), the module's first icon and the application's name, a
// System Info button that starts the tool registered at HKLM "SOFTWARE\Microsoft\Shared
// Tools\MSInfo" "Path" (disabled without one), and optional Version Info and Support
// buttons whose actions derived classes supply; shown optional buttons stack in the slots
// under OK. The mouse over the picture plays a small animation once; Shift and a double
// click at the picture's foot open a sliding-tile puzzle on it, played with the arrow keys
// (an event filter of the dialog, gone with it) or the mouse.

#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/dialogs/NvxAnimateStrip.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "Nvx/Dll/dialogs/NvxPuzzle.h"
#include "platform/ui/ImageList.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

#include <array>
#include <memory>

class NVX_API CNvxDialogAbout : public CNvxDialog {
  DECLARE_DYNCREATE(CNvxDialogAbout)

 public:
  enum : UINT {
    IDD = 26257,
    IDC_PICTURE = 26571,
    IDC_ANIMATION = 26565,
    IDC_APP_NAME = 26502,
    IDC_LEGAL_COPYRIGHT = 26505,
    IDC_COMPANY_NAME = 26508,
    IDC_FILE_DESCRIPTION = 26510,
    IDC_PRODUCT_VERSION = 26512,
    IDC_SPECIAL_BUILD = 26514,
    IDC_COMMENTS = 26515,
    IDC_LEGAL_TRADEMARKS = 26516,
    IDC_ICON = 26517,
    IDC_SYSTEM_INFO = 26518,
    IDC_VERSION_INFO = 26521,
    IDC_SUPPORT = 26519,
  };

  explicit CNvxDialogAbout(HINSTANCE module = nullptr);
  ~CNvxDialogAbout() override;
  CNvxDialogAbout(const CNvxDialogAbout&) = delete;
  CNvxDialogAbout& operator=(const CNvxDialogAbout&) = delete;

  // A non-null module becomes the module shown; -1 without any module. The template is
  // the library's.
  int DoModal(HINSTANCE module) override;

  // Before the window exists they set the flag; afterwards they show or hide the button and
  // arrange the buttons (the flag stays).
  void ShowSystemInfoButton(BOOL show);
  void ShowVersionInfoButton(BOOL show);
  void ShowSupportButton(BOOL show);
  void ShowLegalCopyright(BOOL show);
  void ShowCompanyName(BOOL show);
  void ShowFileDescription(BOOL show);
  // Also re-lay the comments and trademarks: a hidden one gives its area to the other.
  void ShowComments(BOOL show);
  void ShowLegalTrademarks(BOOL show);

  virtual void OnSystemInfo();
  virtual void OnVersionInfo() {}
  virtual void OnSupport() {}
  virtual void ArrangeButtons();

  const CString& AppName() const { return m_strAppName; }
  const CString& MsInfoPath() const { return m_strMsInfoPath; }
  BOOL PuzzleActive() const { return m_bPuzzleActive; }
  CPuzzleWnd* Puzzle() const { return m_pPuzzle.get(); }
  const CNvxAnimateStrip& Animation() const { return m_wndAnimation; }

 protected:
  bool OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void OnPaint();
  virtual void OnMouseMove(UINT flags, const QPoint& point);
  virtual void OnLButtonUp(UINT flags, const QPoint& point);
  virtual void OnLButtonDblClk(UINT flags, const QPoint& point);
  virtual void OnKeyEE(WPARAM key, LPARAM keyData);
  // The puzzle's and the animation's areas in client pixels (scaled to the picture's place).
  QRect PuzzleHotRect() const;
  QRect AnimationHotRect() const;

  CString m_strMsInfoPath;
  CString m_strAppName;
  HINSTANCE m_hInstVersion = nullptr;
  HICON m_hIcon = nullptr;
  QPoint m_ptIcon;
  CString m_strTitle;
  BOOL m_bShowSystemInfo = TRUE;
  BOOL m_bShowVersionInfo = FALSE;
  BOOL m_bShowSupport = FALSE;
  std::array<QRect, 3> m_rcButtonSlots{};
  BOOL m_bShowLegalCopyright = TRUE;
  BOOL m_bShowCompanyName = TRUE;
  BOOL m_bShowFileDescription = TRUE;
  BOOL m_bShowComments = TRUE;
  BOOL m_bShowLegalTrademarks = TRUE;
  int m_nCommentsBottom = 0;
  int m_nTrademarksTop = 0;
  BOOL m_bAnimationPlayed = FALSE;
  std::unique_ptr<CPuzzleWnd> m_pPuzzle;
  BOOL m_bPuzzleActive = FALSE;

 private:
  class KeyHook;
  void ShowField(UINT id, BOOL show);
  void SetButtonShown(UINT id, BOOL show);
  void OpenPuzzle();
  // The field's rectangle in client pixels, empty when the dialog has no such control.
  QRect FieldRect(UINT id) const;
  void SetFieldTop(UINT id, int top);
  void SetFieldBottom(UINT id, int bottom);

  CNvxAnimateStrip m_wndAnimation;
  QPointer<QObject> m_pKeyHook;
};
