/*
 * Runs the main window: commands from the menus and the toolbar replace the one central view,
 * while the record link lives as long as the frame and is lent to each terminal view. A switch
 * first asks about unsaved data, then moves the document from the old view to the new one, deletes
 * the old view and closes the port. Events from the link's worker are queued to the window thread
 * and go to whichever terminal view is active by then.
 */
#include "road-alignment/app/HalvoFrame.h"

#include "platform/prompt/Prompt.h"
#include "platform/ui/Document.h"
#include "platform/ui/StandardAccelerators.h"
#include "road-alignment/app/AboutDlg.h"
#include "road-alignment/app/FixPtView.h"
#include "road-alignment/app/HalvoIds.h"
#include "road-alignment/app/HalvoPrompts.h"
#include "road-alignment/app/HalvoView.h"
#include "road-alignment/engine/HalvoTexts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

namespace halvo {

using platform::ui::View;

// Records and a lost line come from the link's worker; they are handed to the window
// thread, where the terminal view of the moment (if any) takes them.
class CMainFrame::LinkEvents : public RecordLinkEvents {
 public:
  explicit LinkEvents(CMainFrame* frame) : frame_(frame) {}
  void recordReceived(const std::string& record) override {
    // The queued call runs after this function has returned, so the record is captured by value.
    // With the frame as context object, Qt drops a call still waiting when the frame is destroyed.
    QMetaObject::invokeMethod(frame_, [frame = frame_, record] {
      if (CHalvoView* view = frame->terminalView()) view->AppendReceivedLine(record);
    }, Qt::QueuedConnection);
  }
  void linkLost(const std::string& error) override {
    // The user may have switched to the editor before this runs. The terminal view closes the port
    // itself as part of OnLinkLost; without one the frame has to do it.
    QMetaObject::invokeMethod(frame_, [frame = frame_, error] {
      if (CHalvoView* view = frame->terminalView()) view->OnLinkLost(error);
      else frame->link().ClosePort();
    }, Qt::QueuedConnection);
  }

 private:
  CMainFrame* frame_;
};

// The link is built on a reference to the events object, so events_ must stay declared before
// link_: members are built in that order and destroyed in the reverse one.
CMainFrame::CMainFrame()
    : MainFrame(IDR_MAINFRAME, false), events_(std::make_unique<LinkEvents>(this)),
      link_(std::make_unique<RecordLink>(*events_)) {
  setFixedSize(850, 650);
  setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
  // Centres the window on the screen area left free by the desktop. With 1920 x 1040 free at the
  // origin, the centres are (959, 519) and (424, 324), so the window moves to (535, 195).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  OnCommand(ID_PRE_ALIGNMENT, [this] { ShowAlignmentEditor(); });
  OnCommand(ID_COMMUNICATION, [this] { ShowTerminal(); });
  // File New starts the view shown afresh, as a switch to it does.
  OnCommand(platform::ui::ID_FILE_NEW, [this] { alignmentEditor() ? ShowAlignmentEditor() : ShowTerminal(); });
  // Goes through close() so that closeEvent can still ask about unsaved data.
  OnCommand(platform::ui::ID_APP_EXIT, [this] { close(); });
  buildMenus();
}

// Left to Qt, the central widget would be deleted by a base class destructor, after link_ is gone,
// and a terminal view's destructor calls ClosePort on that link.
CMainFrame::~CMainFrame() {
  // The view goes before the link it uses.
  delete takeCentralWidget();
  link_->ClosePort();
}

void CMainFrame::buildMenus() {
  auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };
  QMenu* file = menuBar()->addMenu(text("文件(&F)"));
  AddCommand(file, platform::ui::ID_APP_EXIT, text("退出(&X)"));
  QMenu* pre = menuBar()->addMenu(text("预处理(&P)"));
  AddCommand(pre, ID_PRE_CONTROL_POINTS, text("控制点"));
  AddCommand(pre, ID_PRE_ALIGNMENT, text("平面定线"));
  QAction* communication = AddCommand(nullptr, ID_COMMUNICATION, text("通讯(&T)"));
  menuBar()->addAction(communication);
  QMenu* post = menuBar()->addMenu(text("后处理(&L)"));
  AddCommand(post, ID_POST_STAKEOUT, text("放样精度"));
  QMenu* view = menuBar()->addMenu(text("查看(&V)"));
  namespace ui = platform::ui;
  // The usual keys: Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+P and the editing keys.
  const auto keys = [](int id) {
    // An id without a file key falls through to the editing keys; one with neither gets an empty
    // sequence.
    const QKeySequence file = ui::StandardFileAccelerator(id);
    return file.isEmpty() ? ui::StandardEditAccelerator(id) : file;
  };
  QToolBar* tools = AddToolBarFromTable({{ui::ID_FILE_NEW, "新建", QStyle::SP_FileIcon},
                                         {ui::ID_FILE_OPEN, "打开", QStyle::SP_DialogOpenButton},
                                         {ui::ID_FILE_SAVE, "保存", QStyle::SP_DialogSaveButton},
                                         {ui::ID_EDIT_CUT, "剪切", QStyle::SP_TrashIcon},
                                         {ui::ID_EDIT_COPY, "复制", QStyle::SP_FileLinkIcon},
                                         {ui::ID_EDIT_PASTE, "粘贴", QStyle::SP_ArrowDown},
                                         {ui::ID_FILE_PRINT, "打印", QStyle::SP_ComputerIcon},
                                         {ui::ID_APP_ABOUT, "关于", QStyle::SP_MessageBoxInformation}},
                                        keys, QStringLiteral("toolBar"));
  tools->setWindowTitle(text("工具栏"));
  OnCommand(platform::ui::ID_VIEW_TOOLBAR, [tools] { tools->setVisible(!tools->isVisible()); });
  // isHidden tells whether the bar itself was hidden, so the check mark does not depend on the
  // main window being on screen.
  OnUpdateCommand(platform::ui::ID_VIEW_TOOLBAR, [tools](platform::ui::CmdUI& ui) { ui.SetCheck(!tools->isHidden()); });
  AddCommand(view, platform::ui::ID_VIEW_TOOLBAR, text("工具栏(&T)"))->setCheckable(true);
  AddCommand(view, platform::ui::ID_VIEW_STATUS_BAR, text("状态栏(&S)"))->setCheckable(true);
  QMenu* help = menuBar()->addMenu(text("帮助(&H)"));
  AddCommand(help, platform::ui::ID_APP_ABOUT, text("关于 Halvo(&A)..."));
  SetIdleMessage(text("就绪"));
}

