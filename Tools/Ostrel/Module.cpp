// The server module: its lock count, the class object of each class (made once, kept for the
// life of the module) and the four entry points, exported under their plain names.

#include "Tools/Ostrel/CompactRinexObject.h"
#include "Tools/Ostrel/OstrelGuids.h"
#include "Tools/Ostrel/RawToRinexObject.h"
#include "Tools/Ostrel/Registration.h"
#include "platform/com/ClassFactory.h"

#include <dlfcn.h>

#include <filesystem>

namespace {

using platform::com::ClassFactory;

platform::com::ModuleLock& moduleLock() {
  static platform::com::ModuleLock lock;
  return lock;
}

// The module's own reference to each class object.
class ClassObjects {
 public:
  ClassObjects()
      : qrd2Rnx_(make(&ostrel::RawToRinexObject::createOlder)),
        qrd42Rnx_(make(&ostrel::RawToRinexObject::createNewer)),
        rnx2CompactRnx_(make(&ostrel::CompactRinexObject::create)) {}
  ~ClassObjects() {
    qrd2Rnx_->Release();
    qrd42Rnx_->Release();
    rnx2CompactRnx_->Release();
  }
  ClassObjects(const ClassObjects&) = delete;
  ClassObjects& operator=(const ClassObjects&) = delete;

  ClassFactory* find(const CLSID& clsid) const {
    if (clsid == ostrel::CLSID_Qrd2Rnx) return qrd2Rnx_;
    if (clsid == ostrel::CLSID_Qrd42Rnx) return qrd42Rnx_;
    if (clsid == ostrel::CLSID_Rnx2CompactRnx) return rnx2CompactRnx_;
    return nullptr;
  }

 private:
  static ClassFactory* make(ClassFactory::Creator creator) {
    auto* factory = new ClassFactory(creator, moduleLock());
    factory->AddRef();
    return factory;
  }

  ClassFactory* qrd2Rnx_;
  ClassFactory* qrd42Rnx_;
  ClassFactory* rnx2CompactRnx_;
};

const ClassObjects& classObjects() {
  moduleLock();  // made first, so that it outlives the class objects
  static const ClassObjects objects;
  return objects;
}

// This library's own path, as it was loaded.
std::filesystem::path modulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&modulePath), &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

}  // namespace

#define OSTREL_ENTRY extern "C" __attribute__((visibility("default")))

OSTREL_ENTRY HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  ClassFactory* factory = classObjects().find(clsid);
  if (factory == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  return factory->QueryInterface(iid, object);
}

OSTREL_ENTRY HRESULT DllCanUnloadNow() { return moduleLock().count() == 0 ? S_OK : S_FALSE; }

OSTREL_ENTRY HRESULT DllRegisterServer() {
  const std::filesystem::path path = modulePath();
  return path.empty() ? E_FAIL : ostrel::registerServer(path);
}

OSTREL_ENTRY HRESULT DllUnregisterServer() {
  const std::filesystem::path path = modulePath();
  return path.empty() ? E_FAIL : ostrel::unregisterServer(path);
}
