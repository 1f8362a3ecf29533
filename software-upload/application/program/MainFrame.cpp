/*
 * Builds the main window's menus, toolbar and status bar, and keeps its rectangle in a profile
 * file between runs. The constructor creates the bars first and restores the placement last;
 * closing the window saves the placement before the base class handles the event. Instrument
 * commands are only placed in the menus and toolbar here, while exit, help and the toolbar switch
 * also get their handlers. A timer polls the lock keys for the status bar, and a dropped local
 * file is passed to the application object.
 */
#include "software-upload/application/program/MainFrame.h"

#include "software-upload/application/document/SettingsFiles.h"
#include "software-upload/application/program/CommandRules.h"
#include "software-upload/application/program/Placement.h"
#include "software-upload/application/windows/HelpTopic.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/qt/LocalUrl.h"
#include "platform/ui/WindowSizes.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommandTarget.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cstdlib>

namespace {

constexpr unsigned kFrameResource = 2;

// Restoring and saving both get their path here, so they work on the same file. It depends on the
// application name, which must be set before the frame is constructed.
std::string profileFile() {
  return fenlo::locateProfileFile(QCoreApplication::applicationName().toStdString(), fenlo::writePlacementDefaults);
}

}  // namespace

using namespace fenlo;

CMainFrame::CMainFrame(const QString& windowClass) : MainFrame(kFrameResource, false) {
  SetWindowClassName(windowClass);
  setWindowTitle(QCoreApplication::applicationName());
  buildMenus();
  buildToolBar();
  buildStatusBar();
  OnCommand(ID_HELP, [] { showHelpTopic(kFrameResource); });
  RestorePlacement();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::buildMenus() {
  QMenu* application = menuBar()->addMenu(QStringLiteral("应用"));
  AddCommand(application, ID_TRANSFER_FILES, QStringLiteral("传输文件...\tCtrl+T"), QKeySequence(QStringLiteral("Ctrl+T")));
  AddCommand(application, ID_VIEW_SYSTEM, QStringLiteral("查看应用软件和系统...\tCtrl+V"), QKeySequence(QStringLiteral("Ctrl+V")));
  application->addSeparator();
  AddCommand(application, ID_SAVE_CONFIGURATION, QStringLiteral("保存配置"));
  application->addSeparator();
  AddCommand(application, ID_DELETE_APPLICATION, QStringLiteral("删除应用软件…"));
  AddCommand(application, ID_DELETE_LANGUAGE, QStringLiteral("删除系统语言…"));
  application->addSeparator();
  AddCommand(application, ID_MEMORY, QStringLiteral("内存管理…"));
  AddCommand(application, ID_OFFLINE_MODE, QStringLiteral("离线模式"));
  application->addSeparator();
  AddCommand(application, platform::ui::ID_APP_EXIT, QStringLiteral("(&x)退出"));
  // Goes through close() so that closeEvent runs and the placement is saved on this way out too.
  OnCommand(platform::ui::ID_APP_EXIT, [this] { close(); });
  QMenu* view = menuBar()->addMenu(QStringLiteral("查看"));
  AddCommand(view, platform::ui::ID_VIEW_TOOLBAR, QStringLiteral("工具条"))->setCheckable(true);
  AddCommand(view, platform::ui::ID_VIEW_STATUS_BAR, QStringLiteral("状态条"))->setCheckable(true);
  QMenu* instrument = menuBar()->addMenu(QStringLiteral("仪器"));
  AddCommand(instrument, ID_PORT_SETTINGS, QStringLiteral("端口设置"));
  QMenu* help = menuBar()->addMenu(QStringLiteral("帮助"));
  AddCommand(help, platform::ui::ID_APP_ABOUT, QStringLiteral("说明..."));
  // F1 is a key of the whole window.
  addAction(AddCommand(nullptr, ID_HELP, QString(), QKeySequence(Qt::Key_F1)));
}

void CMainFrame::buildToolBar() {
  QToolBar* bar = AddToolBarFromTable({{ID_TRANSFER_FILES, "传输文件", QStyle::SP_ArrowDown, "document-send"},
                                       {ID_VIEW_SYSTEM, "查看应用软件和系统", QStyle::SP_ComputerIcon},
                                       {ID_DELETE_APPLICATION, "删除应用软件", QStyle::SP_TrashIcon, "edit-delete"},
                                       {ID_DELETE_LANGUAGE, "删除系统语言", QStyle::SP_DialogDiscardButton},
                                       {ID_MEMORY, "内存管理", QStyle::SP_DriveHDIcon},
                                       {ID_OFFLINE_MODE, "离线模式", QStyle::SP_MediaPause, "media-playback-pause"},
                                       {ID_PORT_SETTINGS, "端口设置", QStyle::SP_DriveNetIcon, "network-wired"},
                                       {platform::ui::ID_APP_ABOUT, "说明", QStyle::SP_MessageBoxInformation}},
                                      nullptr, QStringLiteral("toolbar59392"));
  bar->setWindowTitle(QStringLiteral("工具条"));
  // Switch and check mark both ask the bar itself, so no separate flag can fall out of step. In Qt
  // isVisible() is also false while the frame holding the bar is hidden.
  OnCommand(platform::ui::ID_VIEW_TOOLBAR, [bar] { bar->setVisible(!bar->isVisible()); });
  OnUpdateCommand(platform::ui::ID_VIEW_TOOLBAR, [bar](platform::ui::CmdUI& ui) { ui.SetCheck(bar->isVisible()); });
}

void CMainFrame::buildStatusBar() {
  instrumentPane_ = new QLabel(this);
  brandPane_ = new QLabel(this);
  capsPane_ = new QLabel(QStringLiteral("CAP"), this);
  numPane_ = new QLabel(QStringLiteral("NUM"), this);
  scrollPane_ = new QLabel(QStringLiteral("SCRL"), this);
  // The stretch factor of 1 gives this pane the spare width; the panes added after it keep their
  // own size.
  statusBar()->addPermanentWidget(instrumentPane_, 1);
  statusBar()->addPermanentWidget(brandPane_);
  for (QLabel* pane : {capsPane_.data(), numPane_.data(), scrollPane_.data()}) statusBar()->addPermanentWidget(pane);
  auto* timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, [this] { updateIndicators(); });
  // The lock keys are polled, so a change shows up within about a quarter of a second.
  timer->start(250);
}

