#include "format/export/LomraOpenJob.h"

#include "format/export/LomraJobList.h"
#include "format/export/LomraReturnCodes.h"
#include "maker/gx/Utl.h"
#include "platform/text/Codepage.h"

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

LomraOpenJob::LomraOpenJob(const ODM::DbConnectionC& databases, const std::string& databaseName,
                           const std::string& jobName)
    : result_(kJobNotFound) {
  if (!databases.IsConnected() || databases.DatabaseFile(databaseName).empty()) return;
  try {
    transaction_.Begin(false, true);
    database_.UseConnection(databases);
    database_.Open(databaseName, 1);
    const ODM::DbDatabaseInfoC info = database_.GetDatabaseInfo();
    if (!namesTheJob(UTL::UnicodeToAscii(info.GetJobName()), jobName)) return;
    result_ = info.GetKind() == 0 && info.GetSubKind() == 0 ? kConversionOk : kWrongJobType;
  } catch (const ODM::DbErrorC&) {
    // A file that is no job database of ours holds no job, as the folder's listing passes it over.
  }
}

LomraOpenJob::~LomraOpenJob() {
  transaction_.Abort();
  try {
    if (database_.IsOpen()) database_.Close();
  } catch (const ODM::DbErrorC&) {
    // The database only read; nothing of it can be lost.
  }
}

}  // namespace lomra
