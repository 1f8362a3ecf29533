/*
 * Describes the interface's members in one static table, builds the type information from that
 * table and turns a dispatched call into the matching method call. The argument kinds in the table
 * matter to the call: bstrVal is read without a look at vt, so the arguments must already be
 * BSTRs. An id outside the switch gives DISP_E_MEMBERNOTFOUND.
 */
#include "Tools/Ostrel/Rnx2CompactRnxMembers.h"

#include "Tools/Ostrel/OstrelGuids.h"

namespace ostrel {

using platform::com::DispatchTable;
using platform::com::MemberKind;

const DispatchTable& rnx2CompactRnxMembers() {
  static const DispatchTable table({
      {DISPID_IRnx2CompactRnx_Convert, "Convert", MemberKind::Method, {VT_BSTR},
       VT_EMPTY, {"TargetPath"}, "method Convert"},
      {DISPID_IRnx2CompactRnx_SourceFile, "SourceFile", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property SourceFile"},
      {DISPID_IRnx2CompactRnx_ProgramVersion, "ProgramVersion", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property ProgramVersion"},
      {DISPID_IRnx2CompactRnx_CreatedCompactRinexFile, "CreatedCompactRinexFile", MemberKind::PropertyGet, {},
       VT_BSTR, {}, "property CreatedCompactRinexFile : Get the create compact Rinex"},
  });
  return table;
}

ITypeInfo& rnx2CompactRnxTypeInfo() {
  // Built on first use, after the table it is given, so the table is also destroyed later.
  static platform::com::DualInterfaceTypeInfo info({IID_IRnx2CompactRnx, "IRnx2CompactRnx", "IRnx2CompactRnx Interface", 1, 0}, rnx2CompactRnxMembers());
  return info;
}

HRESULT callRnx2CompactRnx(IRnx2CompactRnx& object, DISPID member, VARIANT* a, VARIANT* result) {
  switch (member) {
    case DISPID_IRnx2CompactRnx_Convert: return object.Convert(a[0].bstrVal);
    case DISPID_IRnx2CompactRnx_SourceFile: return object.put_SourceFile(a[0].bstrVal);
    case DISPID_IRnx2CompactRnx_ProgramVersion: return object.put_ProgramVersion(a[0].bstrVal);
    case DISPID_IRnx2CompactRnx_CreatedCompactRinexFile: {
      BSTR value = nullptr;
      const HRESULT got = object.get_CreatedCompactRinexFile(&value);
      if (SUCCEEDED(got)) {
        // The new string passes to result, whose receiver frees it; on failure result stays as it
        // was.
        result->vt = VT_BSTR;
        result->bstrVal = value;
      }
      return got;
    }
  }
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace ostrel
