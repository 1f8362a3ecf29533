// Raw receiver files of either generation converted whole into RINEX files: the first input
// byte picks the generation (even older, odd newer), the rest is the raw file. The record
// sinks see every record the readers hand on; a conversion that succeeds lists its files.

#include "Components/Brevin/raw/ConvertedFiles.h"
#include "Components/Brevin/raw/Qrd2Rinex.h"
#include "Components/Brevin/raw/Qrd42Rinex.h"
#include "fuzz/FuzzWorkspace.h"

#include <filesystem>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool newer = (data[0] & 1) != 0;
  const std::string path = fuzz::writeInput(newer ? "raw/input.m21" : "raw/input.o21", data + 1, size - 1);
  const std::string out = fuzz::workFolder() + "/rinex";
  std::unique_ptr<CQrd2RinexBase> converter;
  if (newer)
    converter = std::make_unique<CQrd42Rinex>();
  else
    converter = std::make_unique<CQrd2Rinex>();
  converter->put_TargetFileTypes(TargetFileObservation | TargetFileNavigation | TargetFileMeteo | TargetFileAux);
  converter->put_SNRValues(1);
  converter->put_Decimation(2000);
  if (converter->AddSourceFile(path) == S_OK) {
    CConvertedFiles produced;
    const HRESULT result = converter->Convert(out + "/", &produced, fuzz::workFolder() + "/work/");
    std::int32_t count = 0;
    produced.get_Count(&count);
    fuzz::require(result != S_OK || count > 0, "a conversion that succeeds lists its files");
    fuzz::require(result == S_OK || count == 0, "a conversion that fails lists no file");
  }
  std::error_code ignored;
  std::filesystem::remove_all(out, ignored);
  std::filesystem::remove_all(fuzz::workFolder() + "/work", ignored);
  return 0;
}
