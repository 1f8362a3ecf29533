#pragma once
// CNvxEditLatitude and CNvxEditLongitude: angle edits of geographic coordinates. Each has a
// value object of its own on the default latitude/longitude unit settings (so the angle
// unit-change message leaves them alone), shows the sign as a hemisphere letter (N/S, E/W)
// and holds a quarter or a half turn, two units in the last place inside +-90 and +-180
// degrees; the degrees field is limited alike.

#include "Nvx/Dll/controls/NvxEditValueAngle.h"

class NVX_API CNvxEditLatitude : public CNvxEditValueAngle {
  DECLARE_DYNCREATE(CNvxEditLatitude)

 public:
  static constexpr double kLimit = 1.5707963267948961;

  CNvxEditLatitude();
  ~CNvxEditLatitude() override;
  CNvxEditLatitude(const CNvxEditLatitude&) = delete;
  CNvxEditLatitude& operator=(const CNvxEditLatitude&) = delete;

  void OnRangeDegree(eSignType type, int unit, long& minimum, long& maximum) override;
  int ResetAttributes() override;

  CNvxEditLatitude& operator=(double value) { SetValue(value); return *this; }

 private:
  CNvxValueAngleLat m_valueLatitude;
};

class NVX_API CNvxEditLongitude : public CNvxEditValueAngle {
  DECLARE_DYNCREATE(CNvxEditLongitude)

 public:
  static constexpr double kLimit = 3.1415926535897922;

  CNvxEditLongitude();
  ~CNvxEditLongitude() override;
  CNvxEditLongitude(const CNvxEditLongitude&) = delete;
  CNvxEditLongitude& operator=(const CNvxEditLongitude&) = delete;

  void OnRangeDegree(eSignType type, int unit, long& minimum, long& maximum) override;
  int ResetAttributes() override;

  CNvxEditLongitude& operator=(double value) { SetValue(value); return *this; }

 private:
  CNvxValueAngleLon m_valueLongitude;
};
