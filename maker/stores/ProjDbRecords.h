#pragma once
// What the project database library adds to its interface object: the stored-record
// operations, handed on to its ProjRecordStore.

#include "maker/stores/ProjRecordStore.h"

namespace stores {

template <class Interface>
class WithProjRecords : public Interface {
 public:
  int OpenAccess(int mode, int options) override { return records_.OpenAccess(mode, options); }
  void CloseAccess() override { records_.CloseAccess(); }
  void ReleaseInterface() override { records_.ReleaseInterface(); }
  IProjRecordTable* RecordTable(int kind) override { return records_.RecordTable(kind); }
  IProjRecord* FindRecord(const char* name, int kind) override { return records_.FindRecord(name, kind); }
  IProjRecord* CreateRecord(const char* name, int kind) override { return records_.CreateRecord(name, kind); }

 private:
  ProjRecordStore records_;
};

}  // namespace stores
