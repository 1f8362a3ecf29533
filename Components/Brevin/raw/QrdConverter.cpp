/*
 * Keeps the set of requested observation types and turns down the text setters with E_NOTIMPL.
 */
#include "Components/Brevin/raw/QrdConverter.h"

#include <new>

HRESULT CQrdConverter::put_AntennaName(const CString&) { return E_NOTIMPL; }
HRESULT CQrdConverter::put_AntennaSerialNumber(const CString&) { return E_NOTIMPL; }
HRESULT CQrdConverter::put_AgencyName(const CString&) { return E_NOTIMPL; }
HRESULT CQrdConverter::put_Observer(const CString&) { return E_NOTIMPL; }
HRESULT CQrdConverter::put_RunBy(const CString&) { return E_NOTIMPL; }

HRESULT CQrdConverter::AddObservationType(ObservationType type) {
  try {
    observationTypes_.insert(type);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

// Zero in onlyIfEmpty replaces an existing selection, while nonzero keeps one that was added
// earlier. The cast is valid because the loop covers the values 0 to kObservationTypeCount - 1.
void CQrdConverter::SetDefaultObservationType(int onlyIfEmpty) {
  if (onlyIfEmpty && !observationTypes_.empty()) return;
  observationTypes_.clear();
  for (int type = 0; type < kObservationTypeCount; ++type) AddObservationType(static_cast<ObservationType>(type));
}
