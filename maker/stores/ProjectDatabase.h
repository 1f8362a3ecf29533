#pragma once
// The project library's own calls: the project database, one SQLite file per project,
// opened with nested counting, and its code-list file table (CodelistFile: Name, Path,
// CodelistId, Unused, Created, in registration order). Process-wide, one thread at a time.

#include "maker/stores/StoreInterfaces.h"

namespace stores {

class ProjectDatabase : public IProjDb {
 public:
  int Open(const char* folder, const char* name) override;
  void Close() override;
  void Release() override;
  ICodelistFile* FindCodelistFile(std::uint32_t id) override;
  ICodelistFileTable* GetCodelistFileTable() override;
  int AddCodelistFile(const char* name, const char* path, std::uint32_t id, double created) override;
};

}  // namespace stores
