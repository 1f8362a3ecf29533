#pragma once
// The data source "Levra" for tests: the project's scripts/levra-dsn makes it once per test
// process in a temporary folder, where ODBCSYSINI and ODBCINI point unixODBC for the rest of
// the process (its installer library caches what it read by file name, so the folder stays
// the same). Each fixture runs the script again, which makes dropped tables anew, and
// empties the three tables.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace quenta::test {

class ScopedLevra {
 public:
  ScopedLevra();
  bool ok() const { return ok_; }
  // The SQLite file the data source names.
  std::string databaseFile() const;
  // Runs statement on the data source through the ODBC driver manager (as isql would) and
  // answers the rows, each a list of column texts; an error text in error.
  std::vector<std::vector<QString>> query(const QString& statement, QString* error = nullptr) const;
  bool exec(const QString& statement) const;
  // The output lines of unixODBC's own client, `isql -b Levra`, given statement; empty with
  // the client's error text in error when it fails.
  QStringList isql(const QString& statement, QString* error = nullptr) const;

 private:
  bool ok_ = false;
};

}  // namespace quenta::test
