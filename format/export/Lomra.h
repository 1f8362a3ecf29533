#pragma once
// The job converter: one job of a job database folder written through a format file.

#include "format/export/LomraOpenJob.h"
#include "maker/gx/Cvt.h"
#include "maker/gx/Lmr.h"
#include "maker/gx/Odm.h"
#include "platform/fs/AppendFile.h"
#include "platform/fs/RunPlan.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lomra {

class Lomra {
 public:
  Lomra();
  virtual ~Lomra() = default;

  // Texts are GBK path texts in drive-letter form; the four numbers choose the
  // non-default behaviour with 1. Answers 0, 1, 3, 4, 5, 10, 13 or 14. Whatever the
  // path, the read transaction is ended and the job's database closed; an append that
  // fails leaves the output file as it was. The conversion reads the format file, the
  // geoid and RGCS files and every database the search for the job opens: the output is
  // none of them, nor a link, nor a file another program holds.
  virtual int ConvertJob(const std::string& jobName, const std::string& formatFile, const std::string& outputFile,
                         const std::string& jobDatabaseFolder, const std::string& geoidFile,
                         const std::string& rgcsFile, std::int16_t sorting, std::int16_t pointFilter,
                         std::int16_t append, std::int16_t setupMeasurements);

  // Why the last ConvertJob could not write its output (a file it must not write, a full
  // disk), naming the file, as platform/fs says it (UTF-8); empty when that was not the cause.
  const std::string& Failure() const { return failure_; }
  // Whether the last ConvertJob failed at its output (refused or not written), rather than
  // at the job, its database or its model files.
  bool OutputFailed() const { return outputFailed_; }

  int LomraCheckGeoidFile(const std::string& geoidFile);
  int LomraCheckRgcsFile(const std::string& rgcsFile);
  void LomraSetDefaultCoordSys();
  const CVT::TransformationSetC& CurrentCoordSys() const { return current_; }

 protected:
  // ConvertJob into the output a run's plan granted (output.path; the plan reads what the
  // conversion reads), of a job the run opened in its database: the output is staged and put
  // in place, and its item ends done or failed with the reason (the job's own result too).
  int ConvertJobInto(platform::fs::RunPlan& plan, const platform::fs::RunPlan::Claim& output, const LomraOpenJob& job,
                     const std::string& formatFile, const std::string& geoidFile, const std::string& rgcsFile,
                     std::int16_t sorting, std::int16_t pointFilter, std::int16_t append,
                     std::int16_t setupMeasurements);

 private:
  // The output of one conversion: the plan's claim, made at the write when none was given.
  struct Output {
    platform::fs::RunPlan& plan;
    std::optional<platform::fs::RunPlan::Claim> claim;
    std::string path;  // native
    std::string owner;
  };
  // What every conversion does first: the files it reads declared, its format file checked.
  int begin(Output& output, const std::string& formatFile, const std::string& geoidFile, const std::string& rgcsFile);
  // The output's item failed with the result's message where nothing said why before.
  int end(Output& output, int result);
  int convert(Output& output, const std::string& jobName, const std::string& formatFile,
              const std::string& jobDatabaseFolder, const std::string& geoidFile, const std::string& rgcsFile,
              std::int16_t sorting, std::int16_t pointFilter, std::int16_t append, std::int16_t setupMeasurements);
  int convertOpenJob(const ODM::DbDatabaseC& database, Output& output, const std::string& formatFile,
                     const std::string& geoidFile, const std::string& rgcsFile, std::int16_t sorting,
                     std::int16_t pointFilter, std::int16_t append, std::int16_t setupMeasurements);
  int writeOutput(const ODM::DbDatabaseC& database, Output& output, LMR::ControllerC& controller,
                  const std::string& format, int sortCriterion, std::int16_t append);
  int outputFailure(Output& output, std::string reason, int code);

  CVT::TransformationSetC current_;
  bool modelFileMissing_ = false;
  std::string failure_;
  bool outputFailed_ = false;
};

// How Lomra shows a path to its user: its drive form ("C:\Proj\DATA\a.txt").
std::string LomraShownPath(const std::string& nativePath);
// How Lomra shows a path text, whether or not it names a file: the drive form of the deepest
// part that names one entry, the parts below it as they read ("C:\Proj\DATA\f\JobList.txt"
// where DATA\f is a file).
std::string LomraShownPathText(const std::string& text);

// 15 (kJobFound) with the job's database name, 4, 5 or 10. folder: a native path. The job of
// the name's very bytes first, then of its GBK text (a name given in UTF-8).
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
