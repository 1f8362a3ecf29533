#pragma once
// The reference counting and interface queries of a server object that may be aggregated.
// The object's own IUnknown (innerUnknown) counts its references and answers its queries; the
// interfaces it offers forward AddRef, Release and QueryInterface to the controlling unknown:
// the outer object when it is aggregated, else its own. The count starts at 0 and is not
// interlocked (the objects live in one thread's apartment); the last Release deletes the
// object. A live object holds one lock of its module.

#include "platform/com/ModuleLock.h"
#include "platform/com/Unknown.h"

namespace platform::com {

template <class... Interfaces>
class AggregatableObject : public Interfaces... {
 public:
  AggregatableObject(const AggregatableObject&) = delete;
  AggregatableObject& operator=(const AggregatableObject&) = delete;

  HRESULT QueryInterface(const IID& iid, void** object) override { return controlling_->QueryInterface(iid, object); }
  std::uint32_t AddRef() override { return controlling_->AddRef(); }
  std::uint32_t Release() override { return controlling_->Release(); }

  // What the class factory hands out (to the outer object when aggregated).
  IUnknown* innerUnknown() { return &inner_; }

 protected:
  AggregatableObject(IUnknown* outer, ModuleLock& module)
      : controlling_(outer != nullptr ? outer : &inner_), module_(module) {
    module_.lock();
  }
  virtual ~AggregatableObject() { module_.unlock(); }

  // The object's interface for iid (not IUnknown) as the IUnknown at its start, or null.
  virtual IUnknown* findInterface(const IID& iid) = 0;

 private:
  class Inner final : public IUnknown {
   public:
    explicit Inner(AggregatableObject& owner) : owner_(owner) {}
    HRESULT QueryInterface(const IID& iid, void** object) override {
      if (object == nullptr) return E_POINTER;
      *object = nullptr;
      IUnknown* found = iid == IID_IUnknown ? this : owner_.findInterface(iid);
      if (found == nullptr) return E_NOINTERFACE;
      found->AddRef();
      *object = found;
      return S_OK;
    }
    std::uint32_t AddRef() override { return ++owner_.references_; }
    std::uint32_t Release() override {
      const std::uint32_t left = --owner_.references_;
      if (left == 0) delete &owner_;
      return left;
    }

   private:
    AggregatableObject& owner_;
  };

  Inner inner_{*this};
  IUnknown* controlling_;
  ModuleLock& module_;
  std::uint32_t references_ = 0;
};

}  // namespace platform::com
