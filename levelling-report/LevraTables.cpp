/*
 * Writes a levelling route to the data source and reads its rows back over one named Qt SQL
 * connection. Open comes first, since the other database calls look the connection up by that
 * name; Begin then sets the flag that lets Rollback and the destructor undo unfinished work.
 * Running a statement goes through whileBusy, which repeats it while the database is locked, and
 * failures go through fail, which keeps the text for Error. A failed write does not roll back by
 * itself: the caller calls Rollback or destroys the object.
 */
#include "levelling-report/LevraTables.h"

#include "levelling-report/core/LevraSchema.h"
#include "platform/process/Clock.h"
#include "platform/text/qt/QtText.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <algorithm>

namespace quenta {
namespace {

// The length is passed along because a string_view need not end in a null character.
QString name(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// For table T with columns a and b this gives INSERT INTO T ([a], [b]) VALUES (?, ?). The marks
// carry no names, so values must be bound in the order of the column array.
template <std::size_t N>
QString insertStatement(std::string_view table, const std::array<std::string_view, N>& columns) {
  QStringList names, marks;
  for (const auto column : columns) {
    names << QStringLiteral("[%1]").arg(name(column));
    marks << QStringLiteral("?");
  }
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

template <std::size_t N>
std::vector<QVariant> texts(const std::array<std::string, N>& gbk) {
  std::vector<QVariant> values;
  for (const auto& text : gbk) values.emplace_back(platform::text::fromGbk(text));
  return values;
}

// Prefers the database's own message and uses Qt's general text only when that one is blank.
QString driverText(const QSqlError& error) {
  QString text = error.databaseText().trimmed();
  if (text.isEmpty()) text = error.text().trimmed();
  return text;
}

// The database is locked by another writer (SQLite's "database is locked", native code 5, or
// "database table is locked", 6).
bool isBusy(const QSqlError& error) {
  const QString native = error.nativeErrorCode().trimmed();
  if (native == QLatin1String("5") || native == QLatin1String("6")) return true;
  return driverText(error).contains(QLatin1String("locked"), Qt::CaseInsensitive);
}

}  // namespace

// Tries at least once and returns at once on an error that is not a lock. lastError must report on
// the same query or connection that attempt uses, or the choice to retry rests on the wrong error.
bool CLevraTables::whileBusy(const std::function<bool()>& attempt, const std::function<QSqlError()>& lastError) {
  const std::uint64_t start = platform::process::clock().tickMs();
  for (;;) {
    if (attempt()) return true;
    if (!isBusy(lastError())) return false;
    // Another program holds the lock: the user's Cancel ends the wait between tries, and a
    // lock held for longer than the bound fails with the driver's text.
    if (stopped_ && stopped_()) {
      // Tells a cancelled wait from one that ran out of time, since both return false.
      stoppedWhileBusy_ = true;
      return false;
    }
    // The time is checked before the sleep, so the last try may start a little past the bound: at
    // 99,950 ms it still sleeps 100 ms and tries once more.
    if (platform::process::clock().tickMs() - start >= kBusyLimitMs) return false;
    platform::process::clock().sleepMs(kBusyRetryMs);
  }
}

CLevraTables::CLevraTables(const QString& dsn) : dsn_(dsn) {
  // Numbers the connections Levra-0, Levra-1 and so on, because adding a connection under a name
  // in use would replace the earlier one.
  static QAtomicInteger<int> serial;
  connection_ = QStringLiteral("Levra-%1").arg(serial.fetchAndAddRelaxed(1));
}

CLevraTables::~CLevraTables() {
  // The prepared insert belongs to the connection, so it has to go before the connection is closed
  // and removed.
  observationInsert_.reset();
  if (QSqlDatabase::contains(connection_)) {
    {
      // This handle lives in its own block because removeDatabase expects no QSqlDatabase object
      // to be using the connection any more. Passing false keeps the look-up from opening a closed
      // connection.
      QSqlDatabase db = QSqlDatabase::database(connection_, false);
      if (inTransaction_) db.rollback();
      db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
  }
}

// Returns false every time, so a caller can record the error and leave in one statement.
bool CLevraTables::fail(const QString& table, const QString& text) {
  error_ = table.isEmpty() ? text : table + QStringLiteral(": ") + text;
  return false;
}

bool CLevraTables::Open() {
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
    return fail(dsn_, QStringLiteral("Qt's ODBC driver (QODBC) is not installed"));
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connection_);
  // A bare name: Qt makes the connection string itself (a given "DSN=" string is not found);
  // attributes after it reach the driver. The driver's own wait for a lock another program
  // holds is long and deaf to Cancel: it is cut short, and whileBusy waits instead, asking
  // the stop check between tries.
  db.setDatabaseName(QStringLiteral("%1;Timeout=%2").arg(dsn_).arg(kDriverBusyMs));
  // A failed open leaves the connection registered; the destructor removes it.
  if (!db.open()) return fail(dsn_, driverText(db.lastError()));
  return true;
}

bool CLevraTables::Begin() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!whileBusy([&] { return db.transaction(); }, [&] { return db.lastError(); }))
    return fail(dsn_, driverText(db.lastError()));
  inTransaction_ = true;
  return true;
}

bool CLevraTables::Commit() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!whileBusy([&] { return db.commit(); }, [&] { return db.lastError(); })) {
    // The error is stored before the rollback, which may replace the connection's last error.
    fail(dsn_, driverText(db.lastError()));
    Rollback();
    return false;
  }
  inTransaction_ = false;
  return true;
}

