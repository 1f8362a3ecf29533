// The list view's interaction with the user beyond clicks and keys: context menus of the
// list and its header, right clicks on the header, cell tool tips, custom drawing, paste,
// drag and drop, and the edit commands.

#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewPropCtrl.h"
#include "Nvx/Dll/views/NvxTreeDrag.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTreeView>

#include <algorithm>

namespace {

// Stands for "no focused row" in the context menu and for "the whole row" as the column given to
// OnGetItemColor.
constexpr UINT kNone = static_cast<UINT>(-1);

QHeaderView* headerOf(CNvxListViewListCtrl& list) {
  platform::ui::ControlTreeView* tree = list.treeView();
  return tree ? tree->header() : nullptr;
}

// Context menus, header right clicks and drops of the list control's windows, passed to the
// view: Qt's own context-menu event of a mouse press is dropped (the right button's release
// asks for the menu, as the list control's default handling does), the keyboard's and
// Shift+F10 ask at (-1, -1).
class ListInteraction : public QObject {
 public:
  explicit ListInteraction(CNvxListView* view) : view_(view) {}
  // The first switch lets unrelated events go before the list is asked for anything. Returning
  // true ends an event here, returning false lets Qt and the other filters have it.
  bool eventFilter(QObject* object, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ContextMenu:
      case QEvent::KeyPress:
      case QEvent::MouseButtonRelease:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop: break;
      default: return false;
    }
    CNvxListViewListCtrl& list = view_->GetListCtrl();
    QAbstractItemView* view = list.itemView();
    if (!view) return false;
    QWidget* items = view->viewport();
    QHeaderView* header = headerOf(list);
    const bool onHeader = header && object == header->viewport();
    switch (event->type()) {
      case QEvent::ContextMenu: {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        if (menu->reason() == QContextMenuEvent::Mouse) return true;
        // From the header the keyboard's request opens no menu, but it is still consumed.
        if (!onHeader) view_->OnContextMenu(items, CPoint(-1, -1));
        return true;
      }
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (onHeader || key->key() != Qt::Key_F10 || !(key->modifiers() & Qt::ShiftModifier)) return false;
        view_->OnContextMenu(items, CPoint(-1, -1));
        return true;
      }
      case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!onHeader || mouse->button() != Qt::RightButton) return false;
        const QPoint at = mouse->globalPosition().toPoint();
        // The click hook runs before the menu, and both get the screen point. The release itself
        // then goes on to the header.
        view_->OnNtfyHdrRClick(CPoint(at.x(), at.y()));
        view_->OnContextMenu(header, CPoint(at.x(), at.y()));
        return false;
      }
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // The filter sits on the view as well as on its viewport. Answering for the viewport alone
        // keeps one drag from being handled twice, and the position is relative to that window.
        if (object != items) return false;
        auto* drag = static_cast<QDropEvent*>(event);
        // OnDragOver and OnDrop get their point in the list view's own coordinates, not in the
        // viewport's.
        const QPoint at = items->mapTo(view_, drag->position().toPoint());
        const DWORD keys = (drag->modifiers() & Qt::ControlModifier) ? static_cast<DWORD>(MK_CONTROL) : 0u;
        const DWORD effect = view_->OnDragOver(drag->mimeData(), keys, CPoint(at.x(), at.y()));
        if (effect != DROPEFFECT_NONE) {
          // Qt shows the action set here, and the drop later reports its action back to OnDrop as
          // an effect.
          drag->setDropAction(effect == DROPEFFECT_COPY ? Qt::CopyAction : Qt::MoveAction);
          drag->accept();
        } else if (event->type() == QEvent::DragEnter) {
          // An ignored enter would end the drag over the list: the moves must still come.
          drag->acceptProposedAction();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        if (object != items) return false;
        auto* drop = static_cast<QDropEvent*>(event);
        const QPoint at = items->mapTo(view_, drop->position().toPoint());
        if (view_->OnDrop(drop->mimeData(), NvxDropEffectOf(drop->dropAction()), CPoint(at.x(), at.y())))
          drop->accept();
        else
          drop->ignore();
        return true;
      }
      default: return false;
    }
  }

 private:
  // Not owned: the view owns this filter through m_pInteraction.
  CNvxListView* view_;
};

}  // namespace

