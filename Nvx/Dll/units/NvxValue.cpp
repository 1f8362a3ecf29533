/*
 * Binds a number to unit settings and converts between units by way of one standard unit per kind,
 * radians or metres. Conversions without an explicit unit take it from the bound settings, which
 * must therefore be present. Owned settings are deleted when others are bound or the value is
 * destroyed.
 */
#include "Nvx/Dll/units/NvxValue.h"

#include "maker/qv32220/Qv32Angles.h"

namespace {

const double kPi = 3.141592653589793;
const double kRadiansPerDegree = kPi / 180.0;
const double kRadiansPerGrad = kPi / 200.0;
const double kTwoPi = 2.0 * kPi;
// The US survey foot is 1200/3937 metre, slightly longer than the international foot.
const double kUsSurveyFoot = 0.3048006096012192;
const double kInternationalFoot = 0.3048;

// value in unit into the standard unit; false for a unit without conversion.
bool toStandard(double value, long unit, double& out) {
  switch (unit) {
    case NVX_UNIT_DEGREE: out = value * kRadiansPerDegree; return true;
    // Both units hold the same packed number and differ only in display: 12.3045 means 12 degrees
    // 30 minutes 45 seconds, about 0.21838 radians.
    case NVX_UNIT_DMS:
    case NVX_UNIT_DMS_DECIMAL: out = Qv32DMS2Rad(value); return true;
    case NVX_UNIT_GRAD: out = value * kRadiansPerGrad; return true;
    case NVX_UNIT_GON_CCC:
    case NVX_UNIT_GON: out = Qv32GCCC2Rad(value); return true;
    case NVX_UNIT_REVOLUTION: out = value * kTwoPi; return true;
    case NVX_UNIT_RADIAN:
    case NVX_UNIT_METRE: out = value; return true;
    case NVX_UNIT_US_SURVEY_FOOT: out = value * kUsSurveyFoot; return true;
    case NVX_UNIT_INTERNATIONAL_FOOT: out = value * kInternationalFoot; return true;
    default: return false;
  }
}

// Mirrors toStandard, so a new unit needs a case in both. Only the packed angle units use
// decimals.
bool fromStandard(double value, long unit, double& out, int decimals) {
  switch (unit) {
    case NVX_UNIT_DEGREE: out = value / kRadiansPerDegree; return true;
    case NVX_UNIT_DMS:
    case NVX_UNIT_DMS_DECIMAL: out = Qv32Rad2DMS(value, decimals); return true;
    case NVX_UNIT_GRAD: out = value / kRadiansPerGrad; return true;
    case NVX_UNIT_GON_CCC:
    case NVX_UNIT_GON: out = Qv32Rad2GCCC(value, decimals); return true;
    case NVX_UNIT_REVOLUTION: out = value / kTwoPi; return true;
    case NVX_UNIT_RADIAN:
    case NVX_UNIT_METRE: out = value; return true;
    case NVX_UNIT_US_SURVEY_FOOT: out = value / kUsSurveyFoot; return true;
    case NVX_UNIT_INTERNATIONAL_FOOT: out = value / kInternationalFoot; return true;
    default: return false;
  }
}

}  // namespace

// The precision is copied once, here; binding other settings later does not change it.
CNvxValue::CNvxValue(CNvxUnitSettings* settings, int owns)
    : m_pUnitSettings(settings), m_bOwnsSettings(owns), m_nPrecision(settings != nullptr ? settings->Precision() : 6) {}

CNvxValue::~CNvxValue() { Release(); }

// Accepts each value and returns 1, whereas Convert reports success with 0.
int CNvxValue::SetDouble(double value) {
  m_dValue = value;
  return 1;
}

// The old settings are released first, so settings must not be the object this value already owns.
void CNvxValue::UnitSettings(CNvxUnitSettings* settings, int owns) {
  Release();
  m_pUnitSettings = settings;
  m_bOwnsSettings = owns;
}

void CNvxValue::GetUnitAbbreviation(CString& out) { m_pUnitSettings->GetUnitAbbreviation(out); }

int CNvxValue::ConvertToStd(const char* text) { return ConvertToStd(text, m_pUnitSettings->Unit()); }
int CNvxValue::ConvertToStd(double number) { return ConvertToStd(number, m_pUnitSettings->Unit()); }
// The cast makes the unit argument a long, since Unit() returns int.
int CNvxValue::ConvertStdTo(CString& out) { return ConvertStdTo(out, static_cast<long>(m_pUnitSettings->Unit())); }
int CNvxValue::ConvertStdTo(double& out) { return ConvertStdTo(out, static_cast<long>(m_pUnitSettings->Unit())); }

// Converting 180 from unit 11 to 14 goes through pi radians to 200. Both units must be of the same
// kind, as this is not checked.
int CNvxValue::Convert(double value, long from, double& out, long to, int decimals) {
  // Equal units skip the conversion, so the number stays exact and even a unit without conversion
  // succeeds.
  if (from == to) {
    out = value;
    return 0;
  }
  // On failure out stays 0.0 and the result is 1.
  out = 0.0;
  double standard = 0.0;
  if (!toStandard(value, from, standard)) return 1;
  double converted = 0.0;
  if (!fromStandard(standard, to, converted, decimals)) return 1;
  out = converted;
  return 0;
}

int CNvxValue::Status() {
  int status = m_nStatus;
  m_nStatus = 0;
  return status;
}

void CNvxValue::Status(int status) {
  // The first error wins until Status() reads and clears it.
  if (m_nStatus == 0) m_nStatus = status;
}

void CNvxValue::Release() {
  if (m_bOwnsSettings) delete m_pUnitSettings;
  // Clearing pointer and flag keeps a second Release, such as the destructor's, from deleting
  // again.
  m_pUnitSettings = nullptr;
  m_bOwnsSettings = 0;
}
