/*
 * Sets up two angle edits that differ in their value object, hemisphere letters, limits in radians
 * and degree range, and otherwise rely on the shared angle edit.
 */
#include "Nvx/Dll/controls/NvxEditLatLon.h"

IMPLEMENT_DYNCREATE(CNvxEditLatitude, CNvxEditValueAngle)
IMPLEMENT_DYNCREATE(CNvxEditLongitude, CNvxEditValueAngle)

CNvxEditLatitude::CNvxEditLatitude() : CNvxEditValueAngle(&m_valueLatitude) {
  // The base constructor received the address of m_valueLatitude before that member was
  // constructed, so it may keep the pointer but not use the object.
  SetSignType(eSignNorthSouth);
  SetRange(-kLimit, kLimit);
}

// The fields go before the value object they read.
CNvxEditLatitude::~CNvxEditLatitude() { DestroyAdditionalEditFields(); }

void CNvxEditLatitude::OnRangeDegree(eSignType type, int unit, long& minimum, long& maximum) {
  NvxAngleDegreeRange(NvxAngleKind::Latitude, type, unit, minimum, maximum);
}

int CNvxEditLatitude::ResetAttributes() {
  // The sign type and limits are put back only after the base reset has succeeded.
  if (!CNvxEditFloating::ResetAttributes()) return FALSE;
  SetSignType(eSignNorthSouth);
  SetRange(-kLimit, kLimit);
  return TRUE;
}

CNvxEditLongitude::CNvxEditLongitude() : CNvxEditValueAngle(&m_valueLongitude) {
  SetSignType(eSignEastWest);
  SetRange(-kLimit, kLimit);
}

// The member value object dies after this body but before the base destructor runs, which would be
// too late for the fields.
CNvxEditLongitude::~CNvxEditLongitude() { DestroyAdditionalEditFields(); }

void CNvxEditLongitude::OnRangeDegree(eSignType type, int unit, long& minimum, long& maximum) {
  NvxAngleDegreeRange(NvxAngleKind::Longitude, type, unit, minimum, maximum);
}

int CNvxEditLongitude::ResetAttributes() {
  if (!CNvxEditFloating::ResetAttributes()) return FALSE;
  SetSignType(eSignEastWest);
  SetRange(-kLimit, kLimit);
  return TRUE;
}
