#pragma once
// CNvxCheckListBox: the validated check list box, a check list box with the keyed value
// of CNvxKeyedListBox. Checking, enabling and repainting items are addressed by key.
// Item texts may hold tab-separated columns, drawn at the list box's tab stops (with
// LBS_USETABSTOPS). A disabled control or item does not toggle and is drawn grey.

#include "Nvx/Dll/controls/NvxKeyedListBox.h"

#include <vector>

class NVX_API CNvxCheckListBox : public CNvxKeyedListBox<CCheckListBox> {
  DECLARE_DYNCREATE(CNvxCheckListBox)

 public:
  CNvxCheckListBox() = default;
  using CNvxKeyedListBox<CCheckListBox>::operator=;

  // By key; a missing key changes nothing (GetCheck 0, IsEnabled FALSE).
  void SetCheck(int key, int check);
  int GetCheck(int key) const;
  void Enable(int key, BOOL enable);
  BOOL IsEnabled(int key) const;
  void InvalidateCheck(int key);
  void InvalidateItem(int key);

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  const std::vector<int>& GetTabStops() const { return m_vecTabStops; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // index = the first item with key; FALSE (index 0) when none.
  BOOL GetIndexFromItem(UINT key, UINT& index) const;
  // The next tab position after x, in pixels.
  int GetNextTabPos(int x) const;

  std::vector<int> m_vecTabStops;
};
