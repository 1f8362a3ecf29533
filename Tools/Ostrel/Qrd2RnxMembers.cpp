/*
 * Describes IQrd2Rnx to late-bound clients and carries out their calls. The table gives names,
 * argument kinds and DISPIDs, the type information is built on that table, and callQrd2Rnx turns a
 * DISPID with its arguments into a call on the interface. The table and the switch must agree: a
 * member added or changed in one needs the same change in the other, as well as in the DISPID
 * enumeration.
 */
#include "Tools/Ostrel/Qrd2RnxMembers.h"

#include "Tools/Ostrel/OstrelGuids.h"

namespace ostrel {

using platform::com::DispatchTable;
using platform::com::MemberKind;

const DispatchTable& qrd2RnxMembers() {
  // Built on first use and then shared by all objects. A row holds DISPID, name, kind, argument
  // types, result type, argument names and help text: AddComment takes VT_I4 then VT_BSTR, named
  // Type and Comment, and returns nothing (VT_EMPTY). Property puts list the type of the new value
  // but no argument name. Enumerations are declared as VT_I4.
  static const DispatchTable table({
      {DISPID_IQrd2Rnx_Convert, "Convert", MemberKind::Method, {VT_BSTR},
       VT_EMPTY, {"TargetPath"}, "method Convert"},
      {DISPID_IQrd2Rnx_AddSourceFile, "AddSourceFile", MemberKind::Method, {VT_BSTR},
       VT_EMPTY, {"SourceFile"}, "method AddSourceFile"},
      {DISPID_IQrd2Rnx_AddComment, "AddComment", MemberKind::Method, {VT_I4, VT_BSTR},
       VT_EMPTY, {"Type", "Comment"}, "method AddComment"},
      {DISPID_IQrd2Rnx_SetStartTime, "SetStartTime", MemberKind::Method, {VT_I4, VT_I4},
       VT_EMPTY, {"GPSWeek", "GPSMsecs"}, "method SetStartTime : Convert epochs later then this"},
      {DISPID_IQrd2Rnx_SetEndTime, "SetEndTime", MemberKind::Method, {VT_I4, VT_I4},
       VT_EMPTY, {"GPSWeek", "GPSMsecs"}, "method SetEndTime : Convert epochs prior to this"},
      {DISPID_IQrd2Rnx_CreatedRinexFile, "CreatedRinexFile", MemberKind::PropertyGet, {VT_I4},
       VT_BSTR, {"FileTypeFlag"}, "property CreatedRinexFile : Get the create Rinex file by single type"},
      {DISPID_IQrd2Rnx_Decimation, "Decimation", MemberKind::PropertyPut, {VT_I4},
       VT_EMPTY, {}, "property Decimation : Decimate output"},
      {DISPID_IQrd2Rnx_ForceKinematic, "ForceKinematic", MemberKind::PropertyPut, {VT_BOOL},
       VT_EMPTY, {}, "property ForceKinematic"},
      {DISPID_IQrd2Rnx_ObservationTypes, "ObservationTypes", MemberKind::PropertyPut, {VT_I4},
       VT_EMPTY, {}, "property ObservationTypes : Set requested observation types"},
      {DISPID_IQrd2Rnx_TargetFileTypes, "TargetFileTypes", MemberKind::PropertyPut, {VT_I4},
       VT_EMPTY, {}, "property TargetFileTypes : Set requested output files"},
      {DISPID_IQrd2Rnx_FileNameCreation, "FileNameCreation", MemberKind::PropertyPut, {VT_I4},
       VT_EMPTY, {}, "property FileNameCreation : Set file name creation type"},
      {DISPID_IQrd2Rnx_ProgramVersion, "ProgramVersion", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property ProgramVersion"},
      {DISPID_IQrd2Rnx_AntennaName, "AntennaName", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property AntennaName : Used only if not in QRD"},
      {DISPID_IQrd2Rnx_AntennaSerialNumber, "AntennaSerialNumber", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property AntennaSerialNumber : Used only if not in QRD"},
      {DISPID_IQrd2Rnx_AgencyName, "AgencyName", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property AgencyName"},
      {DISPID_IQrd2Rnx_Observer, "Observer", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property Observer"},
      {DISPID_IQrd2Rnx_RunBy, "RunBy", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property RunBy"},
      {DISPID_IQrd2Rnx_MeteoModel, "MeteoModel", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property MeteoModel"},
      {DISPID_IQrd2Rnx_MeteoType, "MeteoType", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property MeteoType"},
      {DISPID_IQrd2Rnx_AuxModel, "AuxModel", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property AuxModel"},
      {DISPID_IQrd2Rnx_AuxType, "AuxType", MemberKind::PropertyPut, {VT_BSTR},
       VT_EMPTY, {}, "property AuxType"},
  });
  return table;
}

ITypeInfo& qrd2RnxTypeInfo() {
  // Calling qrd2RnxMembers() here completes the table first, so it also outlives this object at
  // exit.
  static platform::com::DualInterfaceTypeInfo info({IID_IQrd2Rnx, "IQrd2Rnx", "IQrd2Rnx Interface", 1, 0}, qrd2RnxMembers());
  return info;
}

// Reads the union field of each argument without looking at its vt, so the arguments must already
// have the count and types of the member's table row.
HRESULT callQrd2Rnx(IQrd2Rnx& object, DISPID member, VARIANT* a, VARIANT* result) {
  switch (member) {
    case DISPID_IQrd2Rnx_Convert: return object.Convert(a[0].bstrVal);
    case DISPID_IQrd2Rnx_AddSourceFile: return object.AddSourceFile(a[0].bstrVal);
    // The cast checks no range; a number outside the enumeration reaches the object, which has to
    // deal with it.
    case DISPID_IQrd2Rnx_AddComment: return object.AddComment(static_cast<CommentType>(a[0].lVal), a[1].bstrVal);
    // Natural order means a[0] is the week and a[1] the milliseconds, the reverse of how
    // DISPPARAMS stores them.
    case DISPID_IQrd2Rnx_SetStartTime: return object.SetStartTime(a[0].lVal, a[1].lVal);
    case DISPID_IQrd2Rnx_SetEndTime: return object.SetEndTime(a[0].lVal, a[1].lVal);
    case DISPID_IQrd2Rnx_CreatedRinexFile: {
      // The only member with a result. The string goes to a local first, so a failed call leaves
      // the VARIANT as it was.
      BSTR value = nullptr;
      const HRESULT got = object.get_CreatedRinexFile(a[0].lVal, &value);
      if (SUCCEEDED(got)) {
        // From here the VARIANT owns the string and whoever clears it frees it; result must not be
        // null for this member.
        result->vt = VT_BSTR;
        result->bstrVal = value;
      }
      return got;
    }
    case DISPID_IQrd2Rnx_Decimation: return object.put_Decimation(a[0].lVal);
    // Passed on as the raw VARIANT_BOOL, where true is -1; the object reduces it to 0 or 1.
    case DISPID_IQrd2Rnx_ForceKinematic: return object.put_ForceKinematic(a[0].boolVal);
    case DISPID_IQrd2Rnx_ObservationTypes: return object.put_ObservationTypes(a[0].lVal);
    case DISPID_IQrd2Rnx_TargetFileTypes: return object.put_TargetFileTypes(a[0].lVal);
    case DISPID_IQrd2Rnx_FileNameCreation:
      return object.put_FileNameCreation(static_cast<FileNameCreationType>(a[0].lVal));
    case DISPID_IQrd2Rnx_ProgramVersion: return object.put_ProgramVersion(a[0].bstrVal);
    case DISPID_IQrd2Rnx_AntennaName: return object.put_AntennaName(a[0].bstrVal);
    case DISPID_IQrd2Rnx_AntennaSerialNumber: return object.put_AntennaSerialNumber(a[0].bstrVal);
    case DISPID_IQrd2Rnx_AgencyName: return object.put_AgencyName(a[0].bstrVal);
    case DISPID_IQrd2Rnx_Observer: return object.put_Observer(a[0].bstrVal);
    case DISPID_IQrd2Rnx_RunBy: return object.put_RunBy(a[0].bstrVal);
    case DISPID_IQrd2Rnx_MeteoModel: return object.put_MeteoModel(a[0].bstrVal);
    case DISPID_IQrd2Rnx_MeteoType: return object.put_MeteoType(a[0].bstrVal);
    case DISPID_IQrd2Rnx_AuxModel: return object.put_AuxModel(a[0].bstrVal);
    case DISPID_IQrd2Rnx_AuxType: return object.put_AuxType(a[0].bstrVal);
  }
  // Reached by numbers outside the enumeration, such as 0 or 22, as its members run from 1 to 21.
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace ostrel
