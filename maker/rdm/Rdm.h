#pragma once
// Stand-in for the maker's object-manager kit, offering exactly the calls the office
// database library makes: a task (user id, log and transaction files, file renaming, an
// error handler), transactions, and databases described by a dictionary file (".dbd")
// whose data files are SQLite databases. Kit transactions are SQLite transactions on every
// data file the task has open. Every error goes to the handler set with set_dberr, which
// may throw; the kit's own state stays consistent when it does.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

// The kit's error record, handed to the error handler.
struct ROMErrInfo_S {
  std::int16_t errorCode = 0;
  char errorText[256] = {};
};
using RdmErrorHandler = void (*)(ROMErrInfo_S* info, void* context);

namespace rdm {
// Status codes of the kit.
inline constexpr std::int16_t kOk = 0;
inline constexpr std::int16_t kBadArgument = -1;
inline constexpr std::int16_t kNoDictionary = -2;
inline constexpr std::int16_t kBadFileNumber = -3;
inline constexpr std::int16_t kNotOpen = -4;
inline constexpr std::int16_t kFileError = -5;
inline constexpr std::int16_t kTransactionError = -6;

// The dictionary's bytes for data files named as given (each below 60 bytes).
std::string makeDictionary(const std::vector<std::string>& dataFiles);
// The data-file names of dictionary bytes; false (why set) when they are not a dictionary.
bool readDictionary(const std::string& bytes, std::vector<std::string>& dataFiles, std::string& why);
}  // namespace rdm

class StoreDb;

class RDXTask {
 public:
  virtual ~RDXTask() = default;
  std::int16_t set_dberr(RdmErrorHandler handler, void* context);
  std::int16_t dbuserid(const char* name);
  std::int16_t dblog(const char* path);
  std::int16_t dbtaf(const char* path);
  // The data file fileNo of the database dictionaryPath (full path without ".dbd") lies at path.
  std::int16_t renfile(const char* dictionaryPath, std::int16_t fileNo, const char* path);
  std::int16_t GetStatus() const { return status_; }

  const std::string& userId() const { return userId_; }
  const std::string& logPath() const { return logPath_; }
  const std::string& tafPath() const { return tafPath_; }
  // The path renfile gave for that file, "" when none.
  std::string renamedFile(const std::string& dictionaryPath, int fileNo) const;

  // Reports an error: status set, handler called (it may throw). Returns code.
  std::int16_t fail(std::int16_t code, const std::string& text);
  std::int16_t succeed() { return status_ = rdm::kOk; }

 private:
  RdmErrorHandler handler_ = nullptr;
  void* handlerContext_ = nullptr;
  ROMErrInfo_S errorRecord_;
  std::int16_t status_ = 0;
  std::string userId_, logPath_, tafPath_;
  std::map<std::pair<std::string, int>, std::string> renamed_;
};

class StoreTask : public RDXTask {
 public:
  explicit StoreTask(const char* openType);
  ~StoreTask() override;
  StoreTask(const StoreTask&) = default;
  StoreTask& operator=(const StoreTask&) = default;
  virtual void MakeCurrent();
  static StoreTask* GetCurrTask();
  // The database this task knows under that dictionary path, or null.
  StoreDb* GetDb(const char* dictionaryPath);

  // What the kit's databases and transactions use.
  void registerDb(StoreDb* db);
  void forgetDb(StoreDb* db);
  bool inTransaction() const { return inTransaction_; }
  std::int16_t beginTransaction(const std::string& name);
  std::int16_t endTransaction();
  std::int16_t abortTransaction();
  const std::string& transactionName() const { return transactionName_; }

 private:
  std::string openType_;
  std::set<StoreDb*> databases_;
  bool inTransaction_ = false;
  std::string transactionName_;
};

class TransAction {
 public:
  explicit TransAction(StoreTask* task) : task_(task) {}
  std::int16_t Begin(const char* name);
  std::int16_t End();
  std::int16_t Abort();

 private:
  StoreTask* task_;
};

class RDXDb {
 public:
  virtual ~RDXDb();
  // Creates data file fileNo, or empties it (inside a transaction, undone by an abort).
  std::int16_t initfile(std::int16_t fileNo);

 protected:
  friend class StoreTask;
  struct DataFile {
    std::string path;
    sqlite3* connection = nullptr;
  };
  StoreTask* task_ = nullptr;
  std::string name_;
  bool open_ = false;
  std::vector<DataFile> files_;
  bool connect(DataFile& file, bool create);
  void disconnectAll();
  std::int16_t execute(DataFile& file, const char* sql);
};

class StoreDb : public RDXDb {
 public:
  StoreDb();
  ~StoreDb() override;
  StoreDb(const StoreDb&) = delete;
  StoreDb& operator=(const StoreDb&) = delete;
  // The dictionary (full path without ".dbd"); the database becomes known to the current task.
  void SetName(const char* dictionaryPath);
  const std::string& name() const { return name_; }
  // Reads the dictionary and opens the data files that exist; not 0 on success.
  std::int16_t Open();
  std::int16_t Close();
  bool IsOpen() const { return open_; }
  // The data file paths as the kit resolved them at Open.
  std::vector<std::string> dataFilePaths() const;
};
