#pragma once
// CNvxTreeViewFolders: a library view that fills its client area with a folder tree
// (id 1001) and can show a one-column caption header above it (id 1000, disabled: it only
// shows the caption, text height of the tree's font + 4, or 20 without a font). Cut and
// copy put the selected item's label on the clipboard as text; paste and drops go to
// virtual operations that accept nothing here. While a drag hovers, a folder under the
// pointer for more than 400 ms (and less than 5 s) expands, and the tree scrolls a line
// every 300 ms while the pointer is within 10 pixels of an edge (the process clock). The
// owner sets the tree's options through GetTreeCtrl and calls DisplayFolders. An item the
// user drags out of the tree carries its label in a modal drag offering copy and move; the
// view takes no drop on the dragged item or below it.

#include "Nvx/Dll/shell/NvxTreeCtrlFolders.h"
#include "Nvx/Dll/views/NvxTreeDrag.h"
#include "Nvx/Dll/views/NvxView.h"

#include <cstdint>
#include <functional>
#include <string>

class QFont;
class QHeaderView;
class QMimeData;
class QStandardItemModel;


class NVX_API CNvxTreeViewFolders : public CNvxView {
 public:
  using TreeFactory = std::function<CNvxTreeCtrlFolders*(QWidget* parent)>;
  static constexpr int kTreeId = 1001;
  static constexpr int kHeaderId = 1000;

  // The tree comes from factory (a class derived from CNvxTreeCtrlFolders); none: the base.
  explicit CNvxTreeViewFolders(QWidget* parent = nullptr, TreeFactory factory = {});
  ~CNvxTreeViewFolders() override;

  CNvxTreeCtrlFolders& GetTreeCtrl() { return *m_pTree; }
  const CNvxTreeCtrlFolders& GetTreeCtrl() const { return *m_pTree; }

  void ShowHeader(BOOL bShow, const std::string& text, UINT nFormat);
  BOOL ShowHeader() const { return m_bShowHeader; }
  // nFormat (UINT)-1 keeps the format.
  void HeaderText(const std::string& text, UINT nFormat);
  std::string HeaderText() const { return m_strHeaderText; }
  QHeaderView* GetHeader() const { return m_pHeader; }
  int HeaderHeight() const { return m_nHeaderHeight; }
  void AutoExpandOnDragOver(BOOL b) { m_bAutoExpandOnDragOver = b; }
  BOOL AutoExpandOnDragOver() const { return m_bAutoExpandOnDragOver; }

  BOOL StopWindowUpdate() override;
  void ContinueWindowUpdate(BOOL bErase) override;

  virtual void OnArrangeControls();
  // The item's data (CacheClipboardData) on the clipboard, or with bDrag in a modal drag
  // offering copy and move; nothing marks or removes the item. FALSE without data.
  virtual BOOL DoCutCopy(HTREEITEM hItem, BOOL bCut, BOOL bDrag = FALSE);
  // TVN_BEGINDRAG of the tree: DoCutCopy (item, FALSE, TRUE).
  void OnNtfyBeginDrag(HTREEITEM hItem);
  HTREEITEM GetDragSourceItem() const { return m_hDragSource; }
  virtual BOOL DoPaste(HTREEITEM hItem, const QMimeData* data);
  // The drag protocol (points in tree client coordinates): the effect allowed there.
  DWORD OnDragOver(const QMimeData* data, bool bCtrl, const QPoint& ptTree);
  BOOL OnDrop(const QMimeData* data, const QPoint& ptTree);
  virtual void CheckAutoExpandOnDragOver(HTREEITEM hItem);
  virtual void CheckAutoScroll(const QPoint& ptTree);
  HTREEITEM DropHighlight() const { return m_hDropHighlight; }

 protected:
  // The item's label as text; FALSE for an empty label.
  virtual BOOL CacheClipboardData(HTREEITEM hItem, QMimeData& data);
  // The modal drag of data (owned by the drag) offering effects; the effect it ended with.
  virtual DWORD DoDragDrop(QMimeData* data, DWORD effects);
  virtual BOOL PasteClipboardData(HTREEITEM, const QMimeData*) { return FALSE; }
  virtual BOOL PasteClipboardAcceptable(HTREEITEM) { return FALSE; }
  virtual BOOL DropDataObjectAcceptable(HTREEITEM, const QMimeData*, BOOL /*bMove*/) { return FALSE; }
  void ShowDropHighlight(HTREEITEM hItem);
  void HideDropHighlight();
  virtual void CreateHeader(const QFont* pFont);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPostSetFocus() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // On the caption header: the tree's background menu there.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void DestroyHeader();

  BOOL m_bShowHeader = FALSE;
  BOOL m_bAutoExpandOnDragOver = TRUE;
  CNvxTreeCtrlFolders* m_pTree = nullptr;
  QHeaderView* m_pHeader = nullptr;
  QStandardItemModel* m_pHeaderModel = nullptr;
  std::string m_strHeaderText;
  UINT m_nHeaderFormat = 0;
  int m_nHeaderHeight = -1;
  HTREEITEM m_hDragOverItem = nullptr;
  HTREEITEM m_hDropHighlight = nullptr;
  HTREEITEM m_hDragSource = nullptr;
  std::uint64_t m_dwDragOverStart = 0;
  std::uint64_t m_dwScrollTick = 0;
};
