/*
 * Loads a job's coordinate systems from its SQLite database into owned object trees. SetupIterator
 * runs one query over coord_system and builds a set from each row, first its plain fields and
 * optional parts, then its transformations through readTransformation, which calls itself for
 * location and height parts. Nested statements run while the outer one is still being stepped, so
 * the database must stay open throughout. Texts are converted from GBK to wide on the way in.
 */
#include "maker/gx/Odm.h"

#include "maker/gx/Utl.h"

#include <algorithm>
#include <set>

namespace ODM {
namespace {

std::wstring wide(const gx::Statement& row, int column) { return UTL::AsciiToUnicode(row.text(column)); }

// The query must take the owner's id as its one placeholder and yield name and value. Set
// overwrites, so if a name occurs twice the later row wins; ordering by rowid in the callers makes
// that predictable.
void readParameters(const gx::SqliteFile& file, const char* sql, std::int64_t owner, DbParameterSetC& parameters) {
  gx::Statement rows(file, sql);
  rows.bind(1, owner);
  while (rows.step()) parameters.Set(rows.text(0), rows.real(1));
}

// Consumes seven neighbouring columns starting at first: system, id, x, y, z, quality, class. The
// pair query lists both points in this order.
DbControlPointC readControlPoint(const gx::Statement& row, int first) {
  DbControlPointC point;
  point.crs = static_cast<int>(row.integer(first));
  point.id = wide(row, first + 1);
  point.point = {row.real(first + 2), row.real(first + 3), row.real(first + 4)};
  point.quality = row.real(first + 5);
  point.pointClass = static_cast<int>(row.integer(first + 6));
  return point;
}

// Nested transformations (the parts of a hybrid one) are followed at most this deep, and
// never back into one already on the way, so a damaged file cannot loop.
constexpr int kMaxNesting = 4;

std::unique_ptr<DbTransformationC> readTransformation(const gx::SqliteFile& file, std::optional<std::int64_t> id,
                                                      std::set<std::int64_t>& onTheWay) {
  if (!id) return nullptr;
  // onTheWay holds the ids from the top transformation down to the current one. Four links load,
  // with sizes 0 to 3 at this test; a fifth finds size 4 and raises.
  if (onTheWay.count(*id) || static_cast<int>(onTheWay.size()) >= kMaxNesting)
    throw DbErrorC(file.path() + ": transformation " + std::to_string(*id) + " refers to itself");
  gx::Statement row(file, "SELECT name, kind, location_trf, height_trf FROM transformation WHERE id = ?");
  row.bind(1, *id);
  if (!row.step()) throw DbErrorC(file.path() + ": transformation " + std::to_string(*id) + " missing");
  auto transformation = std::make_unique<DbTransformationC>();
  transformation->name = wide(row, 0);
  transformation->kind = static_cast<int>(row.integer(1));
  readParameters(file, "SELECT name, value FROM transformation_parameter WHERE transformation = ? ORDER BY rowid", *id,
                 transformation->parameters);
  // The id is on the way only while its parts are read. Erasing it afterwards lets location and
  // height name the same transformation, which is then loaded twice into separate objects.
  onTheWay.insert(*id);
  transformation->location = readTransformation(file, row.optionalInteger(2), onTheWay);
  transformation->height = readTransformation(file, row.optionalInteger(3), onTheWay);
  onTheWay.erase(*id);
  gx::Statement pairs(file,
                      "SELECT status, source_crs, source_id, source_x, source_y, source_z, source_quality, "
                      "source_class, dest_crs, dest_id, dest_x, dest_y, dest_z, dest_quality, dest_class, "
                      "residual_x, residual_y, residual_z FROM control_point_pair WHERE transformation = ? "
                      "ORDER BY seq, rowid");
  pairs.bind(1, *id);
  while (pairs.step()) {
    DbControlPointPairC pair;
    pair.status = static_cast<int>(pairs.integer(0));
    // Column 0 is the status, 1 to 7 the source, 8 to 14 the destination, 15 to 17 the residual; a
    // column added to the query shifts these numbers.
    pair.source = readControlPoint(pairs, 1);
    pair.destination = readControlPoint(pairs, 8);
    pair.residual = {pairs.real(15), pairs.real(16), pairs.real(17)};
    transformation->pairs.push_back(std::move(pair));
  }
  return transformation;
}

std::unique_ptr<DbTransformationC> readTransformation(const gx::SqliteFile& file, std::optional<std::int64_t> id) {
  std::set<std::int64_t> onTheWay;
  return readTransformation(file, id, onTheWay);
}

}  // namespace

// Uses find because operator[] would insert the missing name and is not available in a const
// method.
double DbParameterSetC::Get(const std::string& name) const {
  const auto it = values_.find(name);
  return it == values_.end() ? 0.0 : it->second;
}

DbTransformationSetExtentC::DbTransformationSetExtentC(const DbDatabaseC& database, bool) : database_(database) {}

void DbTransformationSetExtentC::SetupIterator(const DbTransformationSetSortCriterionC& criterion) {
  if (!database_.IsOpen()) throw DbErrorC("coordinate systems listed without an open database");
  // Sets from an earlier call are destroyed here, so pointers into them must not be kept across a
  // new SetupIterator.
  sets_.clear();
  const gx::SqliteFile& file = database_.File();
  gx::Statement row(file,
                    "SELECT id, name, kind, residual_kind, target_datum, ellipsoid_name, ellipsoid_a, ellipsoid_f, "
                    "projection_name, projection_kind, datum_trf, projected_trf, local_trf, geoid_name, geoid_file, "
                    "geoid_system_kind, geoid_datum_kind, rgcs_name, rgcs_file, rgcs_original_file, rgcs_model_kind "
                    "FROM coord_system ORDER BY id");
  while (row.step()) {
    auto set = std::make_unique<DbTransformationSetC>();
    const std::int64_t id = row.integer(0);
    set->name = wide(row, 1);
    set->kind = static_cast<int>(row.integer(2));
    set->residualKind = static_cast<int>(row.integer(3));
    set->targetDatum = static_cast<int>(row.integer(4));
    // A null name column means there is no ellipsoid, and the pointer stays null; projection,
    // geoid and RGCS are tested the same way.
    if (!row.isNull(5)) {
      set->ellipsoid = std::make_unique<DbEllipsoidC>();
      set->ellipsoid->name = wide(row, 5);
      set->ellipsoid->a = row.real(6);
      set->ellipsoid->f = row.real(7);
    }
    if (!row.isNull(8)) {
      set->projection = std::make_unique<DbProjectionC>();
      set->projection->name = wide(row, 8);
      set->projection->kind = static_cast<int>(row.integer(9));
      readParameters(file, "SELECT name, value FROM projection_parameter WHERE coord_system = ? ORDER BY rowid", id,
                     set->projection->parameters);
    }
    // A null id gives a null pointer, while an id without a row raises and ends the whole listing.
    set->datum = readTransformation(file, row.optionalInteger(10));
    set->projected = readTransformation(file, row.optionalInteger(11));
    set->local = readTransformation(file, row.optionalInteger(12));
    if (!row.isNull(13)) {
      set->geoid = std::make_unique<DbGeoidModelC>();
      set->geoid->name = wide(row, 13);
      set->geoid->fileName = wide(row, 14);
      set->geoid->systemKind = static_cast<int>(row.integer(15));
      set->geoid->datumKind = static_cast<int>(row.integer(16));
    }
    if (!row.isNull(17)) {
      set->rgcs = std::make_unique<DbRGCSModelC>();
      set->rgcs->name = wide(row, 17);
      set->rgcs->fileName = wide(row, 18);
      set->rgcs->originalFileName = wide(row, 19);
      set->rgcs->modelKind = static_cast<int>(row.integer(20));
    }
    sets_.push_back(std::move(set));
  }
  // With a field other than 0 the sets stay in id order. Descending swaps the operands instead of
  // negating the test, which keeps the ordering strict, and the stable sort leaves equal names in
  // id order both ways.
  if (criterion.Field() == 0) {
    const bool ascending = criterion.Ascending() != 0;
    std::stable_sort(sets_.begin(), sets_.end(), [ascending](const auto& a, const auto& b) {
      return ascending ? a->name < b->name : b->name < a->name;
    });
  }
}

}  // namespace ODM
