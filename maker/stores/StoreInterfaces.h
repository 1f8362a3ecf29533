#pragma once
// The interfaces of the nine database libraries, as the office database hands them out by
// number (IDatabaseTask::QueryInterface). Each library describes its one database to the
// office database library; the operations on its records come with the programs that use
// them.

#include <cstdint>

#include "Components/OfficeDatabase/Orvik/DbManagement.h"
#include "maker/stores/CodelistFileTable.h"
#include "maker/stores/ProjRecords.h"

namespace stores {

class IStoreDb {
 public:
  virtual ~IStoreDb() = default;
  // The library's number, 1 to 9.
  virtual int LibraryIndex() const = 0;
  // The description of the library's database.
  virtual orvik::CDbManagement::_DBIMPLINFO& ImplInfo() = 0;
  // The database management object the library keeps for its database.
  virtual orvik::CDbManagement& Management() = 0;
};

}  // namespace stores

// The project database (ProjectDatabase.h implements it in the project library).
class IProjDb : public stores::IStoreDb, public stores::IProjRecordStore {
 public:
  // Opens the project database (null folder and name: the office database's project, made
  // when missing); nested opens are counted. Nonzero on success.
  virtual int Open(const char* folder, const char* name) = 0;
  virtual void Close() = 0;
  // Gives the interface back (the library keeps its one object).
  virtual void Release() = 0;
  // The entry whose code-list id is id (released by the caller), or null.
  virtual stores::ICodelistFile* FindCodelistFile(std::uint32_t id) = 0;
  // The table of code-list file entries (released by the caller), or null.
  virtual stores::ICodelistFileTable* GetCodelistFileTable() = 0;
  // Registers a code-list file: the entry with that id is replaced in its place, otherwise
  // one is appended. Nonzero on success; 0 when a text does not fit its field or the
  // database refuses.
  virtual int AddCodelistFile(const char* name, const char* path, std::uint32_t id, double created) = 0;
};
class ISatAvDb : public stores::IStoreDb {};
class ICoordSystemDb : public stores::IStoreDb {};
class ICoordSetDb : public stores::IStoreDb {};
class ICoreDb : public stores::IStoreDb {};
class IGpsDb : public stores::IStoreDb {};
class IOstraDb : public stores::IStoreDb {};
class IAntDb : public stores::IStoreDb {};
class IThemDb : public stores::IStoreDb {};
