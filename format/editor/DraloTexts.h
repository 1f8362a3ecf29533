#pragma once
// The editor's window texts by string id (module DraloUi), as QStrings.

#include <QString>

namespace dralo {

QString uiText(unsigned id);

}  // namespace dralo
