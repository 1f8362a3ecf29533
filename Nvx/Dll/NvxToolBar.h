#pragma once
// Toolbars whose resources come from a given module (the class library, a resource
// library) instead of the current resource module: each load makes that module the
// framework's resource handle for the call and switches back.
//
// CNvxToolBar stands for the framework's control-bar toolbar, CNvxToolBarCtrl for the plain
// toolbar control, both on a QToolBar. What is loaded before the window exists (the
// constructors that load) is kept and applied when the window is made. A button's click
// posts WM_COMMAND with its id to the window's parent.
#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Wnd.h"

#include <QImage>
#include <vector>

class QAction;
class QToolBar;

class NVX_API CNvxToolBar : public CWnd {
  DECLARE_DYNCREATE(CNvxToolBar)

 public:
  CNvxToolBar() = default;
  // Loads at once; the toolbar is shown when Create makes the window.
  CNvxToolBar(HINSTANCE module, UINT resource);
  ~CNvxToolBar() override = default;
  CNvxToolBar(const CNvxToolBar&) = delete;
  CNvxToolBar& operator=(const CNvxToolBar&) = delete;

  // A child toolbar window of parent.
  BOOL Create(QWidget* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0);
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0);

  // A name is a number ("#300", or an integer resource); named resources do not exist here.
  BOOL LoadToolBar(HINSTANCE module, const char* resourceName);
  // Only the low 16 bits of the number count.
  BOOL LoadToolBar(HINSTANCE module, UINT resource);
  BOOL LoadBitmap(HINSTANCE module, const char* resourceName);
  BOOL LoadBitmap(HINSTANCE module, UINT resource);

  // The framework's loads from the current resource module.
  BOOL LoadToolBar(UINT resource);
  BOOL LoadBitmap(UINT resource);

  // Items (0 = separator), their images and the image size, as loaded.
  const std::vector<UINT>& GetItemIds() const { return m_Ids; }
  const std::vector<QImage>& GetImages() const { return m_Images; }
  CSize GetImageSize() const { return m_ImageSize; }
  QToolBar* toolBar() const;
  // The button of a command on the window; null when there is none.
  QAction* GetButton(UINT id) const;

 private:
  void Apply();

  std::vector<UINT> m_Ids;
  std::vector<QImage> m_Images;
  CSize m_ImageSize{16, 15};
};

class NVX_API CNvxToolBarCtrl : public CWnd {
  DECLARE_DYNCREATE(CNvxToolBarCtrl)

 public:
  CNvxToolBarCtrl() = default;
  // Adds the bitmap at once; its images are there when Create makes the window.
  CNvxToolBarCtrl(int buttonCount, HINSTANCE module, UINT bitmap);
  ~CNvxToolBarCtrl() override = default;
  CNvxToolBarCtrl(const CNvxToolBarCtrl&) = delete;
  CNvxToolBarCtrl& operator=(const CNvxToolBarCtrl&) = delete;

  BOOL Create(CWnd* parent, DWORD style, const CRect& rect, UINT id);
  // The index of the first image added; -1 when the bitmap cannot be had.
  int AddBitmap(int buttonCount, HINSTANCE module, UINT bitmap);
  int AddBitmap(int buttonCount, CBitmap* bitmap);
  // A button with an image of the list (the window must exist).
  BOOL AddButton(UINT id, int image);
  int GetImageCount() const { return static_cast<int>(m_Images.size()); }
  const std::vector<QImage>& GetImages() const { return m_Images; }
  QToolBar* toolBar() const;

 private:
  int AddBitmap(int buttonCount, UINT bitmap);

  std::vector<QImage> m_Images;
};
