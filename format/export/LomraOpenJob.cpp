#include "format/export/LomraOpenJob.h"

#include "format/export/LomraConsole.h"
#include "format/export/LomraJobList.h"
#include "format/export/LomraReturnCodes.h"
#include "maker/gx/Utl.h"
#include "platform/fs/Path.h"
#include "platform/text/Codepage.h"
#include "platform/text/ShownName.h"

#include <filesystem>

namespace lomra {
namespace {

// The job list holds the name as its field reads (a line end a space); a name given in UTF-8
// is also read as its GBK text, as the search for a job by its name reads it.
bool namesTheJob(const std::string& stored, const std::string& listed) {
  if (LomraJobListField(stored) == LomraJobListField(listed)) return true;
  const auto gbk = platform::text::utf8ToGbkStrict(listed);
  return gbk && LomraJobListField(stored) == LomraJobListField(*gbk);
}

}  // namespace

std::string LomraShownDatabaseName(const ODM::DbConnectionC& databases, const std::string& databaseName) {
  const std::string file = databases.IsConnected() ? databases.DatabaseFile(databaseName) : std::string();
  if (file.empty()) return LomraEngineText(databaseName);
  const std::filesystem::path path(file);
  const std::string extension = path.extension().native();
  return platform::text::shownNameBeside(path.stem().native(), [&](const std::string& spelt) {
    return platform::fs::fileExists((path.parent_path() / (spelt + extension)).native());
  });
}

LomraOpenJob::LomraOpenJob(const ODM::DbConnectionC& databases, const std::string& databaseName,
                           const std::string& jobName)
    : result_(kDatabaseNotAccessed) {
  const std::string shownName = LomraShownDatabaseName(databases, databaseName);
  if (!databases.IsConnected()) {
    cause_ = "the job database folder cannot be read";
    return;
  }
  if (databases.DatabaseFile(databaseName).empty()) {
    cause_ = "the job database folder holds no database " + shownName;
    return;
  }
  try {
    transaction_.Begin(false, true);
    database_.UseConnection(databases);
    database_.Open(databaseName, 1);
    const ODM::DbDatabaseInfoC info = database_.GetDatabaseInfo();
    if (!namesTheJob(UTL::UnicodeToAscii(info.GetJobName()), jobName)) {
      result_ = kJobNotFound;
      cause_ = "the database " + shownName + " holds another job";
      return;
    }
    result_ = info.GetKind() == 0 && info.GetSubKind() == 0 ? kConversionOk : kWrongJobType;
  } catch (const ODM::DbErrorC&) {
    // The library's message names machine paths; the user is told which database it was.
    cause_ = "the database " + shownName + " cannot be read as a job database";
  }
}

LomraJobGuard::~LomraJobGuard() {
  transaction_.Abort();
  try {
    if (database_.IsOpen()) database_.Close();
  } catch (const ODM::DbErrorC&) {
    // The database only read; nothing of it can be lost.
  }
}

}  // namespace lomra
