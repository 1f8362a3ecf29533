#include "format/export/LomraMain.h"

#include "format/export/Lomra.h"
#include "format/export/LomraBatch.h"
#include "format/export/LomraConstants.h"
#include "format/export/LomraJobList.h"
#include "format/export/LomraOptions.h"
#include "format/export/LomraPaths.h"
#include "format/export/LomraReturnCodes.h"

#include <exception>

namespace lomra {
namespace {

int fail(const LomraConsole& console, int code) {
  console.print(std::string(kErrorPrefix) + LomraReturnCodeMessage(code));
  return code;
}

// Every result other than 0 ends with its own code and message.
int finish(const LomraConsole& console, int result) {
  if (result != kConversionOk) return fail(console, result);
  console.print(LomraReturnCodeMessage(kConversionOk));
  return kConversionOk;
}

int runJobList(const LomraOptions& options, const LomraConsole& console) {
  if (options.databaseLocation.size() > kMaxJobFolderLength) {
    fail(console, kJobFolderTooLong);
    console.pause();
    return kJobFolderTooLong;
  }
  std::string failure;
  const int result = LomraWriteJobList(options.databaseLocation, options.jobListFile, &failure);
  // The reason comes first: the code's line ends the output, as the callers read it.
  if (!failure.empty()) console.printUtf8Line(failure);
  return finish(console, result);
}

// A path text that could name two files (or none) is refused naming them, before the code's line.
int failNaming(const LomraConsole& console, const std::string& path, int code) {
  if (const std::string refusal = LomraPathRefusal(path); !refusal.empty()) console.printUtf8Line(refusal);
  return fail(console, code);
}

int runConversion(const LomraOptions& o, const LomraConsole& console) {
  if (!LomraFolderExists(o.databaseLocation)) return failNaming(console, o.databaseLocation, kJobPathMissing);
  if (!LomraFileExists(o.formatFile) || !LomraHasExtension(o.formatFile))
    return failNaming(console, o.formatFile, kFormatFileNotFound);
  if (!o.geoidFile.empty() && (!LomraFileExists(o.geoidFile) || !LomraHasExtension(o.geoidFile)))
    return failNaming(console, o.geoidFile, kGeoidFileNotFound);
  if (!o.rgcsFile.empty() && (!LomraFileExists(o.rgcsFile) || !LomraHasExtension(o.rgcsFile)))
    return failNaming(console, o.rgcsFile, kRgcsFileNotFound);
  if (!LomraFolderExists(LomraFolderOf(o.outputFile))) return failNaming(console, LomraFolderOf(o.outputFile), kOutputLocationMissing);
  // An output the conversion cannot write ends as the export's failure to write it would (1),
  // or as an append that cannot open it (3): the same code as an output it refuses.
  if (!LomraNativePath(o.outputFile))
    return failNaming(console, o.outputFile, o.append == 1 ? kFileGenerationFailed : kConversionFailed);
  Lomra converter;
  const int result = converter.ConvertJob(o.jobName, o.formatFile, o.outputFile, o.databaseLocation, o.geoidFile,
                                          o.rgcsFile, o.sorting, o.pointFilter, o.append, o.setupMeasurements);
  // The reason comes first: the code's line ends the output, as the callers read it.
  if (result != kConversionOk && !converter.Failure().empty()) console.printUtf8Line(converter.Failure());
  return finish(console, result);
}

int runBatch(LomraOptions o, const LomraConsole& console) {
  const std::string& project = o.databaseLocation;
  if (!LomraFolderExists(project)) {
    console.printLine(project);
    if (const std::string refusal = LomraPathRefusal(project); !refusal.empty()) console.printUtf8Line(refusal);
    console.printLine("Projectpath does not exist!");
    console.pause();
    return kJobPathMissing;
  }
  if (o.outputFile.empty()) o.outputFile = project + kOutputFolder;
  if (!o.formatFile.empty()) {
    o.formatFile = project + kFormatFileFolder + "\\" + o.formatFile;
    if (!LomraFileExists(o.formatFile) || !LomraHasExtension(o.formatFile)) {
      console.printLine(o.formatFile);
      failNaming(console, o.formatFile, kFormatFileNotFound);
      console.pause();
      return kFormatFileNotFound;
    }
  }
  const std::string jobFolder = project + kJobDatabaseFolder;
  if (jobFolder.size() > kMaxJobFolderLength) {
    fail(console, kJobFolderTooLong);
    console.pause();
    return kJobFolderTooLong;
  }
  const std::string jobList = o.outputFile + kJobListFileName;
  // Named as every message names it: its drive path, a GBK folder beside its twin marked, also
  // where its folder is missing.
  console.printUtf8Line("Writing Joblist: " + LomraShownPathText(jobList));
  // The job list is the batch's first output: its name is claimed in the batch's run, which
  // knows what every conversion will read.
  LomraBatch batch(o.outputFile, project, console);
  const int listed = batch.WriteJobList(o.formatFile);
  console.printLine(LomraReturnCodeText(listed));
  if (listed != kConversionOk) {
    console.printLine("Writing Joblist failed, cannot continue!");
    console.pause();
    return listed;  // a batch that could not start is no success
  }
  batch.LomraConvertAll(o.formatFile, o.sorting, o.pointFilter, o.setupMeasurements);
  // The overview log is the batch's last output: the code says whether every output and
  // the log are in place (the failures of single conversions are in the log).
  const int finished = batch.Finish();
  console.printLine("");
  console.printLine("Generation finished!");
  return finished;
}

}  // namespace

int LomraMain(const std::vector<std::string>& arguments, const LomraConsole& console) {
  if (arguments.empty()) {
    LomraPrintUsage(console);
    return kConversionOk;
  }
  LomraOptions options;
  options.arguments = arguments;
  try {
    const int parsed = LomraParseOptions(options, console);
    if (parsed == kParseInvalid) return kInvalidOptions;
    if (parsed == kHelpShown) return kConversionOk;
  } catch (const std::exception&) {
    return fail(console, kInvalidOptions);
  }
  switch (LomraSelectMode(options)) {
    case kJobListMode: return runJobList(options, console);
    case kConversionMode: return runConversion(options, console);
    case kBatchMode: return runBatch(options, console);
    default: return fail(console, kInvalidOptions);
  }
}

}  // namespace lomra
