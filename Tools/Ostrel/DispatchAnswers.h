#pragma once
// IDispatch as the server's objects answer it: from the member tables of their dual
// interfaces (Qrd2RnxMembers.h, Rnx2CompactRnxMembers.h), with one type information each.

#include "platform/com/DispatchTable.h"

namespace ostrel {

// 1: the dual interface's type information.
HRESULT typeInfoCount(std::uint32_t* count);
// The member's DISPID; DISP_E_UNKNOWNINTERFACE unless iid is IID_NULL.
HRESULT idsOfNames(const platform::com::DispatchTable& table, const IID& iid, const OLECHAR* const* names,
                   std::uint32_t count, DISPID* ids);
HRESULT invokeMember(const platform::com::DispatchTable& table, const IID& iid, DISPID member, std::uint16_t flags,
                     DISPPARAMS* parameters, VARIANT* result, std::uint32_t* argumentError,
                     const platform::com::MemberCall& call);

}  // namespace ostrel