// The lock-key labels keep their text at all times; an inactive key is shown by disabling its
// label. The panes are QPointers, which become null when a label is destroyed, hence the test
// before use.
void CMainFrame::updateIndicators() {
  const std::pair<QLabel*, int> panes[] = {{capsPane_, platform::ui::ID_INDICATOR_CAPS},
                                           {numPane_, platform::ui::ID_INDICATOR_NUM},
                                           {scrollPane_, platform::ui::ID_INDICATOR_SCRL}};
  for (const auto& [pane, id] : panes)
    if (pane != nullptr) pane->setEnabled(QueryCommand(id).enabled);
}

// Needs the labels from buildStatusBar, as it uses them without a null test.
void CMainFrame::SetInstrumentPanes(const QString& instrument, const QString& brand) {
  instrumentPane_->setText(instrument);
  brandPane_->setText(brand);
  brandPane_->setFixedWidth(130);
}

// An id other than the two text panes gives a null string.
QString CMainFrame::PaneText(int id) const {
  if (id == ID_INDICATOR_INSTRUMENT) return instrumentPane_->text();
  if (id == ID_INDICATOR_BRAND) return brandPane_->text();
  return QString();
}

void CMainFrame::RestorePlacement() {
  const std::string file = profileFile();
  // Used only when Qt reports no primary screen.
  QRect work(0, 0, 640, 480);
  if (QScreen* screen = QGuiApplication::primaryScreen()) work = screen->availableGeometry();
  const int left = platform::profile::getInt(file, "Settings", "Left", 0);
  const int top = platform::profile::getInt(file, "Settings", "Top", 0);
  // The profile holds edges, the placement a size: Left 100 and Right 900 give a width of 800. If
  // all four keys are missing, the size is 0 by 0, which CheckPlacement rejects.
  Placement placement{left, top, platform::profile::getInt(file, "Settings", "Right", 0) - left,
                      platform::profile::getInt(file, "Settings", "Bottom", 0) - top};
  // Returning here leaves the position and size untouched, so the system's own placement stands.
  if (CheckPlacement(placement, std::abs(work.width()), std::abs(work.height()))) return;
  // The profile holds the outer rectangle; the frame the window manager adds is not grown on.
  move(placement.x, placement.y);
  platform::ui::SetOuterSize(this, QSize(placement.cx, placement.cy));
}

void CMainFrame::SavePlacement() {
  const std::string file = profileFile();
  if (file.empty()) return;
  const int style = isMaximized() ? 2 : isMinimized() ? 1 : 0;
  // A maximized or minimized window writes its Style alone, so the last normal rectangle stays in
  // the file.
  if (style != 0) {
    platform::profile::writeInt(file, "Settings", "Style", style);
    return;
  }
  const QRect frame = frameGeometry();
  // Right and Bottom are written as origin plus size because QRect::right() is one less. Left 100
  // and width 800 store 900, from which RestorePlacement gets 800 back; right() would store 899
  // and lose a pixel with each run.
  platform::profile::writeStrings(file, {{"Settings", "Style", "0"},
                                         {"Settings", "Left", std::to_string(frame.left())},
                                         {"Settings", "Top", std::to_string(frame.top())},
                                         {"Settings", "Right", std::to_string(frame.left() + frame.width())},
                                         {"Settings", "Bottom", std::to_string(frame.top() + frame.height())}});
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Saved before the base class acts on the event, while the window still has its frame and state.
  SavePlacement();
  MainFrame::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL is let in here; whether it names a local file is decided in dropEvent.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  // Opens the first URL that has a local path and ignores the rest; URLs without one are skipped.
  for (const QUrl& url : event->mimeData()->urls()) {
    // The file by the bytes of its path: a name in GBK bytes is the file dropped.
    const std::optional<std::string> path = platform::text::localFileBytes(url);
    if (!path) continue;
    event->acceptProposedAction();
    if (platform::ui::Application* application = platform::ui::Application::Instance())
      application->OpenDocumentFile(*path);
    return;
  }
}
