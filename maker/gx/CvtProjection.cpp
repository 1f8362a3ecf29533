/*
 * Turns the projection of a coordinate system into a PROJ definition string and runs single points
 * through it. ProjDefinition picks the operation by the projection's kind and appends the
 * ellipsoid; GeodeticToGrid builds a PROJ operation from that string, converts the point and drops
 * the operation again, so nothing is cached between calls. An empty definition is the signal that
 * the coordinates stay geodetic.
 */
#include "maker/gx/Cvt.h"

#include "platform/text/Numbers.h"

#include <cmath>
#include <proj.h>

namespace CVT {
namespace {

// One projection kind in PROJ's terms: the operation and which of our parameters fills
// which of PROJ's (angles in degrees, lengths in metres).
struct ProjKind {
  int kind;
  const char* operation;
  std::vector<std::pair<const char*, const char*>> parameters;  // PROJ name, our name
};

// Kind 2 is absent because ProjDefinition writes UTM itself; kinds 0 and 4 are absent too and so
// end in an empty definition. Kinds 3 and 8 are both Lambert conformal conic, the first with one
// standard parallel and a scale, the second with two parallels. Kind 10 feeds the same Angle to
// alpha and gamma.
const std::vector<ProjKind>& projKinds() {
  static const std::vector<ProjKind> kinds = {
      {1, "tmerc", {{"lat_0", "Phi0"}, {"lon_0", "Lambda0"}, {"k_0", "Scale0"}, {"x_0", "FalseE"}, {"y_0", "FalseN"}}},
      {3, "lcc", {{"lat_1", "Phi"}, {"lat_0", "Phi0"}, {"lon_0", "Lambda0"}, {"k_0", "Scale"}, {"x_0", "FalseE"},
                  {"y_0", "FalseN"}}},
      {5, "omerc", {{"lat_0", "Phi0"}, {"lonc", "Lambda0"}, {"alpha", "Angle"}, {"k_0", "Scale"}, {"x_0", "FalseE"},
                    {"y_0", "FalseN"}}},
      {6, "cass", {{"lat_0", "Phi0"}, {"lon_0", "Lambda0"}, {"x_0", "FalseE"}, {"y_0", "FalseN"}}},
      {7, "merc", {{"lon_0", "Lambda0"}, {"x_0", "FalseE"}, {"y_0", "FalseN"}}},
      {8, "lcc", {{"lat_0", "Phi0"}, {"lon_0", "Lambda0"}, {"lat_1", "Phi1"}, {"lat_2", "Phi2"}, {"x_0", "FalseE"},
                  {"y_0", "FalseN"}}},
      {9, "stere", {{"lat_0", "Phi0"}, {"lon_0", "Lambda0"}, {"k_0", "Scale"}, {"x_0", "FalseE"}, {"y_0", "FalseN"}}},
      {10, "omerc", {{"lat_0", "Phi0"}, {"lonc", "Lambda0"}, {"alpha", "Angle"}, {"gamma", "Angle"}, {"k_0", "Scale"},
                     {"x_0", "FalseE"}, {"y_0", "FalseN"}}},
      {11, "sterea", {{"lat_0", "Phi0"}, {"lon_0", "Lambda0"}, {"k_0", "Scale"}, {"x_0", "FalseE"},
                      {"y_0", "FalseN"}}},
  };
  return kinds;
}

std::string number(double value) { return platform::text::doubleToText(value); }

// PROJ takes the inverse flattening, so 0.004 is written as 250. A flattening of 0 has no inverse
// and is given as a sphere of radius a instead.
std::string ellipsoidDefinition(const EllipsoidC* ellipsoid) {
  if (!ellipsoid) return " +ellps=WGS84";
  const std::string a = number(ellipsoid->GetSemiMajorAxis());
  if (ellipsoid->GetFlattening() == 0) return " +R=" + a;
  return " +a=" + a + " +rf=" + number(1.0 / ellipsoid->GetFlattening());
}

// Frees the operation before the context it was created in, also when GeodeticToGrid leaves by an
// exception.
struct ProjContext {
  PJ_CONTEXT* context = proj_context_create();
  PJ* operation = nullptr;
  ~ProjContext() {
    if (operation) proj_destroy(operation);
    proj_context_destroy(context);
  }
};

}  // namespace

std::string TransformationSetC::ProjDefinition() const {
  const ProjectionC* projection = GetProjection();
  if (!projection) return {};
  const PrjParamC& parameters = projection->GetParameters();
  // UTM needs only a zone and a hemisphere: ZoneNumber 33 with a nonzero Hemisphere gives zone 33
  // with +south, while a Hemisphere never set reads 0 and means north.
  if (parameters.Kind() == 2) {
    std::string definition = "+proj=utm +zone=" + number(parameters.Get("ZoneNumber"));
    if (parameters.Get("Hemisphere") != 0) definition += " +south";
    return definition + ellipsoidDefinition(GetEllipsoid());
  }
  for (const ProjKind& kind : projKinds()) {
    if (kind.kind != parameters.Kind()) continue;
    std::string definition = std::string("+proj=") + kind.operation;
    // A parameter that was never set is still written, with the value 0.
    for (const auto& [projName, ourName] : kind.parameters) definition += std::string(" +") + projName + "=" + number(parameters.Get(ourName));
    return definition + ellipsoidDefinition(GetEllipsoid());
  }
  return {};
}

GridPointC TransformationSetC::GeodeticToGrid(double latitude, double longitude, double height) const {
  const std::string definition = ProjDefinition();
  if (definition.empty()) return {longitude, latitude, height};
  ProjContext proj;
  proj_log_level(proj.context, PJ_LOG_NONE);
  proj.operation = proj_create(proj.context, definition.c_str());
  if (!proj.operation) throw CvtErrorC("projection refused: " + definition);
  // PROJ expects longitude before latitude, and radians for a plain projection.
  const PJ_COORD in = proj_coord(proj_torad(longitude), proj_torad(latitude), height, 0);
  const PJ_COORD out = proj_trans(proj.operation, PJ_FWD, in);
  // PROJ reports a point it cannot project by infinite coordinates instead of an exception.
  if (!std::isfinite(out.xyz.x) || !std::isfinite(out.xyz.y) || out.xyz.x == HUGE_VAL)
    throw CvtErrorC("point outside the projection " + definition);
  // The height is the caller's own, not PROJ's output.
  return {out.xyz.x, out.xyz.y, height};
}

}  // namespace CVT
