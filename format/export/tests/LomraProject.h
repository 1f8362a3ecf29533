#pragma once
// A project folder for tests, reached as drive T: ("T:\JDQ", "T:\CONVERT", "T:\DATA"),
// with the two fixture format files and job databases written on demand.

#include "maker/gx/fixtures/JobFixture.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <string>

struct LomraProject {
  testsupport::TempDir dir;
  platform::fs::ScopedDrive drive{'T', dir.path()};

  LomraProject() {
    dir.write("JDQ/.keep", "");
    dir.write("DATA/GPS/GEOID/.keep", "");
    dir.write("DATA/GPS/RGCS/.keep", "");
    dir.write("CONVERT/export.frt", testdataFile("export.frt"));
    dir.write("CONVERT/points.frt", testdataFile("points.frt"));
  }

  static std::string testdataFile(const std::string& name) {
    testsupport::TempDir unused;
    (void)unused;
    std::string bytes;
    FILE* file = std::fopen(testsupport::testdataPath("lomra/" + name).c_str(), "rb");
    if (!file) return bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
  }

  void addJob(const std::string& databaseName, const gx::fixtures::JobSpec& job) {
    gx::fixtures::WriteJob(dir.path() + "/JDQ", databaseName, job);
  }
  std::string read(const std::string& name) const { return dir.read(name); }
};

// A job of three points (one measured twice, in two classes), one setup with two
// measurements and two features, the second of which the line filter leaves out.
inline gx::fixtures::JobSpec sampleJob(const std::string& name) {
  gx::fixtures::JobSpec job;
  job.name = name;
  job.creator = "Wang";
  job.created = 61388.5;
  job.points = {{"P2", 1, 39.91, 116.41, 51.0, "WALL", 61388.7, ""},
                {"P1", 1, 39.90, 116.40, 50.0, "TREE", 61388.6, "a1"},
                {"P1", 3, 39.9001, 116.4001, 50.5, "TREE", 61388.8, "a2"},
                {"S1", 2, 39.89, 116.39, 48.0, "STN", 61388.55, ""}};
  gx::fixtures::SetupSpec setup;
  setup.station = "S1";
  setup.instrumentHeight = 1.55;
  setup.time = 61388.56;
  setup.measurements = {{"P1", 12.5, 90.0, 123.456, 1.3, 61388.57}, {"P2", 45.25, 89.5, 150.5, 1.3, 61388.58}};
  job.setups = {setup};
  job.features = {{"Fence", 2, 16, "F", 61388.9}, {"Hidden", 1, 16, "H", 61388.95}};
  return job;
}