void CNvxListView::InstallInteraction() {
  // The rows' view (the report list or the view of another style) and its window.
  QAbstractItemView* view = m_pListCtrl->itemView();
  if (!view) return;
  // May be called repeatedly. The filter and the command handlers are made on the first call that
  // finds a view; later calls just attach the same filter again.
  if (!m_pInteraction) {
    m_pInteraction = std::make_unique<ListInteraction>(this);
    using platform::ui::CmdUI;
    OnCommand(platform::ui::ID_EDIT_CUT, [this] { OnCmdEditCut(); });
    OnUpdateCommand(platform::ui::ID_EDIT_CUT, [this](CmdUI& ui) { OnCmdUpdateEditCut(&ui); });
    OnCommand(platform::ui::ID_EDIT_COPY, [this] { OnCmdEditCopy(); });
    OnUpdateCommand(platform::ui::ID_EDIT_COPY, [this](CmdUI& ui) { OnCmdUpdateEditCopy(&ui); });
    OnCommand(platform::ui::ID_EDIT_PASTE, [this] { OnCmdEditPaste(); });
    OnUpdateCommand(platform::ui::ID_EDIT_PASTE, [this](CmdUI& ui) { OnCmdUpdateEditPaste(&ui); });
  }
  // Installing again puts the filter in front (once per object): a view made later gets
  // it, and the header, whose window is subclassed at the initial update, sees a right
  // button's release here before its window procedure does.
  view->installEventFilter(m_pInteraction.get());
  view->viewport()->installEventFilter(m_pInteraction.get());
  view->viewport()->setAcceptDrops(true);
  if (QHeaderView* header = headerOf(*m_pListCtrl)) {
    // Qt runs the filter installed last first, so taking it off and putting it back moves it ahead
    // of filters added since.
    header->viewport()->removeEventFilter(m_pInteraction.get());
    header->viewport()->installEventFilter(m_pInteraction.get());
  }
}

// Context menus -----------------------------------------------------------------------------

void CNvxListView::OnContextMenu(QWidget* window, CPoint screenPoint) {
  if (m_eDisplayStyle == eDisplayItemProperties) {
    if (CNvxListViewPropCtrl* props = PropertyControl()) props->OnContextMenu(screenPoint);
    return;
  }
  QAbstractItemView* view = m_pListCtrl->itemView();
  if (!view) return;
  QWidget* items = view->viewport();
  QHeaderView* header = headerOf(*m_pListCtrl);
  const bool fromKeyboard = screenPoint.x == -1 && screenPoint.y == -1;
  // The point overrules the window passed in: a request that names the items but lies over a
  // visible header is treated as the header's.
  if (!fromKeyboard && header && !header->isHidden()) {
    const QPoint inHeader = header->viewport()->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y));
    if (header->viewport()->rect().contains(inHeader)) window = header;
  }
  if (window == items || window == view) {
    if (fromKeyboard) {
      const UINT focused = GetFocusedItem();
      RECT label{};
      // Without a focused and selected row that has a label rectangle, the keyboard gets the
      // background menu at the top left corner.
      if (focused == kNone || !GetItemSelected(focused) ||
          !m_pListCtrl->GetSubItemRect(static_cast<int>(focused), 0, LVIR_LABEL, label)) {
        OnItemBkContextMenu(CPoint(0, 0));
        return;
      }
      const int left = std::max<int>(0, label.left);
      const int middle = label.top + (label.bottom - label.top) / 2;
      // The menu opens half a row in from the label's left edge, at mid-height. A label with left
      // -5, top 40 and bottom 60 gives left 0 and middle 50, so the point is (10, 50).
      OnItemContextMenu(focused, 0, LVHT_ONITEMLABEL, CPoint(left + (label.bottom - middle), middle));
      return;
    }
    const QPoint at = items->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y));
    LVHITTESTINFO hit;
    hit.pt = POINT{at.x(), at.y()};
    if (m_pListCtrl->SubItemHitTest(&hit) < 0) {
      OnItemBkContextMenu(CPoint(at.x(), at.y()));
      return;
    }
    OnItemContextMenu(static_cast<UINT>(hit.iItem), static_cast<UINT>(std::max(hit.iSubItem, 0)), hit.flags,
                      CPoint(at.x(), at.y()));
    return;
  }
  // A keyboard request has no point to choose a column by, so the header answers the mouse alone.
  if (header && (window == header || window == header->viewport()) && !fromKeyboard) {
    const QPoint at = header->viewport()->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y));
    // This is the logical column, which stays the same when the user drags columns about; it is
    // negative beyond the last one.
    const int column = header->logicalIndexAt(at);
    if (column < 0)
      OnHeaderBkContextMenu(CPoint(at.x(), at.y()));
    else
      OnHeaderContextMenu(static_cast<UINT>(column), CPoint(at.x(), at.y()));
  }
}

