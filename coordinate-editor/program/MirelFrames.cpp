/*
 * Builds the menus, toolbar, status bar and shortcuts of the main window, and stores the unit
 * settings when a document window closes. RegisterMenus fills the menu registry, from which
 * ShowMenu later picks by id, so it has to run before a CMainFrame is constructed. The frame shows
 * one menu bar while no document window exists and another while there is one. Menu bar, toolbar
 * and the commands without a menu item take their keys from the same function, acceleratorOf.
 */
#include "coordinate-editor/program/MirelFrames.h"
#include "coordinate-editor/program/MirelTexts.h"

#include "coordinate-editor/program/MirelDoc.h"
#include "coordinate-editor/program/MirelIds.h"
#include "coordinate-editor/program/MirelView.h"
#include "coordinate-editor/program/ProgramSettings.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/StandardAccelerators.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {

namespace ui = platform::ui;
using ui::MenuItem;

// Marks the Recent File item in both File menus and is also passed to ShowMenuBar, so the two uses
// have to stay the same id.
constexpr int kRecentFiles = ui::ID_FILE_MRU_FILE1;

// The program's own ids are decided first, so F1 for ID_HELP never depends on the standard tables.
// Other ids try the file keys and, when that gives an empty sequence, the edit keys.
QKeySequence acceleratorOf(int id) {
  switch (id) {
    case mirel::ID_EDIT_UNDO: return QKeySequence(Qt::CTRL | Qt::Key_Z);
    case mirel::ID_HELP: return QKeySequence(Qt::Key_F1);
    case mirel::ID_CONTEXT_HELP: return QKeySequence(Qt::SHIFT | Qt::Key_F1);
    case mirel::ID_NEXT_PANE: return QKeySequence(Qt::Key_F6);
    case mirel::ID_PREV_PANE: return QKeySequence(Qt::SHIFT | Qt::Key_F6);
    default: {
      const QKeySequence file = ui::StandardFileAccelerator(id);
      return file.isEmpty() ? ui::StandardEditAccelerator(id) : file;
    }
  }
}

MenuItem item(int id, const char* text) { return ui::menuCommand(id, text); }
MenuItem popup(const char* text, std::vector<MenuItem> items) { return ui::menuPopup(text, std::move(items)); }
MenuItem separator() { return ui::menuSeparator(); }

QString paneText(unsigned id) { return mirel::programQText(id); }

}  // namespace

