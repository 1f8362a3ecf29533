#pragma once
// Merging and storing the engine's observation statistics and status lists. Every stored block
// starts with a version word: written as 2, read up to 2. Loads read only the bytes that remain
// and name the block that is cut short or of a later version.

#include "maker/stqc100/PqxTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qcstat {

inline constexpr std::uint32_t kBlockVersion = 2;
inline constexpr std::size_t kStatBlockSize = 4 + sizeof(PQX_OBSERVATION_STAT);      // 91
inline constexpr std::size_t kSvStatBlockSize = 4 + sizeof(PQX_OBSERVATION_SVSTAT);  // 2875

// Merges a newer period's record into the accumulated one (first triple while the accumulated
// word at offset 0 is 0; latest triple and interval always; counts summed; the three last
// bytes only when the newer byte is not 0).
void Merge(PQX_OBSERVATION_STAT& into, const PQX_OBSERVATION_STAT& newer);
void Merge(PQX_OBSERVATION_SVSTAT& into, const PQX_OBSERVATION_SVSTAT& newer);

// Merges source into the destination, which stays sorted by satellite number; a period
// continuing the last one of its satellite (same kind, start within tolerance days of its end)
// extends it.
void Merge(PQX_STATUS_LIST& into, const PQX_STATUS_LIST& source, double toleranceDays);

std::size_t StatusListSize(const PQX_STATUS_LIST& list);

// Writes at buffer, answers the bytes written.
std::size_t Save(std::uint8_t* buffer, const PQX_OBSERVATION_STAT& stat);
std::size_t Save(std::uint8_t* buffer, const PQX_OBSERVATION_SVSTAT& stat);
std::size_t Save(std::uint8_t* buffer, const PQX_STATUS_LIST& list);

// Reads from the length bytes at buffer; answers the bytes used, 0 on failure with error set.
std::size_t Load(const std::uint8_t* buffer, std::size_t length, PQX_OBSERVATION_STAT& stat,
                 std::string& error);
std::size_t Load(const std::uint8_t* buffer, std::size_t length, PQX_OBSERVATION_SVSTAT& stat,
                 std::string& error);
std::size_t Load(const std::uint8_t* buffer, std::size_t length, PQX_STATUS_LIST& list,
                 std::string& error);

// Checks the version word of a block named name; answers false with error set.
bool CheckBlockHead(const std::uint8_t* buffer, std::size_t length, std::size_t needed,
                    const char* name, std::string& error);

}  // namespace qcstat
