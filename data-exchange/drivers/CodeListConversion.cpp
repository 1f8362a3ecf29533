/*
 * Passes the drivers' code-list work on to the converter's plain functions and returns their
 * statuses unchanged. Paths go over as C strings, and each conversion passes null for the third
 * argument, which drivers have no way to set. The reason for a failure stays with the converter
 * until it is taken, so it has to be fetched before something else takes it.
 */
#include "data-exchange/drivers/CodeListConversion.h"

#include "codelist/library/conversion/ClcConverter.h"
#include "data-exchange/drivers/DriverBoxes.h"
#include "data-exchange/drivers/DriverPaths.h"
#include "platform/prompt/Reasons.h"

namespace drivers {

int CodeListConverter::ClassifyFile(const std::string& path, int* kind, int* content) {
  return clc::ClcClassifyFile(path.c_str(), kind, content);
}
int CodeListConverter::WriteCodelistTesk(const std::string& crf, const std::string& tesk, int flags) {
  return clc::ClcWriteCodelistTesk(crf.c_str(), tesk.c_str(), nullptr, flags);
}
int CodeListConverter::ExportCodelistIvra(const std::string& crf, const std::string& ivr, int flags) {
  return clc::ClcExportCodelistIvra(crf.c_str(), ivr.c_str(), nullptr, flags);
}
int CodeListConverter::AnalyseIvraFile(const std::string& ivr, const std::string& crf, int flags) {
  return clc::ClcAnalyseIvraFile(ivr.c_str(), crf.c_str(), nullptr, flags);
}
int CodeListConverter::CheckIvraFile(const std::string& ivr, const std::string& tesk, int flags) {
  return clc::ClcCheckIvraFile(ivr.c_str(), tesk.c_str(), nullptr, flags);
}
int CodeListConverter::ConvertFileTesk(const std::string& cde, const std::string& tesk, int flags) {
  return clc::ClcConvertFileTesk(cde.c_str(), tesk.c_str(), nullptr, flags);
}
int CodeListConverter::ImportCdeCodelist(const std::string& tesk, const std::string& crf, int flags) {
  return clc::ClcImportCdeCodelist(tesk.c_str(), crf.c_str(), nullptr, flags);
}

std::string CodeListConverter::TakeFailureReason() { return clc::ClcTakeFailureReason(); }

// Built on the first call and shared by all callers, who get a reference and must not delete it.
CodeListConverter& programConverter() {
  static CodeListConverter converter;
  return converter;
}

void RefuseUnclassified(const std::string& source, int captionId) {
  const std::string reason = clc::ClcTakeFailureReason();
  // FileErrorInDriveForm would turn an empty reason into the path and a colon; kept empty, it adds
  // no third line to the box.
  ShowErrorWithDetail(312, 308, captionId,
                      reason.empty() ? std::string() : platform::prompt::shownReason(FileErrorInDriveForm(source, reason)));
}

}  // namespace drivers
