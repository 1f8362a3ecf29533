#pragma once
// The members of IQrd2Rnx by name and DISPID with their type information, and a dispatched
// call made on the interface.

#include "Tools/Ostrel/OstrelInterfaces.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/TypeInfo.h"

namespace ostrel {

const platform::com::DispatchTable& qrd2RnxMembers();
// The interface's type information (dual, OLE automation, non-extensible, version 1.0).
ITypeInfo& qrd2RnxTypeInfo();
// arguments in their natural order, of the kinds the table declares.
HRESULT callQrd2Rnx(IQrd2Rnx& object, DISPID member, VARIANT* arguments, VARIANT* result);

}  // namespace ostrel
