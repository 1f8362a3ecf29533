#pragma once
// CNvxListBoxEditToolbar: the small flat toolbar right-aligned on top of an editable list
// box (CNvxListBoxEdit) with its four commands: insert, delete, move up, move down. Its
// window is a QToolBar child of the list box's parent; a click sends WM_COMMAND with the
// command to the list box; each button's tooltip is the command's text of the library.
// The four 13 x 12 button images are drawn by the library.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Wnd.h"

#include <QImage>
#include <QPointer>
#include <QToolBar>

#include <vector>

class CNvxListBoxEdit;
class QAction;
class QWidget;

class NVX_API CNvxListBoxEditToolbar : public CObject {
  DECLARE_DYNAMIC(CNvxListBoxEditToolbar)

 public:
  static constexpr int kImageWidth = 13;
  static constexpr int kImageHeight = 12;

  explicit CNvxListBoxEditToolbar(CNvxListBoxEdit* owner) : m_pOwner(owner) {}
  ~CNvxListBoxEditToolbar() override;
  CNvxListBoxEditToolbar(const CNvxListBoxEditToolbar&) = delete;
  CNvxListBoxEditToolbar& operator=(const CNvxListBoxEditToolbar&) = delete;

  // The toolbar window in parent with the control id; the texts come from module. FALSE
  // when it exists already or cannot be made.
  virtual BOOL Create(QWidget* parent, HINSTANCE module, UINT controlId);
  virtual void Destroy();
  virtual void EnableButton(UINT command, BOOL enable);

  QToolBar* GetToolbarCtrl() const { return m_pToolBar; }
  QAction* Button(UINT command) const;
  BOOL IsButtonEnabled(UINT command) const;
  void ShowWindow(bool show);
  // The entries in order (0 = separator) and the strip of the four images.
  static const std::vector<UINT>& Entries();
  static const QImage& ButtonImages();

 private:
  CNvxListBoxEdit* m_pOwner;
  QPointer<QToolBar> m_pToolBar;
};
