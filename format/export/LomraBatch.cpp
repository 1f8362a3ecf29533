#include "format/export/LomraBatch.h"

#include "format/export/LomraConstants.h"
#include "format/export/LomraJobList.h"
#include "format/export/LomraPaths.h"
#include "format/export/LomraReturnCodes.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Path.h"
#include "platform/fs/FileFinder.h"
#include "platform/text/Codepage.h"
#include "platform/text/ShownName.h"
#include "platform/text/TextLines.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

namespace lomra {
namespace {

// A job list is one line per job of one folder.
constexpr std::size_t kMaxJobListBytes = std::size_t{64} << 20;

// The format file's name without its folder and its last four characters, its bytes as they
// came (from the disk or an argument).
std::string formatFileNameOf(const std::string& formatFile) {
  std::string name = formatFile.substr(LomraFolderOf(formatFile).size());
  if (!name.empty() && (name[0] == '\\' || name[0] == '/')) name.erase(0, 1);
  if (name.size() <= 4) return {};
  name.erase(name.size() - 4);
  return name;
}

// The format file's name as the user reads it among the names of its folder (a name of the
// disk: UTF-8 as it is, else GBK), a name in GBK bytes beside its UTF-8 twin marked.
std::string shownFormatNameOf(const std::string& formatFile) {
  const std::string name = formatFileNameOf(formatFile);
  const auto folder = LomraNativePath(LomraFolderOf(formatFile));
  const std::string extension = formatFile.substr(formatFile.size() - std::min<std::size_t>(4, formatFile.size()));
  return platform::text::shownNameBeside(name, [&](const std::string& spelt) {
    return folder && platform::fs::fileExists(platform::fs::join(*folder, spelt + extension));
  });
}

// A name of the disk (a format file's) as its characters: UTF-8 as it is, else GBK; none for
// bytes neither holds.
std::optional<std::string> diskNameCharacters(const std::string& part) {
  if (platform::text::utf8ToUtf16Strict(part)) return part;
  return platform::text::gbkToUtf8Strict(part);
}

// A geoid or RGCS file the job list names (GBK text, as the job database holds it) in its
// folder of the project: below a project folder given in UTF-8 by its characters, so that
// it names the file of that name in either spelling of the disk.
std::string modelFileText(const std::string& projectFolder, const char* modelFolder, const std::string& name) {
  std::string part = name;
  if (platform::text::utf8ToUtf16Strict(projectFolder)) part = platform::text::gbkToUtf8Strict(name).value_or(name);
  return projectFolder + modelFolder + "\\" + part;
}

const char* sortingText(std::int16_t sorting) { return sorting == 1 ? "ID" : "Time"; }
const char* pointFilterText(std::int16_t filter) { return filter == 1 ? "ALL" : "Main"; }
const char* setupText(std::int16_t setup) { return setup == 1 ? "SUOnly" : "SUAll"; }

// Where a next free form put "(n)" into the output's name: the same in the name's text.
std::string formText(const std::string& asked, const std::string& askedNative, const std::string& granted) {
  const std::string askedName = platform::fs::nativeFileName(askedNative);
  const std::string grantedName = platform::fs::nativeFileName(granted);
  if (grantedName.size() <= askedName.size()) return asked;
  const std::size_t dot = askedName.rfind('.');
  const std::size_t tail = dot == std::string::npos ? 0 : askedName.size() - dot;
  const std::size_t cut = askedName.size() - tail;
  const std::string inserted = grantedName.substr(cut, grantedName.size() - askedName.size());
  return asked.substr(0, asked.size() - tail) + inserted + asked.substr(asked.size() - tail);
}

}  // namespace

LomraBatch::LomraBatch(const std::string& outputFolder, const std::string& projectFolder,
                       const LomraConsole& console)
    : console_(console), projectFolder_(projectFolder), outputFolder_(outputFolder),
      jobDatabaseFolder_(projectFolder + kJobDatabaseFolder) {}

LomraBatch::~LomraBatch() {
  if (!finished_ && converting_) Finish();
}

void LomraBatch::log(const std::string& text) { log_ += text; }

void LomraBatch::claimLog() {
  if (logClaim_) return;
  const auto logPath = LomraNativePath(outputFolder_ + kOverviewLogName);
  if (logPath) {
    logClaim_ = plan_.claim(*logPath, "the overview log", platform::fs::TakenName::Refuse);
  } else {
    logClaim_ = platform::fs::RunPlan::Claim{plan_.item("the overview log"), {}, {}, EINVAL};
    plan_.failed(logClaim_->item, "no path");
  }
  if (logClaim_->granted()) return;
  console_.printLine("Overview log " + outputFolder_ + kOverviewLogName + " cannot be created");
  if (!logClaim_->note.empty()) console_.printUtf8Line(logClaim_->note);
}

int LomraBatch::Finish() {
  if (finished_) return exitCode_;
  finished_ = true;
  claimLog();
  if (!failed_) log("No Error occured!");
  if (logClaim_->granted()) {
    platform::fs::Result written = plan_.stage(*logClaim_, log_);
    if (written) written = plan_.commit();
    if (!written) {
      console_.printLine("Overview log cannot be written");
      console_.printUtf8Line(written.error);
    }
  }
  bool whole = true;
  for (std::size_t item = 0; item < plan_.items().size(); ++item)
    if (plan_.items()[item].state != platform::fs::ItemState::Done && jobFailures_.count(item) == 0) whole = false;
  exitCode_ = whole ? kConversionOk : kFileGenerationFailed;
  return exitCode_;
}

void LomraBatch::jobFailed(std::size_t item, int result) {
  plan_.failed(item, LomraReturnCodeMessage(result));
  jobFailures_.insert(item);
}

void LomraBatch::declareFormatsAndDatabases() {
  for (const std::string& format : formatFiles_)
    if (const auto native = LomraNativePath(format)) plan_.reads(*native);
  if (const auto folder = LomraNativePath(jobDatabaseFolder_)) {
    try {
      ODM::DbConnectionC connection;
      connection.SelectStorageType(kStorageType);
      connection.Connect(*folder);
      for (const std::string& file : connection.DatabaseFiles()) plan_.reads(file);
    } catch (const ODM::DbErrorC&) {
      // No database to read: each conversion fails at its job.
    }
  }
}

void LomraBatch::declareSources(const std::vector<std::string>& jobLines) {
  if (const auto list = LomraNativePath(outputFolder_ + kJobListFileName)) plan_.reads(*list);
  declareFormatsAndDatabases();
  for (const std::string& line : jobLines) {
    LomraParseJobListLine(line);
    for (const std::string& model : {geoidFile_, rgcsFile_})
      if (const auto native = model.empty() ? std::nullopt : LomraNativePath(model)) plan_.reads(*native);
  }
  jobName_.clear();
  geoidFile_.clear();
  rgcsFile_.clear();
}

void LomraBatch::collectFormatFiles(const std::string& formatFile) {
  formatFiles_.clear();
  if (formatFile.empty()) LomraCollectFormatFiles();
  else formatFiles_.push_back(formatFile);
}

int LomraBatch::WriteJobList(const std::string& formatFile) {
  const std::string listFile = outputFolder_ + kJobListFileName;
  if (const std::string missing = LomraMissingFolder(jobDatabaseFolder_, listFile); !missing.empty()) {
    if (const std::string refusal = LomraPathRefusal(missing); !refusal.empty()) console_.printUtf8Line(refusal);
    return missing == jobDatabaseFolder_ ? kJobPathMissing : kJobListLocationMissing;
  }
  const auto listPath = LomraNativePath(listFile);
  const auto folder = LomraNativePath(jobDatabaseFolder_);
  if (!listPath || !folder) return kFileGenerationFailed;
  collectFormatFiles(formatFile);
  declareFormatsAndDatabases();
  const LomraJobListText list = LomraJobListOf(*folder);
  for (const auto& [models, modelFolder] : {std::pair{&list.geoidFiles, kGeoidFolder}, std::pair{&list.rgcsFiles, kRgcsFolder}})
    for (const std::string& model : *models)
      if (const auto native = LomraNativePath(modelFileText(projectFolder_, modelFolder, model))) plan_.reads(*native);
  const platform::fs::RunPlan::Claim claim = plan_.claim(*listPath, "the job list", platform::fs::TakenName::Refuse);
  if (!claim.granted()) {
    console_.printUtf8Line(claim.note);
    return kFileGenerationFailed;
  }
  if (list.result == kConversionFailed) {
    plan_.failed(claim.item, LomraReturnCodeMessage(kConversionFailed));
    return kConversionFailed;
  }
  platform::fs::Result written = plan_.stage(claim, list.text);
  if (written) written = plan_.commit();
  if (!written) {
    console_.printUtf8Line(plan_.shownFailure(claim, written.error));
    return list.result == kNoJobsFound ? kFileGenerationFailed : kConversionFailed;
  }
  return list.result;
}

void LomraBatch::LomraCollectFormatFiles() {
  const std::string folder = projectFolder_ + kFormatFileFolder;
  const auto native = LomraNativePath(folder);
  if (!native) return;
  const platform::fs::CFileFinder finder(std::filesystem::path(*native), "*.frt");
  for (const std::string& name : finder.GetFileNames()) formatFiles_.push_back(folder + "\\" + name);
}

void LomraBatch::LomraParseJobListLine(const std::string& line) {
  job_.reset();
  const std::vector<std::string> fields = LomraJobListFields(line);
  auto field = [&fields](std::size_t index) { return index < fields.size() ? fields[index] : std::string(); };
  jobName_ = field(0);
  geoidFile_ = field(4);
  rgcsFile_ = field(5);
  databaseName_ = field(6);
  if (!geoidFile_.empty()) geoidFile_ = modelFileText(projectFolder_, kGeoidFolder, geoidFile_);
  if (!rgcsFile_.empty()) rgcsFile_ = modelFileText(projectFolder_, kRgcsFolder, rgcsFile_);
}

std::string LomraBatch::OutputFileName(const std::string& formatFile, std::int16_t sorting, std::int16_t pointFilter,
                                       std::int16_t setupMeasurements) const {
  return outputFolder_ + "\\" + outputName(formatFile, sorting, pointFilter, setupMeasurements).value_or(std::string());
}

std::optional<std::string> LomraBatch::outputName(const std::string& formatFile, std::int16_t sorting,
                                                  std::int16_t pointFilter, std::int16_t setupMeasurements) const {
  // The job's name is engine text (GBK), the format file's a name of the disk: each is read
  // in its own encoding.
  const auto job = platform::text::gbkToUtf8Strict(LomraSafeNamePart(jobName_));
  const auto format = diskNameCharacters(LomraSafeNamePart(formatFileNameOf(formatFile)));
  if (!job || !format) return std::nullopt;
  return *job + "_" + *format + "_" + pointFilterText(pointFilter) + "_" + sortingText(sorting) + "_" +
         setupText(setupMeasurements) + ".txt";
}

std::optional<std::string> LomraBatch::outputPath(const std::optional<std::string>& name) const {
  // A new name in the output folder as the folder was found, spelt by its characters (UTF-8),
  // as every new name of the suite: the folder's text and the name's may be of two encodings.
  const auto folder = LomraNativePath(outputFolder_);
  if (!folder || !name) return std::nullopt;
  return platform::fs::join(*folder, *name);
}

const ODM::DbConnectionC& LomraBatch::databases() {
  // The folder is listed once for the batch, not once per conversion.
  if (!databases_) {
    databases_.emplace();
    try {
      if (const auto folder = LomraNativePath(jobDatabaseFolder_)) {
        databases_->SelectStorageType(kStorageType);
        databases_->Connect(*folder);
      }
    } catch (const ODM::DbErrorC&) {
      // No database: each job's conversion fails, its output known by the names alone.
    }
  }
  return *databases_;
}

platform::fs::OutputOrigin LomraBatch::originOf(const std::string& formatFile, const std::string& options) {
  platform::fs::OutputOrigin origin;
  const ODM::DbConnectionC& folder = databases();
  const std::string database = folder.IsConnected() ? folder.DatabaseFile(databaseName_) : std::string();
  origin.file(database.empty() ? databaseName_ : database).part(jobName_);
  const auto format = LomraNativePath(formatFile);
  return origin.file(format ? *format : formatFile).part(options);
}

void LomraBatch::LomraConvertJobWithFormat(const std::string& formatFile, std::int16_t sorting,
                                           std::int16_t pointFilter, std::int16_t setupMeasurements) {
  const std::string formatName = shownFormatNameOf(formatFile);
  const std::string jobName = LomraEngineText(jobName_);
  std::string outputFile = OutputFileName(formatFile, sorting, pointFilter, setupMeasurements);
  console_.printLine("");
  console_.printUtf8Line("Convert Job: " + jobName);
  console_.printUtf8Line(" Formatfile: " + formatName);
  console_.printLine(std::string("     Filter: ") + pointFilterText(pointFilter));
  console_.printLine(std::string("    Sorting: ") + sortingText(sorting));
  console_.printLine(std::string("  SetupMeas: ") + setupText(setupMeasurements));

  // The output's owner as the user reads the conversion, the job with its database (a job
  // name may stand in two): two conversions whose names the name's safe form joins are two
  // outputs.
  const std::string options = std::string(pointFilterText(pointFilter)) + ", " + sortingText(sorting) + ", " +
                              setupText(setupMeasurements);
  const std::string owner =
      jobName + " (" + LomraShownDatabaseName(databases(), databaseName_) + "), " + formatName + ", " + options;
  int result = kConversionOk;
  const auto native = outputPath(outputName(formatFile, sorting, pointFilter, setupMeasurements));
  // The output's name is claimed before anything can fail, so it stays this job's whatever
  // happens to it: a job of the same name in another database takes the form it takes in
  // every run.
  std::optional<platform::fs::RunPlan::Claim> claim;
  if (native) {
    // Two jobs of one name in two databases, or twin format files, are two outputs.
    claim = plan_.claim(*native, originOf(formatFile, options), owner, platform::fs::TakenName::NextFreeForm);
    // A refusal names the job with its database: two databases' jobs of one name meet one name.
    if (!claim->granted()) console_.printUtf8Line("\"" + owner + "\": " + claim->note);
    else if (!claim->note.empty()) console_.printUtf8Line(claim->note);
    if (claim->granted()) outputFile = formText(outputFile, *native, claim->path);
  }
  const std::size_t item = claim ? claim->item : plan_.item(owner);
  if (!geoidFile_.empty() && !LomraFileExists(geoidFile_)) {
    result = kGeoidFileNotFound;
    jobFailed(item, result);
  } else if (!rgcsFile_.empty() && !LomraFileExists(rgcsFile_)) {
    result = kRgcsFileNotFound;
    jobFailed(item, result);
  } else if (!native) {
    result = kFileGenerationFailed;
    plan_.failed(item, "no path");
  } else if (!claim->granted()) {
    result = kFileGenerationFailed;
  } else {
    // The job's database is opened at its first conversion and serves all of them.
    if (!job_) job_.emplace(databases(), databaseName_, jobName_);
    result = ConvertJobInto(plan_, *claim, *job_, formatFile, geoidFile_, rgcsFile_, sorting, pointFilter, 0,
                            setupMeasurements);
    if (result != kConversionOk && !Failure().empty()) console_.printUtf8Line(Failure());
    if (result != kConversionOk && !OutputFailed()) jobFailures_.insert(claim->item);
  }
  console_.printLine(LomraReturnCodeText(result));
  if (result == kConversionOk) return;

  std::string entry;
  const std::string rule(95, '-');
  // One encoding, UTF-8, as the files are named: the job's name as it reads, the paths in
  // their drive form.
  const auto shownPath = [](const std::string& path) { return path.empty() ? path : LomraShownPathText(path); };
  for (const std::string& line :
       {rule, "Jobname:     " + jobName, "Formatfile:  " + shownPath(formatFile),
        "Outfilename: " + shownPath(outputFile), "JDQFolder:   " + shownPath(jobDatabaseFolder_),
        "Geoidfile:   " + shownPath(geoidFile_), "RGCSFile:    " + shownPath(rgcsFile_),
        std::string("SortCrit:    ") + sortingText(sorting),
        std::string("PointFilter: ") + pointFilterText(pointFilter),
        std::string("SetupMeas:   ") + setupText(setupMeasurements), LomraReturnCodeText(result), rule})
    platform::text::appendCrLfLine(entry, line);
  log(entry);
  failed_ = true;
}

int LomraBatch::LomraConvertAll(const std::string& formatFile, std::int16_t sorting, std::int16_t pointFilter,
                                std::int16_t setupMeasurements) {
  converting_ = true;
  collectFormatFiles(formatFile);

  std::vector<std::pair<std::int16_t, std::int16_t>> combinations;  // (sorting, point filter)
  const bool sortingGiven = sorting == 0 || sorting == 1;
  const bool filterGiven = pointFilter == 0 || pointFilter == 1;
  if (sortingGiven && filterGiven) combinations = {{sorting, pointFilter}};
  else if (sortingGiven) combinations = {{sorting, 0}, {sorting, 1}};
  else if (filterGiven) combinations = {{0, pointFilter}, {1, pointFilter}};
  else combinations = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};

  std::string bytes;
  std::vector<std::string> jobLines;
  const auto listPath = LomraNativePath(outputFolder_ + kJobListFileName);
  if (listPath && platform::fs::readFile(*listPath, bytes, kMaxJobListBytes)) {
    platform::text::LineReader lines(bytes);
    std::string_view line;
    while (lines.next(line) && lines.lastLineHadLineEnd()) jobLines.emplace_back(line);
  }
  declareSources(jobLines);
  claimLog();
  for (const std::string& line : jobLines) {
    LomraParseJobListLine(line);
    for (const std::string& format : formatFiles_)
      for (const auto& [s, p] : combinations) LomraConvertJobWithFormat(format, s, p, setupMeasurements);
  }
  job_.reset();
  formatFiles_.clear();
  return kConversionOk;
}

}  // namespace lomra
