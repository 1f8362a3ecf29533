#pragma once
// What the format run-time writes of one job, read from its open database: the job, its
// points (main-point filter applied), setups with their measurements, and features (line
// filter applied), each list in the requested order.

#include "maker/gx/Odm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace LMR {

struct JobRow {
  std::string name, creator;  // 8-bit texts
  double created = 0;
};
struct PointRow {
  std::int64_t id = 0;
  std::string pointId, code, attributes;
  int pointClass = 0;
  double latitude = 0, longitude = 0, height = 0, time = 0;
};
struct MeasurementRow {
  std::int64_t id = 0;
  std::string target;
  double hz = 0, v = 0, slopeDistance = 0, reflectorHeight = 0, time = 0;
};
struct SetupRow {
  std::int64_t id = 0;
  std::string station;
  double instrumentHeight = 0, time = 0;
  std::vector<MeasurementRow> measurements;
};
struct FeatureRow {
  std::int64_t id = 0;
  std::string name, code;
  double time = 0;
};

struct JobData {
  JobRow job;
  std::vector<PointRow> points;
  std::vector<SetupRow> setups;
  std::vector<FeatureRow> features;
};

// sortCriterion 1: database id; otherwise forward time (equal times by id).
JobData ReadJobData(const ODM::DbDatabaseC& database, const ODM::DbTechnicalPointFilterListC& points,
                    const ODM::DbFeatureFilterListC& lines, int sortCriterion);

}  // namespace LMR
