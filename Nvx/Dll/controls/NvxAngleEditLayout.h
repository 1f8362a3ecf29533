#pragma once
// The angle edit's compound form as plain functions: which mask the edit shows for a sign
// convention and a unit, which characters of the mask each child field covers, the fields'
// rectangles from the widths of the mask's leading characters, the range of the degrees
// field, the seconds-only counts (arc-seconds, milligon) and the carry of shown seconds
// that round up to a full minute.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/GdiTypes.h"

#include <functional>

// The sign conventions: a minus sign, N/S letters (latitudes), E/W letters (longitudes).
enum : int { NVX_ANGLE_SIGN_PLUS_MINUS = 0, NVX_ANGLE_SIGN_NORTH_SOUTH = 1, NVX_ANGLE_SIGN_EAST_WEST = 2 };
// What the edit holds: any angle, a latitude or a longitude.
enum class NvxAngleKind { Angle, Latitude, Longitude };
// The library strings of the masks and the seconds-only abbreviations.
enum : UINT {
  IDS_NVX_MASK_DMS_PLUS_MINUS = 26126,
  IDS_NVX_MASK_GONS_PLUS_MINUS = 26127,
  IDS_NVX_MASK_DMS_LETTER = 26128,
  IDS_NVX_MASK_GONS_LETTER = 26129,
  IDS_NVX_UNIT_ABBR_SECONDS = 26130,
  IDS_NVX_UNIT_ABBR_MGONS = 26131,
};

// A run of mask characters [first, end); empty when first == end.
struct NvxMaskRun {
  int first = 0;
  int end = 0;
  bool operator==(const NvxMaskRun& o) const { return first == o.first && end == o.end; }
};

struct NvxAngleFieldRuns {
  NvxMaskRun degrees, minutes, seconds, hemisphere;
};

// The mask's string id for the sign convention and unit (degrees-minutes-seconds for 12,
// gon-c-cc otherwise); 0 for an unknown sign convention.
NVX_API UINT NvxAngleMaskId(int signType, int unit);
// The characters each field covers; false for an unknown sign convention (runs untouched).
NVX_API bool NvxAngleFieldRunsOf(int signType, int unit, NvxAngleFieldRuns& runs);
// The fields' rectangles in a client rectangle: left = width of the mask's characters
// before the run (1 for the degrees field), top 1, right = width up to the run's end + 2,
// bottom = client bottom - 1; an empty hemisphere rectangle without letters.
// widthOfFirst(p) is the width of the mask's first p characters in the edit's font.
NVX_API bool NvxAngleChildRects(int signType, int unit, const std::function<int(int)>& widthOfFirst,
                                const CRect& client, CRect& degrees, CRect& minutes, CRect& seconds,
                                CRect& hemisphere);
// The width the edit needs for the whole mask (maskWidth): 8 more for a minus sign, 4 for
// letters; 0 for an unknown sign convention.
NVX_API int NvxAngleMinEditWidth(int signType, int maskWidth);
// The range of the degrees field: a full turn less one for any angle, a quarter turn for a
// latitude and a half turn for a longitude; from 0 with letters (unit 12 in degrees,
// others in gon).
NVX_API void NvxAngleDegreeRange(NvxAngleKind kind, int signType, int unit, long& minimum, long& maximum);
// Seconds-only mode: radians as arc-seconds (units 11-13) or milligon (15, 16); false for
// the other units (no count of their own).
NVX_API bool NvxAngleSecondsOnlyCount(int unit, double radians, double& count);
// A seconds-only count as the unit's own number (decimal degrees, packed degrees-minutes-
// seconds, packed gon-c-cc); false for the other units.
NVX_API bool NvxAngleSecondsOnlyNumber(int unit, double count, double& number);
// A seconds field showing a full minute ("60..." for unit 12, "100..." for 15) becomes 0
// and carries one minute, a full degree of minutes carries one degree. True when it did.
NVX_API bool NvxAngleCarryShownSeconds(int unit, const CString& shownSeconds, int& degrees, int& minutes);
