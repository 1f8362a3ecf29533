#pragma once
// The format run-time (LMR): writes one job of an open job database as an ASCII file
// through a format definition file (.frt), in the controller's coordinate system, with
// its point, line and setup-measurement settings. What goes where is in README.md.

#include "maker/gx/Cvt.h"
#include "maker/gx/Odm.h"
#include "platform/fs/DiskFile.h"

#include <string>

namespace LMR {

using LMR_RcType = int;
enum : LMR_RcType {
  kLmrOk = 0,
  kLmrFormatFile = 1,   // the format file cannot be read or holds no output string
  kLmrOutputFile = 2,   // the output file cannot be written
  kLmrDatabase = 3,     // the job's database cannot be read
  kLmrConversion = 4,   // a point the coordinate system cannot convert
  kLmrArguments = 5,    // a path text that names no file of this machine
};

class ControllerC {
 public:
  void SetCoordSys(const CVT::TransformationSetC& system) { system_ = system; }
  void SetPointsFilter(const ODM::DbTechnicalPointFilterListC& filter) { points_ = filter; }
  void SetLinesFilter(const ODM::DbFeatureFilterListC& filter) { lines_ = filter; }
  void SetExportSetupMeasOnlyInSetup(bool setupOnly) { setupOnly_ = setupOnly; }

  // formatFile and outputFile: native paths as wide text. sortCriterion 1: database id,
  // 2: forward time. The output file is created or replaced whole, or left as it was.
  LMR_RcType Printf(const ODM::DbDatabaseC& database, const std::wstring& formatFile, const std::wstring& outputFile,
                    int sortCriterion);
  // The same for files carried by their disk paths: each is opened by its path, never found
  // again from a text, so a name no GBK text leads back to (a UTF-8 folder beside its GBK twin,
  // a character GBK lacks) is the file read or written.
  LMR_RcType Printf(const ODM::DbDatabaseC& database, const platform::fs::DiskFile& formatFile,
                    const platform::fs::DiskFile& outputFile, int sortCriterion);

  const CVT::TransformationSetC& CoordSys() const { return system_; }
  // After kLmrOutputFile: why the output file could not be written, naming it.
  const std::string& OutputError() const { return outputError_; }

 private:
  CVT::TransformationSetC system_;
  ODM::DbTechnicalPointFilterListC points_;
  ODM::DbFeatureFilterListC lines_;
  bool setupOnly_ = false;
  std::string outputError_;
};

}  // namespace LMR
