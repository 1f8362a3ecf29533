#pragma once
// Drop effects of a drag (what a drop target answers, what a drag source allows), the
// platform's values, and their Qt drop actions.

#include "platform/ui/winapi/WinTypes.h"

#include <Qt>

enum : DWORD { DROPEFFECT_NONE = 0, DROPEFFECT_COPY = 1, DROPEFFECT_MOVE = 2 };

inline Qt::DropActions NvxDropActionsOf(DWORD effects) {
  Qt::DropActions actions = Qt::IgnoreAction;
  if (effects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (effects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  return actions;
}

inline DWORD NvxDropEffectOf(Qt::DropAction action) {
  switch (action) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction:
    case Qt::TargetMoveAction: return DROPEFFECT_MOVE;
    default: return DROPEFFECT_NONE;
  }
}
