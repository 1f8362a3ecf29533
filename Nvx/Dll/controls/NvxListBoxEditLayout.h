#pragma once
// The arithmetic of the editable check list box without windows: which check state a click
// leads to, where a point hits a fixed-height list, the lowest item height, where the
// toolbar goes on top of the list box and which of its four buttons are enabled.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/GdiTypes.h"

// Check styles: the Windows button styles that rule toggling.
enum : UINT { kNvxCheckStyleManual = 2, kNvxCheckStyleAuto = 3, kNvxCheckStyleManual3 = 5, kNvxCheckStyleAuto3 = 6 };

// Manual styles (2 and 5): neither clicks nor Space change a check.
NVX_API bool NvxListBoxEditIsManualStyle(UINT checkStyle);
// The check after a toggle: style 6 cycles 0, 1, 2, the others 0, 1 (a 2 becomes 0).
NVX_API int NvxListBoxEditNextCheck(UINT checkStyle, int check);

struct NvxListBoxEditHit {
  int item = -1;
  bool inCheck = false;
};
// A point in a single-column fixed-height list: the item under it (-1 below the last one)
// and whether it lies on the check box (x left of checkWidth + 2, with check boxes shown).
NVX_API NvxListBoxEditHit NvxListBoxEditHitFixed(CPoint point, int itemHeight, int count, int topIndex, int checkWidth,
                                                 bool showChecks);

// The lowest item height: above the check image, and at least the text for lists that keep
// their texts (of fixed or variable heights).
NVX_API int NvxListBoxEditMinimumItemHeight(int checkHeight, int textHeight, bool withStrings);

// The toolbar strip on the list box's top edge (the list box already shrunk by its height),
// ending at the list box's right edge; buttonsRight is the largest right edge of the buttons.
NVX_API CRect NvxListBoxEditToolbarRect(const CRect& listBox, int toolbarHeight, int buttonsRight);

struct NvxListBoxEditButtons {
  bool insert = false;
  bool remove = false;
  bool up = false;
  bool down = false;
  bool operator==(const NvxListBoxEditButtons&) const = default;
};
// The four buttons for n items and selection (-1 = none) of an enabled or disabled list.
NVX_API NvxListBoxEditButtons NvxListBoxEditButtonStates(bool enabled, int count, int selection);
