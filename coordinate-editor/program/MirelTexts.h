#pragma once
// The program's texts by string id (UTF-8), from its own string table.

#include <QString>
#include <string>

namespace mirel {

std::string programText(unsigned id);
QString programQText(unsigned id);

}  // namespace mirel
