/*
 * Keeps one set of in-place editors that serves edit after edit, and finds the cell or row to edit
 * next. ControlOf hands out pointers to members, so the editors stay owned by this object and must
 * not be deleted by the caller. The two walks keep no state: they learn about the list through
 * their callbacks and arguments, and answer through the reference parameters.
 */
#include "Nvx/Dll/views/NvxInlineEditors.h"

#include "platform/ui/Window.h"

#include <QWidget>

namespace {
constexpr UINT kNone = static_cast<UINT>(-1);
constexpr int kFormatMask = 3;
constexpr int kFormatRight = 1;
constexpr int kFormatCenter = 2;

// Destroys the window an editor still has.
void destroyLeftWindow(CNvxInputControl& editor) {
  CWnd* window = editor.GetWnd();
  if (window && window->GetSafeHwnd()) window->DestroyWindow();
}
}  // namespace

CNvxInlineEditors::CNvxInlineEditors() {
  for (CNvxInputControl* editor : {static_cast<CNvxInputControl*>(&m_ComboBox), static_cast<CNvxInputControl*>(m_ListBox),
                                   static_cast<CNvxInputControl*>(&m_Edit), static_cast<CNvxInputControl*>(&m_DateTime),
                                   static_cast<CNvxInputControl*>(&m_TimeSpan)})
    editor->IsInline(TRUE);
}

CNvxInlineEditors::~CNvxInlineEditors() = default;

void CNvxInlineEditors::ResetAll() {
  // The switched edit is asked about its window and destroys it through its own methods; the other
  // four go through destroyLeftWindow.
  if (m_Edit.CreatedWindow()) m_Edit.DestroyWindow();
  for (CNvxInputControl* editor : {static_cast<CNvxInputControl*>(&m_ComboBox), static_cast<CNvxInputControl*>(m_ListBox),
                                   static_cast<CNvxInputControl*>(&m_DateTime), static_cast<CNvxInputControl*>(&m_TimeSpan)})
    destroyLeftWindow(*editor);
  for (CNvxInputControl* editor : {static_cast<CNvxInputControl*>(&m_ComboBox), static_cast<CNvxInputControl*>(m_ListBox),
                                   static_cast<CNvxInputControl*>(&m_Edit), static_cast<CNvxInputControl*>(&m_DateTime),
                                   static_cast<CNvxInputControl*>(&m_TimeSpan)})
    editor->ResetAttributes();
}

CNvxInputControl* CNvxInlineEditors::SwitchedEdit(CNvxEditSwitched::eType type, CObject*& object) {
  m_Edit.Switch(type);
  object = &m_Edit;
  // The object itself is converted here, not its address, so the class's own conversion chooses
  // the input control. The constructor and ResetAll address the switched edit as a whole.
  return static_cast<CNvxInputControl*>(m_Edit);
}

// Only the combo box sets style, and the two types without an editor leave object alone as well,
// so the caller should give both a value beforehand.
CNvxInputControl* CNvxInlineEditors::ControlOf(eEditType type, CObject*& object, DWORD& style) {
  switch (type) {
    case eEditTypeNone:
    case eEditTypeNoControl: return nullptr;
    case eEditTypeComboBox:
      style = kComboBoxStyle;
      object = &m_ComboBox;
      return &m_ComboBox;
    case eEditTypeListBox: object = &m_ListBox; return static_cast<CNvxInputControl*>(m_ListBox);
    case eEditTypeEdit: return SwitchedEdit(CNvxEditSwitched::eSwitchString, object);
    case eEditTypeDateTime: object = &m_DateTime; return &m_DateTime;
    default: object = &m_TimeSpan; return &m_TimeSpan;
  }
}

HFONT CNvxInlineEditors::FontOf(const QWidget* widget) {
  m_Font.DeleteObject();
  // Without a widget the default QFont is used.
  const LOGFONT log = platform::ui::logFontOf(widget ? widget->font() : QFont());
  m_Font.CreateFontIndirect(&log);
  return m_Font.GetSafeHandle();
}

// The mask drops other format flags: 0x0802 gives 2, so centred, and the answer is 1. Negative
// formats are sorted out first, since -2 masked would also read as centred.
unsigned long NvxInlineAlignment(int format) {
  if (format < 0) return 0;
  if ((format & kFormatMask) == kFormatCenter) return 1;
  if ((format & kFormatMask) == kFormatRight) return 2;
  return 0;
}

BOOL NvxNextEditCell(const std::vector<UINT>& columnsInOrder, UINT itemCount, const std::function<int(int)>& rowAbove,
                     const std::function<int(int)>& rowBelow, const std::function<BOOL(UINT, UINT)>& accept, UINT& item,
                     UINT& column, BOOL forward) {
  const int columns = static_cast<int>(columnsInOrder.size());
  const int startItem = static_cast<int>(item);
  // A column that isn't in the list leaves -1: forwards the walk then begins at the first column
  // of the same row, backwards at the last column of the row above.
  int position = -1;
  for (int p = 0; p < columns; ++p)
    if (columnsInOrder[static_cast<size_t>(p)] == column) position = p;
  const int startPosition = position;
  int row = startItem;
  // Every cell once, and one more step to come back to the start.
  const long long steps = itemCount == 0 || columns == 0 || startItem < 0 || item >= itemCount
                              ? 0
                              : static_cast<long long>(itemCount) * columns + 1;
  for (long long step = 0; step < steps; ++step) {
    // With 3 rows and 2 columns, a step forwards from row 2, position 1 gives position 2; when
    // rowBelow answers -1, the walk goes on at row 0, position 0. Backwards from there it returns
    // to row 2, position 1.
    position += forward ? 1 : -1;
    if (position < 0) {
      const int above = rowAbove(row);
      row = above >= 0 ? above : static_cast<int>(itemCount) - 1;
      position = columns - 1;
    } else if (position >= columns) {
      const int below = rowBelow(row);
      row = below >= 0 ? below : 0;
      position = 0;
    }
    // Tested before accept, so the start cell is never offered: if it is the only editable one,
    // the walk fails.
    if (row == startItem && position == startPosition) break;
    if (accept(static_cast<UINT>(row), columnsInOrder[static_cast<size_t>(position)])) {
      item = static_cast<UINT>(row);
      column = columnsInOrder[static_cast<size_t>(position)];
      return TRUE;
    }
  }
  // The start values are overwritten on failure, also when the start item was out of range; a
  // caller that still needs them must keep a copy.
  item = kNone;
  column = kNone;
  return FALSE;
}

BOOL NvxNextEditRow(UINT rowCount, const std::function<BOOL(UINT)>& accept, UINT& row, BOOL forward) {
  const UINT start = row;
  if (rowCount > 0 && start < rowCount) {
    UINT at = start;
    for (UINT step = 0; step < rowCount; ++step) {
      // The ends are compared before stepping because UINT can't go below 0. With 4 rows, 3 is
      // followed by 0 forwards, and 0 by 3 backwards. A single row leads straight back to itself
      // and fails.
      at = forward ? (at + 1 >= rowCount ? 0 : at + 1) : (at == 0 ? rowCount - 1 : at - 1);
      if (at == start) break;
      if (accept(at)) {
        row = at;
        return TRUE;
      }
    }
  }
  row = kNone;
  return FALSE;
}
