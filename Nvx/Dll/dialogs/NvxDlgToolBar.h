#pragma once
// CNvxDlgToolBar: a small toolbar in a dialog, property page or property sheet, built from
// one toolbar resource and its button strip (CNvxToolbarBmp), with a tooltip for each
// button whose command id has a string in the module. It sits in a corner of the host at
// the dialog margin (CNvxDialogMetrics::Margin; margin 0 in an embedded dialog) or beside a
// sheet's buttons. A click reaches the host as WM_COMMAND (the command id, the toolbar's
// window).

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <QPointer>
#include <QToolBar>

namespace platform::ui {
class Dialog;
class PropertyPage;
class PropertySheet;
}  // namespace platform::ui

class NVX_API CNvxDlgToolBar : public CObject {
  DECLARE_DYNAMIC(CNvxDlgToolBar)

 public:
  // Alignment bits: 1 top (else bottom), 4 left (else right).
  enum Alignment { AlignTop = 0x1, AlignLeft = 0x4 };

  explicit CNvxDlgToolBar(platform::ui::Dialog* dialog);
  explicit CNvxDlgToolBar(platform::ui::PropertySheet* sheet);
  explicit CNvxDlgToolBar(platform::ui::PropertyPage* page);
  ~CNvxDlgToolBar() override;
  CNvxDlgToolBar(const CNvxDlgToolBar&) = delete;
  CNvxDlgToolBar& operator=(const CNvxDlgToolBar&) = delete;

  // Makes the toolbar from the module's toolbar resource and strip bitmapId; FALSE (and
  // nothing left behind) when they cannot be loaded, and while a toolbar exists.
  virtual BOOL Create(HINSTANCE module, UINT bitmapId, UINT controlId, int alignment, DWORD style = 0);
  virtual void Destroy();
  virtual void EnableButton(UINT commandId, BOOL enable);
  // Places the toolbar again (after the host's size changed).
  virtual void ArrangeToolbar(int alignment);

  QToolBar* GetToolbarCtrl() const { return m_pToolBarCtrl.data(); }
  QAction* ButtonOf(UINT commandId) const;

 private:
  QWidget* m_pWnd = nullptr;
  platform::ui::Dialog* m_pDialog = nullptr;
  platform::ui::PropertySheet* m_pSheet = nullptr;
  platform::ui::PropertyPage* m_pPage = nullptr;
  QPointer<QToolBar> m_pToolBarCtrl;
};
