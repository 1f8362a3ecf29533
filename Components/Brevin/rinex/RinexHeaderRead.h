#pragma once
// Reading the header of a RINEX 2 file (its first block) into the record of its kind.

#include "Components/Brevin/rinex/RinexRawHeaders.h"

#include <string_view>

namespace RinexRaw {

class LabelFields;

// True when a header record was read. False with *status 3 when the text has no version line,
// 6 when the version line names no known kind. A header never fails otherwise: missing labels
// leave the record's initial values.
bool ReadHeader(std::string_view text, _FILEHEADER& header, HeaderReaderState& state, int* status);

// A header line inside an observation event record (flags 2, 3, 7: marker name and number,
// antenna, approximate position; flag 4: wavelength factors, observation types, antenna
// offsets) applied to the marker's header. A types line with blank count columns continues
// the list.
void applyEventHeaderLine(std::string_view line, std::int32_t flag, _OBSERVATION_HEADER& header,
                          HeaderReaderState& state);

// The kind the version line's text (before its label) names; kNoKind when none.
std::uint32_t kindOfVersionText(std::string_view textBeforeLabel);
// Satellite system code of the first word of columns 41-60 of the version line.
std::uint32_t ReadSatelliteSystem(std::string_view word);
// A satellite of three columns: system letter (blank = GPS) and two digits.
_PRN PrnOfObserv(std::string_view threeColumns);
// The type code of an observation type word; 0 for a type the reader does not know.
std::uint16_t TypesOfObserv(std::string_view word);
std::uint32_t TypesOfObservMeteo(std::string_view word);
// Year, month, day, hour, minute, seconds of `fields` as a Modified Julian Date (GPS time).
// Two-digit years: below 75 in 2000 on, else 1900 on. 0 (missing) for a year from 100 to
// 1899 or an impossible date.
double GetDate(LabelFields& fields);
// Widens a two-digit year; other years unchanged.
int widenYear(int year);

}  // namespace RinexRaw
