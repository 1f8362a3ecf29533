/*
 * Swaps the main window's toolbar for one of the preview's own. The constructor hides the main
 * toolbar and adds the new one, each change of activation toggles the two, and the destructor
 * removes the new one and brings the main one back where no other preview is active.
 */
#include "format/editor/ChildFrmFormatPreview.h"

#include <QMdiArea>
#include <QStyle>
#include <QToolBar>

#include "format/editor/MainFrame.h"
#include "platform/ui/Application.h"
#include "platform/ui/ToolBarPictures.h"

namespace {

namespace ui = platform::ui;

// Null when there is no application or its main window is of another type; callers check for it.
CMainFrame* EditorFrame() {
  ui::Application* app = ui::Application::Instance();
  return app ? qobject_cast<CMainFrame*>(app->GetMainWnd()) : nullptr;
}

}  // namespace

CChildFrmFormatPreview::CChildFrmFormatPreview() {
  CMainFrame* frame = EditorFrame();
  if (frame) {
    if (frame->MainToolBar()) frame->MainToolBar()->hide();
    // The main window is the parent, so the toolbar does not go with this subwindow and the
    // destructor has to remove it.
    m_wndToolBar = new QToolBar(QStringLiteral("toolbar134"), frame);
    m_wndToolBar->setObjectName(QStringLiteral("toolbar134"));
    m_wndToolBar->setIconSize(QSize(18, 16));
    QAction* close = frame->AddCommand(nullptr, ui::ID_FILE_CLOSE, QStringLiteral("(&C)关闭"));
    if (close->icon().isNull()) close->setIcon(ui::CommandPicture(ui::ID_FILE_CLOSE, QStyle::SP_DialogCloseButton));
    QAction* print =
        frame->AddCommand(nullptr, ui::ID_FILE_PRINT, QStringLiteral("打印"), QKeySequence(Qt::CTRL | Qt::Key_P));
    if (print->icon().isNull()) print->setIcon(ui::CommandPicture(ui::ID_FILE_PRINT, QStyle::SP_ComputerIcon));
    m_wndToolBar->addAction(close);
    m_wndToolBar->addSeparator();
    m_wndToolBar->addAction(print);
    ui::ShowPictures(m_wndToolBar);
    frame->addToolBar(Qt::TopToolBarArea, m_wndToolBar);
  }
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
    // Only a change of the active bit counts; maximising or minimising alone leaves the toolbars
    // as they are.
    if ((before & Qt::WindowActive) != (now & Qt::WindowActive)) OnActivate((now & Qt::WindowActive) != 0);
  });
}

CChildFrmFormatPreview::~CChildFrmFormatPreview() {
  // The base still reports state changes while it goes; this part is gone by then.
  disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
  // The QPointer is null if the main window has already deleted the toolbar.
  if (m_wndToolBar) m_wndToolBar->deleteLater();
  CMainFrame* frame = EditorFrame();
  if (!frame || !frame->MainToolBar() || !frame->MdiArea()) return;
  // May be null when no subwindow is active; the cast below then gives null too, and the main
  // toolbar is shown.
  QMdiSubWindow* active = frame->MdiArea()->activeSubWindow();
  // The last preview window leaves the main toolbar behind it.
  if (active == this || !qobject_cast<CChildFrmFormatPreview*>(active)) frame->MainToolBar()->show();
}

// Keeps the two toolbars opposite: exactly one is asked to show.
void CChildFrmFormatPreview::OnActivate(bool active) {
  CMainFrame* frame = EditorFrame();
  if (frame && frame->MainToolBar()) frame->MainToolBar()->setVisible(!active);
  if (m_wndToolBar) m_wndToolBar->setVisible(active);
}
