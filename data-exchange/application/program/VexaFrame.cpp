/*
 * Builds the main window around two data exchange panes and connects commands, filter changes and
 * driver messages to them. The constructor makes menus, bars and command handlers; the panes come
 * later, in CreateClient, so m_left and m_right are null until then, which is why several methods
 * test them. The filter text is read while the bars are built and kept in m_filterText, so that it
 * can reach the right pane once that exists. Driver messages pass through the pane first and
 * arrive here only if the pane forwards them.
 */
#include "data-exchange/application/program/VexaFrame.h"

#include "data-exchange/application/program/PortSettingsSheet.h"
#include "data-exchange/application/program/VexaView.h"
#include "data-exchange/drivers/DriverPorts.h"
#include "data-exchange/drivers/DriverTexts.h"
#include "platform/prompt/Prompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/Document.h"
#include "platform/ui/MessageBoxType.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QStatusBar>
#include <QToolBar>

namespace {

QString uiText(int id) { return QString::fromStdString(drivers::textUtf8(id)); }

// The filter texts have consecutive ids, 378 to 386 (378 + 9 - 1). The first one is also the
// default when the profile holds no filter.
constexpr int kFirstFilterText = 378;
constexpr int kFilterTexts = 9;

}  // namespace

// ---- the file filter box ----

CFileFilterBox::CFileFilterBox(QWidget* parent) : QComboBox(parent) {
  // Qt emits activated for the user's choice, not for setCurrentIndex, so selecting the stored
  // item at start-up neither applies nor saves anything.
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    // Cleared before the signal, so that leaving the box afterwards does not apply the same text a
    // second time. The next focus-in sets it again.
    m_applyOnLeave = false;
    emit applyText(index >= 0 ? itemText(index) : QStringLiteral("*"), true);
  });
}

void CFileFilterBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  m_hasFocus = true;
  m_applyOnLeave = true;
}

void CFileFilterBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // Emitted while m_hasFocus is still true, so a handler that asks HasFocus() during this signal
  // still sees the box as focused. The false argument keeps typed text out of the profile.
  if (m_applyOnLeave) emit applyText(currentText(), false);
  m_hasFocus = false;
}

// ---- the frame ----

CVEXAFrame::CVEXAFrame(const QString& windowClass) : MainFrame(130, false) {
  SetWindowClassName(windowClass);
  setWindowTitle(uiText(57344));
  BuildMenus();
  BuildBars();
  // Does nothing before CreateClient has made the left pane, or while one of its drivers is busy,
  // since new settings lead to a refresh that may close drivers.
  OnCommand(ID_PORT_SETTINGS, [this] {
    if (m_left && !m_left->AnyDriverBusy()) OnPortSettings();
  });
  OnCommand(ID_NEXT_PANE, [this] { OnNextPane(); });
  // Ties a show/hide command to a bar. The check mark is read from the bar's visibility at each
  // update, so there is no second state to keep in step. The lambdas hold the bar's pointer, so
  // BuildBars must have run.
  auto toggle = [this](int id, QWidget* bar) {
    OnCommand(id, [bar] { bar->setVisible(!bar->isVisible()); });
    OnUpdateCommand(id, [bar](platform::ui::CmdUI& ui) { ui.SetCheck(bar->isVisible() ? 1 : 0); });
  };
  toggle(ID_VIEW_TOOLBAR_BAR, m_toolBar);
  toggle(ID_VIEW_PATH_BAR, m_pathBar);
  toggle(ID_VIEW_STATUS_BAR, statusBar());
  SetCommandPrompts();
}

void CVEXAFrame::SetCommandPrompts() {
  // Each command's text: the status bar's prompt, then after a line break its tooltip.
  for (int id : {ID_NEW_FOLDER, ID_RENAME, ID_DELETE, ID_REFRESH, ID_COPY, ID_MOVE, ID_VIEW_FILE_MENU,
                 ID_PORT_SETTINGS, ID_VIEW_TOOLBAR_BAR, ID_VIEW_STATUS_BAR, static_cast<int>(platform::ui::ID_APP_EXIT),
                 static_cast<int>(platform::ui::ID_APP_ABOUT)}) {
    QAction* action = CommandAction(id);
    // An id without an action is skipped, so the list may name commands that no menu or toolbar
    // has created.
    if (action == nullptr) continue;
    const QStringList parts = uiText(id).split('\n');
    // Splitting gives at least one part, even for an empty text, so front() has an element.
    // "Deletes the item\nDelete" gives the status tip "Deletes the item" and the tooltip "Delete";
    // without a line break the tooltip stays as it was.
    action->setStatusTip(parts.front());
    if (parts.size() > 1) action->setToolTip(parts[1]);
  }
  // The filter is a widget and not a command action, so its prompt is set on the box itself.
  if (m_filter != nullptr) m_filter->setStatusTip(uiText(ID_FILE_FILTER));
}

// Only the connections from the box to this frame are cut; the box's own activated handler has the
// box as its receiver and stays.
CVEXAFrame::~CVEXAFrame() {
  // The filter box losing the focus while the frame's widgets go must not reach this
  // half-gone frame.
  if (m_filter) m_filter->disconnect(this);
}

