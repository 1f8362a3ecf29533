#pragma once
// CNvxEditUndoRedoItem: one state of a validated edit for its undo and redo stacks: the
// text and the selection (-99999 when none was recorded).

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/RuntimeClass.h"

class NVX_API CNvxEditUndoRedoItem : public CObject {
  DECLARE_DYNCREATE(CNvxEditUndoRedoItem)

 public:
  static constexpr int kNoSelection = -99999;

  CNvxEditUndoRedoItem() = default;
  CNvxEditUndoRedoItem(const CString& text, int selStart, int selEnd)
      : m_strText(text), m_nSelStart(selStart), m_nSelEnd(selEnd) {}
  CNvxEditUndoRedoItem(const CNvxEditUndoRedoItem&) = default;
  CNvxEditUndoRedoItem& operator=(const CNvxEditUndoRedoItem&) = default;
  ~CNvxEditUndoRedoItem() override = default;

  bool HasSelection() const { return m_nSelStart != kNoSelection && m_nSelEnd != kNoSelection; }

  CString m_strText;
  int m_nSelStart = kNoSelection;
  int m_nSelEnd = kNoSelection;
};
