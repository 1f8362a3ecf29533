#pragma once
// CNvxUndoRedo: the undo and redo stacks of an editor, each of state objects it owns (the
// last one on top); objects dropped from them are deleted.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <vector>

class NVX_API CNvxUndoRedo : public CObject {
  DECLARE_DYNCREATE(CNvxUndoRedo)

 public:
  CNvxUndoRedo() = default;
  ~CNvxUndoRedo() override;
  CNvxUndoRedo(const CNvxUndoRedo&) = delete;
  CNvxUndoRedo& operator=(const CNvxUndoRedo&) = delete;

  // Pushes state on the undo stack and deletes everything redo held.
  virtual void AddPrevious(CObject* state);
  virtual BOOL CanUndo() const;
  virtual BOOL CanRedo() const;
  // The top of the undo stack, now the caller's, with current pushed on redo; null (and
  // current not taken) when there is nothing to undo.
  virtual CObject* Undo(CObject* current);
  // The mirror image of Undo.
  virtual CObject* Redo(CObject* current);
  virtual void Empty();

 private:
  std::vector<CObject*> m_undo;
  std::vector<CObject*> m_redo;
};
