#pragma once
// The second pass over a marker read in summary form: its epochs are parsed again from the
// file, from the offset of its first epoch line to its last epoch, and handed to the listener
// one by one with the first/last flags.

#include "Components/Brevin/rinex/RinexRaw.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RinexRaw {

// The memory a marker's epochs are expected to need, for OnEpochs: 672 bytes an epoch, more
// when the types hold L2 or P2 (1,216), C1, D1 or D2 (1,696), or both groups (2,496).
unsigned long epochMemoryEstimate(const std::vector<std::uint16_t>& types, std::uint32_t count);

// Reads the marker's epochs from `fd` and calls OnEpoch for each; a listener that sets `value`
// to 9 ends the marker there. Gives 0, 9 when the listener stopped, 3 when the file cannot be
// read or no longer holds the marker's epochs, or the parser's status for damaged data.
int rereadMarker(int fd, _CURRENCYTABLE& marker, const HeaderReaderState& state, IRinexRawNotifications& listener,
                 unsigned long& value);

// The one epoch whose epoch line starts at `offset`, with its values, parsed with `types` and
// the epoch grid's interval as they were when it was first met. Gives 0, 3 when the file
// cannot be read or holds no whole epoch there, or the parser's status with its first error.
int readEpochAt(int fd, std::uint64_t offset, const _OBSERVATION_HEADER& header, const HeaderReaderState& state,
                const std::vector<std::uint16_t>& types, double shortestIntervalMs, _EPOCH& epoch,
                std::uint32_t& errorCode, std::string& errorText);

}  // namespace RinexRaw