namespace mirel {

// The key names after a tab in the texts are only for display; the working keys come from
// acceleratorOf, so a change of key has to be made in both places.
void RegisterMenus() {
  // View and Help are built once and copied into both menu bars, so a change here shows in each.
  const MenuItem view = popup("&View", {item(ui::ID_VIEW_TOOLBAR, "&Toolbar"), item(ui::ID_VIEW_STATUS_BAR, "&Status Bar")});
  const MenuItem help = popup("&Help Topics", {item(ui::ID_APP_ABOUT, "&About ...")});
  ui::registerMenu(IDR_MAINFRAME,
                   {popup("&File", {item(ui::ID_FILE_NEW, "&New file\tCtrl+N"), item(ui::ID_FILE_OPEN, "&Open...\tCtrl+O"),
                                    item(ui::ID_FILE_PRINT_SETUP, "Print Set&up..."), separator(),
                                    item(kRecentFiles, "Recent File"), separator(), item(ui::ID_APP_EXIT, "E&xit")}),
                    view, help});
  // The menu bar while a document window exists; the same id names the document template in
  // InitInstance.
  ui::registerMenu(
      IDR_MIRELTYPE,
      {popup("&File", {item(ui::ID_FILE_NEW, "&New file\tCtrl+N"), item(ui::ID_FILE_OPEN, "&Open...\tCtrl+O"),
                       item(ui::ID_FILE_CLOSE, "&Close"), item(ui::ID_FILE_SAVE, "&Save\tCtrl+S"),
                       item(ui::ID_FILE_SAVE_AS, "Save &as"), separator(), item(ui::ID_FILE_PRINT_PREVIEW, "Pre&view"),
                       item(ui::ID_FILE_PRINT, "&Print...\tCtrl+P"), item(ui::ID_FILE_PRINT_SETUP, "Print Set&up..."),
                       separator(), item(kRecentFiles, "Recent File"), separator(), item(ui::ID_APP_EXIT, "E&xit")}),
       popup("&Edit", {item(ui::ID_EDIT_CUT, "Cu&t\tCtrl+X"), item(ui::ID_EDIT_COPY, "&Copy\tCtrl+C"),
                       item(ui::ID_EDIT_PASTE, "&Paste\tCtrl+V"), separator(), item(ID_INSERT_ROW, "&Insert Row"),
                       item(ID_DELETE_ROWS, "&Delete Selected Rows")}),
       view,
       popup("&Options", {item(ID_CHECK_DATA, "&Check Data"), item(ID_SETTINGS, "&Settings..."),
                          item(ID_COLUMNS, "&Row...")}),
       popup("&Window", {item(ui::ID_WINDOW_CASCADE, "&Cascade"), item(ui::ID_WINDOW_TILE_HORZ, "&Tile"),
                         item(ui::ID_WINDOW_ARRANGE, "&Tile")}),
       help});
  // The items sit inside one popup without a title, while the template menu below is a flat list
  // of items. Code that looks up either menu has to expect that shape.
  ui::registerMenu(IDR_CONTEXT_MENU,
                   {popup("", {item(ui::ID_EDIT_CUT, "Cu&t"), item(ui::ID_EDIT_COPY, "&Copy"),
                               item(ui::ID_EDIT_PASTE, "&Paste"), separator(), item(ID_INSERT_ROW, "&Insert Row"),
                               item(ID_DELETE_ROWS, "&Delete Selected Rows"), separator(),
                               item(ID_COLUMNS_CONTEXT, "&Row...")})});
  ui::registerMenu(IDR_TEMPLATE_MENU, {item(ID_DELETE_TEMPLATE, "&Delete"), item(ID_DELETE_ALL_TEMPLATES, "Delete &all")});
}

}  // namespace mirel