// Turns the screen point into header coordinates before choosing between the column hook and the
// background hook.
void CNvxListView::OnNtfyHdrRClick(CPoint screenPoint) {
  QHeaderView* header = headerOf(*m_pListCtrl);
  if (!header) return;
  const QPoint at = header->viewport()->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y));
  const int column = header->logicalIndexAt(at);
  if (column < 0)
    OnHeaderBkRClick(CPoint(at.x(), at.y()));
  else
    OnHeaderRClick(static_cast<UINT>(column), CPoint(at.x(), at.y()));
}

// Cell tool tips ----------------------------------------------------------------------------

void CNvxListView::OnListCtrlMouseEnter(UINT, CPoint point) {
  if (m_bItemTooltips) OnShowItemToolTip(point);
}

void CNvxListView::OnListCtrlMouseMove(UINT, CPoint point) {
  if (m_bItemTooltips) OnShowItemToolTip(point);
}

void CNvxListView::OnListCtrlMouseLeave(CPoint point) {
  // A leave point normally lies outside the rows' area, and the call then hides the tip.
  if (m_bItemTooltips) OnShowItemToolTip(point);
}

// Finds the cell under the point and leaves the tip to the row and column overload. Outside the
// rows' area, or between cells, a tip window that exists is hidden. Without a view the area is an
// empty rectangle, which contains no point.
void CNvxListView::OnShowItemToolTip(CPoint point) {
  QAbstractItemView* view = m_pListCtrl->itemView();
  // The rows' area: the list's client area less a pixel on every side (its header lies
  // outside the client area here).
  const QRect area = view ? view->viewport()->rect().adjusted(1, 1, -1, -1) : QRect();
  if (area.contains(point.x, point.y)) {
    LVHITTESTINFO hit;
    hit.pt = POINT{point.x, point.y};
    if (m_pListCtrl->SubItemHitTest(&hit) >= 0) {
      OnShowItemToolTip(static_cast<UINT>(hit.iItem), static_cast<UINT>(std::max(hit.iSubItem, 0)));
      return;
    }
  }
  if (m_wndItemToolTip.GetSafeHwnd()) m_wndItemToolTip.Hide();
}

void CNvxListView::OnShowItemToolTip(UINT row, UINT column) {
  CString text;
  RECT label{};
  QAbstractItemView* view = m_pListCtrl->itemView();
  // A refused or empty text, or a cell without a label rectangle, hides the previous cell's tip
  // rather than leaving it over the wrong cell.
  if (!view || !OnGetItemToolTip(row, column, text) || text.empty() ||
      !m_pListCtrl->GetSubItemRect(static_cast<int>(row), static_cast<int>(column), LVIR_LABEL, label)) {
    if (m_wndItemToolTip.GetSafeHwnd()) m_wndItemToolTip.Hide();
    return;
  }
  // The tip window is made when the first text is due, which is why the hiding code checks for a
  // handle.
  if (!m_wndItemToolTip.GetSafeHwnd()) {
    m_wndItemToolTip.CreatePopUpNA(m_pListCtrl);
    m_wndItemToolTip.HideOnLeave(TRUE);
  }
  // Set at each show, so a changed click routing setting applies from the next tip.
  m_wndItemToolTip.HideOnClick(TRUE, m_bItemTooltipsRouteClicks);
  const int y = label.top + (label.bottom - label.top) / 2;
  // The anchor is taken through the list's window, where the rectangle was measured (the
  // caption above the list would shift it otherwise).
  QWidget* items = view->viewport();
  // The anchor follows the column's alignment, so the tip lies over the text. For a centred label
  // from 100 to 203 the right edge becomes 200 and the anchor x is 150.
  switch (GetColAlignment(column)) {
    case LVCFMT_LEFT: {
      const QPoint at = items->mapToGlobal(QPoint(label.left, y));
      m_wndItemToolTip.ShowLeftCentered(text, at.x(), at.y());
      break;
    }
    case 2: {
      label.right -= 3;
      const QPoint at = items->mapToGlobal(QPoint(label.left + (label.right - label.left) / 2, y));
      m_wndItemToolTip.ShowCenteredCentered(text, at.x(), at.y());
      break;
    }
    default: {
      const QPoint at = items->mapToGlobal(QPoint(label.right - 2, y));
      m_wndItemToolTip.ShowRightCentered(text, at.x(), at.y());
      break;
    }
  }
}

