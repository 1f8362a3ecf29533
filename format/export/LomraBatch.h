#pragma once
// The batch converter: every job of the job list with every format file of the project
// (or one given format file), in every requested combination of sorting and point
// filter; each failure on the console and in the overview log "Lomra_overview.log".

#include "format/export/Lomra.h"
#include "format/export/LomraConsole.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lomra {

class LomraBatch : public Lomra {
 public:
  // Path texts. The overview log is made anew in the output folder when the batch ends.
  LomraBatch(const std::string& outputFolder, const std::string& projectFolder, const LomraConsole& console);
  // Finishes the log unless Finish() did or the batch never began its conversions.
  ~LomraBatch() override;
  LomraBatch(const LomraBatch&) = delete;
  LomraBatch& operator=(const LomraBatch&) = delete;

  // The job list of the project's job databases, written into the output folder as the
  // batch's first output: like LomraWriteJobList (0, 1, 3, 7, 9 or 16), its name claimed in the
  // run after what the run reads is declared (the format files to use, every job database of
  // the folder, the jobs' geoid and RGCS files): a list that would be written through a link,
  // onto one of them, a FIFO or a file another program holds is refused, named on the console.
  // Any other answer than 0 ends the batch before its conversions: no overview log is made.
  int WriteJobList(const std::string& formatFile);
  // sorting and pointFilter -1: absent, asking for both values. Answers 0.
  int LomraConvertAll(const std::string& formatFile, std::int16_t sorting, std::int16_t pointFilter,
                      std::int16_t setupMeasurements);
  void LomraCollectFormatFiles();
  // Also the job's database name (the seventh field), in which its job is converted; the
  // job opened for the line before is closed.
  void LomraParseJobListLine(const std::string& line);
  void LomraConvertJobWithFormat(const std::string& formatFile, std::int16_t sorting, std::int16_t pointFilter,
                                 std::int16_t setupMeasurements);

  // The output file of one conversion (a path text inside the output folder).
  std::string OutputFileName(const std::string& formatFile, std::int16_t sorting, std::int16_t pointFilter,
                             std::int16_t setupMeasurements) const;
  // Writes the overview log ("No Error occured!" when no conversion failed) and answers the
  // batch's exit code from the run's outcome: 0 when every output of the run and the log are
  // in place, a conversion the job itself failed (recorded in the log) counting as reported;
  // 3 when an output or the log could not be written (each named on the console).
  int Finish();
  const std::string& JobName() const { return jobName_; }
  const std::string& GeoidFile() const { return geoidFile_; }
  const std::string& RgcsFile() const { return rgcsFile_; }
  const std::vector<std::string>& FormatFiles() const { return formatFiles_; }

 private:
  void log(const std::string& text);
  // What the run reads, declared before any output claims its name: the job list, the
  // format files, every job database of the folder and every job's geoid and RGCS file.
  void declareSources(const std::vector<std::string>& jobLines);
  void declareFormatsAndDatabases();
  void collectFormatFiles(const std::string& formatFile);
  void claimLog();
  // The output's name by its characters (UTF-8; none for a name neither encoding holds) and
  // its native path in the output folder.
  std::optional<std::string> outputName(const std::string& formatFile, std::int16_t sorting,
                                        std::int16_t pointFilter, std::int16_t setupMeasurements) const;
  std::optional<std::string> outputPath(const std::optional<std::string>& name) const;
  // What the current job's conversion with formatFile and options is made of: the job in its
  // database's file, the format file.
  // The job database folder as the batch found it, listed at its first use.
  const ODM::DbConnectionC& databases();
  platform::fs::OutputOrigin originOf(const std::string& formatFile, const std::string& options);
  // A conversion that failed at its job (no output made, recorded in the log).
  void jobFailed(std::size_t item, int result);

  const LomraConsole& console_;
  std::string projectFolder_;
  std::string outputFolder_;
  std::string jobDatabaseFolder_;
  std::vector<std::string> formatFiles_;
  bool failed_ = false;
  std::string jobName_;
  std::string geoidFile_;
  std::string rgcsFile_;
  std::string databaseName_;
  // The job database folder as the batch found it, for the files of its databases.
  std::optional<ODM::DbConnectionC> databases_;
  // The current job line's job, opened in its database at its first conversion.
  std::optional<LomraOpenJob> job_;
  platform::fs::RunPlan plan_{platform::fs::OutputKind::IntoFolder};
  std::optional<platform::fs::RunPlan::Claim> logClaim_;
  std::string log_;
  std::set<std::size_t> jobFailures_;
  bool converting_ = false;
  bool finished_ = false;
  int exitCode_ = 0;
};

}  // namespace lomra
