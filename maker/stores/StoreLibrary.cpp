// One database library, compiled once per library with its number, interface, class and
// data-file base name (STORE_INDEX, STORE_INTERFACE, STORE_CLASS, STORE_BASE, STORE_FIXED).
// It exports extern "C" Get<interface> and the runtime-class record class<class>.

#include <cstdio>
#include <string>

#include "Components/OfficeDatabase/Orvik/DatabaseTask.h"
#include "maker/rdm/Rdm.h"
#include "maker/stores/StoreInterfaces.h"

#if STORE_INDEX == 1
#include "maker/stores/ProjDbRecords.h"
#include "maker/stores/ProjectDatabase.h"
// The project database: its code-list file table and its stored records.
using StoreParent = stores::WithProjRecords<stores::ProjectDatabase>;
#else
using StoreParent = STORE_INTERFACE;
#endif

#define STORE_CONCAT2(a, b) a##b
#define STORE_CONCAT(a, b) STORE_CONCAT2(a, b)
#define STORE_TEXT2(a) #a
#define STORE_TEXT(a) STORE_TEXT2(a)

namespace {

constexpr unsigned kDictionaryId = 101;

// The library's resources: its dictionary, generated from its data-file names.
class DictionaryResource : public orvik::IDbResourceModule {
 public:
  const std::string* FindResource(const char* type, unsigned id) const override {
    static const std::string dictionary =
        rdm::makeDictionary({STORE_TEXT(STORE_BASE) ".d01", STORE_TEXT(STORE_BASE) ".k01"});
    return std::string(type) == "DBD" && id == kDictionaryId ? &dictionary : nullptr;
  }
};

class STORE_CLASS : public StoreParent {
 public:
  STORE_CLASS() {
    std::snprintf(info_.szResourceType, sizeof info_.szResourceType, "DBD");
    info_.pApplication = &resource_;
    info_.nResourceId = kDictionaryId;
    info_.pDatabase = &database_;
    info_.bFixedLocation = STORE_FIXED;
    info_.nLibraryIndex = STORE_INDEX;
  }
  int LibraryIndex() const override { return STORE_INDEX; }
  orvik::CDbManagement::_DBIMPLINFO& ImplInfo() override { return info_; }
  orvik::CDbManagement& Management() override { return management_; }

 private:
  DictionaryResource resource_;
  orvik::CStoreDatabase database_;
  orvik::CDbManagement::_DBIMPLINFO info_;
  orvik::CDbManagement management_;
};

void* createObject() { return new STORE_CLASS; }

}  // namespace

extern "C" {

// Orvik calls every factory as void* (*)(): the type it is defined with must be that one.
__attribute__((visibility("default"))) void* STORE_CONCAT(Get, STORE_INTERFACE)() {
  static STORE_CLASS library;
  return static_cast<STORE_INTERFACE*>(&library);
}

__attribute__((visibility("default"))) orvik::CRuntimeClass STORE_CONCAT(class, STORE_CLASS) = {
    STORE_TEXT(STORE_CLASS), static_cast<int>(sizeof(STORE_CLASS)), createObject};
}
