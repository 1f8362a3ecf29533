#pragma once
// The return codes the simulated upload instrument answers with (README.md), and small
// helpers its request handlers share.

#include "maker/loadix107/Wire.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace simulator::upload_codes {

inline constexpr std::uint16_t kOk = 0;
inline constexpr std::uint16_t kEdmNotFullyLoaded = 6;
inline constexpr std::uint16_t kTransferPending = 2048;
inline constexpr std::uint16_t kNoFreeProgramSlot = 2049;
inline constexpr std::uint16_t kNoSuchProgram = 2051;
inline constexpr std::uint16_t kAlreadyThere = 2052;
inline constexpr std::uint16_t kNoMemory = 2055;
inline constexpr std::uint16_t kProgramMissing = 2056;
inline constexpr std::uint16_t kNothingOpen = 2061;
inline constexpr std::uint16_t kCharSetNotLoaded = 2307;
inline constexpr std::uint16_t kCharSetInUse = 2308;
inline constexpr std::uint16_t kNoLanguage = 2562;
inline constexpr std::uint16_t kNoFreeLanguageSlot = 2563;
inline constexpr std::uint16_t kNoSuchTextModule = 2567;
inline constexpr std::uint16_t kNotImplemented = 3081;
inline constexpr std::uint16_t kFileNotFound = 3920;
inline constexpr std::uint16_t kBadArgument = 3907;

// The three numbers of a version ([major, minor, third]) into a reply.
inline void putVersion(std::string& rest, const nlohmann::json& version) {
  for (int i = 0; i < 3; ++i) {
    const bool there = version.is_array() && version.size() > static_cast<std::size_t>(i);
    lkr106::putU16(rest, there ? version[i].get<std::uint16_t>() : 0);
  }
}

}  // namespace simulator::upload_codes
