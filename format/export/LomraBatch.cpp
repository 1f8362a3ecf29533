#include "format/export/LomraBatch.h"

#include "format/export/LomraConstants.h"
#include "format/export/LomraJobList.h"
#include "format/export/LomraPaths.h"
#include "format/export/LomraReturnCodes.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/TextLines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lomra {
namespace {

// A job list is one line per job of one folder.
constexpr std::size_t kMaxJobListBytes = std::size_t{64} << 20;

// The format file's name without its folder and its last four characters.
std::string formatNameOf(const std::string& formatFile) {
  std::string name = formatFile.substr(LomraFolderOf(formatFile).size());
  if (!name.empty() && (name[0] == '\\' || name[0] == '/')) name.erase(0, 1);
  return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

const char* sortingText(std::int16_t sorting) { return sorting == 1 ? "ID" : "Time"; }
const char* pointFilterText(std::int16_t filter) { return filter == 1 ? "ALL" : "Main"; }
const char* setupText(std::int16_t setup) { return setup == 1 ? "SUOnly" : "SUAll"; }

// A new log file in place of an old one; never a FIFO, device or a link's target.
int createLog(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

LomraBatch::LomraBatch(const std::string& outputFolder, const std::string& projectFolder,
                       const LomraConsole& console)
    : console_(console), projectFolder_(projectFolder), outputFolder_(outputFolder),
      jobDatabaseFolder_(projectFolder + kJobDatabaseFolder) {
  const auto logPath = LomraNativePath(outputFolder_ + kOverviewLogName);
  if (logPath) logFd_ = createLog(*logPath);
  if (logFd_ < 0) console_.printLine("Overview log " + outputFolder_ + kOverviewLogName + " cannot be created");
}

LomraBatch::~LomraBatch() {
  if (!failed_) log("No Error occured!");
  if (logFd_ >= 0) ::close(logFd_);
}

void LomraBatch::log(const std::string& text) {
  if (logFd_ >= 0 && !platform::fs::writeExactly(logFd_, text.data(), text.size())) {
    ::close(logFd_);
    logFd_ = -1;
    console_.printLine("Overview log cannot be written");
  }
}

void LomraBatch::LomraCollectFormatFiles() {
  const std::string folder = projectFolder_ + kFormatFileFolder;
  const auto native = LomraNativePath(folder);
  if (!native) return;
  const platform::fs::CFileFinder finder(*native + "\\*.frt");
  for (const std::string& name : finder.GetFileNames()) formatFiles_.push_back(folder + "\\" + name);
}

void LomraBatch::LomraParseJobListLine(const std::string& line) {
  const std::vector<std::string> fields = LomraJobListFields(line);
  auto field = [&fields](std::size_t index) { return index < fields.size() ? fields[index] : std::string(); };
  jobName_ = field(0);
  geoidFile_ = field(4);
  rgcsFile_ = field(5);
  if (!geoidFile_.empty()) geoidFile_ = projectFolder_ + kGeoidFolder + "\\" + geoidFile_;
  if (!rgcsFile_.empty()) rgcsFile_ = projectFolder_ + kRgcsFolder + "\\" + rgcsFile_;
}

std::string LomraBatch::OutputFileName(const std::string& formatFile, std::int16_t sorting, std::int16_t pointFilter,
                                       std::int16_t setupMeasurements) const {
  const std::string formatName = formatNameOf(formatFile);
  return outputFolder_ + "\\" + LomraSafeNamePart(jobName_) + "_" + LomraSafeNamePart(formatName) + "_" +
         pointFilterText(pointFilter) + "_" + sortingText(sorting) + "_" + setupText(setupMeasurements) + ".txt";
}

void LomraBatch::LomraConvertJobWithFormat(const std::string& formatFile, std::int16_t sorting,
                                           std::int16_t pointFilter, std::int16_t setupMeasurements) {
  const std::string formatName = formatNameOf(formatFile);
  const std::string outputFile = OutputFileName(formatFile, sorting, pointFilter, setupMeasurements);
  console_.printLine("");
  console_.printLine("Convert Job: " + jobName_);
  console_.printLine(" Formatfile: " + formatName);
  console_.printLine(std::string("     Filter: ") + pointFilterText(pointFilter));
  console_.printLine(std::string("    Sorting: ") + sortingText(sorting));
  console_.printLine(std::string("  SetupMeas: ") + setupText(setupMeasurements));

  int result = kConversionOk;
  if (!geoidFile_.empty() && !LomraFileExists(geoidFile_)) result = kGeoidFileNotFound;
  else if (!rgcsFile_.empty() && !LomraFileExists(rgcsFile_)) result = kRgcsFileNotFound;
  else
    result = ConvertJob(jobName_, formatFile, outputFile, jobDatabaseFolder_, geoidFile_, rgcsFile_, sorting,
                        pointFilter, 0, setupMeasurements);
  console_.printLine(LomraReturnCodeText(result));
  if (result == kConversionOk) return;

  std::string entry;
  const std::string rule(95, '-');
  for (const std::string& line :
       {rule, "Jobname:     " + jobName_, "Formatfile:  " + formatFile, "Outfilename: " + outputFile,
        "JDQFolder:   " + jobDatabaseFolder_, "Geoidfile:   " + geoidFile_, "RGCSFile:    " + rgcsFile_,
        std::string("SortCrit:    ") + sortingText(sorting), std::string("PointFilter: ") + pointFilterText(pointFilter),
        std::string("SetupMeas:   ") + setupText(setupMeasurements), LomraReturnCodeText(result), rule})
    platform::text::appendCrLfLine(entry, line);
  log(entry);
  failed_ = true;
}

int LomraBatch::LomraConvertAll(const std::string& formatFile, std::int16_t sorting, std::int16_t pointFilter,
                                std::int16_t setupMeasurements) {
  formatFiles_.clear();
  if (formatFile.empty()) LomraCollectFormatFiles();
  else formatFiles_.push_back(formatFile);

  std::vector<std::pair<std::int16_t, std::int16_t>> combinations;  // (sorting, point filter)
  const bool sortingGiven = sorting == 0 || sorting == 1;
  const bool filterGiven = pointFilter == 0 || pointFilter == 1;
  if (sortingGiven && filterGiven) combinations = {{sorting, pointFilter}};
  else if (sortingGiven) combinations = {{sorting, 0}, {sorting, 1}};
  else if (filterGiven) combinations = {{0, pointFilter}, {1, pointFilter}};
  else combinations = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};

  std::string bytes;
  const auto listPath = LomraNativePath(outputFolder_ + kJobListFileName);
  if (listPath && platform::fs::readFile(*listPath, bytes, kMaxJobListBytes)) {
    platform::text::LineReader lines(bytes);
    std::string_view line;
    while (lines.next(line)) {
      if (!lines.lastLineHadLineEnd()) break;
      LomraParseJobListLine(std::string(line));
      for (const std::string& format : formatFiles_)
        for (const auto& [s, p] : combinations) LomraConvertJobWithFormat(format, s, p, setupMeasurements);
    }
  }
  formatFiles_.clear();
  return kConversionOk;
}

}  // namespace lomra
