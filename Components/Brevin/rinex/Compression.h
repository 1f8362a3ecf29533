#pragma once
// Packing produced files for delivery: the observation file of a produced-file list into
// Compact RINEX, files into a zip archive (flat or with folder names), a gzip file or a
// self-extracting program, unpacking zip and gzip files, and copying files to a target
// folder when packing failed. All operations are static.
//
// Results: 0 success, E_FAIL or E_INVALIDARG failure. "Delete" removes the sources after a
// successful packing; "copy on failure" puts them beside the target (CopySourceToTarget)
// after a failed one. The registry value "EnableZIPLog" ("TRUE" exactly) below
// "Software\Corvex\GPS Strivo\DebugService" logs the flat zip runs through Basics' trace.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/rinex/StatusCodes.h"

class IConvertedFiles;

class CCompression {
 public:
  CCompression() = default;
  CCompression(const CCompression&) = default;
  CCompression& operator=(const CCompression&) { return *this; }

  // Replaces the list's first observation entry by its compact RINEX file (counters kept).
  static HRESULT CreateCRinex(IConvertedFiles* files, const CString& targetFolder, int deleteSource,
                              const CString& programVersion, int copyOnFailure);
  static HRESULT CreateZip(IConvertedFiles* files, const CString& archive, int deleteSource, int copyOnFailure);
  static HRESULT CreateZip(const CString& source, const CString& archive, int deleteSource, int copyOnFailure);
  static HRESULT CreateZipWithSubdirectories(IConvertedFiles* files, const CString& archive, int deleteSource,
                                             int copyOnFailure);
  static HRESULT CreateZipWithSubdirectories(const CString& source, const CString& archive, int deleteSource,
                                             int copyOnFailure);
  static HRESULT CreateGZip(const CString& source, const CString& gzipPath, int deleteSource, int copyOnFailure);
  // A POSIX sh self-extracting program (see SelfExtractor.h).
  static HRESULT CreateExeZip(const CString& source, const CString& programPath, int deleteSource,
                              const CString& caption, int copyOnFailure);
  // Entries matching fileSpec (a Windows pattern; empty for all). Entries that would land
  // outside the folder (absolute, "..", links) refuse the whole archive.
  static HRESULT CreateUnZip(const CString& archive, const CString& targetFolder, const CString& fileSpec);
  static HRESULT CreateGUnZip(const CString& gzipFile, const CString& targetFolder);

  // Copies source into the folder of target (never over an existing file); 1 when it was
  // copied or already is there, 0 when either is empty or the copy failed (the source is
  // then kept). The source is deleted after a copy when asked.
  static int CopySourceToTarget(const CString& source, const CString& target, int deleteSource);
  // Every entry of the list; 1 when all gave 1, 0 for a null or empty list.
  static int CopySourceToTarget(IConvertedFiles* files, const CString& target, int deleteSource);
  // Creates the folder part of path with its missing parents; 0 for an empty path.
  static int CreateDirectoryFromFile(const CString& path);
};
