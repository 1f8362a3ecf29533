#pragma once
// One job of the batch's job list opened in its database for all of its conversions (every
// format file and combination): the database is opened once, not once per conversion, and
// never searched for among the folder's others.

#include "maker/gx/Odm.h"

#include <string>

namespace lomra {

// Ends the read transaction and closes the job's database on every way out.
class LomraJobGuard {
 public:
  LomraJobGuard(ODM::DbTransactionC& transaction, ODM::DbDatabaseC& database)
      : transaction_(transaction), database_(database) {}
  ~LomraJobGuard();
  LomraJobGuard(const LomraJobGuard&) = delete;
  LomraJobGuard& operator=(const LomraJobGuard&) = delete;

 private:
  ODM::DbTransactionC& transaction_;
  ODM::DbDatabaseC& database_;
};

// A database's name (GBK text, but a UTF-8 twin's by its own bytes) as the user reads it: its
// file's name among the folder's, a name in GBK bytes beside its UTF-8 twin marked; as GBK text
// where the folder holds no file of it.
std::string LomraShownDatabaseName(const ODM::DbConnectionC& databases, const std::string& databaseName);

class LomraOpenJob {
 public:
  // databases: the job database folder as the batch listed it (it must outlive this object);
  // databaseName: the job list's database name; jobName: the job list's name field, which
  // the job's stored name must give. An open database holds the read transaction.
  LomraOpenJob(const ODM::DbConnectionC& databases, const std::string& databaseName, const std::string& jobName);
  LomraOpenJob(const LomraOpenJob&) = delete;
  LomraOpenJob& operator=(const LomraOpenJob&) = delete;

  // 0 with the database open; 4 for a job of another kind; 10 where the database holds a job
  // of another name; 5 where the folder, the database or its job cannot be read.
  int Result() const { return result_; }
  // Why the job cannot be converted, for the user; "" when it can.
  const std::string& Cause() const { return cause_; }
  const ODM::DbDatabaseC& Database() const { return database_; }

 private:
  ODM::DbTransactionC transaction_;
  ODM::DbDatabaseC database_;
  const LomraJobGuard guard_{transaction_, database_};
  int result_;
  std::string cause_;
};

}  // namespace lomra
