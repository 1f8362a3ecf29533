/*
 * Runs the checking pass over an interchange file, passes its error listing on to the caller and
 * turns a failed status into one readable reason. The same AnalysisErrorFile serves the check and
 * the reading pass that follows it, so it must outlive both. The record readers at the end pick
 * single fields out of the raw bytes that the analyser hands to its callbacks.
 */
#include "codelist/library/conversion/ClcIvraAnalysis.h"

#include "codelist/library/conversion/ClcConverter.h"
#include "codelist/library/conversion/ClcFailure.h"
#include "codelist/library/conversion/ClcSupport.h"
#include "maker/ivra015/Ivra015.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/RemoveFile.h"

#include <cstdint>
#include <cstring>

namespace clc::detail {
namespace {

constexpr std::size_t kMaxListingBytes = std::size_t{1} << 20;

// The check needs nothing from the records; the callback is there so that a stop request is
// noticed between them.
short acceptEveryRecord(short, void*) { return stopRequested() ? IVR_STOP : IVR_OK; }

}  // namespace

AnalysisErrorFile::AnalysisErrorFile(const char* given, const char* source)
    : given_(given ? nativePath(given) : std::string()), source_(source), listing_(privateTempFile("IvraERROR")) {}

AnalysisErrorFile::~AnalysisErrorFile() {
  if (!listing_.empty()) platform::fs::removeFile(listing_);
}

bool AnalysisErrorFile::publish() const {
  return given_.empty() || placeFile(listing_, given_, platform::fs::intoFolder({nativePath(source_.c_str())}));
}

std::string AnalysisErrorFile::failure(short status) const {
  // Without a written listing there is no first error to quote, so the status alone has to explain
  // the failure.
  if (status == IVR_CANNOT_WRITE) return interchangeFailure("write", listing_, status);
  std::string listing;
  platform::fs::readFile(listing_, listing, kMaxListingBytes);
  const std::string first = listing.substr(0, listing.find_first_of("\r\n"));
  // The listing is the user's: it names the source by its drive path; the reason, as every
  // reason of the converter, by the path it was given.
  const std::string shown = platform::fs::shownPathMarked(nativePath(source_.c_str()));
  const std::string prefix = shown + ":";
  if (first.rfind(prefix, 0) != 0) return interchangeFailure("read", source_, status);
  std::string where = first.substr(prefix.size());
  if (where.rfind("0: ", 0) != 0) return cannot("read", source_, "line " + where);
  // The source itself could not be read.
  where.erase(0, 3);
  if (const std::size_t at = where.find(shown); at != std::string::npos) where.replace(at, shown.size(), source_);
  return where;
}

int checkIvraFile(const char* ivrPath, const AnalysisErrorFile& errors) {
  if (!errors.usable()) return ClcFailed;
  const short status = IVR_Analyse(ivrPath, errors.path(), acceptEveryRecord, IVR_MODE_CHECK, nullptr, nullptr);
  // A stopped check lists nothing for the user.
  if (stopRequested()) return ClcStopped;
  // Whatever was listed (also why the source could not be read) goes to the caller's file.
  if (status != IVR_CANNOT_WRITE && !errors.publish()) return ClcFailed;
  if (status == IVR_ERRORS_LISTED) return ClcIvraErrors;
  return status == IVR_OK ? ClcOk : failWith(ClcFailed, errors.failure(status));
}

std::string recordText(const unsigned char* record, std::size_t offset, std::size_t width) {
  const char* text = reinterpret_cast<const char*>(record + offset);
  // A text that fills its field has no end byte, so the length is bounded by the width.
  return std::string(text, strnlen(text, width));
}

template <typename T>
T recordValue(const unsigned char* record, std::size_t offset) {
  T value;
  // Fields lie at odd offsets, such as a 32-bit number at byte 31, so they are copied out rather
  // than read through a cast pointer.
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

// The template's body is visible only here: a field of a further type needs its own line, or its
// users do not link.
template std::int16_t recordValue<std::int16_t>(const unsigned char*, std::size_t);
template std::uint16_t recordValue<std::uint16_t>(const unsigned char*, std::size_t);
template std::int32_t recordValue<std::int32_t>(const unsigned char*, std::size_t);
template std::uint8_t recordValue<std::uint8_t>(const unsigned char*, std::size_t);
template double recordValue<double>(const unsigned char*, std::size_t);

}  // namespace clc::detail
