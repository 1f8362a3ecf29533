#pragma once

#include "Nvx/Dll/NvxResource.h"

#include <QPoint>

#include <cstdint>

class QAbstractScrollArea;

// Scrolls a view one step towards the edge a dragged item hovers near (10 pixels or less
// from it), at most every 300 ms of the process clock. `lastScroll` is the caller's tick of
// the last step; a pause of more than 5 s, or the point leaving the view, starts waiting
// anew.
NVX_API void NvxScrollAtDragEdge(QAbstractScrollArea& view, const QPoint& pointInViewport, std::uint64_t now,
                                 std::uint64_t& lastScroll);
