/*
 * Sets up the main window and keeps its menu, tool bar and status panes in step with the active
 * child window. The constructor registers command handlers, builds the bars and then connects
 * window activation to ShowMenu and a timer to UpdatePanes. Menus, tool bar and window-wide keys
 * take their shortcuts from AcceleratorOf. Command states are pulled through QueryCommand for the
 * panes, and a second window on an open document is assembled in OnWindowNew.
 */
#include "format/editor/MainFrame.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "format/editor/ChildFrame.h"
#include "format/editor/ChildFrmFormatPreview.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/DraloTexts.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/StandardAccelerators.h"

namespace {

namespace ui = platform::ui;

// Panes are polled, so a lock key or template change can take up to a quarter of a second to show.
constexpr int kPaneUpdateMs = 250;

// One source of shortcuts for the window's own actions, the menus and the tool bar; a key changed
// here changes in all three. Ids not listed fall through to the standard file keys.
QKeySequence AcceleratorOf(int id) {
  switch (id) {
    case dralo::ID_NEXT_PANE:
      return QKeySequence(Qt::Key_F6);
    case dralo::ID_PREV_PANE:
      return QKeySequence(Qt::SHIFT | Qt::Key_F6);
    case dralo::ID_HELP:
      return QKeySequence(Qt::Key_F1);
    case dralo::ID_CONTEXT_HELP:
      return QKeySequence(Qt::SHIFT | Qt::Key_F1);
    default:
      return ui::StandardFileAccelerator(id);
  }
}

}  // namespace

CMainFrame::CMainFrame() : MainFrame(dralo::IDR_MAINFRAME, true) {
  setWindowTitle(dralo::uiText(57344));
  resize(1000, 700);
  // These handlers use m_pToolBar, which BuildToolBar sets further down, so they must not run
  // before that call. ShowMenu updates the command states and therefore comes after both bars are
  // built.
  OnCommand(ui::ID_VIEW_TOOLBAR, [this] { m_pToolBar->setVisible(!m_pToolBar->isVisible()); });
  OnUpdateCommand(ui::ID_VIEW_TOOLBAR, [this](ui::CmdUI& cmd) { cmd.SetCheck(m_pToolBar->isVisible()); });
  OnUpdateCommand(dralo::ID_INDICATOR_TEMPLATE,
                  [](ui::CmdUI& cmd) { cmd.SetText(dralo::uiText(dralo::ID_INDICATOR_TEMPLATE)); });
  // The keys of accelerator table 128 are the whole window's: also while the export preview
  // hides the tool bar that carries New, Open and Save, and where no menu offers Print.
  for (int id : {static_cast<int>(ui::ID_FILE_NEW), static_cast<int>(ui::ID_FILE_OPEN), static_cast<int>(ui::ID_FILE_SAVE),
                 static_cast<int>(ui::ID_FILE_PRINT), static_cast<int>(dralo::ID_NEXT_PANE),
                 static_cast<int>(dralo::ID_PREV_PANE), static_cast<int>(dralo::ID_HELP),
                 static_cast<int>(dralo::ID_CONTEXT_HELP)}) {
    // The action belongs to no menu; adding it to the window is what makes its shortcut work
    // without a visible entry.
    QAction* action = AddCommand(nullptr, id, QString(), AcceleratorOf(id));
    addAction(action);
  }
  OnCommand(ui::ID_WINDOW_NEW, [this] { OnWindowNew(); });
  OnUpdateCommand(ui::ID_WINDOW_NEW, [this](ui::CmdUI& cmd) { cmd.Enable(ActiveEditDocument() != nullptr); });
  BuildToolBar();
  BuildStatusBar();
  ShowMenu(dralo::IDR_MAINFRAME);
  connect(MdiArea(), &QMdiArea::subWindowActivated, this, [this] { ShowMenu(MenuOfActiveWindow()); });
  auto* paneTimer = new QTimer(this);
  connect(paneTimer, &QTimer::timeout, this, &CMainFrame::UpdatePanes);
  paneTimer->start(kPaneUpdateMs);
}

// A null active window fails both casts and reaches the last line, where the list of windows tells
// whether the last one has closed or the focus has just moved elsewhere.
unsigned CMainFrame::MenuOfActiveWindow() const {
  QMdiSubWindow* active = MdiArea()->activeSubWindow();
  if (qobject_cast<CChildFrame*>(active)) return dralo::IDR_FORMAT;
  if (qobject_cast<CChildFrmFormatPreview*>(active)) return dralo::IDR_FORMAT_PREVIEW;
  // With no window left the bar goes back to the frame's own menu; a window that is only
  // losing the focus keeps its menu.
  return MdiArea()->subWindowList().isEmpty() ? dralo::IDR_MAINFRAME : m_nMenu;
}

void CMainFrame::ShowMenu(unsigned menuId) {
  // Switching between windows of the same kind keeps the existing menu bar instead of rebuilding
  // it.
  if (menuId == m_nMenu) return;
  const auto* items = ui::findMenu(menuId);
  // An unknown menu id leaves both the bar and m_nMenu as they were, since the member changes
  // after the lookup has succeeded.
  if (!items) return;
  m_nMenu = menuId;
  menuBar()->clear();
  for (const ui::MenuItem& entry : *items) {
    QMenu* menu = menuBar()->addMenu(entry.text);
    FillMenu(menu, entry.subItems, AcceleratorOf, dralo::ID_RECENT_FILES);
  }
  // The entries were just created and need their enabled and checked states set for the active
  // window.
  UpdateCommandUi();
}