CMainFrame::CMainFrame(const QString& windowClass) : MainFrame(mirel::IDR_MAINFRAME, true) {
  if (!windowClass.isEmpty()) SetWindowClassName(windowClass);
  setWindowTitle(paneText(mirel::IDS_APP_TITLE));
  resize(1000, 700);
  // The handlers read m_wndToolBar when they run, not here, so they can be set up before
  // BuildToolBar has made the toolbar.
  OnCommand(ui::ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
  OnUpdateCommand(ui::ID_VIEW_TOOLBAR, [this](ui::CmdUI& cmd) { cmd.SetCheck(m_wndToolBar->isVisible()); });
  // None of these commands has a menu item. A Qt shortcut works only when its action belongs to a
  // widget, so the actions are added to the frame itself.
  for (int id : {mirel::ID_HELP, mirel::ID_CONTEXT_HELP, mirel::ID_NEXT_PANE, mirel::ID_PREV_PANE, mirel::ID_EDIT_UNDO})
    addAction(AddCommand(nullptr, id, QString(), acceleratorOf(id)));
  BuildToolBar();
  BuildStatusBar();
  ShowMenu(mirel::IDR_MAINFRAME);
  // Looks at the list of windows rather than at the signal's argument, which is null whenever no
  // window is active. The document menu thus stays as long as a document window exists, even an
  // inactive one.
  connect(MdiArea(), &QMdiArea::subWindowActivated, this, [this] {
    ShowMenu(MdiArea()->subWindowList().isEmpty() ? mirel::IDR_MAINFRAME : mirel::IDR_MIRELTYPE);
  });
  OnUpdateFrameTitle();
}

// Switching between two document windows asks for the menu already shown and returns at once,
// without rebuilding the bar. For an unregistered id the present bar stays, and since m_nMenu is
// set only after the lookup succeeded, the same id can be asked for again later.
void CMainFrame::ShowMenu(unsigned menuId) {
  if (menuId == m_nMenu) return;
  const auto* items = ui::findMenu(menuId);
  if (!items) return;
  m_nMenu = menuId;
  ShowMenuBar(*items, acceleratorOf, kRecentFiles);
}

// The rows with id 0 and no text part the buttons into groups: file, edit, coordinate commands and
// About.
void CMainFrame::BuildToolBar() {
  m_wndToolBar = AddToolBarFromTable({
      {ui::ID_FILE_NEW, "New file", QStyle::SP_FileIcon},
      {ui::ID_FILE_OPEN, "Open...", QStyle::SP_DialogOpenButton},
      {ui::ID_FILE_SAVE_AS, "Save as", QStyle::SP_DialogSaveButton},
      {ui::ID_FILE_PRINT_PREVIEW, "Preview", QStyle::SP_FileDialogContentsView},
      {ui::ID_FILE_PRINT, "Print...", QStyle::SP_ComputerIcon},
      {0, nullptr, QStyle::SP_CustomBase},
      {ui::ID_EDIT_CUT, "Cut", QStyle::SP_TrashIcon},
      {ui::ID_EDIT_COPY, "Copy", QStyle::SP_FileLinkIcon},
      {ui::ID_EDIT_PASTE, "Paste", QStyle::SP_ArrowDown},
      {0, nullptr, QStyle::SP_CustomBase},
      {mirel::ID_SETTINGS, "Settings...", QStyle::SP_FileDialogDetailedView},
      {mirel::ID_CHECK_DATA, "Check Data", QStyle::SP_DialogApplyButton},
      {mirel::ID_COLUMNS, "Row...", QStyle::SP_FileDialogListView},
      {0, nullptr, QStyle::SP_CustomBase},
      {ui::ID_APP_ABOUT, "About ...", QStyle::SP_MessageBoxInformation},
  }, acceleratorOf);
}

// The panes start with the texts of their ids and hold these until SetUnitPanes is called. As
// permanent widgets they stay visible while the status bar shows a temporary message.
void CMainFrame::BuildStatusBar() {
  m_unitPane = new QLabel(paneText(mirel::ID_INDICATOR_UNIT), statusBar());
  m_resolutionPane = new QLabel(paneText(mirel::ID_INDICATOR_RESOLUTION), statusBar());
  for (QLabel* pane : {m_unitPane, m_resolutionPane}) {
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    statusBar()->addPermanentWidget(pane);
  }
}

// A fixed width does not follow the text, so it is worked out again after each change: text width,
// the frame on both sides and 4 pixels to spare. A text 40 pixels wide in a frame of 1 gives 40 +
// 2 + 4 = 46.
void CMainFrame::SetUnitPanes(const QString& unit, const QString& resolution) {
  m_unitPane->setText(unit);
  m_resolutionPane->setText(resolution);
  // Each pane is as wide as its text.
  for (QLabel* pane : {m_unitPane, m_resolutionPane})
    pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(pane->text()) + 2 * pane->frameWidth() + 4);
}

QString CMainFrame::UnitPane() const { return m_unitPane->text(); }

QString CMainFrame::ResolutionPane() const { return m_resolutionPane->text(); }

// The settings are written before the base class handles the event, so they are stored even if the
// close is then refused. New documents read the stored settings in OnNewDocument, so the window
// closed last sets what the next new document starts with. Without a grid view or its document
// nothing is written.
void CChildFrame::closeEvent(QCloseEvent* event) {
  auto* view = dynamic_cast<CMirelView*>(GetActiveView());
  if (view != nullptr && view->GetDocument() != nullptr) mirel::WriteUnitSettings(view->GetDocument()->GetUnitSettings());
  ChildFrame::closeEvent(event);
}
