#pragma once
// The interfaces of the nine database libraries, as the office database hands them out by
// number (IDatabaseTask::QueryInterface). Each library describes its one database to the
// office database library; the operations on its records come with the programs that use
// them.

#include "Components/OfficeDatabase/Orvik/DbManagement.h"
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

class IProjDb : public stores::IStoreDb, public stores::IProjRecordStore {};
class ISatAvDb : public stores::IStoreDb {};
class ICoordSystemDb : public stores::IStoreDb {};
class ICoordSetDb : public stores::IStoreDb {};
class ICoreDb : public stores::IStoreDb {};
class IGpsDb : public stores::IStoreDb {};
class IOstraDb : public stores::IStoreDb {};
class IAntDb : public stores::IStoreDb {};
class IThemDb : public stores::IStoreDb {};
