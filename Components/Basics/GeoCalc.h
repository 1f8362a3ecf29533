#pragma once
// Ellipsoidal (geodetic) and Earth-centred Cartesian coordinates, and the local north-east-up
// frame of a point. Angles in radians, lengths in metres. A covariance is 6 doubles, the
// upper triangle row by row: q11 q12 q13 q22 q23 q33. Arguments passed by reference are
// read and overwritten with the result.

class CGeoCalc {
 public:
  static constexpr double kWgs84SemiMajorAxis = 6378137.0;
  static constexpr double kWgs84Flattening = 0.0033528106647474805;

  // x, y, z become latitude, longitude, height; q, when given, goes to north-east-up.
  static void XyzToGeodetic(double a, double f, double& x, double& y, double& z, double* q);
  static void XyzToGeodeticWgs84(double& x, double& y, double& z, double* q);
  // latitude, longitude, height become X, Y, Z; q, when given, goes from north-east-up to XYZ.
  static void GeodeticToXyz(double a, double f, double& latitude, double& longitude, double& height, double* q);
  static void GeodeticToXyzWgs84(double& latitude, double& longitude, double& height, double* q);

  static void TransformQxxXyzToGeodetic(const double& latitude, const double& longitude, double* const q);
  static void TransformQxxGeodeticToXyz(const double& latitude, const double& longitude, double* const q);
  // (dx, dy, dz) become (east, north, up).
  static void ResidualsXyzToGeodetic(double latitude, double longitude, double& dx, double& dy, double& dz);
  // (east, north, up) become (dx, dy, dz).
  static void ResidualsGeodeticToXyz(double latitude, double longitude, double& de, double& dn, double& du);

  // Both points are left as X, Y, Z.
  static double SlopeDistance(double a, double f, double& lat1, double& lon1, double& h1, double& lat2, double& lon2,
                              double& h2);
  static double SlopeDistanceWgs84(double& lat1, double& lon1, double& h1, double& lat2, double& lon2, double& h2);
};
