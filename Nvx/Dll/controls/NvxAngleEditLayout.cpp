/*
 * Works out, without touching a window, how an angle splits into degree, minute, second and letter
 * fields over a mask text, and converts between radians, seconds-only counts and packed numbers.
 * An unknown sign convention makes the mask, run, rectangle and width functions return 0 or false
 * before they write an output. The rectangles come from character runs that belong to the mask
 * chosen for the same sign and unit, so mask strings and runs have to change together.
 */
#include "Nvx/Dll/controls/NvxAngleEditLayout.h"

#include "maker/qv32220/Qv32Angles.h"

#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kGonPerRadian = 63.66197723675813;

bool HasLetters(int signType) {
  return signType == NVX_ANGLE_SIGN_NORTH_SOUTH || signType == NVX_ANGLE_SIGN_EAST_WEST;
}

bool KnownSign(int signType) { return signType == NVX_ANGLE_SIGN_PLUS_MINUS || HasLetters(signType); }

}  // namespace

UINT NvxAngleMaskId(int signType, int unit) {
  if (!KnownSign(signType)) return 0;
  if (HasLetters(signType)) return unit == 12 ? IDS_NVX_MASK_DMS_LETTER : IDS_NVX_MASK_GONS_LETTER;
  return unit == 12 ? IDS_NVX_MASK_DMS_PLUS_MINUS : IDS_NVX_MASK_GONS_PLUS_MINUS;
}

bool NvxAngleFieldRunsOf(int signType, int unit, NvxAngleFieldRuns& runs) {
  if (!KnownSign(signType)) return false;
  if (HasLetters(signType)) {
    // The letter sits one character further right for gon (20 to 21) than for degrees (19 to 20);
    // the other runs are shared.
    runs = {{0, 3}, {5, 7}, {9, 17}, unit == 12 ? NvxMaskRun{19, 20} : NvxMaskRun{20, 21}};
  } else {
    runs = {{0, 4}, {6, 8}, {10, 18}, {0, 0}};
  }
  return true;
}

bool NvxAngleChildRects(int signType, int unit, const std::function<int(int)>& widthOfFirst, const CRect& client,
                        CRect& degrees, CRect& minutes, CRect& seconds, CRect& hemisphere) {
  NvxAngleFieldRuns runs;
  if (!NvxAngleFieldRunsOf(signType, unit, runs)) return false;
  const auto place = [&](const NvxMaskRun& run, CRect& out, bool first) {
    out = CRect(first ? 1 : widthOfFirst(run.first), 1, widthOfFirst(run.end) + 2, client.bottom - 1);
  };
  place(runs.degrees, degrees, true);
  place(runs.minutes, minutes, false);
  place(runs.seconds, seconds, false);
  if (HasLetters(signType)) place(runs.hemisphere, hemisphere, false);
  else hemisphere = CRect(0, 0, 0, 0);
  return true;
}

int NvxAngleMinEditWidth(int signType, int maskWidth) {
  if (!KnownSign(signType)) return 0;
  return maskWidth + (HasLetters(signType) ? 4 : 8);
}

void NvxAngleDegreeRange(NvxAngleKind kind, int signType, int unit, long& minimum, long& maximum) {
  const bool degrees = unit == 12;
  long limit = degrees ? 359 : 399;
  if (kind == NvxAngleKind::Latitude) limit = degrees ? 90 : 100;
  if (kind == NvxAngleKind::Longitude) limit = degrees ? 180 : 200;
  maximum = limit;
  // A latitude in degrees runs from -90 to 90 with a minus sign, but from 0 to 90 with letters,
  // where the letter carries the sign.
  minimum = signType == NVX_ANGLE_SIGN_PLUS_MINUS ? -limit : 0;
}

bool NvxAngleSecondsOnlyCount(int unit, double radians, double& count) {
  if (unit >= 11 && unit <= 13) {
    count = radians * kDegreesPerRadian * 3600.0;
    return true;
  }
  if (unit == 15 || unit == 16) {
    count = radians * kGonPerRadian * 1000.0;
    return true;
  }
  return false;
}

bool NvxAngleSecondsOnlyNumber(int unit, double count, double& number) {
  const int sign = count < 0.0 ? -1 : 1;
  const double magnitude = std::fabs(count);
  switch (unit) {
    case 11: number = Qv32DMS2Deg(sign, 0, 0, magnitude); return true;
    case 12:
    case 13: number = Qv32DMS2DMS(sign, 0, 0, magnitude); return true;
    case 15:
    // The count is in milligon and one milligon is ten cc, which the factor 10 makes up for.
    case 16: number = Qv32GCCC2GCCC(sign, 0, 0, magnitude) * 10.0; return true;
    default: return false;
  }
}

bool NvxAngleCarryShownSeconds(int unit, const CString& shownSeconds, int& degrees, int& minutes) {
  const char* full = unit == 12 ? "60" : "100";
  // Just the leading characters are compared, so "60.00" carries whatever its decimals. With 59
  // minutes in unit 12 this gives 0 minutes and one degree more. The text itself stays as it is;
  // the result tells the caller about the carry.
  if (shownSeconds.compare(0, std::char_traits<char>::length(full), full) != 0) return false;
  ++minutes;
  if (minutes > (unit == 12 ? 59 : 99)) {
    minutes = 0;
    ++degrees;
  }
  return true;
}
