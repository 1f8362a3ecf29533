#include "maker/gx/Odm.h"

#include "maker/gx/Utl.h"
#include "platform/fs/Path.h"
#include "platform/text/Codepage.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"
#include "platform/fs/FileFromText.h"

#include <algorithm>
#include <optional>
#include <filesystem>
#include <system_error>

namespace ODM {
namespace {

constexpr std::string_view kExtension = ".jdq";

bool endsWithExtension(const std::string& name) {
  if (name.size() <= kExtension.size()) return false;
  std::string tail = name.substr(name.size() - kExtension.size());
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == kExtension;
}

}  // namespace

bool DbConnectionC::SelectStorageType(const std::string& storageType) {
  storageSelected_ = storageType == kStorageType;
  return storageSelected_;
}

void DbConnectionC::Connect(const std::string& folder) {
  connected_ = false;
  names_.clear();
  cursor_ = 0;
  if (!storageSelected_) throw DbErrorC("no storage kind selected");
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) throw DbErrorC(folder + ": " + error.message());
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) throw DbErrorC(folder + ": " + error.message());
    const std::string name = it->path().filename().string();
    if (!endsWithExtension(name) || !it->is_regular_file(error)) continue;
    names_.push_back(name);
  }
  std::sort(names_.begin(), names_.end());
  folder_ = folder;
  connected_ = true;
}

std::vector<std::string> DbConnectionC::DatabaseFiles() const {
  std::vector<std::string> files;
  for (const std::string& name : names_) files.push_back(platform::fs::join(folder_, name));
  return files;
}

std::string DbConnectionC::DatabaseFile(const std::string& databaseName) const {
  // A database is a file of this folder: a name holding a separator or a drive's colon
  // ("C:decoy") would lead out of it.
  if (databaseName.empty() || platform::text::gbkFindFirstOf(databaseName, "/\\:") != std::string::npos ||
      databaseName == "." || databaseName == "..")
    return {};
  // The file of that name in the folder as the folder holds it: its own bytes first (a name in
  // GBK bytes, or a UTF-8 twin's), then as it reads.
  const platform::fs::FileFromText file = platform::fs::fileFromGbkText(databaseName + std::string(kExtension), folder_);
  return file ? file.file->path().native() : std::string();
}

void DbConnectionC::ActivateStdQRDConnection() {
  if (!connected_) throw DbErrorC("no connection to activate");
}

bool DbConnectionC::readAt(std::size_t index, DbDatabaseInfoC& info) {
  for (cursor_ = index; cursor_ < names_.size(); ++cursor_) {
    const std::string& file = names_[cursor_];
    const std::string stem = file.substr(0, file.size() - kExtension.size());
    std::optional<std::string> databaseName = platform::text::gbkFromDiskName(stem);
    if (!databaseName) continue;
    // Twins "测量.jdq" in UTF-8 and in GBK bytes read as one name, which leads to the one in
    // GBK bytes: the UTF-8 twin is named by its own bytes, which lead back to it.
    if (*databaseName != stem && platform::text::gbkToUtf8Strict(stem) &&
        std::binary_search(names_.begin(), names_.end(), *databaseName + file.substr(stem.size())))
      databaseName = stem;
    // A name is handed on only where it opens this file again: not one holding a backslash
    // or a drive's colon, which the job list would list and the job search not find.
    const std::string path = platform::fs::join(folder_, file);
    if (DatabaseFile(*databaseName) != path) continue;
    gx::SqliteFile database;
    try {
      database.openForReading(path);
      if (!info.readJob(database)) continue;
      info.databaseName_ = *databaseName;
      return true;
    } catch (const DbErrorC&) {
      // Not a job database of ours: passed over like any other file.
    }
  }
  return false;
}

bool DbDatabaseInfoC::readJob(const gx::SqliteFile& file) {
  gx::Statement job(file, "SELECT name, kind, sub_kind, creator, description, created FROM job");
  if (!job.step()) return false;
  jobName_ = UTL::AsciiToUnicode(job.text(0));
  kind_ = static_cast<int>(job.integer(1));
  subKind_ = static_cast<int>(job.integer(2));
  creator_ = UTL::AsciiToUnicode(job.text(3));
  description_ = UTL::AsciiToUnicode(job.text(4));
  created_ = job.real(5);
  return true;
}

bool DbConnectionC::GetFirstDatabaseInfo(DbDatabaseInfoC& info) {
  if (!connected_) throw DbErrorC("not connected");
  return readAt(0, info);
}

bool DbConnectionC::GetNextDatabaseInfo(DbDatabaseInfoC& info) {
  if (!connected_) throw DbErrorC("not connected");
  return readAt(cursor_ + 1, info);
}

void DbTransactionC::Begin(bool, bool) { active_ = true; }

void DbTransactionC::Abort() { active_ = false; }

void DbDatabaseC::UseConnection(const DbConnectionC& connection) { connection_ = &connection; }

void DbDatabaseC::Open(const std::string& databaseName, int access) {
  if (!connection_ || !connection_->IsConnected()) throw DbErrorC("database opened without a connection");
  if (access != 1) throw DbErrorC("only reading access is offered");
  const std::string file = connection_->DatabaseFile(databaseName);
  if (file.empty()) throw DbErrorC("no database named \"" + databaseName + "\"");
  file_.openForReading(file);
  file_.exec("BEGIN");
  name_ = databaseName;
  open_ = true;
}

DbDatabaseInfoC DbDatabaseC::GetDatabaseInfo() const {
  if (!open_) throw DbErrorC("no database open");
  DbDatabaseInfoC info;
  if (!info.readJob(file_)) throw DbErrorC(name_ + ": no job");
  info.databaseName_ = name_;
  return info;
}

void DbDatabaseC::Close() {
  if (open_) file_.exec("ROLLBACK");
  file_.close();
  open_ = false;
}

bool DbFeatureFilterListC::Passes(int type, int geometryType) const {
  for (const auto& filter : types_)
    if (!filter.Passes(type)) return false;
  for (const auto& filter : geometries_)
    if (!filter.Passes(geometryType)) return false;
  return true;
}

}  // namespace ODM
