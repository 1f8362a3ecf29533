/*
 * Keeps two stacks of owned state pointers, where undo and redo are one swap with the stacks'
 * roles exchanged.
 */
#include "Nvx/Dll/NvxUndoRedo.h"

IMPLEMENT_DYNCREATE(CNvxUndoRedo, CObject)

namespace {

void deleteAll(std::vector<CObject*>& stack) {
  for (CObject* state : stack) delete state;
  stack.clear();
}

CObject* swapTop(std::vector<CObject*>& from, std::vector<CObject*>& to, CObject* current) {
  if (from.empty()) return nullptr;
  CObject* top = from.back();
  from.pop_back();
  // Storing current makes the step reversible: with undo {A, B} and current C, Undo returns B and
  // leaves undo {A} and redo {C}.
  to.push_back(current);
  return top;
}

}  // namespace

CNvxUndoRedo::~CNvxUndoRedo() { Empty(); }

void CNvxUndoRedo::AddPrevious(CObject* state) {
  m_undo.push_back(state);
  deleteAll(m_redo);
}

BOOL CNvxUndoRedo::CanUndo() const { return m_undo.empty() ? FALSE : TRUE; }

BOOL CNvxUndoRedo::CanRedo() const { return m_redo.empty() ? FALSE : TRUE; }

CObject* CNvxUndoRedo::Undo(CObject* current) { return swapTop(m_undo, m_redo, current); }

CObject* CNvxUndoRedo::Redo(CObject* current) { return swapTop(m_redo, m_undo, current); }

void CNvxUndoRedo::Empty() {
  deleteAll(m_undo);
  deleteAll(m_redo);
}
