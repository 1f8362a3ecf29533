#pragma once
// The faults of the file service and the upload personality, named by library call: a fault
// lets "after" such calls pass, then fires "times" times (default 1) and is gone. No I/O.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace simulator {

// The fault that fires for this call now (taken from faults as it is used up), or none.
inline std::optional<nlohmann::json> takeCallFault(nlohmann::json& faults, const std::string& call) {
  for (std::size_t i = 0; i < faults.size(); ++i) {
    nlohmann::json& f = faults[i];
    if (f.value("call", std::string()) != call) continue;
    const int after = f.value("after", 0);
    if (after > 0) {
      f["after"] = after - 1;
      return std::nullopt;
    }
    nlohmann::json fired = f;
    const int times = f.value("times", 1);
    if (times <= 1) faults.erase(i);
    else f["times"] = times - 1;
    return fired;
  }
  return std::nullopt;
}

}  // namespace simulator
