/*
 * Copies a coordinate system read from a job database (ODM objects) into the conversion library's
 * own objects (CVT). LomraCopyCoordSys copies each part that is present and leaves the others
 * null. For projections and transformations the kind number picks a parameter class, and a table
 * of names then says which values are carried over one by one. A transformation of kind 5 holds up
 * to two further transformations, so its copy calls itself.
 */
#include "format/export/Lomra.h"

#include "maker/gx/Utl.h"

#include <memory>
#include <vector>

namespace lomra {
namespace {

// One table row: a kind number and the names of its parameters. The names are string literals, so
// the stored pointers stay valid for the whole run.
struct ParameterNames {
  int kind;
  std::vector<const char*> names;
};

// The parameters each projection kind copies, by name.
const std::vector<ParameterNames>& projectionParameters() {
  // Built on the first call and shared afterwards. The kind numbers must agree with the switch in
  // projectionParametersOfKind: a kind without a row here would get its object but none of its
  // values.
  static const std::vector<ParameterNames> table = {
      {1, {"FalseE", "FalseN", "Lambda0", "Phi0", "Scale0", "ZoneWidth"}},
      {2, {"ZoneNumber", "Hemisphere"}},
      {3, {"FalseE", "FalseN", "Lambda0", "Phi0", "Scale", "Phi"}},
      {4, {"CustPrjKind"}},
      {5, {"FalseE", "FalseN", "Lambda0", "Phi0", "Scale", "Angle", "AngleChoice"}},
      {6, {"FalseE", "FalseN", "Lambda0", "Phi0"}},
      {7, {"FalseE", "FalseN", "Lambda0"}},
      {8, {"FalseE", "FalseN", "Lambda0", "Phi0", "Phi1", "Phi2"}},
      {9, {"FalseE", "FalseN", "Lambda0", "Phi0", "Scale"}},
      {10, {"FalseE", "FalseN", "Lambda0", "Phi0", "Scale", "Angle", "AngleChoice", "Rectify"}},
      {11, {"FalseE", "FalseN", "Lambda0", "Phi0", "Scale"}},
  };
  return table;
}

const std::vector<ParameterNames>& transformationParameters() {
  // Kind 5 lists only HeightKind, because its location and height parts are whole transformations,
  // which LomraCopyTransformation copies itself.
  static const std::vector<ParameterNames> table = {
      {1, {"Flags", "HeightKind", "ModelKind", "RotationOriginalX", "RotationOriginalY", "RotationOriginalZ", "ShiftdX",
           "ShiftdY", "ShiftdZ", "RotationX", "RotationY", "RotationZ", "Scale"}},
      {2, {"Flags", "ModelKind", "RotationOriginalX", "RotationOriginalY", "ShiftdX", "ShiftdY", "Rotation", "Scale"}},
      {3, {"X0", "Y0", "A0", "A1", "A2", "B0", "B1", "B2"}},
      {4, {"Flags", "HeightKind", "X0", "Y0", "ParA", "ParB", "ParC"}},
      {5, {"HeightKind"}},
      {6, {"HeightKind", "X0", "Y0", "Z0", "A11", "A12", "A21", "A22", "A31", "A32"}},
  };
  return table;
}

// An unlisted kind gives an undefined parameter object instead of null, so the caller can
// dereference the result without a check.
std::unique_ptr<CVT::PrjParamC> projectionParametersOfKind(int kind) {
  switch (kind) {
    case 1: return std::make_unique<CVT::TransverseMercatorPrjParamC>();
    case 2: return std::make_unique<CVT::UtmPrjParamC>();
    case 3: return std::make_unique<CVT::LambertPrjParamC>();
    case 4: return std::make_unique<CVT::CustomizedPrjParamC>();
    case 5: return std::make_unique<CVT::ObliqueMercatorPrjParamC>();
    case 6: return std::make_unique<CVT::CassiniSoldnerPrjParamC>();
    case 7: return std::make_unique<CVT::MercatorPrjParamC>();
    case 8: return std::make_unique<CVT::Lambert2PrjParamC>();
    case 9: return std::make_unique<CVT::PolarStereographicPrjParamC>();
    case 10: return std::make_unique<CVT::RectifiedSkewedOrthoPrjParamC>();
    case 11: return std::make_unique<CVT::DoubleStereographicPrjParamC>();
    default: return std::make_unique<CVT::UndefinedPrjParamC>();
  }
}

// These numbers are separate from the projection kinds: 3 is a Lambert projection above but a 2D
// affine transformation here.
std::unique_ptr<CVT::TrfParamC> transformationParametersOfKind(int kind) {
  switch (kind) {
    case 1: return std::make_unique<CVT::Helmert3dTrfParamC>();
    case 2: return std::make_unique<CVT::Helmert2dTrfParamC>();
    case 3: return std::make_unique<CVT::Affine2dTrfParamC>();
    case 4: return std::make_unique<CVT::Approx1dTrfParamC>();
    case 5: return std::make_unique<CVT::Hybrid3dTrfParamC>();
    case 6: return std::make_unique<CVT::AffineCol3dTrfParamC>();
    default: return std::make_unique<CVT::UndefinedTrfParamC>();
  }
}

// Works for any pair of types with Get and Set by name, so both tables share it. For projection
// kind 7 it copies FalseE, FalseN and Lambda0; a kind without a row copies nothing.
template <typename Target, typename Source>
void copyNamed(const std::vector<ParameterNames>& table, int kind, const Source& from, Target& to) {
  for (const ParameterNames& entry : table)
    if (entry.kind == kind)
      for (const char* name : entry.names) to.Set(name, from.Get(name));
}

CVT::ControlPointC copyControlPoint(const ODM::DbControlPointC& point) {
  const ODM::DbCoordinatePointC at = point.GetCoordinatePoint();
  return {point.GetCoordinateReferenceSystem(), at.x, at.y, at.z, point.GetCoordinateQuality(),
          point.GetCoordinateClass(), UTL::UnicodeToAscii(point.GetPointId())};
}

std::optional<CVT::TransformationC> copyIfPresent(const ODM::DbTransformationC* transformation) {
  if (!transformation) return std::nullopt;
  return LomraCopyTransformation(*transformation);
}

}  // namespace

CVT::ProjectionC LomraCopyProjection(const ODM::DbProjectionC& projection) {
  const std::unique_ptr<CVT::PrjParamC> parameters = projectionParametersOfKind(projection.GetKind());
  // The row is chosen by the kind the new object reports, not by the database's number, so the
  // names fit the class being filled.
  copyNamed(projectionParameters(), parameters->Kind(), projection.GetParameters(), *parameters);
  return CVT::ProjectionC(UTL::UnicodeToAscii(projection.GetName()), *parameters);
}

CVT::TransformationC LomraCopyTransformation(const ODM::DbTransformationC& transformation) {
  const std::unique_ptr<CVT::TrfParamC> parameters = transformationParametersOfKind(transformation.GetKind());
  copyNamed(transformationParameters(), parameters->Kind(), transformation.GetParameters(), *parameters);
  // Either part may be absent and is then left unset. A part that is itself of kind 5 is copied
  // the same way, one level deeper.
  if (parameters->Kind() == 5) {
    if (const auto* location = transformation.GetLocationTransformation())
      parameters->SetLocationTransformation(LomraCopyTransformation(*location));
    if (const auto* height = transformation.GetHeightTransformation())
      parameters->SetHeightTransformation(LomraCopyTransformation(*height));
  }
  // The pairs keep the order in which the database gives them. Each carries its status, both
  // points and the residual of the destination point.
  CVT::ControlPointPairSetC pairs;
  for (const ODM::DbControlPointPairC& pair : transformation.GetControlPointPairs()) {
    const ODM::DbCoordinatePointC residual = pair.GetDestinationResidual();
    pairs.Add(CVT::ControlPointPairC(pair.GetStatus(), copyControlPoint(pair.GetSourcePoint()),
                                     copyControlPoint(pair.GetDestinationPoint()), residual.x, residual.y, residual.z));
  }
  return CVT::TransformationC(UTL::UnicodeToAscii(transformation.GetName()), *parameters, pairs);
}

CVT::TransformationSetC LomraCopyCoordSys(const ODM::DbTransformationSetC& system) {
  // Each optional part is held in a local, so that its address can be handed over below; an empty
  // one stands for a part the database does not have.
  std::optional<CVT::EllipsoidC> ellipsoid;
  if (const auto* e = system.GetReferenceEllipsoid())
    ellipsoid.emplace(UTL::UnicodeToAscii(e->GetName()), e->GetSemiMajorAxis(), e->GetFlattening());
  std::optional<CVT::ProjectionC> projection;
  if (const auto* p = system.GetProjection()) projection.emplace(LomraCopyProjection(*p));
  const auto datum = copyIfPresent(system.GetDatumTransformation());
  const auto projected = copyIfPresent(system.GetProjectedTransformation());
  const auto local = copyIfPresent(system.GetLocalTransformation());
  std::optional<CVT::GeoidModelC> geoid;
  if (const auto* g = system.GetGeoidModel())
    geoid.emplace(UTL::UnicodeToAscii(g->GetName()), UTL::UnicodeToAscii(g->GetFileName()), g->GetSystemKind(),
                  g->GetDatumKind());
  std::optional<CVT::RGCSModelC> rgcs;
  if (const auto* r = system.GetRGCSModel())
    rgcs.emplace(UTL::UnicodeToAscii(r->GetName()), UTL::UnicodeToAscii(r->GetFileName()),
                 UTL::UnicodeToAscii(r->GetOriginalFileName()), r->GetModelKind());
  // The kind moves up by one and 0 takes everything out of range: 0 becomes 1 and 8 becomes 9,
  // while -1 and 9 both become 0.
  const int kind = system.GetKind() >= 0 && system.GetKind() <= 8 ? system.GetKind() + 1 : 0;
  // The optional is taken by reference, so the address is that of the local above; a by-value
  // parameter would leave a pointer to a destroyed copy. An empty optional gives null.
  auto pointer = [](const auto& optional) { return optional ? &*optional : nullptr; };
  // The datum, projected and local transformations have the same type, so the compiler would not
  // notice if two of them were swapped.
  return CVT::TransformationSetC(kind, pointer(ellipsoid), pointer(geoid), pointer(rgcs), pointer(projection),
                                 pointer(datum), pointer(projected), pointer(local),
                                 UTL::UnicodeToAscii(system.GetName()), system.GetTargetDatum(),
                                 system.GetResidualDistributionKind());
}

}  // namespace lomra
