#pragma once
// CNvxExplorerView: the two-pane explorer, a splitter view of one row with the explorer
// tree on the left and the explorer switched view on the right, where the window connected
// to the selected tree item is shown. The switched view is made first, so the tree finds it
// (and its members) at its initial update. Applications derive from it with their own tree
// and switched view classes.

#include "Nvx/Dll/views/NvxSplitterView.h"

class CNvxExplorerSwitchedView;
class CNvxExplorerTreeView;

class NVX_API CNvxExplorerView : public CNvxSplitterView {
  DECLARE_DYNAMIC(CNvxExplorerView)

 public:
  // The tree takes nTreeWidthPercent of the width (a weight), the switched view the rest;
  // with bSideBar the tree is a side bar with an arrow button of nButtonLength.
  CNvxExplorerView(const CRuntimeClass* pTreeViewClass, const CRuntimeClass* pSwitchedViewClass, UINT nTreeWidthPercent,
                   BOOL bSideBar, UINT nButtonLength);
  CNvxExplorerView(const CNvxExplorerView&) = delete;
  CNvxExplorerView& operator=(const CNvxExplorerView&) = delete;
  ~CNvxExplorerView() override;

  virtual CNvxExplorerTreeView* GetTreeView() const;
  virtual CNvxExplorerSwitchedView* GetSwitchedView() const;
  // TRUE for the window of the tree, of the switched view or of an available member of it.
  virtual BOOL IsMember(HWND hWnd) const;

 private:
  const CRuntimeClass* m_pTreeViewClass = nullptr;
  const CRuntimeClass* m_pSwitchedViewClass = nullptr;
};
