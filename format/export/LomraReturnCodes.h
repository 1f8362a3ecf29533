#pragma once
// Return codes 0 to 16 (also the exit codes) and their messages.

#include <string>

namespace lomra {

enum LomraReturnCode : int {
  kConversionOk = 0,
  kConversionFailed = 1,
  kInvalidOptions = 2,
  kFileGenerationFailed = 3,
  kWrongJobType = 4,
  kDatabaseNotAccessed = 5,
  kFormatFileNotFound = 6,
  kJobPathMissing = 7,
  kOutputLocationMissing = 8,
  kJobListLocationMissing = 9,
  kJobNotFound = 10,
  kGeoidFileNotFound = 11,
  kRgcsFileNotFound = 12,
  kWrongGeoidModel = 13,
  kWrongRgcsModel = 14,
  kJobFolderTooLong = 15,
  kNoJobsFound = 16,
  kJobFound = 15,  // LomraFindJob's answer for a job that can be converted
};

// The message of a code of the table ("10: Job not found"); "" outside it.
std::string LomraReturnCodeMessage(int code);
// "0:  Conversion OK" for 0; "Error " and the message for 1, 3 to 7 and 9 to 14; "" else.
std::string LomraReturnCodeText(int code);

}  // namespace lomra
