#pragma once
// The members of IRnx2CompactRnx by name and DISPID with their type information, and a
// dispatched call made on the interface.

#include "Tools/Ostrel/OstrelInterfaces.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/TypeInfo.h"

namespace ostrel {

const platform::com::DispatchTable& rnx2CompactRnxMembers();
// The interface's type information (dual, OLE automation, non-extensible, version 1.0).
ITypeInfo& rnx2CompactRnxTypeInfo();
HRESULT callRnx2CompactRnx(IRnx2CompactRnx& object, DISPID member, VARIANT* arguments, VARIANT* result);

}  // namespace ostrel