void CLevraTables::Rollback() {
  // Without an open transaction this does nothing, so calling it again after a failed Commit is
  // harmless.
  if (!inTransaction_) return;
  QSqlDatabase::database(connection_, false).rollback();
  inTransaction_ = false;
}

// Values are bound by position, and the bindings stay in place when whileBusy runs the query
// again.
bool CLevraTables::exec(const QString& table, const QString& statement, const std::vector<QVariant>& values) {
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  if (!query.prepare(statement)) return fail(table, driverText(query.lastError()));
  for (const auto& value : values) query.addBindValue(value);
  if (!whileBusy([&] { return query.exec(); }, [&] { return query.lastError(); }))
    return fail(table, driverText(query.lastError()));
  return true;
}

bool CLevraTables::ClearTables() {
  // Stops at the first failure; rows already deleted from an earlier table come back only through
  // a rollback.
  for (const auto table : {kObservationTable, kInfoTable, kResultTable})
    if (!exec(name(table), QStringLiteral("DELETE FROM ") + name(table), {})) return false;
  return true;
}

bool CLevraTables::WriteInfo(const InfoTexts& info) {
  return exec(name(kInfoTable), insertStatement(kInfoTable, kInfoColumns), texts(info));
}

bool CLevraTables::WriteResult(const ResultValues& result) {
  // The order must follow kResultColumns one for one, since the insert has only positional marks.
  std::vector<QVariant> values = {platform::text::fromGbk(result.stationSt), platform::text::fromGbk(result.stationEn),
                                  result.disGo, result.disBack, result.heightAvgGo, result.heightAvgBack,
                                  result.heightAvg};
  return exec(name(kResultTable), insertStatement(kResultTable, kResultColumns), values);
}

bool CLevraTables::WriteObservation(const StationTexts& station) {
  const QString table = name(kObservationTable);
  if (!observationInsert_) {
    auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(connection_, false));
    if (!query->prepare(insertStatement(kObservationTable, kObservationColumns))) return fail(table, driverText(query->lastError()));
    // Kept only once prepared, so after a failed prepare the next call starts afresh.
    observationInsert_ = std::move(query);
  }
  const std::vector<QVariant> values = texts(station);
  // Binding by index overwrites the previous station's value in each place.
  for (std::size_t i = 0; i < values.size(); ++i) observationInsert_->bindValue(int(i), values[i]);
  if (!whileBusy([&] { return observationInsert_->exec(); }, [&] { return observationInsert_->lastError(); }))
    return fail(table, driverText(observationInsert_->lastError()));
  return true;
}

bool CLevraTables::ReadFirstRow(const QString& table, std::map<QString, QString>& row) {
  row.clear();
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.setForwardOnly(true);
  if (!whileBusy([&] { return query.exec(QStringLiteral("SELECT * FROM ") + table); },
                 [&] { return query.lastError(); }))
    return fail(table, driverText(query.lastError()));
  // An empty table is a success that leaves row empty.
  if (!query.next()) return true;
  const QSqlRecord record = query.record();
  for (int i = 0; i < record.count(); ++i) row[record.fieldName(i)] = record.value(i).toString();
  return true;
}

// Rows are gathered in numbered and moved to the caller only after sorting, so a failed or stopped
// reading leaves rows empty.
bool CLevraTables::ReadStations(std::vector<std::map<std::string, std::string>>& rows,
                                const std::function<bool(std::size_t, std::size_t)>& rowRead) {
  rows.clear();
  const QString table = name(kObservationTable);
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.setForwardOnly(true);
  std::size_t count = 0;
  const auto lastError = [&] { return query.lastError(); };
  // The extra count query runs only when there is a listener to hear the total.
  if (rowRead) {
    if (!whileBusy([&] { return query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table); }, lastError))
      return fail(table, driverText(query.lastError()));
    if (query.next()) count = query.value(0).toULongLong();
  }
  if (!whileBusy([&] { return query.exec(QStringLiteral("SELECT * FROM ") + table); }, lastError))
    return fail(table, driverText(query.lastError()));
  const QSqlRecord record = query.record();
  std::vector<std::string> fields;
  for (int i = 0; i < record.count(); ++i) fields.push_back(record.fieldName(i).toStdString());
  const int stationField = record.indexOf(QStringLiteral("sStation"));
  std::vector<std::pair<long long, std::map<std::string, std::string>>> numbered;
  while (query.next()) {
    std::map<std::string, std::string> row;
    for (int i = 0; i < int(fields.size()); ++i) row.emplace(fields[std::size_t(i)], query.value(i).toString().toStdString());
    // The station is compared as a number, so 10 follows 9, where text order would put it first.
    // Text that is no number counts as 0, and without the field every row gets 0 and the sort
    // keeps the order read.
    const long long station = stationField < 0 ? 0 : query.value(stationField).toString().toLongLong();
    numbered.emplace_back(station, std::move(row));
    // The listener is asked after every 256th row: 600 rows give calls at 256 and 512, and none at
    // the end.
    if (rowRead && numbered.size() % 256 == 0 && !rowRead(numbered.size(), count))
      return fail(table, QStringLiteral("cancelled"));
  }
  // A stable sort keeps rows with the same station number in the order they were read.
  std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  rows.reserve(numbered.size());
  for (auto& entry : numbered) rows.push_back(std::move(entry.second));
  return true;
}

}  // namespace quenta
