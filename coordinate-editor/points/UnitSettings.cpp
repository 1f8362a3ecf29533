/*
 * Converts coordinates between linear units by way of metres.
 */
#include "coordinate-editor/points/UnitSettings.h"

namespace mirel {

double UnitFactor(int unitCode) {
  switch (unitCode) {
    // 1200/3937 metre, the definition of this foot, as a double.
    case kUnitUsSurveyFoot: return 0.3048006096012192;
    case kUnitInternationalFoot: return 0.3048;
    default: return 1.0;
  }
}

double ToOutputUnit(double value, int fileUnit, const UnitSettings& settings) {
  return value * UnitFactor(fileUnit) / UnitFactor(settings.unit);
}

}  // namespace mirel
