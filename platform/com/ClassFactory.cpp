/*
 * Hands out objects of one class through a creator function, while its own reference count and
 * LockServer hold or free the module's lock.
 */
#include "platform/com/ClassFactory.h"

#include <new>

namespace platform::com {

HRESULT ClassFactory::QueryInterface(const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!(iid == IID_IUnknown) && !(iid == IID_IClassFactory)) return E_NOINTERFACE;
  AddRef();
  *object = static_cast<IClassFactory*>(this);
  return S_OK;
}

std::uint32_t ClassFactory::AddRef() {
  const std::uint32_t count = ++references_;
  if (count == 2) module_.lock();
  return count;
}

std::uint32_t ClassFactory::Release() {
  // The decremented value is kept locally because the members are gone after delete.
  const std::uint32_t count = --references_;
  if (count == 1) module_.unlock();
  if (count == 0) delete this;
  return count;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, const IID& iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // An outer object must receive the inner IUnknown, so another iid is refused before anything is
  // created.
  if (outer != nullptr && !(iid == IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  IUnknown* created = nullptr;
  try {
    created = creator_(outer, module_);
  } catch (const std::bad_alloc&) {
    created = nullptr;
  }
  if (created == nullptr) return E_OUTOFMEMORY;
  // Held for the query, so that a refused query destroys the object again.
  created->AddRef();
  // The count goes 0, 1 for the hold, 2 for the answer, then 1 after Release, which is the
  // caller's.
  const HRESULT answered = created->QueryInterface(iid, object);
  created->Release();
  return answered;
}

HRESULT ClassFactory::LockServer(int lock) {
  if (lock) module_.lock();
  else module_.unlock();
  return S_OK;
}

}  // namespace platform::com
