#include "format/export/Lomra.h"

#include "format/export/LomraReturnCodes.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/RemoveFile.h"
#include "platform/text/TextLines.h"

#include <unistd.h>

namespace lomra {
namespace {

// The temporary file is this run's own output; its size is bounded only by the job.
constexpr std::size_t kMaxTemporaryBytes = std::size_t{1} << 31;

}  // namespace

int LomraAppendFile(const std::string& temporaryFile, const std::string& outputFile,
                    const platform::fs::AppendRules& rules, std::string& failure) {
  std::string bytes;
  if (const platform::fs::Result read = platform::fs::readFile(temporaryFile, bytes, kMaxTemporaryBytes); !read) {
    failure = read.error;
    return kFileGenerationFailed;
  }
  std::string lines;
  for (const std::string& line : platform::text::splitLines(bytes)) platform::text::appendCrLfLine(lines, line);

  // Half-written lines are taken back, so the output keeps exactly its old content.
  platform::fs::AppendFile output(outputFile, rules);
  platform::fs::Result appended = output.write(lines);
  if (appended) appended = output.commit();
  platform::fs::removeFile(temporaryFile);
  if (!appended) {
    failure = appended.error;
    return kFileGenerationFailed;
  }
  return kConversionOk;
}

}  // namespace lomra
