/*
 * Reads a whole job into memory with one query per table, then filters and orders it. The SELECTs
 * name no order, so every list is sorted here, measurements within their own setup. Setups are
 * read before measurements, which find their owner through an index by setup id. Failures leave as
 * DbErrorC, thrown here or raised by the statements.
 */
#include "maker/gx/LmrJobData.h"

#include <algorithm>
#include <map>

namespace LMR {
namespace {

// Row needs an id and a time. Any criterion other than 1 sorts by time, with the id settling equal
// times: rows with time 5 and ids 9 and 2 come out as 2, then 9.
template <typename Row>
void sortRows(std::vector<Row>& rows, int sortCriterion) {
  std::stable_sort(rows.begin(), rows.end(), [sortCriterion](const Row& a, const Row& b) {
    if (sortCriterion == 1) return a.id < b.id;
    return a.time != b.time ? a.time < b.time : a.id < b.id;
  });
}

// The map points into the vector passed in and the second pass compares addresses, so exactly one
// record per point id survives and the input order is kept. For one id with class 2 at time 9,
// class 3 at time 5 and class 3 at time 7, the third stays.
std::vector<PointRow> mainPointsOnly(const std::vector<PointRow>& points) {
  std::map<std::string, const PointRow*> best;
  for (const PointRow& point : points) {
    const PointRow*& kept = best[point.pointId];
    if (!kept || point.pointClass > kept->pointClass ||
        (point.pointClass == kept->pointClass && (point.time > kept->time ||
                                                  (point.time == kept->time && point.id > kept->id))))
      kept = &point;
  }
  std::vector<PointRow> result;
  for (const PointRow& point : points)
    if (best[point.pointId] == &point) result.push_back(point);
  return result;
}

}  // namespace

JobData ReadJobData(const ODM::DbDatabaseC& database, const ODM::DbTechnicalPointFilterListC& pointFilter,
                    const ODM::DbFeatureFilterListC& lineFilter, int sortCriterion) {
  if (!database.IsOpen()) throw ODM::DbErrorC("job read without an open database");
  const gx::SqliteFile& file = database.File();
  JobData data;
  {
    gx::Statement job(file, "SELECT name, creator, created FROM job");
    if (!job.step()) throw ODM::DbErrorC(file.path() + ": no job");
    data.job = {job.text(0), job.text(1), job.real(2)};
  }
  gx::Statement points(file,
                       "SELECT id, point_id, class, latitude, longitude, height, code, attributes, time FROM point");
  // The braces follow PointRow's field order, not the column order: code and attributes (columns 6
  // and 7) stand before the class (column 2).
  while (points.step())
    data.points.push_back({points.integer(0), points.text(1), points.text(6), points.text(7),
                           static_cast<int>(points.integer(2)), points.real(3), points.real(4), points.real(5),
                           points.real(8)});
  if (pointFilter.MainPointOnly()) data.points = mainPointsOnly(data.points);
  sortRows(data.points, sortCriterion);

  // Positions in data.setups by setup id. They hold only until the setups are sorted, so the
  // measurements must be attached before that.
  std::map<std::int64_t, std::size_t> setupIndex;
  gx::Statement setups(file, "SELECT id, station, instrument_height, time FROM setup");
  while (setups.step()) {
    setupIndex[setups.integer(0)] = data.setups.size();
    data.setups.push_back({setups.integer(0), setups.text(1), setups.real(2), setups.real(3), {}});
  }
  gx::Statement measurements(
      file, "SELECT id, setup, target, hz, v, slope_distance, reflector_height, time FROM measurement");
  while (measurements.step()) {
    const auto owner = setupIndex.find(measurements.integer(1));
    if (owner == setupIndex.end()) continue;  // a measurement of no setup is not written
    data.setups[owner->second].measurements.push_back({measurements.integer(0), measurements.text(2),
                                                       measurements.real(3), measurements.real(4),
                                                       measurements.real(5), measurements.real(6),
                                                       measurements.real(7)});
  }
  sortRows(data.setups, sortCriterion);
  for (SetupRow& setup : data.setups) sortRows(setup.measurements, sortCriterion);

  gx::Statement features(file, "SELECT id, name, type, geometry_type, code, time FROM feature");
  while (features.step()) {
    if (!lineFilter.Passes(static_cast<int>(features.integer(2)), static_cast<int>(features.integer(3)))) continue;
    data.features.push_back({features.integer(0), features.text(1), features.text(4), features.real(5)});
  }
  sortRows(data.features, sortCriterion);
  return data;
}

}  // namespace LMR
