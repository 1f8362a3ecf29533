#pragma once
// Names of the files the GNSS processing produces: short RINEX 2 names from a site code and
// a GPS time, quality-control and event-log file names, and names of compressed or archived
// copies. All operations give 1 on success and 0 on failure.

#include "Components/Basics/TimeBase.h"
#include "Components/Basics/WinTypes.h"

class CProductsFileName {
 public:
  // 2 upper case, 3 lower case, anything else unchanged.
  enum RinexSiteCodeType : int { eSiteCodeUnchanged = 1, eSiteCodeUpper = 2, eSiteCodeLower = 3 };
  // 1 hourly with minutes, 3 daily, anything else hourly.
  enum RinexFileNameType : int { eHourlyWithMinutes = 1, eHourly = 2, eDaily = 3 };
  enum TargetFileType : int { eNoCompression = 0, eZip = 1, eGzip = 2, eSelfExtracting = 3, eCompress = 4 };

  // "ssssdddh[mm].yy" without the file-type character, which the caller appends.
  static int CreateRinexFileName(const CString& siteCode, unsigned long gpsWeek, unsigned long secondsOfWeek,
                                 CString& name, RinexSiteCodeType siteCodeType, RinexFileNameType nameType);
  // "QC_site_YYYYMMDD_hhmm.log".
  static int CreateQCFileName(const CString& site, const CTimeBase& time, CString& name);
  // "Evt_site_YYYYMMDD_hhmm.log".
  static int CreateEventLogFileName(const CString& site, const CTimeBase& time, CString& name);
  static int GetFileExtension(TargetFileType type, CString& extension);

  static int ChangeRinexFileName(const CString& name, TargetFileType type, int appendExtension, CString& result,
                                 int compact, int dropPath);
  static int ChangeQrdFileName(const CString& name, TargetFileType type, int appendExtension, CString& result,
                               int foldExtension, int dropPath);
  static int ChangeQCFileName(const CString& name, TargetFileType type, int appendExtension, CString& result,
                              int dropPath);
  static int ChangeEventLogFileName(const CString& name, TargetFileType type, int appendExtension, CString& result,
                                    int dropPath);

 private:
  static int CreateEventLogOrQCFileName(const CString& kind, const CString& site, const CTimeBase& time,
                                        CString& name);
  static int ChangeFileName(const CString& name, TargetFileType type, int appendExtension, CString& result,
                            int foldExtension, int dropPath);
};
