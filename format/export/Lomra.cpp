/*
 * Converts a stored job into a text file by running a format file over it. An entry point either
 * finds and opens the job itself or takes one already open; both then share the same steps: reset
 * the state, choose the coordinate system and check the model files, set the filters, and write
 * the output under a claim in a run plan. The coordinate system, the missing-model flag and the
 * failure reason are members shared by these steps, so begin must run first and end last. Failures
 * travel as return codes, with the reason kept beside them.
 */
#include "format/export/Lomra.h"

#include "format/export/LomraConsole.h"
#include "format/export/LomraConstants.h"
#include "format/export/LomraPaths.h"
#include "format/export/LomraReturnCodes.h"
#include "maker/gx/Gmp.h"
#include "maker/gx/Lmr.h"
#include "maker/gx/Utl.h"
#include "platform/fs/AppendFile.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/TempFolder.h"
#include "platform/text/Codepage.h"
#include "platform/text/NameSeparators.h"

#include <filesystem>
#include <vector>

namespace lomra {
namespace {

// Semi-major axis in metres and flattening (1/298.257223563) of the ellipsoid used when a job
// brings no usable coordinate system.
constexpr double kWgs84SemiMajorAxis = 6378137.0;
constexpr double kWgs84Flattening = 0.0033528106647474805;
// A geoid file on the global datum names this ellipsoid in its header.
constexpr const char* kGlobalEllipsoid = "WGS 1984";

}  // namespace

Lomra::Lomra() { LomraSetDefaultCoordSys(); }

// Besides giving a new object its start value, this is the fallback for a job without any
// coordinate system and for one whose required model file was not given.
void Lomra::LomraSetDefaultCoordSys() {
  const CVT::EllipsoidC wgs84("WGS84", kWgs84SemiMajorAxis, kWgs84Flattening);
  current_ = CVT::TransformationSetC(1, &wgs84, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "<None>", 0, 0);
}

// Looks through the folder's databases for a job of this name. The first name match decides: if
// its kind or sub-kind is not 0 the search ends with kWrongJobType, even if another job of that
// name follows. databaseName is set only together with kJobFound.
int LomraFindJob(const std::string& folder, const std::string& jobName, std::string& databaseName) {
  // A name's very bytes first; a name in UTF-8 (as a terminal passes it) then as its GBK text,
  // only where no job has those bytes.
  std::vector<std::string> readings{jobName};
  // A plain ASCII name has the same bytes in both encodings, so the comparison spares a second
  // search through the folder.
  if (const auto gbk = platform::text::utf8ToGbkStrict(jobName); gbk && *gbk != jobName) readings.push_back(*gbk);
  try {
    for (const std::string& reading : readings) {
      ODM::DbConnectionC connection;
      connection.SelectStorageType(kStorageType);
      connection.Connect(folder);
      ODM::DbDatabaseInfoC info;
      for (bool more = connection.GetFirstDatabaseInfo(info); more; more = connection.GetNextDatabaseInfo(info)) {
        if (UTL::UnicodeToAscii(info.GetJobName()) != reading) continue;
        if (info.GetKind() != 0 || info.GetSubKind() != 0) return kWrongJobType;
        databaseName = info.GetDatabaseName();
        return kJobFound;
      }
    }
  } catch (const ODM::DbErrorC&) {
    // A database error ends the whole search, so the second reading of the name is not tried after
    // one.
    return kDatabaseNotAccessed;
  }
  return kJobNotFound;
}

// Matches the geoid file with the model of the current coordinate system and attaches it. A file
// without a model is refused; a model without a file is accepted here and only noted in
// modelFileMissing_, which convertOpenJob acts on later.
int Lomra::LomraCheckGeoidFile(const std::string& geoidFile) {
  CVT::GeoidModelC* model = current_.GetGeoidModel();
  if (!model) return geoidFile.empty() ? kConversionOk : kWrongGeoidModel;
  if (geoidFile.empty()) {
    modelFileMissing_ = true;
    return kConversionOk;
  }
  const auto native = LomraNativePath(geoidFile);
  if (!native) return kWrongGeoidModel;
  CVT::GeoidFileBodyC body;
  try {
    CVT::GeoidC::GetGeoidFileBody(*native, body);
  } catch (const CVT::CvtErrorC&) {
    return kWrongGeoidModel;
  }
  int systemKind = 0;
  int datumKind = 0;
  // Bit 1 is tested first and wins over bit 2. Type 1 with another ellipsoid gives system 2, datum
  // 1; type 9 (bits 1 and 8) with the global ellipsoid gives system 3, datum 0; type 2 gives
  // system 3, datum 1. Without bit 1 or 2 the file is refused.
  if (body.GetCoordType() & 1) {
    systemKind = 2;
    datumKind = 1;
    if (body.GetEllips() == kGlobalEllipsoid) {
      datumKind = 0;
      if (body.GetCoordType() & 8) systemKind = 3;
    }
  } else if (body.GetCoordType() & 2) {
    systemKind = 3;
    datumKind = 1;
  } else {
    return kWrongGeoidModel;
  }
  if (model->GetDatumKind() != datumKind || model->GetSystemKind() != systemKind) return kWrongGeoidModel;
  // The model gets the path as the caller wrote it; the native path serves only to read the file
  // here.
  model->SetFileName(geoidFile);
  // The system is made active again now that its model names the file, and before the active
  // definition is fetched to receive the geoid folder.
  CVT::ActiveCoordSysC::SetActiveCoordinateSystem(current_);
  if (GMP::CoordSysDefC* definition = GMP::GetActiveCoordSysDef()) {
    const bool accepted = definition->SetGeoidFolder(LomraFolderOf(geoidFile) + "\\");
    // Released before the result is looked at, so that the refusal below does not keep the
    // definition.
    definition->Release();
    if (!accepted) return kWrongGeoidModel;  // a folder the definition cannot hold
  }
  return kConversionOk;
}

// The counterpart of LomraCheckGeoidFile for the RGCS model, with the same treatment of a missing
// model or file. It changes only the model and does not activate the system again.
int Lomra::LomraCheckRgcsFile(const std::string& rgcsFile) {
  CVT::RGCSModelC* model = current_.GetRGCSModel();
  if (!model) return rgcsFile.empty() ? kConversionOk : kWrongRgcsModel;
  if (rgcsFile.empty()) {
    modelFileMissing_ = true;
    return kConversionOk;
  }
  const auto native = LomraNativePath(rgcsFile);
  if (!native) return kWrongRgcsModel;
  CVT::RgcsFileBodyC body;
  try {
    CVT::RgcsC::RGCS_GetRgcsFileBodyData(*native, body);
  } catch (const CVT::CvtErrorC&) {
    return kWrongRgcsModel;
  }
  const int method = body.GetMethod();
  const int kind = model->GetModelKind();
  // Each model kind needs its own bit in the file's method: kind 1 needs 1, kind 2 needs 2 and
  // kind 3 needs 4. A file with method 6 therefore suits kinds 2 and 3 but not kind 1.
  if (!((method & 4 && kind == 3) || (method & 2 && kind == 2) || (method & 1 && kind == 1))) return kWrongRgcsModel;
  model->SetFileName(rgcsFile);
  return kConversionOk;
}

// As every message names a file: its drive path, a folder in GBK bytes beside its UTF-8 twin marked.
std::string LomraShownPath(const std::string& nativePath) { return platform::fs::shownPathMarked(nativePath); }

// Shows a path even if only its upper part can be resolved. Names are cut off the end until the
// head has a native path: if "C:\a\b\c" resolves only as far as "C:\a", that part is shown as a
// path and "\b\c" is added as text. If no part resolves, the whole input is shown as text.
std::string LomraShownPathText(const std::string& text) {
  std::string head = text;
  std::string below;
  for (;;) {
    if (const auto native = LomraNativePath(head)) {
      std::string shown = LomraShownPath(*native);
      // The part below already starts with a backslash, so a head shown with a final separator,
      // such as a drive root, would otherwise get two.
      if (platform::text::endsInNameSeparator(shown) && !below.empty()) shown.pop_back();
      return shown + below;
    }
    const std::size_t last = platform::text::findLastNameSeparator(head);
    if (last == std::string::npos) return LomraShownText(text);
    below = "\\" + LomraShownText(head.substr(last + 1)) + below;
    // Drops the separator along with the name after it, so the head gets shorter on each pass and
    // the loop ends.
    head.resize(last);
  }
}

int Lomra::ConvertJob(const std::string& jobName, const std::string& formatFile, const std::string& outputFile,
                      const std::string& jobDatabaseFolder, const std::string& geoidFile, const std::string& rgcsFile,
                      std::int16_t sorting, std::int16_t pointFilter, std::int16_t append,
                      std::int16_t setupMeasurements) {
  // The output is this run's own file, as the batch's outputs and the job list are: a link
  // at its name is refused, never written through onto a file elsewhere.
  platform::fs::RunPlan plan(platform::fs::OutputKind::IntoFolder);
  // A path that cannot be resolved becomes an empty one here and is refused in convertOpenJob,
  // after the job and its coordinate system have been checked.
  const auto output = LomraNativePath(outputFile);
  Output target{plan, std::nullopt, output ? *output : std::string(), LomraShownText(jobName)};
  return convert(target, jobName, formatFile, jobDatabaseFolder, geoidFile, rgcsFile, sorting, pointFilter, append,
                 setupMeasurements);
}

// Converts an already open job into an output that the caller has claimed in its own plan, so
// several conversions can share one plan. If the job did not open, its result and cause are taken
// over and nothing is converted.
int Lomra::ConvertJobInto(platform::fs::RunPlan& plan, const platform::fs::RunPlan::Claim& output,
                          const LomraOpenJob& job, const std::string& formatFile, const std::string& geoidFile,
                          const std::string& rgcsFile, std::int16_t sorting, std::int16_t pointFilter,
                          std::int16_t append, std::int16_t setupMeasurements) {
  Output target{plan, output, output.path, {}};
  int result = begin(target, formatFile, geoidFile, rgcsFile);
  if (result == kConversionOk) {
    result = job.Result();
    failure_ = job.Cause();
  }
  if (result == kConversionOk)
    result = convertOpenJob(job.Database(), target, formatFile, geoidFile, rgcsFile, sorting, pointFilter, append,
                            setupMeasurements);
  return end(target, result);
}

// Records why the output could not be written and passes the code through. The flag tells end that
// the plan already has this specific reason, which the general message for the code must not
// replace.
int Lomra::outputFailure(Output& output, std::string reason, int code) {
  failure_ = std::move(reason);
  outputFailed_ = true;
  if (output.claim) output.plan.failed(output.claim->item, failure_);
  return code;
}

int Lomra::begin(Output& output, const std::string& formatFile, const std::string& geoidFile,
                 const std::string& rgcsFile) {
  // The checks only ever set this flag, so without the reset one job's missing model file would
  // push the next job onto the default system.
  modelFileMissing_ = false;
  failure_.clear();
  outputFailed_ = false;
  // What the conversion reads is never its output.
  for (const std::string& read : {formatFile, geoidFile, rgcsFile}) {
    // A path that does not resolve is skipped here; the later steps that need the file turn it
    // into an error code.
    if (const auto native = read.empty() ? std::nullopt : LomraNativePath(read)) output.plan.reads(*native);
  }
  return kConversionOk;
}

// Gives the plan a general message for failures that outputFailure has not reported, such as a
// wrong model file. Without a claim there is no item to mark.
int Lomra::end(Output& output, int result) {
  if (result != kConversionOk && output.claim && !outputFailed_)
    output.plan.failed(output.claim->item, LomraReturnCodeMessage(result));
  return result;
}

int Lomra::convert(Output& output, const std::string& jobName, const std::string& formatFile,
                   const std::string& jobDatabaseFolder, const std::string& geoidFile, const std::string& rgcsFile,
                   std::int16_t sorting, std::int16_t pointFilter, std::int16_t append,
                   std::int16_t setupMeasurements) {
  if (const int refused = begin(output, formatFile, geoidFile, rgcsFile); refused != kConversionOk) return refused;
  ODM::DbConnectionC connection;
  ODM::DbDatabaseC database;
  ODM::DbTransactionC transaction;
  // Declared last, so it is destroyed first, while the transaction and the database it refers to
  // still exist, on every way out.
  const LomraJobGuard guard(transaction, database);
  int result = kConversionOk;
  try {
    transaction.Begin(false, true);
    const auto folder = LomraNativePath(jobDatabaseFolder);
    if (!folder) {
      result = kDatabaseNotAccessed;
    } else {
      std::string databaseName;
      result = LomraFindJob(*folder, jobName, databaseName);
      if (result == kJobFound) {
        // The search has its own success code; the steps below and the callers test for
        // kConversionOk.
        result = kConversionOk;
        if (databaseName.empty() || !connection.SelectStorageType(kStorageType)) {
          result = kDatabaseNotAccessed;
        } else {
          connection.Connect(*folder);
          // The search for the job opened every database of the folder.
          for (const std::string& file : connection.DatabaseFiles()) output.plan.reads(file);
          connection.ActivateStdQRDConnection();
          database.UseConnection(connection);
          database.Open(databaseName, 1);
        }
      }
    }
  } catch (const ODM::DbErrorC&) {
    result = kDatabaseNotAccessed;
  }
  if (result == kConversionOk)
    result = convertOpenJob(database, output, formatFile, geoidFile, rgcsFile, sorting, pointFilter, append,
                            setupMeasurements);
  return end(output, result);
}

// The part common to both entry points, from the open database to the written file. Coordinate
// system and model files are settled before the format and output paths are looked at, so a wrong
// geoid file is reported ahead of an unusable output name.
int Lomra::convertOpenJob(const ODM::DbDatabaseC& database, Output& output, const std::string& formatFile,
                          const std::string& geoidFile, const std::string& rgcsFile, std::int16_t sorting,
                          std::int16_t pointFilter, std::int16_t append, std::int16_t setupMeasurements) {
  LMR::ControllerC controller;
  try {
    ODM::DbTransformationSetExtentC systems(database, true);
    systems.SetupIterator(ODM::DbTransformationSetSortCriterionC(0, 1));
    // A job without a coordinate system has no model to attach a file to, so naming a geoid or
    // RGCS file is an error here.
    if (systems.IsEmpty()) {
      if (!geoidFile.empty()) return kWrongGeoidModel;
      if (!rgcsFile.empty()) return kWrongRgcsModel;
      LomraSetDefaultCoordSys();
    } else {
      // Only the first system in the sorted order is used. It is copied into current_, because the
      // checks below write file names into its models.
      current_ = LomraCopyCoordSys(systems.At(0));
      CVT::ActiveCoordSysC::SetActiveCoordinateSystem(current_);
      if (LomraCheckGeoidFile(geoidFile) != kConversionOk) return kWrongGeoidModel;
      if (LomraCheckRgcsFile(rgcsFile) != kConversionOk) return kWrongRgcsModel;
      // A required model file that was not given does not fail the conversion: the job's whole
      // system gives way to the default one. This waits until both checks are done, since either
      // can set the flag.
      if (modelFileMissing_) LomraSetDefaultCoordSys();
    }
  } catch (const ODM::DbErrorC&) {
    return kDatabaseNotAccessed;
  }
  controller.SetCoordSys(current_);

  const auto format = LomraNativePath(formatFile);
  if (!format || output.path.empty()) return kConversionFailed;
  // Value 1 leaves the points unfiltered; any other value limits them to main points. The line
  // filters below apply in both cases.
  if (pointFilter != 1) {
    ODM::DbTechnicalPointFilterListC points;
    points.Add(ODM::DbTechPointMainPointFilterC());
    controller.SetPointsFilter(points);
  }
  ODM::DbFeatureFilterListC lines;
  lines.Add(ODM::DbFeatureTypeFilterC(1, false));
  lines.Add(ODM::DbFeatureGeometryTypeFilterC(48, false));
  controller.SetLinesFilter(lines);
  controller.SetExportSetupMeasOnlyInSetup(setupMeasurements == 1);
  // Only 1 selects the first criterion; any other value, 0 included, means 2.
  const int sortCriterion = sorting == 1 ? 1 : 2;
  return writeOutput(database, output, controller, *format, sortCriterion, append);
}

// Writes the output in one of two ways: onto the end of what is already there, through a temporary
// file, or as a whole new file that is staged and then put in place. An append to a name where
// nothing exists takes the second way.
int Lomra::writeOutput(const ODM::DbDatabaseC& database, Output& output, LMR::ControllerC& controller,
                       const std::string& format, int sortCriterion, std::int16_t append) {
  platform::fs::RunPlan& plan = output.plan;
  // The output's name is claimed in the run: never a file it reads, nor one another program
  // holds, nor a FIFO or device.
  if (!output.claim) output.claim = plan.claim(output.path, output.owner, platform::fs::TakenName::Refuse);
  const platform::fs::RunPlan::Claim& claim = *output.claim;
  // Anything at the output's name (a link, a FIFO too) is appended to, or refused as an append.
  std::error_code error;
  // The link itself is examined, not its target, so even a link that points nowhere counts as
  // present.
  const bool appending = append == 1 && std::filesystem::exists(std::filesystem::symlink_status(output.path, error));
  if (!claim.granted()) return outputFailure(output, claim.note, appending ? kFileGenerationFailed : kConversionFailed);
  // The format run-time is handed its files by their disk paths: the file written is the one
  // the output names, whatever GBK text could say of it.
  const platform::fs::DiskFile formatFile(format);
  if (appending) {
    // A private folder of this run: two runs never share the temporary file, and it goes
    // with the folder on every way out.
    const platform::fs::TempFolder temporary("lomra");
    const std::string temporaryFile = temporary.path() + "/tmp.out";
    // The whole text is produced first, so a failing format run ends before anything is added to
    // the existing output.
    if (controller.Printf(database, formatFile, platform::fs::DiskFile(temporaryFile), sortCriterion) != LMR::kLmrOk)
      return kConversionFailed;
    std::string failure;
    const int appended = LomraAppendFile(temporaryFile, claim.path, plan.appendRules(), failure);
    if (appended != kConversionOk) return outputFailure(output, plan.shownFailure(claim, failure), appended);
    plan.done(claim.item);
    return kConversionOk;
  }
  // The format run-time writes the whole output beside its name; the run puts it in place.
  const LMR::LMR_RcType written =
      controller.Printf(database, formatFile, platform::fs::DiskFile(plan.stagingName(claim)), sortCriterion);
  if (written != LMR::kLmrOk) {
    // Only an output file error carries its own text from the controller; every other failure gets
    // the general conversion message.
    const bool atOutput = written == LMR::kLmrOutputFile;
    // The run-time names the file it wrote, the output's staged file: the user reads the output.
    const std::string reason =
        atOutput ? plan.shownFailure(claim, controller.OutputError()) : LomraReturnCodeMessage(kConversionFailed);
    plan.discardStaged(reason);
    // For other failures the flag stays clear, and end reports the return code's message to the
    // plan.
    if (atOutput) {
      failure_ = reason;
      outputFailed_ = true;
    }
    return kConversionFailed;
  }
  // Until this succeeds the new text exists only under the staging name, so a failure here is
  // reported like any other output failure.
  if (const platform::fs::Result placed = plan.commit(); !placed)
    return outputFailure(output, plan.shownFailure(claim, placed.error), kConversionFailed);
  return kConversionOk;
}

}  // namespace lomra
