/*
 * Holds the SQL that lays out an empty job database, run as one script by SqliteFile::create. Rows
 * point to each other by plain integer ids, such as measurement.setup; no foreign keys are
 * declared, so SQLite does not check that the row pointed to exists.
 */
#include "maker/gx/GxSchema.h"

namespace gx {

// The table names must equal the kTables set in GxSqlite.cpp, and checkSchema refuses any other
// schema object. That rules out indexes, views and triggers, and also UNIQUE or AUTOINCREMENT, for
// which SQLite adds an index or a table of its own. Columns are not compared there, so a changed
// column is told apart only by a new kSchemaVersion. The coord_system columns without NOT NULL let
// a system lack an ellipsoid, projection or model.
const char* const kSchema = R"SQL(
CREATE TABLE job (name TEXT NOT NULL, kind INTEGER NOT NULL, sub_kind INTEGER NOT NULL,
  creator TEXT NOT NULL, description TEXT NOT NULL, created REAL NOT NULL);
CREATE TABLE coord_system (id INTEGER PRIMARY KEY, name TEXT NOT NULL, kind INTEGER NOT NULL,
  residual_kind INTEGER NOT NULL, target_datum INTEGER NOT NULL,
  ellipsoid_name TEXT, ellipsoid_a REAL, ellipsoid_f REAL,
  projection_name TEXT, projection_kind INTEGER,
  datum_trf INTEGER, projected_trf INTEGER, local_trf INTEGER,
  geoid_name TEXT, geoid_file TEXT, geoid_system_kind INTEGER, geoid_datum_kind INTEGER,
  rgcs_name TEXT, rgcs_file TEXT, rgcs_original_file TEXT, rgcs_model_kind INTEGER);
CREATE TABLE projection_parameter (coord_system INTEGER NOT NULL, name TEXT NOT NULL, value REAL NOT NULL);
CREATE TABLE transformation (id INTEGER PRIMARY KEY, name TEXT NOT NULL, kind INTEGER NOT NULL,
  location_trf INTEGER, height_trf INTEGER);
CREATE TABLE transformation_parameter (transformation INTEGER NOT NULL, name TEXT NOT NULL, value REAL NOT NULL);
CREATE TABLE control_point_pair (transformation INTEGER NOT NULL, seq INTEGER NOT NULL, status INTEGER NOT NULL,
  source_crs INTEGER NOT NULL, source_id TEXT NOT NULL, source_x REAL NOT NULL, source_y REAL NOT NULL,
  source_z REAL NOT NULL, source_quality REAL NOT NULL, source_class INTEGER NOT NULL,
  dest_crs INTEGER NOT NULL, dest_id TEXT NOT NULL, dest_x REAL NOT NULL, dest_y REAL NOT NULL,
  dest_z REAL NOT NULL, dest_quality REAL NOT NULL, dest_class INTEGER NOT NULL,
  residual_x REAL NOT NULL, residual_y REAL NOT NULL, residual_z REAL NOT NULL);
CREATE TABLE point (id INTEGER PRIMARY KEY, point_id TEXT NOT NULL, class INTEGER NOT NULL,
  latitude REAL NOT NULL, longitude REAL NOT NULL, height REAL NOT NULL, code TEXT NOT NULL,
  attributes TEXT NOT NULL, time REAL NOT NULL);
CREATE TABLE setup (id INTEGER PRIMARY KEY, station TEXT NOT NULL, instrument_height REAL NOT NULL,
  time REAL NOT NULL);
CREATE TABLE measurement (id INTEGER PRIMARY KEY, setup INTEGER NOT NULL, target TEXT NOT NULL,
  hz REAL NOT NULL, v REAL NOT NULL, slope_distance REAL NOT NULL, reflector_height REAL NOT NULL,
  time REAL NOT NULL);
CREATE TABLE feature (id INTEGER PRIMARY KEY, name TEXT NOT NULL, type INTEGER NOT NULL,
  geometry_type INTEGER NOT NULL, code TEXT NOT NULL, time REAL NOT NULL);
)SQL";

}  // namespace gx
