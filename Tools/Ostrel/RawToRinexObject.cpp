/*
 * Adapts a raw-to-RINEX converter to IQrd2Rnx; the two creators differ only in the converter they
 * hand over. Setters check or convert their values and pass them straight to the converter, while
 * comments gather in the object until Convert lends them out. Convert refills produced_, which
 * get_CreatedRinexFile searches, so names are available only after a conversion.
 */
#include "Tools/Ostrel/RawToRinexObject.h"

#include "Components/Brevin/raw/Qrd2Rinex.h"
#include "Components/Brevin/raw/Qrd42Rinex.h"
#include "Components/Brevin/rinex/RinexCommentContainer.h"
#include "Tools/Ostrel/OstrelGuids.h"
#include "Tools/Ostrel/Qrd2RnxMembers.h"
#include "Tools/Ostrel/ServerText.h"

#include <new>

namespace ostrel {
namespace {

// Must equal the size of comments_, since it bounds the index into that array.
constexpr int kCommentTypes = 5;
// Observation types 0 to 10 are requested by the bits of their positions.
constexpr int kObservationTypeBits = 11;

// The container files comment type k under target file type k - 1 (common under -1).
TargetFileType targetOf(int commentType) { return static_cast<TargetFileType>(commentType - 1); }

}  // namespace

RawToRinexObject::RawToRinexObject(IUnknown* outer, platform::com::ModuleLock& module,
                                   std::unique_ptr<CQrd2RinexBase> converter)
    : ServerObject(outer, module, IID_IQrd2Rnx), converter_(std::move(converter)) {}

IUnknown* RawToRinexObject::createOlder(IUnknown* outer, platform::com::ModuleLock& module) {
  auto* object = new (std::nothrow) RawToRinexObject(outer, module, std::make_unique<CQrd2Rinex>());
  return object == nullptr ? nullptr : object->innerUnknown();
}

IUnknown* RawToRinexObject::createNewer(IUnknown* outer, platform::com::ModuleLock& module) {
  auto* object = new (std::nothrow) RawToRinexObject(outer, module, std::make_unique<CQrd42Rinex>());
  return object == nullptr ? nullptr : object->innerUnknown();
}

const platform::com::DispatchTable& RawToRinexObject::members() const { return qrd2RnxMembers(); }

ITypeInfo& RawToRinexObject::typeInformation() const { return qrd2RnxTypeInfo(); }

HRESULT RawToRinexObject::call(DISPID member, VARIANT* arguments, VARIANT* result) {
  return callQrd2Rnx(*this, member, arguments, result);
}

HRESULT RawToRinexObject::Convert(BSTR targetPath) {
  // Emptied before the path check, so a rejected call does not leave the previous conversion's
  // files on the list.
  produced_.RemoveAll();
  CString folder;
  if (!pathFromBstr(targetPath, folder)) return E_INVALIDARG;
  CRinexCommentContainer container;
  // The container receives pointers into comments_, not the texts: type 0 goes under -1, type 1
  // under 0 and type 4 under 3.
  for (int type = 0; type < kCommentTypes; ++type) container.SetComment(targetOf(type), &comments_[type]);
  rinexSettings().put_Comments(&container);
  HRESULT result = E_FAIL;
  // Catching everything keeps exceptions inside the COM boundary and also ensures that the reset
  // below runs; otherwise the converter would be left pointing at a destroyed local container.
  try {
    result = converter().Convert(folder, &produced_, CString());
  } catch (const std::bad_alloc&) {
    result = E_OUTOFMEMORY;
  } catch (...) {
    result = E_FAIL;
  }
  // The container goes with this call; the converter must not keep it.
  rinexSettings().put_Comments(nullptr);
  return result;
}

HRESULT RawToRinexObject::AddSourceFile(BSTR sourceFile) {
  CString path;
  if (!pathFromBstr(sourceFile, path)) return E_INVALIDARG;
  try {
    return converter().AddSourceFile(path);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT RawToRinexObject::AddComment(CommentType type, BSTR comment) {
  // An unknown type is dropped and still reported as success, before the text is looked at: type 5
  // gives S_OK even with text that cannot be converted.
  if (type < 0 || type >= kCommentTypes) return S_OK;
  CString text;
  if (!textFromBstr(comment, text)) return E_INVALIDARG;
  comments_[type].AddText(text);
  return S_OK;
}

HRESULT RawToRinexObject::SetStartTime(std::int32_t gpsWeek, std::int32_t gpsMsecs) {
  // No range check here: a negative number wraps, so -1 is passed as 4294967295.
  return converter().put_StartTime(static_cast<std::uint32_t>(gpsWeek), static_cast<std::uint32_t>(gpsMsecs));
}

HRESULT RawToRinexObject::SetEndTime(std::int32_t gpsWeek, std::int32_t gpsMsecs) {
  return converter().put_EndTime(static_cast<std::uint32_t>(gpsWeek), static_cast<std::uint32_t>(gpsMsecs));
}

HRESULT RawToRinexObject::get_CreatedRinexFile(std::int32_t fileTypeFlag, BSTR* value) {
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  // Zero has no bit that could match a file, so it is refused rather than answered with an empty
  // name.
  if (fileTypeFlag == 0) return E_INVALIDARG;
  std::int32_t count = 0;
  produced_.get_Count(&count);
  // The first file in list order that shares a bit with the flag wins. A flag of 5 (1 and 4)
  // matches a file of type 1 or of type 4, whichever was listed earlier.
  for (std::int32_t index = 0; index < count; ++index) {
    CString name;
    FileTypeFlag type{};
    produced_.get_FileData(index, name, &type, nullptr, nullptr, nullptr, nullptr);
    if ((static_cast<std::uint32_t>(type) & static_cast<std::uint32_t>(fileTypeFlag)) != 0)
      return bstrFromPath(name, value);
  }
  *value = platform::com::allocBstr(u"");
  // Finding no file is not an error: the caller gets an empty string with S_OK, and null only when
  // allocation failed.
  return *value == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT RawToRinexObject::put_Decimation(std::int32_t value) {
  return converter().put_Decimation(static_cast<std::uint32_t>(value));
}

HRESULT RawToRinexObject::put_ForceKinematic(VARIANT_BOOL value) {
  // VARIANT_TRUE is -1, so any nonzero value is reduced to 1.
  return rinexSettings().put_Kinematic(value != 0 ? 1 : 0);
}

HRESULT RawToRinexObject::put_ObservationTypes(std::int32_t value) {
  // With no bit set nothing is requested, which S_FALSE tells the caller without being a failure.
  if (value == 0) return S_FALSE;
  // A value of 5 requests types 0 and 2. Bits from 11 up are ignored, so 2048 alone adds nothing
  // yet returns S_OK.
  for (int k = 0; k < kObservationTypeBits; ++k)
    if ((static_cast<std::uint32_t>(value) >> k & 1u) != 0) rawSettings().AddObservationType(static_cast<ObservationType>(k));
  return S_OK;
}

HRESULT RawToRinexObject::put_TargetFileTypes(std::int32_t value) {
  return rinexSettings().put_TargetFileTypes(static_cast<std::uint32_t>(value));
}

HRESULT RawToRinexObject::put_FileNameCreation(FileNameCreationType value) {
  return rinexSettings().put_FileNameCreation(static_cast<RinexFileNameCreationType>(value));
}

// Setter runs only when the text converts, and its result becomes the caller's; text is a local,
// alive just for that call.
template <class Setter>
HRESULT RawToRinexObject::putText(BSTR value, Setter setter) {
  CString text;
  if (!textFromBstr(value, text)) return E_INVALIDARG;
  return setter(text);
}

HRESULT RawToRinexObject::put_ProgramVersion(BSTR value) {
  return putText(value, [this](const CString& t) { return converter().put_ProgramVersion(t); });
}
// Antenna, agency, observer and run-by texts go to the raw-data settings; the meteo and aux texts
// further down go to the RINEX settings.
HRESULT RawToRinexObject::put_AntennaName(BSTR value) {
  return putText(value, [this](const CString& t) { return rawSettings().put_AntennaName(t); });
}
HRESULT RawToRinexObject::put_AntennaSerialNumber(BSTR value) {
  return putText(value, [this](const CString& t) { return rawSettings().put_AntennaSerialNumber(t); });
}
HRESULT RawToRinexObject::put_AgencyName(BSTR value) {
  return putText(value, [this](const CString& t) { return rawSettings().put_AgencyName(t); });
}
HRESULT RawToRinexObject::put_Observer(BSTR value) {
  return putText(value, [this](const CString& t) { return rawSettings().put_Observer(t); });
}
HRESULT RawToRinexObject::put_RunBy(BSTR value) {
  return putText(value, [this](const CString& t) { return rawSettings().put_RunBy(t); });
}
HRESULT RawToRinexObject::put_MeteoModel(BSTR value) {
  return putText(value, [this](const CString& t) { return rinexSettings().put_MeteoModel(t); });
}
HRESULT RawToRinexObject::put_MeteoType(BSTR value) {
  return putText(value, [this](const CString& t) { return rinexSettings().put_MeteoType(t); });
}
HRESULT RawToRinexObject::put_AuxModel(BSTR value) {
  return putText(value, [this](const CString& t) { return rinexSettings().put_AuxModel(t); });
}
HRESULT RawToRinexObject::put_AuxType(BSTR value) {
  return putText(value, [this](const CString& t) { return rinexSettings().put_AuxType(t); });
}

}  // namespace ostrel
