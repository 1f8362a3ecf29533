#pragma once
// The class factory of one class of a server module. The module keeps one reference for its
// life; each further reference holds one module lock (taken when the count rises from 1 to 2,
// given back when it falls to 1). The counts are interlocked.

#include "platform/com/ModuleLock.h"
#include "platform/com/Unknown.h"

#include <atomic>

namespace platform::com {

class ClassFactory final : public IClassFactory {
 public:
  // Makes a new object, aggregated when outer is given, and answers its own IUnknown with a
  // count of 0; null when it cannot be made.
  using Creator = IUnknown* (*)(IUnknown* outer, ModuleLock& module);

  ClassFactory(Creator creator, ModuleLock& module) : creator_(creator), module_(module) {}
  ClassFactory(const ClassFactory&) = delete;
  ClassFactory& operator=(const ClassFactory&) = delete;

  HRESULT QueryInterface(const IID& iid, void** object) override;
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  // An outer object may only ask for IUnknown; the object goes again when it does not answer iid.
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override;
  HRESULT LockServer(int lock) override;

 private:
  ~ClassFactory() = default;

  Creator creator_;
  ModuleLock& module_;
  std::atomic<std::uint32_t> references_{0};
};

}  // namespace platform::com
