#include "codelist/library/conversion/ClcIvraAnalysis.h"

#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/conversion/ClcSupport.h"
#include "maker/ivra015/Ivra015.h"

#include <cstdint>
#include <cstring>

namespace clc::detail {
namespace {

short acceptEveryRecord(short, void*) { return IVR_OK; }

}  // namespace

AnalysisErrorFile::AnalysisErrorFile(const char* given) {
  if (given) {
    path_ = given;
  } else {
    path_ = privateTempFile("IvraERROR");
    temporary_ = !path_.empty();
  }
}

AnalysisErrorFile::~AnalysisErrorFile() {
  if (temporary_) removeFile(path_);
}

int checkIvraFile(const char* ivrPath, const AnalysisErrorFile& errors) {
  if (!errors.usable()) return ClcFailed;
  const short status = IVR_Analyse(ivrPath, errors.path(), acceptEveryRecord, IVR_MODE_CHECK, nullptr, nullptr);
  if (status == IVR_ERRORS_LISTED) return ClcIvraErrors;
  return status == IVR_OK ? ClcOk : ClcFailed;
}

std::string recordText(const unsigned char* record, std::size_t offset, std::size_t width) {
  const char* text = reinterpret_cast<const char*>(record + offset);
  return std::string(text, strnlen(text, width));
}

template <typename T>
T recordValue(const unsigned char* record, std::size_t offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

template std::int16_t recordValue<std::int16_t>(const unsigned char*, std::size_t);
template std::uint16_t recordValue<std::uint16_t>(const unsigned char*, std::size_t);
template std::int32_t recordValue<std::int32_t>(const unsigned char*, std::size_t);
template std::uint8_t recordValue<std::uint8_t>(const unsigned char*, std::size_t);
template double recordValue<double>(const unsigned char*, std::size_t);

}  // namespace clc::detail
