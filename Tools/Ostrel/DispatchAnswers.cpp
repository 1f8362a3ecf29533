/*
 * Answers the IDispatch questions that need only a member table, checking the reserved interface
 * id before handing name lookups and calls to the table.
 */
#include "Tools/Ostrel/DispatchAnswers.h"

namespace ostrel {

HRESULT typeInfoCount(std::uint32_t* count) {
  if (count == nullptr) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT idsOfNames(const platform::com::DispatchTable& table, const IID& iid, const OLECHAR* const* names,
                   std::uint32_t count, DISPID* ids) {
  if (!(iid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  return table.idsOfNames(names, count, ids);
}

HRESULT invokeMember(const platform::com::DispatchTable& table, const IID& iid, DISPID member, std::uint16_t flags,
                     DISPPARAMS* parameters, VARIANT* result, std::uint32_t* argumentError,
                     const platform::com::MemberCall& call) {
  // COM reserves this parameter as IID_NULL; any other value is refused before arguments are
  // looked at.
  if (!(iid == IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  return table.invoke(member, flags, parameters, result, argumentError, call);
}

}  // namespace ostrel
