#pragma once
// Raw records as the quality-control engine takes them: observation records of both raw
// generations as engine epochs, almanac pages as engine almanacs. The record sinks of the
// quality-control converters hand these to the engine.

#include "Components/Brevin/raw/NavraC.h"
#include "Components/Brevin/raw/NavraG.h"
#include "maker/stqc100/PqxTypes.h"

#include <cstdint>

namespace qcepoch {

// The epoch's Modified Julian Day and fraction of the day from a GPS week and milliseconds.
void SetTime(PQX_EPOCH& epoch, std::uint32_t week, std::uint32_t ms);

// Each builder zeroes the epoch first. Consecutive channels of one satellite fill one entry
// (full layout); the epoch carries an entry for every satellite of the record.
void FromOlderFull(const NavraC::_OBSERVATION_FULL& record, PQX_EPOCH& epoch);
void FromOlderCompact(const NavraC::_OBSERVATION_COMP& record, PQX_EPOCH& epoch);
// Channels of other systems than GPS are left out: the engine counts GPS satellites.
void FromNewer(const NavraG::_OBSERVATION& record, PQX_EPOCH& epoch);

// The almanac page of either generation (the satellite number at satelliteAt: 11 older, 12
// newer) with the scale factors of the GPS navigation message; the other fields are zero.
void AlmanacFromPage(const QrdImage& record, std::size_t satelliteAt, PQX_ALMANACHEPHEMERIS& almanac);

// The entry at index of a full-layout or compact epoch, copied out.
PQX_EPOCH_SV FullEntry(const PQX_EPOCH& epoch, std::size_t index);
PQX_EPOCH_SV_COMPACT CompactEntry(const PQX_EPOCH& epoch, std::size_t index);

}  // namespace qcepoch
