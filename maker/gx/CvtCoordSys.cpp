/*
 * Gives coordinate systems value semantics: parts handed in by pointer or reference are copied, so
 * callers may drop theirs afterwards. SetActiveCoordinateSystem stores one such copy for the whole
 * process, and Get lends a pointer into it that ends with Clear.
 */
#include "maker/gx/Cvt.h"

namespace CVT {
namespace {

// Built on first use, so it is ready even when called during the static initialisation of another
// file.
std::optional<TransformationSetC>& active() {
  static std::optional<TransformationSetC> system;
  return system;
}

template <typename T>
std::optional<T> copyOf(const T* part) {
  return part ? std::optional<T>(*part) : std::nullopt;
}

}  // namespace

double ParamC::Get(const std::string& name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? 0.0 : it->second;
}

// A TransformationC itself contains a TrfParamC, so the part has to sit behind a pointer; copies
// of these parameters share the one immutable part.
void TrfParamC::SetLocationTransformation(const TransformationC& part) {
  location_ = std::make_shared<const TransformationC>(part);
}

void TrfParamC::SetHeightTransformation(const TransformationC& part) {
  height_ = std::make_shared<const TransformationC>(part);
}

TransformationSetC::TransformationSetC(int kind, const EllipsoidC* ellipsoid, const GeoidModelC* geoid,
                                       const RGCSModelC* rgcs, const ProjectionC* projection,
                                       const TransformationC* datum, const TransformationC* projected,
                                       const TransformationC* local, std::string name, int targetDatum,
                                       int residualDistributionKind)
    : kind_(kind), name_(std::move(name)), targetDatum_(targetDatum), residualKind_(residualDistributionKind),
      ellipsoid_(copyOf(ellipsoid)), geoid_(copyOf(geoid)), rgcs_(copyOf(rgcs)), projection_(copyOf(projection)),
      datum_(copyOf(datum)), projected_(copyOf(projected)), local_(copyOf(local)) {}

void ActiveCoordSysC::SetActiveCoordinateSystem(const TransformationSetC& system) { active() = system; }

void ActiveCoordSysC::Clear() { active().reset(); }

// Setting another system while one is active assigns into the same storage, so a pointer obtained
// earlier then shows the new system.
const TransformationSetC* ActiveCoordSysC::Get() { return active() ? &*active() : nullptr; }

}  // namespace CVT
