#pragma once
// What every object of the server shares: aggregation and counting (AggregatableObject), its
// interfaces in the order IUnknown, the dual interface, IDispatch (the same implementation)
// and IObjectSafety, IDispatch served from the dual interface's member table and type information, and the safety
// answers of ObjectSafetyAnswers.h.

#include "Tools/Ostrel/DispatchAnswers.h"
#include "Tools/Ostrel/ObjectSafetyAnswers.h"
#include "platform/com/AggregatableObject.h"
#include "platform/com/ObjectSafety.h"
#include "platform/com/TypeInfo.h"

namespace ostrel {

template <class Dual>
class ServerObject : public platform::com::AggregatableObject<Dual, IObjectSafety> {
 public:
  HRESULT GetTypeInfoCount(std::uint32_t* count) override { return typeInfoCount(count); }
  HRESULT GetTypeInfo(std::uint32_t index, LCID, void** typeInfo) override {
    return platform::com::typeInfoAt(typeInformation(), index, typeInfo);
  }
  HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, std::uint32_t count, LCID,
                        DISPID* ids) override {
    return idsOfNames(members(), iid, names, count, ids);
  }
  HRESULT Invoke(DISPID member, const IID& iid, LCID, std::uint16_t flags, DISPPARAMS* parameters, VARIANT* result,
                 std::uint32_t* argumentError) override {
    return invokeMember(members(), iid, member, flags, parameters, result, argumentError,
                        [this](DISPID id, VARIANT* arguments, VARIANT* value) { return call(id, arguments, value); });
  }

  HRESULT GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported, std::uint32_t* enabled) override {
    return getSafetyOptions(*this->innerUnknown(), iid, supported, enabled);
  }
  HRESULT SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask, std::uint32_t enabled) override {
    return setSafetyOptions(*this->innerUnknown(), iid, mask, enabled);
  }

 protected:
  ServerObject(IUnknown* outer, platform::com::ModuleLock& module, const IID& dualIid)
      : platform::com::AggregatableObject<Dual, IObjectSafety>(outer, module), dualIid_(dualIid) {}

  // The dual interface's members with its type information, and a dispatched call of one of them.
  virtual const platform::com::DispatchTable& members() const = 0;
  virtual ITypeInfo& typeInformation() const = 0;
  virtual HRESULT call(DISPID member, VARIANT* arguments, VARIANT* result) = 0;

  IUnknown* findInterface(const IID& iid) override {
    if (iid == dualIid_ || iid == IID_IDispatch) return static_cast<Dual*>(this);
    if (iid == IID_IObjectSafety) return static_cast<IObjectSafety*>(this);
    return nullptr;
  }

 private:
  IID dualIid_;
};

}  // namespace ostrel
