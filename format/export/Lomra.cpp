#include "format/export/Lomra.h"

#include "format/export/LomraConstants.h"
#include "format/export/LomraPaths.h"
#include "format/export/LomraReturnCodes.h"
#include "maker/gx/Gmp.h"
#include "maker/gx/Lmr.h"
#include "maker/gx/Utl.h"
#include "platform/fs/AppendFile.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/TempFolder.h"

#include <filesystem>

namespace lomra {
namespace {

constexpr double kWgs84SemiMajorAxis = 6378137.0;
constexpr double kWgs84Flattening = 0.0033528106647474805;
// A geoid file on the global datum names this ellipsoid in its header.
constexpr const char* kGlobalEllipsoid = "WGS 1984";

// Ends the read transaction and closes the job's database on every way out.
class OpenJobGuard {
 public:
  OpenJobGuard(ODM::DbTransactionC& transaction, ODM::DbDatabaseC& database)
      : transaction_(transaction), database_(database) {}
  ~OpenJobGuard() {
    transaction_.Abort();
    try {
      if (database_.IsOpen()) database_.Close();
    } catch (const ODM::DbErrorC&) {
      // The database only read; nothing of it can be lost.
    }
  }
  OpenJobGuard(const OpenJobGuard&) = delete;
  OpenJobGuard& operator=(const OpenJobGuard&) = delete;

 private:
  ODM::DbTransactionC& transaction_;
  ODM::DbDatabaseC& database_;
};

}  // namespace

Lomra::Lomra() { LomraSetDefaultCoordSys(); }

void Lomra::LomraSetDefaultCoordSys() {
  const CVT::EllipsoidC wgs84("WGS84", kWgs84SemiMajorAxis, kWgs84Flattening);
  current_ = CVT::TransformationSetC(1, &wgs84, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "<None>", 0, 0);
}

int LomraFindJob(const std::string& folder, const std::string& jobName, std::string& databaseName) {
  try {
    ODM::DbConnectionC connection;
    connection.SelectStorageType(kStorageType);
    connection.Connect(folder);
    ODM::DbDatabaseInfoC info;
    for (bool more = connection.GetFirstDatabaseInfo(info); more; more = connection.GetNextDatabaseInfo(info)) {
      if (UTL::UnicodeToAscii(info.GetJobName()) != jobName) continue;
      if (info.GetKind() != 0 || info.GetSubKind() != 0) return kWrongJobType;
      databaseName = info.GetDatabaseName();
      return kJobFound;
    }
  } catch (const ODM::DbErrorC&) {
    return kDatabaseNotAccessed;
  }
  return kJobNotFound;
}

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
  model->SetFileName(geoidFile);
  CVT::ActiveCoordSysC::SetActiveCoordinateSystem(current_);
  if (GMP::CoordSysDefC* definition = GMP::GetActiveCoordSysDef()) {
    const bool accepted = definition->SetGeoidFolder(LomraFolderOf(geoidFile) + "\\");
    definition->Release();
    if (!accepted) return kWrongGeoidModel;  // a folder the definition cannot hold
  }
  return kConversionOk;
}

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
  if (!((method & 4 && kind == 3) || (method & 2 && kind == 2) || (method & 1 && kind == 1))) return kWrongRgcsModel;
  model->SetFileName(rgcsFile);
  return kConversionOk;
}

