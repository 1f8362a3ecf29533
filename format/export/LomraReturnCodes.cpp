/*
 * Maps return codes to text from one table: LomraReturnCodeMessage gives the bare entry,
 * LomraReturnCodeText the form for reporting a result, which is empty for some valid codes.
 */
#include "format/export/LomraReturnCodes.h"

#include "format/export/LomraConstants.h"

namespace lomra {
namespace {

// Indexed by the code itself, so the order must match LomraReturnCode and the last entry must be
// that of kNoJobsFound.
const char* const kMessages[] = {
    "0:  Conversion OK",
    "1:  Conversion failed",
    "2:  Invalid or too much options",
    "3:  File generation failed",
    "4:  Wrong job type",
    "5:  Database could not be accessed",
    "6:  Format file could not be found",
    "7:  Job path does not exist",
    "8:  Location for output file does not exist",
    "9:  Location for joblist file does not exist",
    "10: Job not found",
    "11: Geoid file not found",
    "12: RGCS file not found",
    "13: Wrong Geoid model",
    "14: Wrong RGCS model",
    "15: Path for JDQ-Folder is too long (more than 169 characters)",
    "16: No Jobs found",
};

}  // namespace

std::string LomraReturnCodeMessage(int code) {
  if (code < 0 || code > kNoJobsFound) return {};
  return kMessages[code];
}

// Code 10 gives "Error 10: Job not found". kJobFound shares the value 15 with kJobFolderTooLong,
// so it gives an empty text too.
std::string LomraReturnCodeText(int code) {
  switch (code) {
    case kConversionOk: return kMessages[0];
    case kInvalidOptions:
    case kOutputLocationMissing:
    case kJobFolderTooLong:
    case kNoJobsFound: return {};
    default: break;
  }
  if (code < 0 || code > kNoJobsFound) return {};
  return std::string(kErrorPrefix) + kMessages[code];
}

}  // namespace lomra