void CMainFrame::CreateClient(platform::ui::Document* document, const std::function<View*()>&) {
  // The factory passed in is ignored, because the first view is a terminal view and needs this
  // frame's link.
  MainFrame::CreateClient(document, [this] { return new CHalvoView(*link_); });
}

// Null when there is no active view or it is of the other kind, so callers have to test the
// result. The same holds for alignmentEditor().
CHalvoView* CMainFrame::terminalView() const { return qobject_cast<CHalvoView*>(GetActiveView()); }

CFixPtView* CMainFrame::alignmentEditor() const { return qobject_cast<CFixPtView*>(GetActiveView()); }

// Both pointers come from the same active view, so at most one is set and at most one question is
// asked. Text id 0 stands for nothing to lose and answers true without a box.
bool CMainFrame::mayDropCurrentView() {
  CFixPtView* editor = alignmentEditor();
  CHalvoView* terminal = terminalView();
  unsigned question = 0;
  if (editor && editor->HasUnsavedChanges()) question = kTextDiscardChanges;
  else if (terminal && terminal->HasUnsavedRecords()) question = kTextDiscardReceived;
  if (question == 0) return true;
  // Questions of our own before unsaved rows or records are dropped: Enter, the close box
  // and nobody's answer keep them.
  TERRAK_QUESTION(kDiscardChanges, "Halvo", "kTextDiscardChanges", YesNo, No, Suite);
  TERRAK_QUESTION(kDiscardReceived, "Halvo", "kTextDiscardReceived", YesNo, No, Suite);
  return halvoAsk(question == kTextDiscardChanges ? kDiscardChanges : kDiscardReceived, question,
                  platform::prompt::Icon::Question) == platform::prompt::Answer::Yes;
}

bool CMainFrame::switchTo(View* view) {
  View* old = GetActiveView();
  platform::ui::Document* document = old ? old->GetDocument() : nullptr;
  // The new view joins before the old one leaves, so the document has a view throughout.
  if (document) {
    document->AddView(view);
    document->RemoveView(old);
  }
  // The old view goes now: a terminal view closes the port as it goes, which must not
  // reach a port the new view opened.
  delete takeCentralWidget();
  setCentralWidget(view);
  SetActiveView(view);
  view->OnInitialUpdate();
  // A new terminal view starts with its button offering to open the port, so the port has to be
  // closed here to match it.
  link_->ClosePort();
  UpdateCommandUi();
  return true;
}

// The question comes before the new view is built; a refusal leaves the current view, its data and
// the port untouched.
bool CMainFrame::ShowAlignmentEditor() {
  if (!mayDropCurrentView()) return false;
  return switchTo(new CFixPtView);
}

bool CMainFrame::ShowTerminal() {
  if (!mayDropCurrentView()) return false;
  return switchTo(new CHalvoView(*link_));
}

// A document titled "SolvarTerrak" gives "SolvarTerrak - Halvo"; no document or an empty title
// gives plain "Halvo".
void CMainFrame::OnUpdateFrameTitle() {
  platform::ui::Document* document = GetActiveDocument();
  const QString title = document ? document->GetTitle() : QString();
  setWindowTitle(title.isEmpty() ? QString("Halvo") : title + " - Halvo");
}

// Ignoring the event keeps the window open. The port is closed only after the user has agreed, so
// a refusal does not interrupt a running transfer.
void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!mayDropCurrentView()) {
    event->ignore();
    return;
  }
  link_->ClosePort();
  MainFrame::closeEvent(event);
}

}  // namespace halvo