void CMainFrame::BuildToolBar() {
  m_pToolBar = AddToolBarFromTable({
      {ui::ID_FILE_NEW, "(&N)新文件\tStrg+N", QStyle::SP_FileIcon},
      {ui::ID_FILE_OPEN, "(&O)打开...\tStrg+O", QStyle::SP_DialogOpenButton},
      {ui::ID_FILE_SAVE, "(&S)保存\tStrg+S", QStyle::SP_DialogSaveButton},
      {dralo::ID_FORMAT_EXPORT_PREVIEW, "输出预览...", QStyle::SP_FileDialogContentsView},
      {0, nullptr, QStyle::SP_CustomBase},
      {dralo::ID_POOL_SAVE, "(&S)保存", QStyle::SP_ArrowUp},
      {dralo::ID_POOL_LOAD, "加载", QStyle::SP_ArrowDown},
      {0, nullptr, QStyle::SP_CustomBase},
      {dralo::ID_FORMAT_SETTINGS, "格式", QStyle::SP_FileDialogDetailedView},
      {dralo::ID_VARIABLE_DEFAULTS, "&默认", QStyle::SP_FileDialogListView},
      {dralo::ID_FORMAT_PROPERTIES, "属性", QStyle::SP_FileDialogInfoView},
      {0, nullptr, QStyle::SP_CustomBase},
      {ui::ID_APP_ABOUT, "说明...", QStyle::SP_MessageBoxInformation},
  }, AcceleratorOf);
}

void CMainFrame::BuildStatusBar() {
  // Panes are numbered 1 to 4 and stored at index 0 to 3; SetPaneText and GetPaneText subtract 1
  // accordingly.
  for (int pane = 1; pane < 5; ++pane) {
    auto* label = new QLabel(statusBar());
    // The frame style is set before the width is computed, because frameWidth() depends on it.
    // With a text 30 pixels wide and a frame of 1, the minimum width is 30 + 2 + 4 = 36.
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // A lock-key pane keeps the width of its text while the text is hidden.
    if (pane > kTemplatePane)
      label->setMinimumWidth(label->fontMetrics().horizontalAdvance(KeyPaneText(pane)) + 2 * label->frameWidth() + 4);
    // Only the template pane stretches over the free width.
    statusBar()->addPermanentWidget(label, pane == kTemplatePane ? 1 : 0);
    m_panes.push_back(label);
  }
  // Fills the panes at once instead of leaving them blank until the first timer tick.
  UpdatePanes();
}

QString CMainFrame::KeyPaneText(int pane) {
  switch (pane) {
    case kCapsPane: return QStringLiteral("CAP");
    case kNumPane: return QStringLiteral("NUM");
    case kScrollPane: return QStringLiteral("SCRL");
    default: return {};
  }
}

// A pane number outside the range is ignored, and GetPaneText answers it with an empty string.
void CMainFrame::SetPaneText(int pane, const QString& text) {
  if (pane >= 1 && pane <= static_cast<int>(m_panes.size())) m_panes[pane - 1]->setText(text);
}

QString CMainFrame::GetPaneText(int pane) const {
  return pane >= 1 && pane <= static_cast<int>(m_panes.size()) ? m_panes[pane - 1]->text() : QString();
}

void CMainFrame::UpdatePanes() {
  const ui::CmdUI state = QueryCommand(dralo::ID_INDICATOR_TEMPLATE);
  // The label is written when the text differs, which spares a repaint on each tick. The
  // comparison ignores case, so a change of case alone is not shown.
  if (state.hasText && GetPaneText(kTemplatePane).compare(state.text, Qt::CaseInsensitive) != 0)
    SetPaneText(kTemplatePane, state.text);
  // A lock-key pane shows its text while its indicator is enabled, that is while the lock is on.
  const int keyIndicators[] = {ui::ID_INDICATOR_CAPS, ui::ID_INDICATOR_NUM, ui::ID_INDICATOR_SCRL};
  // The loop and the index pane - kCapsPane rely on the three pane constants being consecutive and
  // in the order of keyIndicators: caps, num, scroll.
  for (int pane = kCapsPane; pane <= kScrollPane; ++pane) {
    const bool on = QueryCommand(keyIndicators[pane - kCapsPane]).enabled;
    SetPaneText(pane, on ? KeyPaneText(pane) : QString());
  }
}

// Gives null when no window is active, when the active one is not an edit window, such as the
// export preview, or when it has no view. The New Window command is disabled in those cases.
CDraloDoc* CMainFrame::ActiveEditDocument() const {
  auto* child = qobject_cast<CChildFrame*>(MdiArea()->activeSubWindow());
  ui::View* view = child ? child->GetActiveView() : nullptr;
  return view ? qobject_cast<CDraloDoc*>(view->GetDocument()) : nullptr;
}

bool CMainFrame::OnWindowNew() {
  CDraloDoc* document = ActiveEditDocument();
  if (!document) return false;
  // What the document template does for an opened file, on the document already open.
  auto* child = new CChildFrame();
  auto* tree = new CDraloViewTree();
  // The view joins the document before OnInitialUpdate, which can then rely on having one, and the
  // child window is shown last, once its content is ready. Both windows share the same document,
  // so no file is read again.
  document->AddView(tree);
  child->SetView(tree, document->GetDocTemplate());
  MdiArea()->addSubWindow(child);
  tree->OnInitialUpdate();
  child->show();
  return true;
}
