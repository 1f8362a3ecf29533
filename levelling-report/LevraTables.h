#pragma once
// The data source "Levra" through Qt Sql's ODBC driver. One object is one connection; the
// report command writes its route in one transaction (ClearTables, WriteInfo, WriteResult,
// WriteObservation, then Commit), so the first failure rolls everything back and the tables
// keep what they held. Errors name the table and carry the driver's text.
//
// Texts passed in are engine texts (GBK); the tables hold Unicode.

#include "levelling-report/core/Levelling.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

class QSqlError;
class QSqlQuery;

namespace quenta {

using InfoTexts = std::array<std::string, 18>;  // the columns of kInfoColumns

struct ResultValues {
  std::string stationSt, stationEn;
  double disGo = 0.0, disBack = 0.0, heightAvgGo = 0.0, heightAvgBack = 0.0, heightAvg = 0.0;
};

class CLevraTables {
 public:
  // dsn: the data source name ("Levra").
  explicit CLevraTables(const QString& dsn = QStringLiteral("Levra"));
  ~CLevraTables();
  CLevraTables(const CLevraTables&) = delete;
  CLevraTables& operator=(const CLevraTables&) = delete;

  // Connects; false with the driver's text.
  bool Open();
  bool Begin();
  bool ClearTables();
  bool WriteInfo(const InfoTexts& texts);
  bool WriteResult(const ResultValues& values);
  bool WriteObservation(const StationTexts& texts);
  bool Commit();
  void Rollback();

  // The first row of table (column name to text; empty when the table has none), or the
  // station rows of Observation_tbl in station order. rowRead, when given, hears the count
  // of rows read so far and the table's row count; false from it stops the reading (false).
  bool ReadFirstRow(const QString& table, std::map<QString, QString>& row);
  bool ReadStations(std::vector<std::map<std::string, std::string>>& rows,
                    const std::function<bool(std::size_t, std::size_t)>& rowRead = {});

  // The last failure: "<table>: <driver's text>" (UTF-8 in a QString).
  const QString& Error() const { return error_; }

  // While another program holds the database's lock, each call tries again every
  // kBusyRetryMs (on the suite's clock) for up to kBusyLimitMs, asking stopped between tries:
  // true ends the wait, and the call fails with StoppedWhileBusy() set.
  void SetStopCheck(std::function<bool()> stopped) { stopped_ = std::move(stopped); }
  bool StoppedWhileBusy() const { return stoppedWhileBusy_; }
  static constexpr std::uint64_t kBusyLimitMs = 100000;
  static constexpr std::uint32_t kBusyRetryMs = 100;
  // The driver's own wait for the lock before it says the database is locked.
  static constexpr int kDriverBusyMs = 50;

 private:
  bool whileBusy(const std::function<bool()>& attempt, const std::function<QSqlError()>& lastError);
  bool exec(const QString& table, const QString& statement, const std::vector<QVariant>& values);
  bool fail(const QString& table, const QString& driverText);

  QString connection_;
  // The station insert, prepared once per connection: a long route writes many.
  std::unique_ptr<QSqlQuery> observationInsert_;
  QString dsn_;
  QString error_;
  bool inTransaction_ = false;
  std::function<bool()> stopped_;
  bool stoppedWhileBusy_ = false;
};

}  // namespace quenta
