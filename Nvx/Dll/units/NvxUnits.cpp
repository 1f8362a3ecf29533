/*
 * Answers questions about units from constant tables: which units a user may pick, in what order,
 * and how each is abbreviated. The lists feed both the combo boxes and the validity checks, so an
 * entry added to one becomes selectable and storable at once.
 */
#include "Nvx/Dll/units/NvxUnits.h"

namespace {

struct UnitAbbreviations {
  long unit;
  const char* plain;
  const char* secondsOnly;
};

// Units without a seconds form repeat their plain text in the last column.
const UnitAbbreviations kAbbreviations[] = {
    {NVX_UNIT_DEGREE, "dec", "\""},      {NVX_UNIT_DMS, "", "\""},
    {NVX_UNIT_DMS_DECIMAL, "deg", "\""}, {NVX_UNIT_GRAD, "grad", "cc"},
    {NVX_UNIT_GON_CCC, "", "cc"},        {NVX_UNIT_GON, "gon", "cc"},
    {NVX_UNIT_REVOLUTION, "rev", "rev"}, {NVX_UNIT_RADIAN, "rad", "rad"},
    {NVX_UNIT_METRE, "m", "m"},          {NVX_UNIT_US_SURVEY_FOOT, "fts", "fts"},
    {NVX_UNIT_INTERNATIONAL_FOOT, "fti", "fti"},
};

// The order here is the order in the combo box. The closing -1 must stay, as loops over the list
// stop only there.
const NvxUnitListEntry kAngleUnits[] = {
    {NVX_UNIT_DEGREE, 26118}, {NVX_UNIT_DMS, 26119},      {NVX_UNIT_DMS_DECIMAL, 26120},
    {NVX_UNIT_GRAD, 26121},   {NVX_UNIT_GON_CCC, 26122},  {NVX_UNIT_GON, 26123},
    {NVX_UNIT_REVOLUTION, 26124}, {NVX_UNIT_RADIAN, 26125}, {-1, -1},
};

const NvxUnitListEntry kDistanceUnits[] = {
    {NVX_UNIT_METRE, 26115}, {NVX_UNIT_US_SURVEY_FOOT, 26116}, {NVX_UNIT_INTERNATIONAL_FOOT, 26117}, {-1, -1},
};

// Searching for -1 gives false, since the end entry is never compared.
bool inList(const NvxUnitListEntry* list, long unit) {
  for (; list->unit != -1; ++list)
    if (list->unit == unit) return true;
  return false;
}

}  // namespace

const NvxUnitListEntry* NvxAngleUnitList() { return kAngleUnits; }
const NvxUnitListEntry* NvxDistanceUnitList() { return kDistanceUnits; }
bool NvxIsAngleListUnit(long unit) { return inList(kAngleUnits, unit); }
bool NvxIsDistanceListUnit(long unit) { return inList(kDistanceUnits, unit); }

// With {12, 14, 0}, unit 14 is found and 0 only ends the list.
bool NvxIsExcludedUnit(long unit, const int* excluded) {
  if (excluded == nullptr) return false;
  for (; *excluded > 0; ++excluded)
    if (*excluded == unit) return true;
  return false;
}

// Returns a string literal, which the caller must not free: unit 14 gives "grad", or "cc" with
// secondsOnly set.
const char* NvxUnitAbbreviation(long unit, int secondsOnly) {
  for (const UnitAbbreviations& entry : kAbbreviations)
    if (entry.unit == unit) return secondsOnly ? entry.secondsOnly : entry.plain;
  return "";
}

std::string NvxDegreeSign() {
  std::string sign = "\xA1\xE3";  // what the library's table holds, should it be missing
  NvxLoadString(NvxGetNvxResourceHandle(), IDS_NVX_DEGREE_SIGN, sign);
  return sign;
}
