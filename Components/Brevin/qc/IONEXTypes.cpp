/*
 * Builds the zero-filled grid of one map, a row per latitude; counts out of range leave it empty.
 */
#include "Components/Brevin/qc/IONEXTypes.h"

_Epoche::_Epoche(std::int32_t latitudes, std::int32_t longitudes) {
  if (latitudes < 1 || latitudes > kMaxCount || longitudes < 1 || longitudes > kMaxCount) return;
  latitudeCount = latitudes;
  longitudeCount = longitudes;
  grid.assign(static_cast<std::size_t>(latitudes), std::vector<std::int32_t>(static_cast<std::size_t>(longitudes)));
}
