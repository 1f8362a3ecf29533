#pragma once
// The parts of a combo box beyond the plain CB_ requests, put on its QComboBox by
// CComboBox::InstallComboBoxMessages: owner drawing of the entries and the selection field,
// item heights, sorted insertion, the dropped rectangle, the horizontal extent and the
// drop-down list's opening and scrolling messages (see ComboBox.h). Internal to platform/ui.

#include "platform/ui/winapi/WinTypes.h"

class QComboBox;

namespace platform::ui::combo {

// Requests every combo answers: item heights, the dropped rectangle, the extent.
void installMeasures(QComboBox* combo);
// Owner drawing, deletion notices and the list's opening and scrolling messages.
void installOwnerDraw(QComboBox* combo, DWORD style);
// CB_ADDSTRING in text order.
void installSorting(QComboBox* combo);
// The dropped list is a plain list below the combo, of at most maxVisibleItems rows (not a
// style's menu-like popup of every entry laid over the combo).
void dropListBelow(QComboBox* combo);

}  // namespace platform::ui::combo
