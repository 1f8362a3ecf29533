#pragma once
// The coordinate editor's user-ASCII templates in the project database: stored records of
// kind 4 whose data block is the template block. Each call brackets its work with the
// database's open and close; a database that does not open, a missing table or record,
// or a block that cannot be read or written cancels the open transaction and throws
// orvik::CDatabaseTaskException (kind 2 for access and blocks, kind 1 for a missing table
// or record).

#include "maker/stores/ProjRecords.h"

#include <string>
#include <vector>

namespace mirel {

// The start-up check: open with 0 and 0, close, release; true when it opened.
bool ProjectDatabaseOpens(stores::IProjRecordStore& database);

// The names of the stored templates, in the table's order.
std::vector<std::string> StoredTemplateNames(stores::IProjRecordStore& database);
// Whether a template of that name is stored.
bool IsTemplateStored(stores::IProjRecordStore& database, const std::string& name);
// Removes one template (false when there is none of that name), or all.
bool DeleteStoredTemplate(stores::IProjRecordStore& database, const std::string& name);
void DeleteAllStoredTemplates(stores::IProjRecordStore& database);

// The template block stored under name.
std::string ReadStoredTemplate(stores::IProjRecordStore& database, const std::string& name);
// Stores block under name, replacing a template of that name.
void StoreTemplate(stores::IProjRecordStore& database, const std::string& name, const std::string& block);

}  // namespace mirel
