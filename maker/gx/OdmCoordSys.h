/*
 * Holds the loaded data as plain objects: the loader writes the public fields and readers use the
 * getters. DbTransformationSetC is the root and owns its parts through unique_ptr, as a
 * DbTransformationC owns its location and height parts, so these two types can be moved but not
 * copied. A pointer or reference from a getter is only lent and ends with the owning object; texts
 * and coordinate points are returned as copies.
 */
#pragma once
// The coordinate system of a job as the job database holds it: ellipsoid, projection,
// transformations with their control-point pairs, geoid and RGCS models. Absent parts are
// null pointers; texts are wide.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ODM {

// Named numbers of a projection or transformation; a name not stored reads 0.
class DbParameterSetC {
 public:
  double Get(const std::string& name) const;
  // A second Set of the same name replaces the value, so a name has one number.
  void Set(const std::string& name, double value) { values_[name] = value; }

 private:
  std::map<std::string, double> values_;
};

// The defaults of 0 do not mark an absent ellipsoid; that shows as a null pointer in the owning
// set.
class DbEllipsoidC {
 public:
  std::wstring GetName() const { return name; }
  double GetSemiMajorAxis() const { return a; }
  double GetFlattening() const { return f; }
  std::wstring name;
  double a = 0;
  double f = 0;
};

class DbProjectionC {
 public:
  std::wstring GetName() const { return name; }
  int GetKind() const { return kind; }
  const DbParameterSetC& GetParameters() const { return parameters; }
  std::wstring name;
  int kind = 0;
  DbParameterSetC parameters;
};

// Serves both as a position and as a residual, so the three numbers may be differences as well as
// coordinates.
struct DbCoordinatePointC {
  double x = 0, y = 0, z = 0;
};

class DbControlPointC {
 public:
  int GetCoordinateReferenceSystem() const { return crs; }
  DbCoordinatePointC GetCoordinatePoint() const { return point; }
  double GetCoordinateQuality() const { return quality; }
  int GetCoordinateClass() const { return pointClass; }
  std::wstring GetPointId() const { return id; }
  int crs = 0;
  DbCoordinatePointC point;
  double quality = 0;
  int pointClass = 0;
  std::wstring id;
};

// Each of the two points carries its own coordinate reference system, and the residual belongs to
// the destination side.
class DbControlPointPairC {
 public:
  int GetStatus() const { return status; }
  const DbControlPointC& GetSourcePoint() const { return source; }
  const DbControlPointC& GetDestinationPoint() const { return destination; }
  DbCoordinatePointC GetDestinationResidual() const { return residual; }
  int status = 0;
  DbControlPointC source;
  DbControlPointC destination;
  DbCoordinatePointC residual;
};

// Forms a tree: a hybrid transformation points to its location and height parts, which are of the
// same type and may have parts of their own. Both pointers are null where the part is not stored,
// so test them before following.
class DbTransformationC {
 public:
  std::wstring GetName() const { return name; }
  int GetKind() const { return kind; }
  const DbParameterSetC& GetParameters() const { return parameters; }
  const DbTransformationC* GetLocationTransformation() const { return location.get(); }
  const DbTransformationC* GetHeightTransformation() const { return height.get(); }
  const std::vector<DbControlPointPairC>& GetControlPointPairs() const { return pairs; }
  std::wstring name;
  int kind = 0;
  DbParameterSetC parameters;
  std::unique_ptr<DbTransformationC> location;
  std::unique_ptr<DbTransformationC> height;
  std::vector<DbControlPointPairC> pairs;
};

// The file name is kept as stored; nothing here opens or checks the file.
class DbGeoidModelC {
 public:
  std::wstring GetName() const { return name; }
  std::wstring GetFileName() const { return fileName; }
  int GetSystemKind() const { return systemKind; }
  int GetDatumKind() const { return datumKind; }
  std::wstring name;
  std::wstring fileName;
  int systemKind = 0;
  int datumKind = 0;
};

class DbRGCSModelC {
 public:
  std::wstring GetName() const { return name; }
  std::wstring GetFileName() const { return fileName; }
  std::wstring GetOriginalFileName() const { return originalFileName; }
  int GetModelKind() const { return modelKind; }
  std::wstring name;
  std::wstring fileName;
  std::wstring originalFileName;
  int modelKind = 0;
};

// A part may be missing independently of the others, so test what a pointer getter returns before
// using it.
class DbTransformationSetC {
 public:
  const DbEllipsoidC* GetReferenceEllipsoid() const { return ellipsoid.get(); }
  const DbProjectionC* GetProjection() const { return projection.get(); }
  const DbTransformationC* GetDatumTransformation() const { return datum.get(); }
  const DbTransformationC* GetProjectedTransformation() const { return projected.get(); }
  const DbTransformationC* GetLocalTransformation() const { return local.get(); }
  const DbGeoidModelC* GetGeoidModel() const { return geoid.get(); }
  const DbRGCSModelC* GetRGCSModel() const { return rgcs.get(); }
  int GetKind() const { return kind; }
  int GetResidualDistributionKind() const { return residualKind; }
  int GetTargetDatum() const { return targetDatum; }
  std::wstring GetName() const { return name; }

  std::wstring name;
  int kind = 0;
  int residualKind = 0;
  int targetDatum = 0;
  std::unique_ptr<DbEllipsoidC> ellipsoid;
  std::unique_ptr<DbProjectionC> projection;
  std::unique_ptr<DbTransformationC> datum;
  std::unique_ptr<DbTransformationC> projected;
  std::unique_ptr<DbTransformationC> local;
  std::unique_ptr<DbGeoidModelC> geoid;
  std::unique_ptr<DbRGCSModelC> rgcs;
};

}  // namespace ODM
