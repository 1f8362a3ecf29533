/*
 * Checks the conversion from geodetic to grid coordinates, partly against PROJ's cs2cs program run
 * through a shell, so that program must be on the path. The tests build a TransformationSetC from
 * parameter objects, call GeodeticToGrid and compare with the tool's answer, with known values or
 * with an expected error.
 */
#include "maker/gx/Cvt.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// PROJ's own command-line tool, as an independent reference.
void cs2cs(const std::string& to, double latitude, double longitude, double& east, double& north) {
  std::ostringstream command;
  command.precision(12);
  // Longitude goes first, the order cs2cs expects for a plain longlat definition. Four decimals
  // print a tenth of a millimetre, finer than the 1 mm tolerance of the tests.
  command << "echo " << longitude << " " << latitude << " | cs2cs -f %.4f +proj=longlat +ellps=WGS84 +to " << to;
  FILE* pipe = popen(command.str().c_str(), "r");
  // A failed ASSERT leaves only this helper; the caller goes on with east and north still 0, and
  // its own comparisons then fail too.
  ASSERT_NE(pipe, nullptr);
  char line[256] = {};
  ASSERT_NE(fgets(line, sizeof line, pipe), nullptr) << command.str();
  pclose(pipe);
  ASSERT_EQ(std::sscanf(line, "%lf %lf", &east, &north), 2) << line;
}

TEST(GxConversion, TransverseMercatorAgreesWithCs2csToAMillimetre) {
  CVT::TransverseMercatorPrjParamC parameters;
  parameters.Set("Lambda0", 117.0);
  parameters.Set("Scale0", 1.0);
  parameters.Set("FalseE", 500000.0);
  const CVT::ProjectionC projection("Gauss 117", parameters);
  const CVT::EllipsoidC ellipsoid("WGS84", 6378137.0, 1 / 298.257223563);
  const CVT::TransformationSetC system(2, &ellipsoid, nullptr, nullptr, &projection, nullptr, nullptr, nullptr, "CS", 0,
                                       0);
  // The point lies 0.6 degrees west of the 117 degree meridian, so east comes out below the false
  // easting of 500000.
  const CVT::GridPointC grid = system.GeodeticToGrid(39.9, 116.4, 50.0);
  double east = 0, north = 0;
  cs2cs("+proj=tmerc +lat_0=0 +lon_0=117 +k_0=1 +x_0=500000 +y_0=0 +ellps=WGS84", 39.9, 116.4, east, north);
  EXPECT_NEAR(grid.east, east, 0.001);
  EXPECT_NEAR(grid.north, north, 0.001);
  EXPECT_DOUBLE_EQ(grid.height, 50.0);
}

TEST(GxConversion, WithoutAProjectionEastAndNorthStayGeodetic) {
  const CVT::TransformationSetC none(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "<None>", 0, 0);
  const CVT::GridPointC grid = none.GeodeticToGrid(30.5, 114.25, 20.0);
  EXPECT_DOUBLE_EQ(grid.east, 114.25);
  EXPECT_DOUBLE_EQ(grid.north, 30.5);
  EXPECT_TRUE(none.ProjDefinition().empty());
}

TEST(GxConversion, UtmSouthUsesTheZoneAndHemisphere) {
  CVT::UtmPrjParamC parameters;
  parameters.Set("ZoneNumber", 50);
  parameters.Set("Hemisphere", 1);
  const CVT::ProjectionC projection("UTM", parameters);
  // No ellipsoid is passed, and the definition expected below falls back to WGS84.
  const CVT::TransformationSetC system(2, nullptr, nullptr, nullptr, &projection, nullptr, nullptr, nullptr, "U", 0, 0);
  EXPECT_EQ(system.ProjDefinition(), "+proj=utm +zone=50 +south +ellps=WGS84");
  const CVT::GridPointC grid = system.GeodeticToGrid(-31.9, 115.9, 0);
  double east = 0, north = 0;
  cs2cs("+proj=utm +zone=50 +south +ellps=WGS84", -31.9, 115.9, east, north);
  EXPECT_NEAR(grid.east, east, 0.001);
  EXPECT_NEAR(grid.north, north, 0.001);
}

TEST(GxConversion, APointPROJRefusesRaisesAnError) {
  CVT::MercatorPrjParamC parameters;
  const CVT::ProjectionC projection("M", parameters);
  const CVT::TransformationSetC system(2, nullptr, nullptr, nullptr, &projection, nullptr, nullptr, nullptr, "M", 0, 0);
  // Latitude 91 lies beyond the pole, so there is no grid point to return.
  EXPECT_THROW(system.GeodeticToGrid(91.0, 0.0, 0.0), CVT::CvtErrorC);
}

}  // namespace
