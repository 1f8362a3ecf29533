/*
 * Builds the sentences that say why a conversion failed and keeps the latest one until it is
 * taken. The functions that word a reason only return text; noteFailure and failWith are the ones
 * that store it, each new reason replacing the one before. The store is a single string without a
 * lock, which relies on the converter being called from one thread.
 */
#include "codelist/library/conversion/ClcFailure.h"

#include "codelist/library/conversion/ClcConverter.h"
#include "maker/ivra015/Ivra015.h"
#include "maker/tarn025/Tarn025.h"

#include <cstring>
#include <utility>

namespace clc::detail {
namespace {

std::string lastFailure;

const char* databaseStatusMeaning(short status) {
  switch (status) {
    case TRN_NOT_A_DATABASE: return "it is no code-list database, or a damaged one";
    case TRN_CANNOT_WRITE: return "the code-list database cannot be created or written there";
    case TRN_NO_WORK_FOLDER: return "its folder cannot be used";
    case TRN_IDS_USED_UP: return "the code list has no record number left";
    case TRN_BAD_RECORD: return "a record does not fit the code-list database";
    case TRN_IVRA_FAILED: return "the interchange file cannot be written";
    case TRN_BAD_DATE: return "the code list's date names no real day";
    default: return nullptr;
  }
}

const char* interchangeStatusMeaning(short status) {
  switch (status) {
    case IVR_CANNOT_READ: return "the interchange library cannot read it";
    case IVR_CANNOT_WRITE: return "the interchange library cannot write it";
    case IVR_BAD_RECORD: return "a record does not fit the interchange file";
    default: return nullptr;
  }
}

// A status without a meaning of its own still gives a full reason: number 42 of the interchange
// library becomes "the interchange library failed (status 42)".
std::string withStatus(const char* meaning, const char* library, short status) {
  return meaning ? std::string(meaning) : std::string("the ") + library + " failed (status " + std::to_string(status) + ")";
}

}  // namespace

// The constant false lets a bool function note its reason and fail in a single return statement.
bool noteFailure(std::string reason) {
  lastFailure = std::move(reason);
  return false;
}

int failWith(int result, std::string reason) {
  noteFailure(std::move(reason));
  return result;
}

std::string cannot(const char* verb, const std::string& file, const std::string& why) {
  return std::string("cannot ") + verb + " " + file + ": " + why;
}

std::string tooLong(const std::string& what, std::size_t limit) {
  return what + " is longer than " + std::to_string(limit) + " bytes";
}

std::string databaseFailure(const char* verb, const std::string& file, short status) {
  // The system's error is asked for first because it is more exact than the status; zero means
  // there was none, and the status is explained instead.
  if (const int code = TRN_TakeSystemError(); code != 0) return cannot(verb, file, std::strerror(code));
  return cannot(verb, file, withStatus(databaseStatusMeaning(status), "code-list database manager", status));
}

std::string interchangeFailure(const char* verb, const std::string& file, short status) {
  return cannot(verb, file, withStatus(interchangeStatusMeaning(status), "interchange library", status));
}

}  // namespace clc::detail

namespace clc {

std::string ClcTakeFailureReason() { return std::exchange(detail::lastFailure, std::string()); }

}  // namespace clc
