#pragma once
// The one numbering of angle and distance units that formats, unit settings and values
// share, the units' abbreviations and the two ordered lists of units a user picks from.
// Angles are stored in radians (18), distances in metres (21).

#include "Nvx/Dll/NvxResource.h"

enum : long {
  NVX_UNIT_NOT_CHOSEN = 2,         // a value bound to such settings fetches the stored choice
  NVX_UNIT_ANGLE_OF_SETTINGS = 10,  // the angle unit of the bound settings
  NVX_UNIT_DEGREE = 11,
  NVX_UNIT_DMS = 12,               // packed ddd.mmss..., shown as degrees, minutes, seconds
  NVX_UNIT_DMS_DECIMAL = 13,       // the same packed number shown as a decimal number
  NVX_UNIT_GRAD = 14,
  NVX_UNIT_GON_CCC = 15,           // packed ggg.ccCC..., shown as gon, c and cc
  NVX_UNIT_GON = 16,               // the same packed number shown as decimal gon
  NVX_UNIT_REVOLUTION = 17,
  NVX_UNIT_RADIAN = 18,
  NVX_UNIT_RESERVED = 19,
  NVX_UNIT_DISTANCE_OF_SETTINGS = 20,  // the distance unit of the bound settings
  NVX_UNIT_METRE = 21,
  NVX_UNIT_US_SURVEY_FOOT = 22,
  NVX_UNIT_INTERNATIONAL_FOOT = 23,
};

// Texts of the library's string table the units use.
enum : unsigned {
  IDS_NVX_HEMISPHERE_NORTH = 26009,
  IDS_NVX_HEMISPHERE_SOUTH = 26010,
  IDS_NVX_HEMISPHERE_EAST = 26011,
  IDS_NVX_HEMISPHERE_WEST = 26012,
  IDS_NVX_DEGREE_SIGN = 26132,
};

// One entry of a unit list: the unit and the string resource of its text; a list ends with
// the entry (-1, -1).
struct NvxUnitListEntry {
  long unit;
  long stringId;
};

NVX_API const NvxUnitListEntry* NvxAngleUnitList();
NVX_API const NvxUnitListEntry* NvxDistanceUnitList();
NVX_API bool NvxIsAngleListUnit(long unit);
NVX_API bool NvxIsDistanceListUnit(long unit);
// Whether unit stands in a list of positive unit numbers ended by a value of 0 or less
// (null: an empty list).
NVX_API bool NvxIsExcludedUnit(long unit, const int* excluded);
// The unit's abbreviation (the seconds' one when secondsOnly is set); empty for units
// without one.
NVX_API const char* NvxUnitAbbreviation(long unit, int secondsOnly);
// The library's degree sign (string 26132), GBK.
NVX_API std::string NvxDegreeSign();