void CVEXAFrame::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  AddCommand(file, ID_VIEW_FILE_MENU, QStringLiteral("&View"));
  file->addSeparator();
  AddCommand(file, ID_COPY, QStringLiteral("&Copy"));
  AddCommand(file, ID_MOVE, QStringLiteral("&Move"));
  AddCommand(file, ID_DELETE, QStringLiteral("&Delete"));
  file->addSeparator();
  AddCommand(file, ID_NEW_FOLDER, QStringLiteral("&New folder"));
  AddCommand(file, ID_RENAME, QStringLiteral("&Rename"));
  file->addSeparator();
  AddCommand(file, platform::ui::ID_APP_EXIT, QStringLiteral("&Quit"));
  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  // The three bar commands must be checkable, or the check state set by the constructor's update
  // handlers would not show.
  AddCommand(view, ID_VIEW_TOOLBAR_BAR, QStringLiteral("&Toolbar"))->setCheckable(true);
  AddCommand(view, ID_VIEW_PATH_BAR, QStringLiteral("&Path bar"))->setCheckable(true);
  AddCommand(view, ID_VIEW_STATUS_BAR, QStringLiteral("&Status Bar"))->setCheckable(true);
  QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
  AddCommand(options, ID_REFRESH, QStringLiteral("&Update the instrument/file"), QKeySequence(Qt::Key_F5));
  options->addSeparator();
  AddCommand(options, ID_PORT_SETTINGS, QStringLiteral("&Port Settings ..."));
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help Topics"));
  AddCommand(help, platform::ui::ID_APP_ABOUT, QStringLiteral("&About ..."));
  // These two belong to no menu and exist for their keys. CreateClient narrows the keys to the
  // pane trees.
  AddCommand(nullptr, ID_OPEN_SELECTED, QString(), QKeySequence(Qt::Key_Return));
  AddCommand(nullptr, ID_NEXT_PANE, QString(), QKeySequence(Qt::Key_Tab));
}

void CVEXAFrame::BuildBars() {
  m_toolBar = AddToolBarFromTable({{ID_MOVE, "Move", QStyle::SP_ArrowRight, "go-next"},
                                   {ID_COPY, "Copy", QStyle::SP_FileLinkIcon, "edit-copy"},
                                   {ID_DELETE, "Delete", QStyle::SP_TrashIcon, "edit-delete"},
                                   {ID_REFRESH, "Update", QStyle::SP_BrowserReload, "view-refresh"}},
                                  nullptr, QStringLiteral("Toolbar"));
  m_toolBar->setWindowTitle(QStringLiteral("Toolbar"));
  m_toolBar->setMovable(false);
  // The expanding empty widget takes up the free width and so pushes the filter's label and box to
  // the right end of the toolbar.
  auto* spacer = new QWidget(m_toolBar);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  m_toolBar->addWidget(spacer);
  m_toolBar->addWidget(new QLabel(uiText(408), m_toolBar));
  m_filter = new CFileFilterBox(m_toolBar);
  m_filter->setObjectName(QStringLiteral("FileFilter"));
  m_toolBar->addWidget(m_filter);
  m_filter->addItem(uiText(kFirstFilterText));
  // The stored text is compared as a prefix, ignoring case: a stored "tesk files" would select an
  // item "Tesk files (*.tesk)". If nothing matches, the first item stays selected.
  const std::string stored =
      platform::registry::getProfileString("Settings", "FileFilter", drivers::textUtf8(kFirstFilterText));
  for (int i = 1; i < kFilterTexts; ++i) m_filter->addItem(uiText(kFirstFilterText + i));
  int selected = 0;
  for (int i = 0; i < m_filter->count(); ++i)
    if (m_filter->itemText(i).startsWith(QString::fromStdString(stored), Qt::CaseInsensitive)) {
      selected = i;
      break;
    }
  m_filter->setCurrentIndex(selected);
  // CreateClient filters by the stored text itself, not by the item selected above.
  m_filterText = QString::fromStdString(stored);
  // Connected after the stored item has been selected. A choice from the list is written to the
  // profile; text applied on leaving the box is used but not written.
  connect(m_filter, &CFileFilterBox::applyText, this, [this](const QString& text, bool remember) {
    ApplyFileFilter(text);
    if (remember) platform::registry::writeProfileString("Settings", "FileFilter", text.toStdString());
  });
  addToolBarBreak();
  m_pathBar = addToolBar(QStringLiteral("Path bar"));
  m_pathBar->setMovable(false);
  m_leftPath = new QLabel(m_pathBar);
  m_rightPath = new QLabel(m_pathBar);
  m_leftPath->setObjectName(QStringLiteral("leftPath"));
  m_rightPath->setObjectName(QStringLiteral("rightPath"));
  // Both labels expand with the same policy, so the two paths share the bar's width.
  for (QLabel* label : {m_leftPath, m_rightPath}) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pathBar->addWidget(label);
  }
  statusBar()->showMessage(QString());
}

