#pragma once
// The members of IQrd2Rnx by name and DISPID, and a dispatched call made on the interface.

#include "Tools/Ostrel/OstrelInterfaces.h"
#include "platform/com/DispatchTable.h"

namespace ostrel {

const platform::com::DispatchTable& qrd2RnxMembers();
// arguments in their natural order, of the kinds the table declares.
HRESULT callQrd2Rnx(IQrd2Rnx& object, DISPID member, VARIANT* arguments, VARIANT* result);

}  // namespace ostrel
