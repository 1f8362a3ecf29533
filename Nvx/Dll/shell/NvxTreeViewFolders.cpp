/*
 * Lays out a folder tree under an optional caption header and gives it clipboard and drag
 * handling. The edit commands end in DoCutCopy or DoPaste for the selected item, and a drag begun
 * in the tree enters DoCutCopy as well. Drag events arrive at the tree's viewport, where
 * eventFilter passes them to OnDragOver and OnDrop. OnDragOver moves the highlight and drives the
 * timed expanding and scrolling. m_hDragSource is set only while a drag out of this tree runs, and
 * both use it to refuse a drop inside the dragged item.
 */
#include "Nvx/Dll/shell/NvxTreeViewFolders.h"

#include "Nvx/Dll/views/NvxEdgeScroll.h"
#include "platform/process/Clock.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMimeData>
#include <QStandardItemModel>

#include <memory>

namespace {

constexpr std::uint64_t kExpandAfterMs = 400;
constexpr std::uint64_t kExpandUntilMs = 5000;
constexpr int kHeaderHeightWithoutFont = 20;
const char* const kHeaderSample = "BlaBlagjZXQ";

std::uint64_t tickNow() { return platform::process::clock().tickMs(); }

}  // namespace

CNvxTreeViewFolders::CNvxTreeViewFolders(QWidget* parent, TreeFactory factory) : CNvxView(parent) {
  // A given factory must return a tree, as the lines below use it at once. The tree is then
  // parented here whatever parent the factory chose, because OnArrangeControls places it in this
  // view's coordinates.
  m_pTree = factory ? factory(this) : new CNvxTreeCtrlFolders(this);
  m_pTree->setParent(this);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(m_pTree), kTreeId);
  m_pTree->viewport()->setAcceptDrops(true);
  // Qt delivers drag events to the viewport of a scrolling widget, so the filter sits there and
  // not on the tree itself.
  m_pTree->viewport()->installEventFilter(this);
  m_pTree->setDragEnabled(true);
  m_pTree->beginDrag = [this](HTREEITEM hItem) { OnNtfyBeginDrag(hItem); };
  OnCommand(platform::ui::ID_EDIT_CUT, [this] { DoCutCopy(m_pTree->Items().GetSelectedItem(), TRUE); });
  OnCommand(platform::ui::ID_EDIT_COPY, [this] { DoCutCopy(m_pTree->Items().GetSelectedItem(), FALSE); });
  OnCommand(platform::ui::ID_EDIT_PASTE, [this] { DoPaste(m_pTree->Items().GetSelectedItem(), nullptr); });
  OnUpdateCommand(platform::ui::ID_EDIT_CUT, [this](CCmdUI& ui) { ui.Enable(m_pTree->Items().GetSelectedItem() != nullptr); });
  OnUpdateCommand(platform::ui::ID_EDIT_COPY, [this](CCmdUI& ui) { ui.Enable(m_pTree->Items().GetSelectedItem() != nullptr); });
  // Paste needs a selected item and the consent of PasteClipboardAcceptable, so a derived class
  // that overrides PasteClipboardData has to override that one too for the command to become
  // available.
  OnUpdateCommand(platform::ui::ID_EDIT_PASTE, [this](CCmdUI& ui) {
    const HTREEITEM selected = m_pTree->Items().GetSelectedItem();
    ui.Enable(selected && PasteClipboardAcceptable(selected));
  });
  OnArrangeControls();
}

CNvxTreeViewFolders::~CNvxTreeViewFolders() {
  // The filter and the callback go first, so that nothing the tree does while it is deleted calls
  // into a view already being destroyed.
  m_pTree->viewport()->removeEventFilter(this);
  m_pTree->beginDrag = nullptr;
  DestroyHeader();
  delete m_pTree;
  m_pTree = nullptr;
}

// Header -----------------------------------------------------------------------------------

void CNvxTreeViewFolders::CreateHeader(const QFont* pFont) {
  // -1 means not measured yet. The height is worked out once and outlives DestroyHeader, so a
  // header shown again has the same height. A sample 15 pixels high gives 19.
  if (m_nHeaderHeight == -1)
    m_nHeaderHeight =
        pFont ? QFontMetrics(*pFont).size(Qt::TextSingleLine, kHeaderSample).height() + 4 : kHeaderHeightWithoutFont;
  m_pHeaderModel = new QStandardItemModel(0, 1, this);
  m_pHeaderModel->setHorizontalHeaderLabels({QString::fromStdString(m_strHeaderText)});
  m_pHeader = new QHeaderView(Qt::Horizontal, this);
  m_pHeader->setModel(m_pHeaderModel);
  m_pHeader->setEnabled(false);
  if (pFont) m_pHeader->setFont(*pFont);
  m_pHeader->setGeometry(0, 0, width(), m_nHeaderHeight);
  m_pHeader->resizeSection(0, m_nHeaderHeight);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(m_pHeader), kHeaderId);
  m_pHeader->show();
}

