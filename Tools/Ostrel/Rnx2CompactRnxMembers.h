#pragma once
// The members of IRnx2CompactRnx by name and DISPID, and a dispatched call made on the interface.

#include "Tools/Ostrel/OstrelInterfaces.h"
#include "platform/com/DispatchTable.h"

namespace ostrel {

const platform::com::DispatchTable& rnx2CompactRnxMembers();
HRESULT callRnx2CompactRnx(IRnx2CompactRnx& object, DISPID member, VARIANT* arguments, VARIANT* result);

}  // namespace ostrel
