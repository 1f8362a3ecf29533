#pragma once
// The compact RINEX converter: one RINEX 2 observation file ("*.yyO") into a Compact RINEX
// 1.0 file ("*.yyd") by the method of CompactRinexEncoder.h. It offers the converter slots
// of IConverter; only the source, the program version and Convert mean anything here.
//
// Each conversion has its own streams and state: the process's standard streams stay as
// they were. The target is written beside its final name and put in place only when the
// whole file was written; after a failure an old target stays as it was.

#include "Components/Brevin/raw/ConverterInterfaces.h"

#include <cstdint>

// The compression entry: source file and target folder (made, with its missing parents, once
// the source is accepted) to the compact file, whose path goes to outputPath. 0 on success; E_INVALIDARG when source or folder is empty; E_FAIL when the
// source is no observation file name, cannot be read, the target cannot be written, or the
// method stops (error, when given, then says why, naming the file and line).
HRESULT CompressToCompactRinex(const CString& source, const CString& targetFolder, CString& outputPath,
                               const CString& programText, CString* error);

// The compact file's name for an observation file name: the fourth character of the
// extension becomes 'd'. Empty when the extension has fewer than 4 characters (with its
// dot) or its fourth is not 'O' or 'o'.
CString CompactRinexFileName(const CString& sourceName);

class CRinex2CRinex : public IConverter {
 public:
  CRinex2CRinex() = default;
  CRinex2CRinex(const CRinex2CRinex&) = default;
  CRinex2CRinex& operator=(const CRinex2CRinex&) = default;
  ~CRinex2CRinex() override = default;

  // The third argument (a temporary folder) is not used.
  HRESULT Convert(const CString& targetFolder, IConvertedFiles* produced, const CString& tempFolder) override;
  HRESULT AddSourceFile(const CString& path) override;
  HRESULT put_ProgramVersion(const CString& text) override;
  HRESULT put_StartTime(std::uint32_t week, std::uint32_t ms) override;
  HRESULT put_EndTime(std::uint32_t week, std::uint32_t ms) override;
  HRESULT put_Decimation(std::uint32_t ms) override;
  HRESULT put_AppendMode(const CString& stateFolder, const CString& stateName, int final) override;
  HRESULT put_PersistDecimator(int persist) override;
  HRESULT get_Error(CString* text) override;
  HRESULT get_Warning(CString* text) override;
  HRESULT get_Statistic(double* value) override;
  HRESULT ConnectProgress(IProgressSink* sink) override;
  HRESULT DeleteDecimatorPersistance() override;

 private:
  CString source_;
  CString programVersion_;
  CString error_;
};