void CNvxTreeViewFolders::DestroyHeader() {
  // The header goes before the model it displays. The null pointers let ShowHeader create a new
  // pair and make HeaderText stop after storing its values.
  delete m_pHeader;
  m_pHeader = nullptr;
  delete m_pHeaderModel;
  m_pHeaderModel = nullptr;
}

void CNvxTreeViewFolders::ShowHeader(BOOL bShow, const std::string& text, UINT nFormat) {
  m_bShowHeader = bShow;
  m_strHeaderText = text;
  m_nHeaderFormat = nFormat;
  if (bShow) {
    if (!m_pHeader) {
      const QFont font = m_pTree->font();
      CreateHeader(&font);
    } else {
      HeaderText(text, nFormat);
    }
  } else {
    DestroyHeader();
  }
  OnArrangeControls();
}

void CNvxTreeViewFolders::HeaderText(const std::string& text, UINT nFormat) {
  m_strHeaderText = text;
  if (nFormat != static_cast<UINT>(-1)) m_nHeaderFormat = nFormat;
  if (!m_pHeaderModel) return;
  m_pHeaderModel->setHorizontalHeaderLabels({QString::fromStdString(text)});
  OnArrangeControls();
}

// Gives the tree what the header leaves. In a view of 200 by 300 with a header of 19, the tree
// starts at 19 and is 281 high; a view lower than its header gives it height 0, not a negative
// one.
void CNvxTreeViewFolders::OnArrangeControls() {
  int top = 0;
  if (m_bShowHeader && m_pHeader) {
    m_pHeader->setGeometry(0, 0, width(), m_nHeaderHeight);
    m_pHeader->resizeSection(0, width());
    top = m_nHeaderHeight;
  }
  if (m_pTree) m_pTree->setGeometry(0, top, width(), std::max(height() - top, 0));
}

LRESULT CNvxTreeViewFolders::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CNvxView::WindowProc(message, wParam, lParam);
    // A size with a zero side, as when a window is minimized, leaves the controls where they are.
    if (LOWORD(lParam) > 0 && HIWORD(lParam) > 0) OnArrangeControls();
    return result;
  }
  // Reports the background as erased, since the tree and the header cover the client area.
  if (message == WM_ERASEBKGND) return TRUE;
  return CNvxView::WindowProc(message, wParam, lParam);
}

void CNvxTreeViewFolders::contextMenuEvent(QContextMenuEvent* event) {
  if (m_bShowHeader && m_pHeader && m_pHeader->geometry().contains(event->pos())) {
    m_pTree->ShowBkContextMenu(event->globalPos());
    return;
  }
  CNvxView::contextMenuEvent(event);
}

void CNvxTreeViewFolders::OnPostSetFocus() {
  CNvxView::OnPostSetFocus();
  m_pTree->setFocus();
}

BOOL CNvxTreeViewFolders::StopWindowUpdate() {
  CNvxView::StopWindowUpdate();
  // Read before updates are turned off, so the result tells whether the tree was stopped already.
  // Stops of the tree are not counted: a single ContinueWindowUpdate turns its updates on again.
  const BOOL wasStopped = !m_pTree->updatesEnabled();
  m_pTree->setUpdatesEnabled(false);
  return wasStopped;
}

void CNvxTreeViewFolders::ContinueWindowUpdate(BOOL bErase) {
  CNvxView::ContinueWindowUpdate(bErase);
  m_pTree->setUpdatesEnabled(true);
}

// Clipboard --------------------------------------------------------------------------------

BOOL CNvxTreeViewFolders::CacheClipboardData(HTREEITEM hItem, QMimeData& data) {
  const std::string label = m_pTree->Items().GetItemText(hItem);
  if (label.empty()) return FALSE;
  data.setText(QString::fromStdString(label));
  return TRUE;
}

BOOL CNvxTreeViewFolders::DoCutCopy(HTREEITEM hItem, BOOL, BOOL bDrag) {
  m_dwDragOverStart = 0;
  m_dwScrollTick = 0;
  if (!m_pTree->Items().Exists(hItem)) return FALSE;
  // Cut and copy put the same data on the clipboard; nothing marks the item as cut.
  auto data = std::make_unique<QMimeData>();
  // The unique_ptr frees the data on this early return. Afterwards release() passes ownership to
  // the clipboard or to the drag.
  if (!CacheClipboardData(hItem, *data)) return FALSE;
  if (!bDrag) {
    QApplication::clipboard()->setMimeData(data.release());
    return TRUE;
  }
  // DoDragDrop returns when the drag is over, so the source is known to every OnDragOver and
  // OnDrop during it and forgotten afterwards.
  m_hDragSource = hItem;
  DoDragDrop(data.release(), DROPEFFECT_COPY | DROPEFFECT_MOVE);
  m_hDragSource = nullptr;
  return TRUE;
}

