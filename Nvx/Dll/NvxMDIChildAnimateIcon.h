#pragma once
// CNvxMDIChildAnimateIcon: cycles the small icon of the MDI child frame a window lies in
// through a list of icons on a timer of the process clock (NvxClockTimer.h), and puts the
// frame's own icon back when it stops. Its window is an invisible child of the MDI child
// frame that only carries the timer.
#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Wnd.h"

#include <QIcon>
#include <vector>

class NVX_API CNvxMDIChildAnimateIcon : public CWnd {
  DECLARE_DYNAMIC(CNvxMDIChildAnimateIcon)

 public:
  static constexpr WPARAM kTimerId = 4711;

  CNvxMDIChildAnimateIcon();
  ~CNvxMDIChildAnimateIcon() override;
  CNvxMDIChildAnimateIcon(const CNvxMDIChildAnimateIcon&) = delete;
  CNvxMDIChildAnimateIcon& operator=(const CNvxMDIChildAnimateIcon&) = delete;

  // FALSE for no ids, an icon the module lacks, or a window inside a dialog.
  BOOL Initialize(QWidget* window, const std::vector<UINT>& iconIds, HINSTANCE module);
  BOOL Initialize(CWnd* window, const std::vector<UINT>& iconIds, HINSTANCE module);
  BOOL Initialized() const { return m_bInitialized; }
  BOOL Start(UINT milliseconds);
  void Stop();
  int GetCurrent() const { return m_nCurrent; }
  const std::vector<HICON>& GetIcons() const { return m_Icons; }

 protected:
  QWidget* GetMDIChild();
  void SetMDIIcon(HICON icon);
  HICON GetNextIcon();
  void OnTimer(WPARAM id);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ClearIcons();

  BOOL m_bInitialized = FALSE;
  WPARAM m_nTimer = 0;
  HWND m_hMDIChild = nullptr;
  HWND m_hMDIFrame = nullptr;
  BOOL m_bIconChanged = FALSE;
  QIcon m_PreviousIcon;
  std::vector<HICON> m_Icons;
  int m_nCurrent = -1;
  CSize m_FrameBorder;
  int m_nCaptionButtonWidth;
  int m_nCaptionHeight;
};