// Custom drawing ----------------------------------------------------------------------------

LRESULT CNvxListView::OnNtfyCustomDraw(NvxListCustomDraw& draw) {
  LRESULT result = CDRF_DODEFAULT;
  if (!m_bCustomItemColors && !m_bOwnerDrawItems) return result;
  switch (draw.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      if (!m_bCustomSubItemColors && !m_bOwnerDrawItems) {
        // When colours differ by row alone, one question with kNone as the column settles the
        // whole row and the cell stage is not asked for.
        OnGetItemColor(draw.item, kNone, draw.clrText, draw.clrTextBk);
        return CDRF_DODEFAULT;
      }
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const UINT column = static_cast<UINT>(draw.subItem);
      if (m_bCustomItemColors && m_bCustomSubItemColors) OnGetItemColor(draw.item, column, draw.clrText, draw.clrTextBk);
      // The hook may change the result, and its answer goes back to the painter: CDRF_SKIPDEFAULT
      // there means that the cell is already drawn.
      if (m_bOwnerDrawItems) OnGetItemOwnerDraw(draw.item, column, &draw, &result);
      return result;
    }
    default: return result;
  }
}

// Plays the stages in their native order for a single cell and stops as soon as an answer does not
// ask for the next. Colours set at the row stage stay in the record, so they hold for the cell
// even when no cell stage follows.
LRESULT NvxListCustomDrawCell(CNvxListView& view, NvxListCustomDraw& draw) {
  // The paint and the row stages see column 0; the record names the cell again at the end.
  const int column = draw.subItem;
  draw.subItem = 0;
  draw.dwDrawStage = CDDS_PREPAINT;
  LRESULT result = view.OnNtfyCustomDraw(draw);
  if (result & CDRF_NOTIFYITEMDRAW) {
    draw.dwDrawStage = CDDS_ITEMPREPAINT;
    result = view.OnNtfyCustomDraw(draw);
    if (!(result & CDRF_SKIPDEFAULT) && (result & CDRF_NOTIFYSUBITEMDRAW)) {
      draw.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
      draw.subItem = column;
      result = view.OnNtfyCustomDraw(draw);
    }
  }
  draw.subItem = column;
  return result;
}

// Paste, drag and drop ----------------------------------------------------------------------

void CNvxListView::OnCmdEditPaste() {
  if (PasteClipboardAcceptable()) DoPaste(nullptr, nullptr, nullptr);
}

void CNvxListView::OnCmdUpdateEditCut(platform::ui::CmdUI* pCmdUI) {
  // Cut needs both the view's permission and a selection; copy needs the selection alone.
  if (pCmdUI) pCmdUI->Enable(m_bCutAllowed && GetItemsSelected());
}

void CNvxListView::OnCmdUpdateEditCopy(platform::ui::CmdUI* pCmdUI) {
  if (pCmdUI) pCmdUI->Enable(GetItemsSelected() != FALSE);
}

void CNvxListView::OnCmdUpdateEditPaste(platform::ui::CmdUI* pCmdUI) {
  if (pCmdUI) pCmdUI->Enable(PasteClipboardAcceptable() != FALSE);
}

// Null data means the clipboard, as in the paste command. Null point and effect tell
// PasteClipboardData that no drop is behind the call.
BOOL CNvxListView::DoPaste(const QMimeData* data, CPoint* point, DWORD* effect) {
  if (!data) data = QApplication::clipboard()->mimeData();
  if (!data) return FALSE;
  return PasteClipboardData(data, point, effect);
}

DWORD CNvxListView::OnDragOver(const QMimeData* data, DWORD keyState, CPoint) {
  // A drag moves unless Ctrl is held. The acceptance test is told which of the two it would be, so
  // a source may be refused as a move yet taken as a copy.
  const BOOL move = (keyState & MK_CONTROL) == 0;
  if (!DropDataObjectAcceptable(data, move)) return DROPEFFECT_NONE;
  return move ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

// The addresses are those of this call's own copies, so what the paste writes to them does not
// reach the caller.
BOOL CNvxListView::OnDrop(const QMimeData* data, DWORD effect, CPoint point) { return DoPaste(data, &point, &effect); }

DWORD CNvxListView::RunDrag(QMimeData* data, DWORD effects) { return NvxRunDrag(m_pListCtrl->itemView(), data, effects); }
