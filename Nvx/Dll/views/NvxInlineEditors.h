#pragma once
// What every in-place cell editing of the list views shares: the edit types, the five
// editors an editing view owns (combo box, list box, switched edit, date/time picker,
// time-span picker, each marked as an in-place editor), the alignment of the popup by a
// column's format, and the walk to the next editable cell that Tab and Shift+Tab take.

#include "Nvx/Dll/NvxComboBox.h"
#include "Nvx/Dll/controls/NvxEditSwitched.h"
#include "Nvx/Dll/controls/NvxListBox.h"
#include "Nvx/Dll/pickers/NvxDateTimeCtrl.h"
#include "Nvx/Dll/pickers/NvxTimeSpanCtrl.h"
#include "platform/ui/Font.h"

#include <functional>
#include <vector>

class QWidget;

// The edit types of a cell: which editor it is edited with (every value above 5 is the
// time-span picker).
struct NvxInlineEditTypes {
  enum eEditType : int {
    eEditTypeNone = 0,
    eEditTypeNoControl = 1,
    eEditTypeComboBox = 2,
    eEditTypeListBox = 3,
    eEditTypeEdit = 4,
    eEditTypeDateTime = 5,
    eEditTypeTimeSpan = 6
  };
};

class NVX_API CNvxInlineEditors : public NvxInlineEditTypes {
 public:
  static constexpr DWORD kComboBoxStyle = 3;  // CBS_DROPDOWNLIST

  CNvxInlineEditors();
  ~CNvxInlineEditors();
  CNvxInlineEditors(const CNvxInlineEditors&) = delete;
  CNvxInlineEditors& operator=(const CNvxInlineEditors&) = delete;

  // Before a new edit: an editor window left from the last edit is destroyed (a popup
  // closed with Enter or Escape keeps it), then every editor's attributes are reset.
  void ResetAll();
  // The editor of a type with its control object and creation style; null for type 1.
  CNvxInputControl* ControlOf(eEditType type, CObject*& object, DWORD& style);
  // The switched edit switched to type.
  CNvxInputControl* SwitchedEdit(CNvxEditSwitched::eType type, CObject*& object);
  // The font of a widget as a handle the editors are made with (kept until the next call).
  HFONT FontOf(const QWidget* widget);

  CNvxComboBox m_ComboBox;
  CNvxListBox m_ListBox;
  CNvxEditSwitched m_Edit{CNvxEditSwitched::eSwitchNone};
  CNvxDateTimeCtrl m_DateTime{CNvxDateTimeCtrl::eType(0), CNvxDateTimeCtrl::eRangeType(1)};
  CNvxTimeSpanCtrl m_TimeSpan{CNvxTimeSpanCtrl::eHMS};

 private:
  CFont m_Font;
};

// The popup's alignment for a column format (LVCFMT_): centred 1, right 2, else left 0.
NVX_API unsigned long NvxInlineAlignment(int format);

// The next editable cell from (item, column): the columns are walked in display order
// (columnsInOrder), one step forwards or backwards; before the first column the walk goes
// to the last column of the row above (rowAbove(item), or the last row when it gives -1),
// after the last column to the first column of the row below (rowBelow(item), or row 0).
// The first cell accept takes ends the walk (TRUE). Back at the start, or after every cell
// was looked at once (a start column not among them never comes back), the walk fails:
// item and column become -1 and FALSE is answered.
NVX_API BOOL NvxNextEditCell(const std::vector<UINT>& columnsInOrder, UINT itemCount,
                             const std::function<int(int)>& rowAbove, const std::function<int(int)>& rowBelow,
                             const std::function<BOOL(UINT, UINT)>& accept, UINT& item, UINT& column, BOOL forward);

// The next editable row of a property list from row: one row forwards or backwards,
// wrapping at both ends; back at the start row the walk fails (row -1, FALSE).
NVX_API BOOL NvxNextEditRow(UINT rowCount, const std::function<BOOL(UINT)>& accept, UINT& row, BOOL forward);
