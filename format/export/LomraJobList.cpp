#include "format/export/LomraJobList.h"

#include "format/export/Lomra.h"
#include "format/export/LomraConstants.h"
#include "format/export/LomraPaths.h"
#include "format/export/LomraReturnCodes.h"
#include "maker/gx/Odm.h"
#include "maker/gx/Utl.h"
#include "platform/fs/RunPlan.h"
#include "platform/text/TextLines.h"

#include <cstdio>

namespace lomra {
namespace {

std::string creationDate(double mjd) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  Unit::SetMjd(mjd, year, month, day, hour, minute, second);
  if (year == 0) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%d", day, month, year);
  return text;
}

std::string description(std::string text) {
  if (text.empty() || text == "\n") return {};
  for (char& c : text)
    if (c == '\n') c = ' ';
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The job databases' files of folder: what the list is made from. The old list beside them is
// the file being replaced, never a source.
std::vector<std::string> databaseFilesOf(const std::string& folder) {
  try {
    ODM::DbConnectionC connection;
    connection.SelectStorageType(kStorageType);
    connection.Connect(folder);
    return connection.DatabaseFiles();
  } catch (const ODM::DbErrorC&) {
    return {};  // no database to read: the list is empty
  }
}

}  // namespace

std::string LomraMissingFolder(const std::string& jobDatabaseFolder, const std::string& jobListFile) {
  if (!LomraFolderExists(jobDatabaseFolder)) return jobDatabaseFolder;
  if (!LomraFolderExists(LomraFolderOf(jobListFile))) return LomraFolderOf(jobListFile);
  return {};
}

std::string LomraJobListField(const std::string& text) {
  std::string field = "\"";
  for (const char c : text) {
    if (c == '\r') continue;  // a line end inside a field would end the job list's line
    if (c == '\n') field += ' ';
    else if (c == '"') field += "\"\"";
    else field += c;
  }
  return field + "\";";
}

std::vector<std::string> LomraJobListFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    std::string field;
    if (line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          i += 2;
        } else if (line[i] == '"') {
          ++i;
          break;
        } else {
          field += line[i++];
        }
      }
    }
    while (i < line.size() && line[i] != ';') field += line[i++];  // text outside quotes
    ++i;                                                            // the semicolon
    fields.push_back(field);
  }
  return fields;
}

int LomraReadJobModelFiles(const std::string& folder, const std::string& databaseName, std::string& geoidFile,
                           std::string& rgcsFile) {
  geoidFile.clear();
  rgcsFile.clear();
  ODM::DbTransactionC transaction;
  ODM::DbDatabaseC database;
  try {
    ODM::DbConnectionC connection;
    connection.SelectStorageType(kStorageType);
    connection.Connect(folder);
    transaction.Begin(false, true);
    database.UseConnection(connection);
    database.Open(databaseName, 1);
    ODM::DbTransformationSetExtentC systems(database, true);
    systems.SetupIterator(ODM::DbTransformationSetSortCriterionC(0, 1));
    if (!systems.IsEmpty()) {
      if (const auto* geoid = systems.At(0).GetGeoidModel()) geoidFile = UTL::UnicodeToAscii(geoid->GetFileName());
      if (const auto* rgcs = systems.At(0).GetRGCSModel()) rgcsFile = UTL::UnicodeToAscii(rgcs->GetFileName());
    }
    transaction.Abort();
    database.Close();
  } catch (const ODM::DbErrorC&) {
    transaction.Abort();
    return kDatabaseNotAccessed;
  }
  return kConversionOk;
}

LomraJobListText LomraJobListOf(const std::string& folder) {
  LomraJobListText list;
  bool anyDatabase = false;
  try {
    ODM::DbConnectionC connection;
    connection.SelectStorageType(kStorageType);
    try {
      connection.Connect(folder);
    } catch (const ODM::DbErrorC&) {
      list.result = kNoJobsFound;  // nothing to list: an empty list
      return list;
    }
    ODM::DbDatabaseInfoC info;
    for (bool more = connection.GetFirstDatabaseInfo(info); more; more = connection.GetNextDatabaseInfo(info)) {
      anyDatabase = true;
      if (info.GetKind() != 0 || info.GetSubKind() != 0) continue;
      std::string geoid;
      std::string rgcs;
      LomraReadJobModelFiles(folder, info.GetDatabaseName(), geoid, rgcs);
      const std::string line =
          LomraJobListField(UTL::UnicodeToAscii(info.GetJobName())) +
          LomraJobListField(creationDate(info.GetCreationTime())) +
          LomraJobListField(UTL::UnicodeToAscii(info.GetCreator())) +
          LomraJobListField(description(UTL::UnicodeToAscii(info.GetDescription()))) + LomraJobListField(geoid) +
          LomraJobListField(rgcs) + LomraJobListField(info.GetDatabaseName());
      platform::text::appendCrLfLine(list.text, line);
      if (!geoid.empty()) list.geoidFiles.push_back(geoid);
      if (!rgcs.empty()) list.rgcsFiles.push_back(rgcs);
    }
  } catch (const ODM::DbErrorC&) {
    list.result = kConversionFailed;
    return list;
  }
  list.result = anyDatabase ? kConversionOk : kNoJobsFound;
  return list;
}

int LomraWriteJobList(const std::string& jobDatabaseFolder, const std::string& jobListFile, std::string* failure) {
  const std::string missing = LomraMissingFolder(jobDatabaseFolder, jobListFile);
  if (!missing.empty()) {
    if (failure) *failure = LomraPathRefusal(missing);
    return missing == jobDatabaseFolder ? kJobPathMissing : kJobListLocationMissing;
  }
  const auto listPath = LomraNativePath(jobListFile);
  const auto folder = LomraNativePath(jobDatabaseFolder);
  if (!listPath || !folder) return kFileGenerationFailed;
  // The list is the program's own file, as in the batch: a link at its name, a FIFO, a file
  // another program holds or one of the job databases it is made from is refused, named. It is
  // written beside the old one and replaces it only when whole: a failure on the way (a
  // database that cannot be read, a full disk) keeps the old list.
  platform::fs::RunPlan plan(platform::fs::OutputKind::IntoFolder);
  for (const std::string& database : databaseFilesOf(*folder)) plan.reads(database);
  const platform::fs::RunPlan::Claim claim =
      plan.claim(*listPath, platform::fs::OutputOrigin().file(*folder), "the job list", platform::fs::TakenName::Refuse);
  if (!claim.granted()) {
    if (failure) *failure = claim.note;
    return kFileGenerationFailed;
  }
  const LomraJobListText list = LomraJobListOf(*folder);
  if (list.result == kConversionFailed) return kConversionFailed;
  platform::fs::Result written = plan.stage(claim, list.text);
  if (written) written = plan.commit();
  if (!written) {
    if (failure) *failure = plan.shownFailure(claim, written.error);
    return list.result == kNoJobsFound ? kFileGenerationFailed : kConversionFailed;
  }
  return list.result;
}

}  // namespace lomra
