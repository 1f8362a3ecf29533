#pragma once
// The job converter: one job of a job database folder written through a format file.

#include "maker/gx/Cvt.h"
#include "maker/gx/Odm.h"
#include "platform/fs/AppendFile.h"

#include <cstdint>
#include <string>

namespace lomra {

class Lomra {
 public:
  Lomra();
  virtual ~Lomra() = default;

  // Texts are GBK path texts in drive-letter form; the four numbers choose the
  // non-default behaviour with 1. Answers 0, 1, 3, 4, 5, 10, 13 or 14. Whatever the
  // path, the read transaction is ended and the job's database closed; an append that
  // fails leaves the output file as it was.
  virtual int ConvertJob(const std::string& jobName, const std::string& formatFile, const std::string& outputFile,
                         const std::string& jobDatabaseFolder, const std::string& geoidFile,
                         const std::string& rgcsFile, std::int16_t sorting, std::int16_t pointFilter,
                         std::int16_t append, std::int16_t setupMeasurements);

  // Why the last ConvertJob could not write its output (a file it must not write, a full
  // disk), naming the file, as platform/fs says it (UTF-8); empty when that was not the cause.
  const std::string& Failure() const { return failure_; }

  int LomraCheckGeoidFile(const std::string& geoidFile);
  int LomraCheckRgcsFile(const std::string& rgcsFile);
  void LomraSetDefaultCoordSys();
  const CVT::TransformationSetC& CurrentCoordSys() const { return current_; }

 private:
  int convertOpenJob(const ODM::DbDatabaseC& database, const std::string& formatFile, const std::string& outputFile,
                     const std::string& geoidFile, const std::string& rgcsFile, std::int16_t sorting,
                     std::int16_t pointFilter, std::int16_t append, std::int16_t setupMeasurements);

  CVT::TransformationSetC current_;
  bool modelFileMissing_ = false;
  std::string failure_;
};

// 15 (kJobFound) with the job's database name, 4, 5 or 10. folder: a native path.
int LomraFindJob(const std::string& folder, const std::string& jobName, std::string& databaseName);

CVT::TransformationSetC LomraCopyCoordSys(const ODM::DbTransformationSetC& system);
CVT::ProjectionC LomraCopyProjection(const ODM::DbProjectionC& projection);
CVT::TransformationC LomraCopyTransformation(const ODM::DbTransformationC& transformation);

// Adds every line of the temporary file, each ended by CR LF, to the end of the output
// file (native paths) and removes the temporary file: 0, or 3 when either file cannot be
// opened or written (the output file then keeps its old length) or the output may not be
// appended to (platform/fs AppendFile.h: a link, no regular file, a file the conversion
// reads, a file this or another program holds), with the reason in failure.
int LomraAppendFile(const std::string& temporaryFile, const std::string& outputFile,
                    const platform::fs::AppendRules& rules, std::string& failure);

}  // namespace lomra
