#pragma once
// The job database library (ODM): a folder of job databases, each one job in one SQLite
// file "<database name>.jdq" (schema in README.md). Texts of a job come out wide; the
// database name is 8-bit text. Every failure raises DbErrorC.

#include "maker/gx/GxSqlite.h"
#include "maker/gx/OdmCoordSys.h"
#include "maker/gx/OdmError.h"

#include <memory>
#include <string>
#include <vector>

namespace ODM {

class DbDatabaseInfoC {
 public:
  std::wstring GetJobName() const { return jobName_; }
  int GetKind() const { return kind_; }
  int GetSubKind() const { return subKind_; }
  std::string GetDatabaseName() const { return databaseName_; }
  std::wstring GetCreator() const { return creator_; }
  std::wstring GetDescription() const { return description_; }
  double GetCreationTime() const { return created_; }  // modified Julian date

 private:
  friend class DbConnectionC;
  friend class DbDatabaseC;
  // The job row of a job database file; false where it holds none.
  bool readJob(const gx::SqliteFile& file);
  std::wstring jobName_;
  int kind_ = 0;
  int subKind_ = 0;
  std::string databaseName_;
  std::wstring creator_;
  std::wstring description_;
  double created_ = 0;
};

class DbConnectionC {
 public:
  static constexpr const char* kStorageType = "Corvex_Vendb4";

  // True for the one storage kind this library knows.
  bool SelectStorageType(const std::string& storageType);
  // Lists the job databases of the folder (a native path), in name order. Raises when no
  // storage kind was selected or the folder cannot be read.
  void Connect(const std::string& folder);
  void ActivateStdQRDConnection();
  // Files that are no job database of ours are passed over.
  bool GetFirstDatabaseInfo(DbDatabaseInfoC& info);
  bool GetNextDatabaseInfo(DbDatabaseInfoC& info);

  bool IsConnected() const { return connected_; }
  const std::string& Folder() const { return folder_; }
  // The file of the database a name of GetDatabaseName leads back to (a native path), or ""
  // where the folder holds none of that name.
  std::string DatabaseFile(const std::string& databaseName) const;
  // The files of the databases the connection lists (native paths): the search for a job
  // opens each of them.
  std::vector<std::string> DatabaseFiles() const;

 private:
  bool readAt(std::size_t index, DbDatabaseInfoC& info);

  bool storageSelected_ = false;
  bool connected_ = false;
  std::string folder_;
  std::vector<std::string> names_;
  std::size_t cursor_ = 0;
};

// A read transaction; the job database library only reads here.
class DbTransactionC {
 public:
  void Begin(bool write, bool wait);
  void Abort();
  bool IsActive() const { return active_; }

 private:
  bool active_ = false;
};

class DbDatabaseC {
 public:
  void UseConnection(const DbConnectionC& connection);
  // access 1: reading. Raises when the database is missing, damaged or not ours.
  void Open(const std::string& databaseName, int access);
  void Close();
  bool IsOpen() const { return open_; }
  // The job of the open database, as the connection lists it, without opening its file again.
  // Raises when the database is not open or holds no job.
  DbDatabaseInfoC GetDatabaseInfo() const;
  const std::string& Name() const { return name_; }
  const gx::SqliteFile& File() const { return file_; }

 private:
  const DbConnectionC* connection_ = nullptr;
  gx::SqliteFile file_;
  std::string name_;
  bool open_ = false;
};

class DbTransformationSetSortCriterionC {
 public:
  // field 0: name; ascending 1 (0: descending). Equal names keep their stored order.
  DbTransformationSetSortCriterionC(int field, int ascending) : field_(field), ascending_(ascending) {}
  int Field() const { return field_; }
  int Ascending() const { return ascending_; }

 private:
  int field_;
  int ascending_;
};

// The coordinate systems of one open job database.
class DbTransformationSetExtentC {
 public:
  DbTransformationSetExtentC(const DbDatabaseC& database, bool readAll);
  void SetupIterator(const DbTransformationSetSortCriterionC& criterion);
  bool IsEmpty() const { return sets_.empty(); }
  std::size_t Count() const { return sets_.size(); }
  const DbTransformationSetC& At(std::size_t index) const { return *sets_.at(index); }

 private:
  const DbDatabaseC& database_;
  std::vector<std::unique_ptr<DbTransformationSetC>> sets_;
};

// Point filters: the main-point filter keeps, of the records of one point id, the one of
// the highest class (the latest of equal classes).
class DbTechPointMainPointFilterC {};
class DbTechnicalPointFilterListC {
 public:
  void Add(const DbTechPointMainPointFilterC&) { mainPointOnly_ = true; }
  bool MainPointOnly() const { return mainPointOnly_; }

 private:
  bool mainPointOnly_ = false;
};

// Line filters: a filter with include false leaves out the features of its type or
// geometry type; a feature is written when no filter of the list leaves it out.
class DbFeatureTypeFilterC {
 public:
  DbFeatureTypeFilterC(int type, bool include) : type_(type), include_(include) {}
  bool Passes(int type) const { return type != type_ || include_; }

 private:
  int type_;
  bool include_;
};
class DbFeatureGeometryTypeFilterC {
 public:
  DbFeatureGeometryTypeFilterC(int geometryType, bool include) : geometryType_(geometryType), include_(include) {}
  bool Passes(int geometryType) const { return geometryType != geometryType_ || include_; }

 private:
  int geometryType_;
  bool include_;
};
class DbFeatureFilterListC {
 public:
  void Add(const DbFeatureTypeFilterC& filter) { types_.push_back(filter); }
  void Add(const DbFeatureGeometryTypeFilterC& filter) { geometries_.push_back(filter); }
  bool Passes(int type, int geometryType) const;

 private:
  std::vector<DbFeatureTypeFilterC> types_;
  std::vector<DbFeatureGeometryTypeFilterC> geometries_;
};

}  // namespace ODM
