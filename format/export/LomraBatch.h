#pragma once
// The batch converter: every job of the job list with every format file of the project
// (or one given format file), in every requested combination of sorting and point
// filter; each failure on the console and in the overview log "Lomra_overview.log".

#include "format/export/Lomra.h"
#include "format/export/LomraConsole.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lomra {

class LomraBatch : public Lomra {
 public:
  // Path texts. Creates the overview log anew in the output folder.
  LomraBatch(const std::string& outputFolder, const std::string& projectFolder, const LomraConsole& console);
  // Finishes the log: "No Error occured!" when no conversion failed.
  ~LomraBatch() override;
  LomraBatch(const LomraBatch&) = delete;
  LomraBatch& operator=(const LomraBatch&) = delete;

  // sorting and pointFilter -1: absent, asking for both values. Answers 0.
  int LomraConvertAll(const std::string& formatFile, std::int16_t sorting, std::int16_t pointFilter,
                      std::int16_t setupMeasurements);
  void LomraCollectFormatFiles();
  void LomraParseJobListLine(const std::string& line);
  void LomraConvertJobWithFormat(const std::string& formatFile, std::int16_t sorting, std::int16_t pointFilter,
                                 std::int16_t setupMeasurements);

  // The output file of one conversion (a path text inside the output folder).
  std::string OutputFileName(const std::string& formatFile, std::int16_t sorting, std::int16_t pointFilter,
                             std::int16_t setupMeasurements) const;
  const std::string& JobName() const { return jobName_; }
  const std::string& GeoidFile() const { return geoidFile_; }
  const std::string& RgcsFile() const { return rgcsFile_; }
  const std::vector<std::string>& FormatFiles() const { return formatFiles_; }

 private:
  void log(const std::string& text);

  const LomraConsole& console_;
  std::string projectFolder_;
  std::string outputFolder_;
  std::string jobDatabaseFolder_;
  std::vector<std::string> formatFiles_;
  bool failed_ = false;
  std::string jobName_;
  std::string geoidFile_;
  std::string rgcsFile_;
  int logFd_ = -1;
};

}  // namespace lomra
