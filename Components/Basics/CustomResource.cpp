/*
 * Searches a module's resource list in order and keeps pointers into the matching entry, so the
 * module must outlive their use.
 */
#include "Components/Basics/CustomResource.h"

#include <strings.h>

int CCustomResource::Open(HINSTANCE module, unsigned long id, const char* typeName) {
  Close();
  if (!module || !typeName) return 0;
  const unsigned wanted = static_cast<unsigned>(id & 0xFFFFu);
  for (const ModuleResource& resource : module->resources) {
    if (resource.id != wanted || !resource.typeName || ::strcasecmp(resource.typeName, typeName) != 0)
      continue;
    // A matching entry without data ends the search as not found.
    if (!resource.data) return 0;
    resource_ = &resource;
    data_ = resource.data;
    size_ = resource.size;
    return 1;
  }
  return 0;
}

void CCustomResource::Close() {
  resource_ = nullptr;
  data_ = nullptr;
  size_ = 0;
}