void CNvxTreeViewFolders::OnNtfyBeginDrag(HTREEITEM hItem) { DoCutCopy(hItem, FALSE, TRUE); }

DWORD CNvxTreeViewFolders::DoDragDrop(QMimeData* data, DWORD effects) { return NvxRunDrag(m_pTree, data, effects); }

BOOL CNvxTreeViewFolders::DoPaste(HTREEITEM hItem, const QMimeData* data) {
  // Null data means the clipboard, as in the paste command; a drop passes its own data.
  const QMimeData* source = data ? data : QApplication::clipboard()->mimeData();
  if (!source) return FALSE;
  return PasteClipboardData(hItem, source);
}

// Dragging ---------------------------------------------------------------------------------

void CNvxTreeViewFolders::ShowDropHighlight(HTREEITEM hItem) {
  // Moves within one item change nothing. For another item the old highlight is removed first, so
  // at most one item carries it.
  if (hItem == m_hDropHighlight) return;
  HideDropHighlight();
  m_hDropHighlight = hItem;
  m_pTree->Items().SetItemState(hItem, TVIS_DROPHILITED, TVIS_DROPHILITED);
}

void CNvxTreeViewFolders::HideDropHighlight() {
  if (m_hDropHighlight) m_pTree->Items().SetItemState(m_hDropHighlight, 0, TVIS_DROPHILITED);
  m_hDropHighlight = nullptr;
}

DWORD CNvxTreeViewFolders::OnDragOver(const QMimeData* data, bool bCtrl, const QPoint& ptTree) {
  const HTREEITEM item = m_pTree->HitTest(ptTree);
  if (!item) {
    HideDropHighlight();
    CheckAutoScroll(ptTree);
    return DROPEFFECT_NONE;
  }
  // The drag moves by default and copies while Ctrl is held.
  const BOOL move = !bCtrl;
  if (NvxTreeDropInsideSource(m_pTree->Items(), item, m_hDragSource) || !DropDataObjectAcceptable(item, data, move)) {
    // A folder that refuses the drop still expands and the tree still scrolls, so the user can
    // reach a target further down.
    CheckAutoExpandOnDragOver(item);
    CheckAutoScroll(ptTree);
    return DROPEFFECT_NONE;
  }
  ShowDropHighlight(item);
  CheckAutoExpandOnDragOver(item);
  CheckAutoScroll(ptTree);
  return move ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

BOOL CNvxTreeViewFolders::OnDrop(const QMimeData* data, const QPoint& ptTree) {
  const HTREEITEM item = m_pTree->HitTest(ptTree);
  if (!item) return FALSE;
  HideDropHighlight();
  if (NvxTreeDropInsideSource(m_pTree->Items(), item, m_hDragSource)) return FALSE;
  return DoPaste(item, data);
}

void CNvxTreeViewFolders::CheckAutoExpandOnDragOver(HTREEITEM hItem) {
  if (!hItem || !m_bAutoExpandOnDragOver) return;
  const std::uint64_t now = tickNow();
  // The first call over an item only notes the item and the time. Entered at 1000, a folder stays
  // shut at 1400, expands on a call at 1401, and no longer does so from 6000 on. Expanding depends
  // on further drag events, as no timer runs here.
  const std::uint64_t hovered = now - m_dwDragOverStart;
  if (hItem == m_hDragOverItem && m_pTree->Items().ItemHasChildren(hItem)) {
    if (hovered > kExpandAfterMs && hovered < kExpandUntilMs) m_pTree->Expand(hItem, TVE_EXPAND);
    return;
  }
  m_hDragOverItem = hItem;
  m_dwDragOverStart = now;
}

void CNvxTreeViewFolders::CheckAutoScroll(const QPoint& ptTree) {
  NvxScrollAtDragEdge(*m_pTree, ptTree, tickNow(), m_dwScrollTick);
}

bool CNvxTreeViewFolders::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_pTree->viewport()) return CNvxView::eventFilter(watched, event);
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    // QDragEnterEvent derives from QDragMoveEvent, so the cast fits both event types.
    auto* drag = static_cast<QDragMoveEvent*>(event);
    const DWORD effect =
        OnDragOver(drag->mimeData(), (drag->modifiers() & Qt::ControlModifier) != 0, drag->position().toPoint());
    drag->setDropAction(effect == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
    if (effect == DROPEFFECT_NONE)
      drag->ignore();
    else
      drag->accept();
    // An enter is accepted even where no drop is allowed, because Qt sends no move events to a
    // widget that ignored it. The moves that follow decide for each position.
    if (event->type() == QEvent::DragEnter) drag->accept();
    return true;
  }
  if (event->type() == QEvent::DragLeave) {
    HideDropHighlight();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    if (OnDrop(drop->mimeData(), drop->position().toPoint()))
      drop->acceptProposedAction();
    else
      drop->ignore();
    return true;
  }
  return CNvxView::eventFilter(watched, event);
}
