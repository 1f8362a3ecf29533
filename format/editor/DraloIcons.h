#pragma once
// The editor's small icons (141 to 145), drawn at run time: a section folder, a
// definition sheet, and a format-string slot that is empty, holds text, or holds text
// with applications assigned.

#include <QIcon>

namespace dralo {

// Null icon for an id the editor has no icon of.
QIcon loadIcon(unsigned id);

}  // namespace dralo
