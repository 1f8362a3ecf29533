/*
 * Keeps a database as a small binary dictionary that lists data files, with one SQLite database
 * for each of them. A task holds the error state, the renamed files and the set of its databases;
 * SetName ties a database to the current task, and Open reads the dictionary and connects the
 * files that exist. initfile makes a missing file and empties it. Transactions run from the task
 * over the connections of its databases. MakeCurrent therefore comes before SetName, and SetName
 * and any renfile before Open.
 */
#include "maker/rdm/Rdm.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/fs/AtomicSave.h"

namespace {

constexpr std::size_t kHeaderSize = 22;
constexpr std::size_t kEntrySize = 60;
// Limit for reading the dictionary: 1,048,576 bytes hold the header and 17,475 whole entries.
constexpr std::size_t kDictionaryCap = 1u << 20;
// Written and compared as exactly six bytes; the closing NUL of the literal is not part of the
// signature.
constexpr const char kSignature[] = "V3.00\x1A";

// One pointer for the whole process, not one per thread. It does not own the task.
StoreTask* currentTask = nullptr;

// Gives the folder with its closing slash, ready for a file name: "/data/job" becomes "/data/",
// and "job" becomes an empty text.
std::string withoutSuffix(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

namespace rdm {

// The header carries the signature at offset 0 and the file count at 8 and 9, low byte first; its
// other bytes stay zero. Fixed entries follow, so three files make 22 + 3 * 60 = 202 bytes.
std::string makeDictionary(const std::vector<std::string>& dataFiles) {
  std::string bytes(kHeaderSize, '\0');
  std::memcpy(bytes.data(), kSignature, 6);
  bytes[8] = static_cast<char>(dataFiles.size() & 0xFF);
  bytes[9] = static_cast<char>((dataFiles.size() >> 8) & 0xFF);
  for (const std::string& file : dataFiles) {
    // Cutting at 59 characters leaves room for at least one NUL, without which readDictionary
    // refuses the entry.
    std::string entry = file.substr(0, kEntrySize - 1);
    entry.resize(kEntrySize, '\0');
    bytes += entry;
  }
  return bytes;
}

// When this answers false, why holds the reason and dataFiles may hold the names read before the
// bad entry, so the list counts only after true.
bool readDictionary(const std::string& bytes, std::vector<std::string>& dataFiles, std::string& why) {
  dataFiles.clear();
  if (bytes.size() < kHeaderSize || bytes.compare(0, 6, std::string(kSignature, 6)) != 0) {
    why = "no dictionary signature";
    return false;
  }
  // The casts keep a byte from 0x80 upwards from turning negative: 0xC8 has to count as 200.
  const std::size_t count = static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
  if (count == 0) {
    why = "no data files";
    return false;
  }
  if (bytes.size() < kHeaderSize + count * kEntrySize) {
    why = "file table truncated at offset " + std::to_string(bytes.size());
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const char* entry = bytes.data() + kHeaderSize + i * kEntrySize;
    // The search for the NUL stops after 60 bytes, so it stays inside the entry; a length of 60
    // means that there was none.
    const std::size_t length = strnlen(entry, kEntrySize);
    if (length == 0 || length == kEntrySize) {
      why = "file table entry " + std::to_string(i) + " is empty or unterminated";
      return false;
    }
    const std::string name(entry, length);
    // Open appends these names to the dictionary's folder, so a slash or ".." would lead out of
    // it.
    if (name.find('/') != std::string::npos || name == "." || name == "..") {
      why = "file table entry " + std::to_string(i) + " is not a file name";
      return false;
    }
    dataFiles.push_back(name);
  }
  return true;
}

}  // namespace rdm

std::int16_t RDXTask::set_dberr(RdmErrorHandler handler, void* context) {
  handler_ = handler;
  handlerContext_ = context;
  return succeed();
}

std::int16_t RDXTask::dbuserid(const char* name) {
  if (!name || !*name) return fail(rdm::kBadArgument, "dbuserid: no user id");
  userId_ = name;
  return succeed();
}

std::int16_t RDXTask::dblog(const char* path) {
  if (!path || !*path) return fail(rdm::kBadArgument, "dblog: no file");
  logPath_ = path;
  return succeed();
}

std::int16_t RDXTask::dbtaf(const char* path) {
  if (!path || !*path) return fail(rdm::kBadArgument, "dbtaf: no file");
  tafPath_ = path;
  return succeed();
}

// Only notes the new path; Open looks it up, so a change made later waits for the next Open. The
// dictionary path must be spelled exactly as in SetName, without ".dbd". A second call for the
// same file replaces the first.
std::int16_t RDXTask::renfile(const char* dictionaryPath, std::int16_t fileNo, const char* path) {
  if (!dictionaryPath || !*dictionaryPath || !path || !*path) return fail(rdm::kBadArgument, "renfile: no name");
  if (fileNo < 0) return fail(rdm::kBadFileNumber, "renfile: file number " + std::to_string(fileNo));
  renamed_[{dictionaryPath, fileNo}] = path;
  return succeed();
}

std::string RDXTask::renamedFile(const std::string& dictionaryPath, int fileNo) const {
  const auto found = renamed_.find({dictionaryPath, fileNo});
  return found == renamed_.end() ? std::string() : found->second;
}

// Status and record are filled before the handler runs, so it can read both. A text too long for
// the record is cut. The code is handed back so that callers can fail and return in one statement.
std::int16_t RDXTask::fail(std::int16_t code, const std::string& text) {
  status_ = code;
  errorRecord_.errorCode = code;
  std::snprintf(errorRecord_.errorText, sizeof errorRecord_.errorText, "%s", text.c_str());
  if (handler_) handler_(&errorRecord_, handlerContext_);
  return code;
}

StoreTask::StoreTask(const char* openType) : openType_(openType ? openType : "") {}

StoreTask::~StoreTask() {
  if (currentTask == this) currentTask = nullptr;
}

void StoreTask::MakeCurrent() { currentTask = this; }
StoreTask* StoreTask::GetCurrTask() { return currentTask; }

StoreDb* StoreTask::GetDb(const char* dictionaryPath) {
  if (!dictionaryPath) return nullptr;
  for (StoreDb* db : databases_)
    if (db->name() == dictionaryPath) return db;
  return nullptr;
}

void StoreTask::registerDb(StoreDb* db) { databases_.insert(db); }
void StoreTask::forgetDb(StoreDb* db) { databases_.erase(db); }

// Files without a connection are passed over here and join in connect. If one BEGIN fails the flag
// stays set, and abortTransaction rolls back the files already begun.
std::int16_t StoreTask::beginTransaction(const std::string& name) {
  if (inTransaction_) return fail(rdm::kTransactionError, "a transaction is active already: " + transactionName_);
  inTransaction_ = true;
  transactionName_ = name;
  for (StoreDb* db : databases_)
    for (auto& file : db->files_)
      if (file.connection && db->execute(file, "BEGIN") != rdm::kOk) return GetStatus();
  return succeed();
}

std::int16_t StoreTask::endTransaction() {
  if (!inTransaction_) return fail(rdm::kTransactionError, "no transaction is active");
  // Files are committed one after another, not as a unit. If one fails, those before it stay
  // committed, and abortTransaction can still roll back the rest because it looks at the
  // connections and not at this flag.
  inTransaction_ = false;
  for (StoreDb* db : databases_)
    for (auto& file : db->files_)
      if (file.connection && !sqlite3_get_autocommit(file.connection) && db->execute(file, "COMMIT") != rdm::kOk)
        return GetStatus();
  return succeed();
}

// Needs no active transaction: connections in autocommit mode have nothing to undo and are
// skipped.
std::int16_t StoreTask::abortTransaction() {
  inTransaction_ = false;
  for (StoreDb* db : databases_)
    for (auto& file : db->files_)
      if (file.connection && !sqlite3_get_autocommit(file.connection)) sqlite3_exec(file.connection, "ROLLBACK", nullptr, nullptr, nullptr);
  return succeed();
}

std::int16_t TransAction::Begin(const char* name) { return task_->beginTransaction(name ? name : ""); }
std::int16_t TransAction::End() { return task_->endTransaction(); }
std::int16_t TransAction::Abort() { return task_->abortTransaction(); }

RDXDb::~RDXDb() { disconnectAll(); }

// Leaves the entries in place with a null connection, so a repeated call does nothing. SQLite
// rolls back a transaction still open on a connection being closed.
void RDXDb::disconnectAll() {
  for (DataFile& file : files_) {
    if (file.connection) sqlite3_close(file.connection);
    file.connection = nullptr;
  }
}

std::int16_t RDXDb::execute(DataFile& file, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(file.connection, sql, nullptr, nullptr, &message) == SQLITE_OK) return rdm::kOk;
  // The message belongs to SQLite, so it is copied into text before it is freed.
  const std::string text = file.path + ": " + (message ? message : "SQLite error");
  sqlite3_free(message);
  return task_->fail(rdm::kFileError, text);
}

// Opens the data file's SQLite database (making it when create is set) and checks that it
// is one; joins the task's running transaction.
bool RDXDb::connect(DataFile& file, bool create) {
  struct stat st {};
  // An existing path must be a regular file, and as lstat does not follow links a symbolic link is
  // refused. A missing path is refused only when create is not set.
  if (::lstat(file.path.c_str(), &st) == 0 ? !S_ISREG(st.st_mode) : !create) {
    task_->fail(rdm::kFileError, file.path + ": not a regular file");
    return false;
  }
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOFOLLOW;
  if (sqlite3_open_v2(file.path.c_str(), &file.connection, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails. Its message has to be read
    // before the close that releases it.
    const std::string text = file.path + ": " + sqlite3_errmsg(file.connection);
    sqlite3_close(file.connection);
    file.connection = nullptr;
    task_->fail(rdm::kFileError, text);
    return false;
  }
  // Waits up to five seconds for a lock held by another connection before giving up.
  sqlite3_busy_timeout(file.connection, 5000);
  // Opening alone does not read the file; this first statement does, and so finds out a file that
  // is no database.
  if (execute(file, "CREATE TABLE IF NOT EXISTS records(id INTEGER PRIMARY KEY, type INTEGER NOT NULL, data BLOB)") !=
      rdm::kOk)
    return false;
  if (task_->inTransaction()) return execute(file, "BEGIN") == rdm::kOk;
  return true;
}

std::int16_t RDXDb::initfile(std::int16_t fileNo) {
  // Without a task there is nobody to report to, so only the code is returned.
  if (!task_) return rdm::kNotOpen;
  if (!open_) return task_->fail(rdm::kNotOpen, "initfile: " + name_ + " is not open");
  if (fileNo < 0 || static_cast<std::size_t>(fileNo) >= files_.size())
    return task_->fail(rdm::kBadFileNumber, "initfile: " + name_ + " has no file " + std::to_string(fileNo));
  DataFile& file = files_[static_cast<std::size_t>(fileNo)];
  if (!file.connection && !connect(file, true)) return task_->GetStatus();
  // Inside a transaction BEGIN has already run on this connection, so an abort brings the deleted
  // records back.
  if (execute(file, "DELETE FROM records") != rdm::kOk) return task_->GetStatus();
  return task_->succeed();
}

StoreDb::StoreDb() = default;

StoreDb::~StoreDb() {
  disconnectAll();
  // Leaves the task's set, which would otherwise keep a pointer to a destroyed database and follow
  // it at the next transaction.
  if (task_) task_->forgetDb(this);
}

// Takes whatever task is current at this moment and leaves the earlier one if it differs. With no
// current task the database has none, and Open answers 0.
void StoreDb::SetName(const char* dictionaryPath) {
  name_ = dictionaryPath ? dictionaryPath : "";
  StoreTask* task = StoreTask::GetCurrTask();
  if (task != task_) {
    if (task_) task_->forgetDb(this);
    task_ = task;
  }
  if (task_) task_->registerDb(this);
}

// Answers 1 or 0 instead of a code; the reason for a 0 is left in the task. A database already
// open answers 1 without reading the dictionary again.
std::int16_t StoreDb::Open() {
  if (!task_) return 0;
  if (open_) return 1;
  const std::string dictionaryPath = name_ + ".dbd";
  std::string bytes;
  const platform::fs::Result read = platform::fs::readFile(dictionaryPath, bytes, kDictionaryCap);
  if (!read) {
    task_->fail(rdm::kNoDictionary, read.error);
    return 0;
  }
  std::vector<std::string> names;
  std::string why;
  if (!rdm::readDictionary(bytes, names, why)) {
    task_->fail(rdm::kNoDictionary, dictionaryPath + ": " + why);
    return 0;
  }
  disconnectAll();
  files_.clear();
  const std::string folder = withoutSuffix(name_);
  // The position in the dictionary is the file number that renfile and initfile use, so the order
  // must be kept.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string renamed = task_->renamedFile(name_, static_cast<int>(i));
    files_.push_back({renamed.empty() ? folder + names[i] : renamed, nullptr});
  }
  open_ = true;
  for (DataFile& file : files_) {
    struct stat st {};
    // A data file not made yet is no error; it stays unconnected until initfile creates it.
    if (::lstat(file.path.c_str(), &st) != 0) continue;
    // One file that cannot be connected fails the whole Open, and the connections already made are
    // closed again.
    if (!connect(file, false)) {
      disconnectAll();
      open_ = false;
      return 0;
    }
  }
  task_->succeed();
  return 1;
}

std::int16_t StoreDb::Close() {
  if (!open_) return 0;
  disconnectAll();
  open_ = false;
  return 1;
}

// Still answers after Close, which drops the connections but keeps the list; before the first Open
// it is empty.
std::vector<std::string> StoreDb::dataFilePaths() const {
  std::vector<std::string> paths;
  for (const DataFile& file : files_) paths.push_back(file.path);
  return paths;
}
