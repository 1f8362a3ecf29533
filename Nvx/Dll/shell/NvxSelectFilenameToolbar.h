#pragma once
// CNvxSelectFilenameToolbar: the four flat buttons at the top right of the file-name
// dialog ("Go To Last Folder Visited", "Up One Level", "Create New Folder", "View Menu",
// commands 56122-56125) made from the library's toolbar resource and strip 26268, each
// with its tooltip. A holder, not a window: it makes the toolbar in place of a placeholder
// control of a dialog or form view, sends the clicks to its owner's window as WM_COMMAND
// and deletes the toolbar again. The dialog makes it from a run-time class, so a program
// can give its dialog a toolbar with other buttons.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <QPointer>
#include <QToolBar>

class CFormView;
class QAction;
class QWidget;

namespace platform::ui {
class Dialog;
}

class NVX_API CNvxSelectFilenameToolbar : public CObject {
  DECLARE_DYNCREATE(CNvxSelectFilenameToolbar)

 public:
  static constexpr UINT kToolbarId = 26268;

  CNvxSelectFilenameToolbar() = default;
  ~CNvxSelectFilenameToolbar() override;
  CNvxSelectFilenameToolbar(const CNvxSelectFilenameToolbar&) = delete;
  CNvxSelectFilenameToolbar& operator=(const CNvxSelectFilenameToolbar&) = delete;

  // The window the button commands go to (before Create).
  void SetOwner(QWidget* owner) { m_pOwner = owner; }
  QToolBar* GetToolBarCtrl() const { return m_pToolBarCtrl.data(); }
  QAction* ButtonOf(UINT commandId) const;
  void EnableButton(UINT commandId, BOOL enable);

  // The toolbar at rect's top-left corner with its own size; FALSE while one exists, or
  // when the resources cannot be loaded.
  virtual BOOL Create(QWidget* parent, UINT id, const QRect& rect);
  virtual BOOL ExchangeDlgItem(CFormView* view, UINT id);
  virtual BOOL ExchangeDlgItem(platform::ui::Dialog* dialog, UINT id);
  virtual void Destroy();

  // Puts the toolbar resource and its strip into the library's module when missing.
  static BOOL RegisterResources();

 protected:
  virtual BOOL ExchangeDlgItem(QWidget* parent, QWidget* placeholder, UINT id);

 private:
  QWidget* m_pOwner = nullptr;
  QPointer<QToolBar> m_pToolBarCtrl;
};
