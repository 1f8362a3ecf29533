/*
 * Gives tests a working ODBC data source named Levra and two ways to look into it: through Qt's
 * ODBC driver, and through the isql client as an independent check. The constructor sets up the
 * process-wide folder, runs the script that makes the database and empties the tables through
 * exec, which itself goes through query. A failure on the way shows in ok(), which tests should
 * ask first.
 */
#include "levelling-report/tests/LevraFixture.h"

#include "tools/testsupport/TestSupport.h"

#include <QAtomicInteger>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <dlfcn.h>

namespace quenta::test {

namespace {

// The order of the members matters: dir must exist before the two settings below take their paths
// from it.
struct LevraFolder {
  testsupport::TempDir dir;
  testsupport::ScopedEnv sysIni{"ODBCSYSINI", dir.path()};
  testsupport::ScopedEnv userIni{"ODBCINI", dir.file("odbc.ini")};
  LevraFolder() {
    // The driver manager loads the ODBC installer library for each connection and unloads
    // it after; kept mapped, what it keeps for the process's life is attributed to it (and
    // suppressed as a system library's) by the leak checker.
    dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
  }
};

// Built at the first call and kept until the process ends, so each later fixture finds the same
// folder and environment.
LevraFolder& levraFolder() {
  static LevraFolder folder;
  return folder;
}

}  // namespace

std::string ScopedLevra::databaseFile() const { return levraFolder().dir.file("Levra.db"); }

ScopedLevra::ScopedLevra() {
  LevraFolder& folder = levraFolder();
  QProcess script;
  script.start(QStringLiteral("bash"), {QStringLiteral(TERRAK_SOURCE_DIR "/scripts/levra-dsn"), QString::fromStdString(folder.dir.path())});
  // A script that hangs for more than 60 seconds counts as failed, just as a crash or a nonzero
  // exit code does.
  ok_ = script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
  if (!ok_) {
    qWarning("levra-dsn failed: %s", script.readAllStandardError().constData());
    return;
  }
  // After the first failed DELETE the && skips the remaining ones, and ok_ stays false.
  for (const char* table : {"Info_tbl", "Observation_tbl", "Result_tbl"})
    ok_ = ok_ && exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
}

std::vector<std::vector<QString>> ScopedLevra::query(const QString& statement, QString* error) const {
  // Qt keeps connections by name, and adding one under a name in use replaces the old one; the
  // counter gives each call its own.
  static QAtomicInteger<int> serial;
  const QString name = QStringLiteral("levra-test-%1").arg(serial.fetchAndAddRelaxed(1));
  std::vector<std::vector<QString>> rows;
  {
    // The block ends the life of db and q before removeDatabase, which needs a connection nobody
    // uses any more.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    db.setDatabaseName(QStringLiteral("Levra"));
    if (!db.open()) {
      if (error) *error = db.lastError().text();
    } else {
      QSqlQuery q(db);
      if (!q.exec(statement)) {
        if (error) *error = q.lastError().text();
      }
      // isSelect is false for a statement without a result set, so an INSERT or DELETE gives no
      // rows.
      while (q.isSelect() && q.next()) {
        std::vector<QString> row;
        for (int i = 0; i < q.record().count(); ++i) row.push_back(q.value(i).toString());
        rows.push_back(std::move(row));
      }
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return rows;
}

bool ScopedLevra::exec(const QString& statement) const {
  QString error;
  // query reports a failure only through the error text, so success here means that the text
  // stayed empty.
  query(statement, &error);
  if (!error.isEmpty()) qWarning("%s: %s", qPrintable(statement), qPrintable(error));
  return error.isEmpty();
}

QStringList ScopedLevra::isql(const QString& statement, QString* error) const {
  QProcess client;
  // Batch mode (-b) leaves out the prompts, and -d| puts a bar between columns, so the output is
  // plain lines of data.
  client.start(QStringLiteral("isql"), {QStringLiteral("-b"), QStringLiteral("-d|"), QStringLiteral("Levra")});
  if (!client.waitForStarted(10000)) {
    if (error) *error = QStringLiteral("isql did not start: ") + client.errorString();
    return {};
  }
  client.write((statement + QLatin1Char('\n')).toUtf8());
  // End of input is what makes isql quit; without it the wait below would run into its 30 seconds.
  client.closeWriteChannel();
  if (!client.waitForFinished(30000)) {
    if (error) *error = QStringLiteral("isql did not end");
    return {};
  }
  const QString errors = QString::fromUtf8(client.readAllStandardError()).trimmed();
  const QString output = QString::fromUtf8(client.readAllStandardOutput());
  // An error may arrive on either stream, so both are looked at; the text from standard error is
  // preferred.
  if (!errors.isEmpty() || output.contains(QStringLiteral("[ISQL]ERROR"))) {
    if (error) *error = errors.isEmpty() ? output.trimmed() : errors;
    return {};
  }
  return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace quenta::test
