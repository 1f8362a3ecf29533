#pragma once
// The window of an export preview: one read-only view, and its own toolbar (Close,
// Print) shown in the main window in place of the main toolbar while it is active.

#include <QPointer>
#include <QToolBar>

#include "platform/ui/ChildFrame.h"
#include "platform/ui/View.h"

class CChildFrmFormatPreview : public platform::ui::ChildFrame {
  Q_OBJECT

 public:
  CChildFrmFormatPreview();
  ~CChildFrmFormatPreview() override;

  QToolBar* ToolBar() const { return m_wndToolBar; }

 private:
  void OnActivate(bool active);

  QPointer<QToolBar> m_wndToolBar;
};