// Makes both panes itself, so the view factory passed in is left unnamed and unused. The path
// labels and the filter text must already exist from BuildBars.
void CVEXAFrame::CreateClient(platform::ui::Document* document, const std::function<platform::ui::View*()>&) {
  m_splitter = new QSplitter(Qt::Horizontal, this);
  m_left = new CVEXAView(DV_PORTS | DV_FILES | DV_MEMORY_CARDS);
  m_right = new CVEXAView(DV_FIXED | DV_REMOVABLE | DV_REMOTE | DV_RAMDISK | DV_FILES);
  for (CVEXAView* view : {m_left.data(), m_right.data()}) {
    // Main window and message handler are set before the document initialises the pane, because
    // drivers made from then on take the window as their dialogs' owner.
    view->SetMainWindow(this);
    view->SetFrameMessages([this](const drivers::DriverMessage& message) { OnDriverMessage(message); });
    m_splitter->addWidget(view);
    document->AddView(view);
    // Return and Tab are the panes' keys (open the selection, go to the other pane); in the
    // filter box they stay the box's.
    for (int id : {ID_OPEN_SELECTED, ID_NEXT_PANE}) {
      QAction* key = CommandAction(id);
      // The same action is added to both trees; with this context its key works only while a
      // widget holding the action, or a child of it, has the focus.
      key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      view->Tree()->addAction(key);
    }
  }
  m_left->SetPathLabel(m_leftPath);
  m_right->SetPathLabel(m_rightPath);
  setCentralWidget(m_splitter);
  SetActiveView(m_left);
  // The document template initialises both panes once the document is ready.
  m_right->SetFilter(FilterOf(m_filterText));
}

void CVEXAFrame::OnUpdateFrameTitle() { setWindowTitle(uiText(57344)); }

// The right pane is made without DV_PORTS, so driver jobs are looked for in the left one.
bool CVEXAFrame::RunPendingJobs() { return m_left && m_left->ProcessPendingJobs(); }

std::string CVEXAFrame::FilterOf(const QString& text) {
  // Tested first: the dot in "*.*" is followed by no letter, so the search below would return the
  // whole text instead of "*".
  if (text.contains(QStringLiteral("*.*"))) return "*";
  const qsizetype dot = text.indexOf('.');
  if (dot >= 0 && dot + 1 < text.size()) {
    // The whole extension: "Tesk files (*.tesk)" shows .tesk files.
    QString extension;
    // Stops at the first character that is no letter, digit or underscore: "(*.txt;*.mdt)" gives
    // "txt", and the second pattern is not looked at.
    for (qsizetype i = dot + 1; i < text.size() && (text[i].isLetterOrNumber() || text[i] == '_'); ++i)
      extension += text[i];
    return extension.isEmpty() ? text.toStdString() : extension.toStdString();
  }
  return text.toStdString();
}

void CVEXAFrame::ApplyFileFilter(const QString& text) {
  // Kept even when there is no right pane yet, so that CreateClient can apply it.
  m_filterText = text;
  if (!m_right) return;
  m_right->SetFilter(FilterOf(text));
  m_right->RefreshDevices(1, 0, 0);
}

// Returns true when the box had the focus and its text was applied, and false when the caller has
// to handle the input otherwise. The text is not saved.
bool CVEXAFrame::ApplyTypedFilter() {
  if (m_filter == nullptr || !m_filter->HasFocus()) return false;
  ApplyFileFilter(m_filter->currentText());
  return true;
}

// The leading :: selects the free function; without it this method would call itself.
bool CVEXAFrame::RunPortSettingsSheet() { return ::RunPortSettingsSheet(); }

void CVEXAFrame::OnPortSettings() {
  // The ports are listed again as Update lists them (the path bar names no node meanwhile).
  if (!RunPortSettingsSheet() || !m_left) return;
  m_left->OnRefresh();
}

void CVEXAFrame::OnNextPane() {
  // The box is tested first because giving it the focus does not change the active view: the right
  // pane stays active, and its branch would select the box again. The cycle is left, right, filter
  // box, left.
  if (m_filter != nullptr && m_filter->HasFocus()) {
    SetActiveView(m_left);
    m_left->setFocus();
  } else if (GetActiveView() == m_left) {
    SetActiveView(m_right);
    m_right->setFocus();
  } else if (GetActiveView() == m_right) {
    m_filter->setFocus();
  } else {
    SetActiveView(m_left);
    m_left->setFocus();
  }
}

void CVEXAFrame::OnDriverMessage(const drivers::DriverMessage& message) {
  switch (message.id) {
    case drivers::WM_TRANSFER_ACTIVATE:
    case drivers::WM_SEND_ACTIVATE:
    case drivers::WM_DELETE_ACTIVATE:
      raise();
      activateWindow();
      break;
    case drivers::WM_TRANSFER_TIMEOUT: {
      // The one box of a receive that stalled: it names the port and the command.
      std::string text = drivers::textUtf8(304);
      // The source goes on a line of its own, and is left out when the message carries none.
      if (!message.item.source.empty()) text += "\n" + message.item.source;
      platform::prompt::show(text, drivers::textUtf8(312), platform::prompt::Icon::Error);
      break;
    }
    default:
      break;
  }
}