int Lomra::ConvertJob(const std::string& jobName, const std::string& formatFile, const std::string& outputFile,
                      const std::string& jobDatabaseFolder, const std::string& geoidFile, const std::string& rgcsFile,
                      std::int16_t sorting, std::int16_t pointFilter, std::int16_t append,
                      std::int16_t setupMeasurements) {
  modelFileMissing_ = false;
  failure_.clear();
  ODM::DbConnectionC connection;
  ODM::DbDatabaseC database;
  ODM::DbTransactionC transaction;
  const OpenJobGuard guard(transaction, database);
  try {
    transaction.Begin(false, true);
    const auto folder = LomraNativePath(jobDatabaseFolder);
    if (!folder) return kDatabaseNotAccessed;
    std::string databaseName;
    const int found = LomraFindJob(*folder, jobName, databaseName);
    if (found != kJobFound) return found;
    if (databaseName.empty()) return kDatabaseNotAccessed;
    if (!connection.SelectStorageType(kStorageType)) return kDatabaseNotAccessed;
    connection.Connect(*folder);
    connection.ActivateStdQRDConnection();
    database.UseConnection(connection);
    database.Open(databaseName, 1);
  } catch (const ODM::DbErrorC&) {
    return kDatabaseNotAccessed;
  }
  return convertOpenJob(database, formatFile, outputFile, geoidFile, rgcsFile, sorting, pointFilter, append,
                        setupMeasurements);
}

int Lomra::convertOpenJob(const ODM::DbDatabaseC& database, const std::string& formatFile,
                          const std::string& outputFile, const std::string& geoidFile, const std::string& rgcsFile,
                          std::int16_t sorting, std::int16_t pointFilter, std::int16_t append,
                          std::int16_t setupMeasurements) {
  LMR::ControllerC controller;
  try {
    ODM::DbTransformationSetExtentC systems(database, true);
    systems.SetupIterator(ODM::DbTransformationSetSortCriterionC(0, 1));
    if (systems.IsEmpty()) {
      if (!geoidFile.empty()) return kWrongGeoidModel;
      if (!rgcsFile.empty()) return kWrongRgcsModel;
      LomraSetDefaultCoordSys();
    } else {
      current_ = LomraCopyCoordSys(systems.At(0));
      CVT::ActiveCoordSysC::SetActiveCoordinateSystem(current_);
      if (LomraCheckGeoidFile(geoidFile) != kConversionOk) return kWrongGeoidModel;
      if (LomraCheckRgcsFile(rgcsFile) != kConversionOk) return kWrongRgcsModel;
      if (modelFileMissing_) LomraSetDefaultCoordSys();
    }
  } catch (const ODM::DbErrorC&) {
    return kDatabaseNotAccessed;
  }
  controller.SetCoordSys(current_);

  const auto format = LomraNativePath(formatFile);
  const auto output = LomraNativePath(outputFile);
  if (!format || !output) return kConversionFailed;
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
  const int sortCriterion = sorting == 1 ? 1 : 2;

  // The format file and the job's database are read: neither is ever the output, nor is a
  // file this or another program holds open.
  const platform::fs::SourceFiles read{*format, database.File().path()};
  // Anything at the output's name (a link, a FIFO too) is appended to, or refused as an append.
  std::error_code error;
  if (append == 1 && std::filesystem::exists(std::filesystem::symlink_status(*output, error))) {
    // A private folder of this run: two runs never share the temporary file, and it goes
    // with the folder on every way out.
    const platform::fs::TempFolder temporary("lomra");
    const std::string temporaryFile = temporary.path() + "/tmp.out";
    if (controller.Printf(database, LomraWidePath(*format), LomraWidePath(temporaryFile), sortCriterion) !=
        LMR::kLmrOk)
      return kConversionFailed;
    return LomraAppendFile(temporaryFile, *output, platform::fs::appendingTo(read), failure_);
  }
  if (const platform::fs::Result refusal = platform::fs::checkReplacement(*output, platform::fs::userDocument(read));
      !refusal) {
    failure_ = refusal.error;
    return kConversionFailed;
  }
  const LMR::LMR_RcType written = controller.Printf(database, LomraWidePath(*format), LomraWidePath(*output), sortCriterion);
  if (written == LMR::kLmrOutputFile) failure_ = controller.OutputError();
  return written == LMR::kLmrOk ? kConversionOk : kConversionFailed;
}

}  // namespace lomra
