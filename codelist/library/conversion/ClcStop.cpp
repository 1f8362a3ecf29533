// The stop check of the import under way: a converter call runs on one thread at a time, so
// one check serves whichever import asks.

#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/conversion/ClcSupport.h"

#include <utility>

namespace clc {
namespace {

std::function<bool()>& currentStop() {
  static std::function<bool()> stop;
  return stop;
}

}  // namespace

ClcStopCheck::ClcStopCheck(std::function<bool()> stop) { currentStop() = std::move(stop); }

ClcStopCheck::~ClcStopCheck() { currentStop() = nullptr; }

namespace detail {

bool stopRequested() { return currentStop() && currentStop()(); }

}  // namespace detail
}  // namespace clc
