/*
 * Lays out a tree pane and a switched pane side by side by handing their runtime classes and width
 * weights to the splitter base. No pane pointer is kept: the getters fetch the pane by its
 * position and cast it on each call, so they give null when the pane is missing or of another
 * class. The membership test builds on both getters.
 */
#include "Nvx/Dll/views/NvxExplorerView.h"

#include "Nvx/Dll/views/NvxExplorerSwitchedView.h"
#include "Nvx/Dll/views/NvxExplorerTreeView.h"
#include "platform/ui/Window.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CNvxExplorerView, CNvxSplitterView)

CNvxExplorerView::CNvxExplorerView(const CRuntimeClass* pTreeViewClass, const CRuntimeClass* pSwitchedViewClass,
                                   UINT nTreeWidthPercent, BOOL bSideBar, UINT nButtonLength)
    : CNvxSplitterView(bSideBar, TRUE, TRUE, nButtonLength, RUNTIME_CLASS(CNvxSplitterViewWnd)),
      m_pTreeViewClass(pTreeViewClass),
      m_pSwitchedViewClass(pSwitchedViewClass) {
  // A percentage beyond 100 would leave the switched view a negative weight.
  const UINT percent = std::min<UINT>(nTreeWidthPercent, 100);
  SetPanes(1, 2);
  // The last argument is the creation order, not the position: 0 for the switched view makes it
  // exist before the tree looks for it.
  SetPane(0, 0, pTreeViewClass, 1);
  SetPane(0, 1, pSwitchedViewClass, 0);
  // A percentage of 30 gives the weights 30 and 70; 130 is cut to 100 and gives 100 and 0.
  SetInitialColWidth(0, percent, TRUE);
  SetInitialColWidth(1, 100 - percent, TRUE);
}

CNvxExplorerView::~CNvxExplorerView() {
  m_pTreeViewClass = nullptr;
  m_pSwitchedViewClass = nullptr;
}

CNvxExplorerTreeView* CNvxExplorerView::GetTreeView() const { return dynamic_cast<CNvxExplorerTreeView*>(GetPane(0, 0)); }

CNvxExplorerSwitchedView* CNvxExplorerView::GetSwitchedView() const {
  return dynamic_cast<CNvxExplorerSwitchedView*>(GetPane(0, 1));
}

BOOL CNvxExplorerView::IsMember(HWND hWnd) const {
  CNvxExplorerSwitchedView* switched = GetSwitchedView();
  if (!platform::ui::IsWindow(hWnd) || !switched) return FALSE;
  QWidget* window = platform::ui::widgetFromHandle(hWnd);
  if (window == GetTreeView() || window == switched) return TRUE;
  // Availability is asked first, so GetView is called only for available members.
  for (UINT i = 0; i < switched->GetViewCount(); ++i)
    if (switched->IsViewAvailable(i) && switched->GetView(i) == window) return TRUE;
  return FALSE;
}
