#pragma once
// The coordinate conversion library (CVT): the coordinate system a conversion works in
// (ellipsoid, projection, transformations, geoid and RGCS models), the active coordinate
// system of the process, the headers of geoid and RGCS files, and the conversion of
// geodetic coordinates into grid coordinates through PROJ. Failures raise CvtErrorC.

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CVT {

class CvtErrorC : public std::runtime_error {
 public:
  explicit CvtErrorC(const std::string& message) : std::runtime_error(message) {}
};

class EllipsoidC {
 public:
  EllipsoidC(std::string name, double semiMajorAxis, double flattening)
      : name_(std::move(name)), a_(semiMajorAxis), f_(flattening) {}
  const std::string& GetName() const { return name_; }
  double GetSemiMajorAxis() const { return a_; }
  double GetFlattening() const { return f_; }

 private:
  std::string name_;
  double a_;
  double f_;
};

// Named parameters of one projection or transformation kind; a name never set reads 0.
class ParamC {
 public:
  int Kind() const { return kind_; }
  void Set(const std::string& name, double value) { values_[name] = value; }
  double Get(const std::string& name) const;

 protected:
  explicit ParamC(int kind) : kind_(kind) {}

 private:
  int kind_;
  std::map<std::string, double> values_;
};

class PrjParamC : public ParamC {
 protected:
  using ParamC::ParamC;
};
#define GX_PROJECTION_PARAMETERS(Name, kind) \
  class Name : public PrjParamC {            \
   public:                                   \
    Name() : PrjParamC(kind) {}              \
  }
GX_PROJECTION_PARAMETERS(UndefinedPrjParamC, 0);
GX_PROJECTION_PARAMETERS(TransverseMercatorPrjParamC, 1);
GX_PROJECTION_PARAMETERS(UtmPrjParamC, 2);
GX_PROJECTION_PARAMETERS(LambertPrjParamC, 3);
GX_PROJECTION_PARAMETERS(CustomizedPrjParamC, 4);
GX_PROJECTION_PARAMETERS(ObliqueMercatorPrjParamC, 5);
GX_PROJECTION_PARAMETERS(CassiniSoldnerPrjParamC, 6);
GX_PROJECTION_PARAMETERS(MercatorPrjParamC, 7);
GX_PROJECTION_PARAMETERS(Lambert2PrjParamC, 8);
GX_PROJECTION_PARAMETERS(PolarStereographicPrjParamC, 9);
GX_PROJECTION_PARAMETERS(RectifiedSkewedOrthoPrjParamC, 10);
GX_PROJECTION_PARAMETERS(DoubleStereographicPrjParamC, 11);
#undef GX_PROJECTION_PARAMETERS

class ProjectionC {
 public:
  ProjectionC(std::string name, const PrjParamC& parameters) : name_(std::move(name)), parameters_(parameters) {}
  const std::string& GetName() const { return name_; }
  const PrjParamC& GetParameters() const { return parameters_; }

 private:
  std::string name_;
  PrjParamC parameters_;
};

class TransformationC;

class TrfParamC : public ParamC {
 public:
  // The two parts of a hybrid transformation (absent elsewhere).
  void SetLocationTransformation(const TransformationC& part);
  void SetHeightTransformation(const TransformationC& part);
  const TransformationC* GetLocationTransformation() const { return location_.get(); }
  const TransformationC* GetHeightTransformation() const { return height_.get(); }

 protected:
  using ParamC::ParamC;

 private:
  std::shared_ptr<const TransformationC> location_;
  std::shared_ptr<const TransformationC> height_;
};
#define GX_TRANSFORMATION_PARAMETERS(Name, kind) \
  class Name : public TrfParamC {                \
   public:                                       \
    Name() : TrfParamC(kind) {}                  \
  }
GX_TRANSFORMATION_PARAMETERS(UndefinedTrfParamC, 0);
GX_TRANSFORMATION_PARAMETERS(Helmert3dTrfParamC, 1);
GX_TRANSFORMATION_PARAMETERS(Helmert2dTrfParamC, 2);
GX_TRANSFORMATION_PARAMETERS(Affine2dTrfParamC, 3);
GX_TRANSFORMATION_PARAMETERS(Approx1dTrfParamC, 4);
GX_TRANSFORMATION_PARAMETERS(Hybrid3dTrfParamC, 5);
GX_TRANSFORMATION_PARAMETERS(AffineCol3dTrfParamC, 6);
#undef GX_TRANSFORMATION_PARAMETERS

struct ControlPointC {
  int crs = 0;
  double x = 0, y = 0, z = 0;
  double quality = 0;
  int pointClass = 0;
  std::string id;
};

class ControlPointPairC {
 public:
  ControlPointPairC(int status, ControlPointC source, ControlPointC destination, double residualX, double residualY,
                    double residualZ)
      : status_(status), source_(std::move(source)), destination_(std::move(destination)),
        residual_{residualX, residualY, residualZ} {}
  int GetStatus() const { return status_; }
  const ControlPointC& GetSource() const { return source_; }
  const ControlPointC& GetDestination() const { return destination_; }
  double GetResidual(int axis) const { return residual_[axis]; }

 private:
  int status_;
  ControlPointC source_;
  ControlPointC destination_;
  double residual_[3];
};

class ControlPointPairSetC {
 public:
  void Add(const ControlPointPairC& pair) { pairs_.push_back(pair); }
  const std::vector<ControlPointPairC>& Pairs() const { return pairs_; }

 private:
  std::vector<ControlPointPairC> pairs_;
};

class TransformationC {
 public:
  TransformationC(std::string name, const TrfParamC& parameters, ControlPointPairSetC pairs)
      : name_(std::move(name)), parameters_(parameters), pairs_(std::move(pairs)) {}
  const std::string& GetName() const { return name_; }
  const TrfParamC& GetParameters() const { return parameters_; }
  const ControlPointPairSetC& GetControlPointPairs() const { return pairs_; }

 private:
  std::string name_;
  TrfParamC parameters_;
  ControlPointPairSetC pairs_;
};

class GeoidModelC {
 public:
  GeoidModelC(std::string name, std::string fileName, int systemKind, int datumKind)
      : name_(std::move(name)), fileName_(std::move(fileName)), systemKind_(systemKind), datumKind_(datumKind) {}
  const std::string& GetName() const { return name_; }
  const std::string& GetFileName() const { return fileName_; }
  int GetSystemKind() const { return systemKind_; }
  int GetDatumKind() const { return datumKind_; }
  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

 private:
  std::string name_;
  std::string fileName_;
  int systemKind_;
  int datumKind_;
};

class RGCSModelC {
 public:
  RGCSModelC(std::string name, std::string fileName, std::string originalFileName, int modelKind)
      : name_(std::move(name)), fileName_(std::move(fileName)), originalFileName_(std::move(originalFileName)),
        modelKind_(modelKind) {}
  const std::string& GetName() const { return name_; }
  const std::string& GetFileName() const { return fileName_; }
  const std::string& GetOriginalFileName() const { return originalFileName_; }
  int GetModelKind() const { return modelKind_; }
  void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

 private:
  std::string name_;
  std::string fileName_;
  std::string originalFileName_;
  int modelKind_;
};

struct GridPointC {
  double east = 0;
  double north = 0;
  double height = 0;
};

// A coordinate system. It keeps copies of the parts it is made from.
class TransformationSetC {
 public:
  TransformationSetC() = default;
  TransformationSetC(int kind, const EllipsoidC* ellipsoid, const GeoidModelC* geoid, const RGCSModelC* rgcs,
                     const ProjectionC* projection, const TransformationC* datum, const TransformationC* projected,
                     const TransformationC* local, std::string name, int targetDatum, int residualDistributionKind);

  int GetKind() const { return kind_; }
  const std::string& GetName() const { return name_; }
  int GetTargetDatum() const { return targetDatum_; }
  int GetResidualDistributionKind() const { return residualKind_; }
  const EllipsoidC* GetEllipsoid() const { return opt(ellipsoid_); }
  const ProjectionC* GetProjection() const { return opt(projection_); }
  const TransformationC* GetDatumTransformation() const { return opt(datum_); }
  const TransformationC* GetProjectedTransformation() const { return opt(projected_); }
  const TransformationC* GetLocalTransformation() const { return opt(local_); }
  GeoidModelC* GetGeoidModel() { return geoid_ ? &*geoid_ : nullptr; }
  const GeoidModelC* GetGeoidModel() const { return opt(geoid_); }
  RGCSModelC* GetRGCSModel() { return rgcs_ ? &*rgcs_ : nullptr; }
  const RGCSModelC* GetRGCSModel() const { return opt(rgcs_); }

  // Grid coordinates of a point given by latitude and longitude (degrees) and ellipsoidal
  // height, through the projection on the system's ellipsoid (WGS84 without one). Without
  // a projection PROJ can express (none, kind 4, an undefined kind) east and north are the
  // longitude and latitude themselves. Datum, projected and local transformations are
  // carried, not applied. Raises CvtErrorC when PROJ refuses the projection or the point.
  GridPointC GeodeticToGrid(double latitude, double longitude, double height) const;
  // The PROJ definition of the projection, empty when east and north stay geodetic.
  std::string ProjDefinition() const;

 private:
  template <typename T>
  static const T* opt(const std::optional<T>& value) {
    return value ? &*value : nullptr;
  }

  int kind_ = 0;
  std::string name_;
  int targetDatum_ = 0;
  int residualKind_ = 0;
  std::optional<EllipsoidC> ellipsoid_;
  std::optional<GeoidModelC> geoid_;
  std::optional<RGCSModelC> rgcs_;
  std::optional<ProjectionC> projection_;
  std::optional<TransformationC> datum_;
  std::optional<TransformationC> projected_;
  std::optional<TransformationC> local_;
};

// The active coordinate system of the process (what the geometry library's definition
// hands out).
class ActiveCoordSysC {
 public:
  static void SetActiveCoordinateSystem(const TransformationSetC& system);
  static void Clear();
  static const TransformationSetC* Get();
};

// Headers of the model files (layout in README.md).
class GeoidFileBodyC {
 public:
  int GetCoordType() const { return coordType_; }
  const std::string& GetEllips() const { return ellipsoid_; }

 private:
  friend class GeoidC;
  int coordType_ = 0;
  std::string ellipsoid_;
};

class GeoidC {
 public:
  // Reads the header of the geoid file (a native path); raises CvtErrorC naming the file
  // and line when it is no geoid file.
  static void GetGeoidFileBody(const std::string& file, GeoidFileBodyC& body);
};

class RgcsFileBodyC {
 public:
  int GetMethod() const { return method_; }

 private:
  friend class RgcsC;
  int method_ = 0;
};

class RgcsC {
 public:
  static void RGCS_GetRgcsFileBodyData(const std::string& file, RgcsFileBodyC& body);
};

// Parses a model file header from its first bytes; exposed for the fuzz target.
struct ModelHeader {
  int number = 0;          // CoordType or Method
  std::string ellipsoid;   // geoid files only
};
ModelHeader ParseModelHeader(const std::string& bytes, const std::string& magic, const std::string& numberKey,
                             const std::string& file);

}  // namespace CVT
