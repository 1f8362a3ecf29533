#include "format/editor/ChildFrame.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QSplitter>
#include <algorithm>

#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewPre.h"
#include "format/editor/DraloViewTree.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"

namespace {
const char kSolvarTerrak[] = "SolvarTerrak";
}

CChildFrame::CChildFrame() {
  OnUpdateCommand(dralo::ID_INDICATOR_TEMPLATE,
                  [](platform::ui::CmdUI& cmd) { cmd.SetText(QString::fromLatin1(kSolvarTerrak)); });
  OnCommand(dralo::ID_NEXT_PANE, [this] { FocusPane(1); });
  OnCommand(dralo::ID_PREV_PANE, [this] { FocusPane(-1); });
  // Print is the active pane's: the sample's or the editor's, whichever has the focus (the
  // editor's while the tree has it: the string the tree chose).
  OnCommand(platform::ui::ID_FILE_PRINT, [this] {
    if (platform::ui::View* pane = PrintPane()) pane->RunCommand(platform::ui::ID_FILE_PRINT);
  });
  OnUpdateCommand(platform::ui::ID_FILE_PRINT, [this](platform::ui::CmdUI& cmd) { cmd.Enable(PrintPane() != nullptr); });
}

platform::ui::View* CChildFrame::PrintPane() const {
  if (m_pSample && m_pSample->isAncestorOf(focusWidget())) return m_pSample;
  return m_pEdit;
}

void CChildFrame::OnUpdateFrameTitle() {
  // The framework hands over the tree view alone; the frame builds its panes around it
  // the first time.
  if (!m_wndSplitter)
    if (auto* tree = qobject_cast<CDraloViewTree*>(GetActiveView())) CreateClient(tree);
  ChildFrame::OnUpdateFrameTitle();
}

void CChildFrame::CreateClient(CDraloViewTree* tree) {
  QSize client(800, 600);
  if (platform::ui::Application* app = platform::ui::Application::Instance())
    if (platform::ui::MainFrame* frame = app->GetMainWnd()) {
      client = frame->MdiArea() ? frame->MdiArea()->size() : frame->size();
    }
  const int treeWidth = static_cast<int>(client.width() / kTreeWidthDivisor);
  const int editorHeight = client.height() / kEditorHeightDivisor;

  m_wndSplitter = new QSplitter(Qt::Horizontal);
  m_wndSplitterRight = new QSplitter(Qt::Vertical);
  auto* document = static_cast<CDraloDoc*>(tree->GetDocument());
  m_pEdit = new CDraloViewEdit();
  m_pSample = new CDraloViewPre();
  m_pEdit->SetDocument(document);
  m_pSample->SetDocument(document);
  m_pEdit->Bind(document ? document->GetFormat() : nullptr, m_pSample, tree);
  tree->SetEditor(m_pEdit);
  if (document) document->SetPanes(tree, m_pEdit, m_pSample);

  m_wndSplitter->addWidget(tree);
  m_wndSplitter->addWidget(m_wndSplitterRight);
  m_wndSplitterRight->addWidget(m_pEdit);
  m_wndSplitterRight->addWidget(m_pSample);
  m_nTreeWidth = treeWidth;
  m_nEditorHeight = editorHeight;
  m_wndSplitter->setStretchFactor(1, 1);
  m_wndSplitterRight->setStretchFactor(1, 1);
  m_wndSplitter->installEventFilter(this);
  m_wndSplitterRight->installEventFilter(this);
  setWidget(m_wndSplitter);
  m_pEdit->OnInitialUpdate();
  m_pSample->OnInitialUpdate();
}

void CChildFrame::showEvent(QShowEvent* event) {
  ChildFrame::showEvent(event);
  // Maximised once the MDI area has taken the new window in and laid it out.
  if (!m_bShownOnce) QMetaObject::invokeMethod(this, &QWidget::showMaximized, Qt::QueuedConnection);
  m_bShownOnce = true;
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
  // The panes take their sizes from the main window's client area, not from this frame;
  // a splitter takes sizes in pixels only once it has a size of its own.
  if (event->type() == QEvent::Resize) {
    auto* splitter = qobject_cast<QSplitter*>(watched);
    const bool horizontal = splitter == m_wndSplitter;
    int& first = horizontal ? m_nTreeWidth : m_nEditorHeight;
    if (splitter && first > 0) {
      const int total = (horizontal ? splitter->width() : splitter->height()) - splitter->handleWidth();
      if (total > 0) {
        splitter->setSizes({first, std::max(0, total - first)});
        first = 0;
      }
    }
  }
  return ChildFrame::eventFilter(watched, event);
}

void CChildFrame::FocusPane(int step) {
  QWidget* panes[] = {GetActiveView(), m_pEdit, m_pSample};
  int current = 0;
  for (int i = 0; i < 3; ++i)
    if (panes[i] && panes[i]->isAncestorOf(focusWidget())) current = i;
  for (int i = 1; i <= 3; ++i) {
    QWidget* next = panes[(current + step * i + 6) % 3];
    if (next) {
      next->setFocus();
      return;
    }
  }
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  ChildFrame::closeEvent(event);
  if (!event->isAccepted()) return;
  // The document may go before this frame's panes: they must not reach back to it.
  for (platform::ui::View* pane :
       {static_cast<platform::ui::View*>(m_pEdit), static_cast<platform::ui::View*>(m_pSample)})
    if (pane) pane->SetDocument(nullptr);
  if (m_pEdit) m_pEdit->Bind(nullptr, nullptr);
}
