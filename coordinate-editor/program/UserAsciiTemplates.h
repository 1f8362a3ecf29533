#pragma once
// The user-ASCII templates of the project database as the import and the wizard use them:
// reading one by name into a template record and storing the wizard's. Database failures
// are shown by the office database's default handler (flag 0).

#include "maker/txq002/UserAsciiTemplate.h"

#include <string>
#include <vector>

namespace mirel {

// Fills record from the template stored under name; false when the project database gives
// no interface, has no such template, or its block cannot be read or is damaged (an
// unreadable block, kind 2). record is changed only on success.
bool FetchStoredTemplate(const std::string& name, UserAsciiFile::_USERDEFTEMPLATE& record);

}  // namespace mirel
