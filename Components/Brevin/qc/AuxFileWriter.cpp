/*
 * Builds the output from two streams: the marker and location calls write through WriteTarget
 * straight to the base class's target, while the correction lines go to the temporary file made by
 * the constructor. Complete joins the two, once, whether the caller or the destructor gets there
 * first. Init has to open the target before the marker and location calls, because they write at
 * once. Failures do not interrupt the caller: they meet in RecordFailure, and the text kept there
 * decides the result of Complete.
 */
#include "Components/Brevin/qc/AuxFileWriter.h"

#include "Components/Basics/TraceUtil.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/TempFolder.h"
#include "platform/text/CrtFormat.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr std::uint32_t kTraceCategory = 1;
// Pieces small enough for the target's own write buffer.
constexpr std::size_t kTargetPiece = 2048;

}  // namespace

CAuxFileWriter::CAuxFileWriter() { MakeTemporaryFile(); }

CAuxFileWriter::CAuxFileWriter(const CAuxFileWriter& other)
    : CStreamToFileWriter(), markerWritten_(other.markerWritten_), locationWritten_(other.locationWritten_) {
  MakeTemporaryFile();
}

CAuxFileWriter& CAuxFileWriter::operator=(const CAuxFileWriter& other) {
  if (this != &other) {
    markerWritten_ = other.markerWritten_;
    locationWritten_ = other.locationWritten_;
  }
  return *this;
}

// Inside a destructor the virtual Put calls made by Complete resolve to this class, not to an
// override in a derived one.
CAuxFileWriter::~CAuxFileWriter() { Complete(); }

void CAuxFileWriter::MakeTemporaryFile() {
  const std::string folder = platform::fs::processTempFolder();
  temporaryName_ = platform::fs::makeUniqueFile(folder, "aux");
  if (temporaryName_.empty()) {
    RecordFailure(folder, errno);
    return;
  }
  // The empty private file just made is written where it is (continued from its start).
  if (!temporary_.Open(temporaryName_, kTemporaryBufferSize, 0, 0, nullptr)) {
    RecordFailure(temporaryName_, errno);
  }
}

int CAuxFileWriter::Init(const char* fileName) {
  const int result = CStreamToFileWriter::Init(fileName);
  // Returns before targetName_ changes, so that later failures still name the file that is really
  // open.
  if (result == kAlreadyInitialised) return result;
  targetName_ = fileName ? fileName : "";
  if (result != kOk) RecordFailure(targetName_, "cannot be opened");
  return result;
}

void CAuxFileWriter::RecordFailure(const CString& file, int error) {
  RecordFailure(file, error != 0 ? std::strerror(error) : "the write was refused");
}

void CAuxFileWriter::RecordFailure(const CString& file, const std::string& reason) {
  // Later failures end here, so the trace gets at most one line per writer and the text keeps the
  // first cause.
  if (!writeError_.empty()) return;
  writeError_ = file + ": " + reason;
  CTraceUtil::OutputString(kTraceCategory, ("RTK auxiliary file not written: " + writeError_).c_str());
}

bool CAuxFileWriter::WriteTarget(const std::string& text) {
  if (!IsInitialised()) {
    RecordFailure(targetName_.empty() ? CString("RTK auxiliary file") : targetName_, "no target file is open");
    return false;
  }
  // A text of 5000 bytes goes out as 2048, 2048 and 904; an empty text writes nothing and counts
  // as success.
  for (std::size_t at = 0; at < text.size(); at += kTargetPiece) {
    const std::size_t piece = std::min(kTargetPiece, text.size() - at);
    if (StreamWrite(reinterpret_cast<const unsigned char*>(text.data() + at), static_cast<unsigned int>(piece), false) !=
        kOk) {
      RecordFailure(targetName_, GetLastWriteError());
      return false;
    }
  }
  return true;
}

void CAuxFileWriter::PutMarkerNumber(std::int32_t marker) {
  if (markerWritten_) return;
  // The flag is set before the write, so a failed write is not tried again.
  markerWritten_ = true;
  // The marker line stays open: each later block begins with its own line end, and so the file
  // ends without one.
  WriteTarget(std::string("One way (Rover)") + kLineEnd + platform::text::crtFormat("Rover marker name     : %d", marker));
}

void CAuxFileWriter::PutLocation(double latitude, double longitude, double height) {
  // A location given before the marker is dropped, not kept for later; Complete then writes zeros
  // in its place.
  if (!markerWritten_ || locationWritten_) return;
  locationWritten_ = true;
  std::string text = kLineEnd + platform::text::crtFormat("Rover delta latitude  : %12.8f", latitude);
  text += kLineEnd + platform::text::crtFormat("Rover delta longitude : %12.8f", longitude);
  text += kLineEnd + platform::text::crtFormat("Rover delta height    : %10.5f", height);
  text += kLineEnd;
  text += "GPS Time [sec]";
  for (int prn = 1; prn <= 32; ++prn) text += platform::text::crtFormat("\t%2d", prn);
  WriteTarget(text);
}

void CAuxFileWriter::PutCorrectionLine(float time, const double* corrections, const std::int32_t* integers,
                                       std::int32_t count) {
  // For time 5.0, corrections 1.5 and NaN, and integers 7 and -1, the fields are 5.0, 1.500,
  // empty, 7, empty. A tab closes every field, so an empty one still holds its column.
  std::string line = kLineEnd + platform::text::crtFormat("%9.1f\t", static_cast<double>(time));
  for (std::int32_t i = 0; i < count; ++i) {
    // A null array counts as all NaN, so its columns stay in the line, empty.
    const double value = corrections ? corrections[i] : std::nan("");
    line += std::isnan(value) ? std::string("\t") : platform::text::crtFormat("  %7.3f\t", value);
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t value = integers ? integers[i] : -1;
    line += value == -1 ? std::string("\t") : platform::text::crtFormat("%ld\t", static_cast<long>(value));
  }
  if (!temporary_.IsOpen()) {
    RecordFailure(temporaryName_.empty() ? platform::fs::processTempFolder() : temporaryName_, "no temporary file");
    return;
  }
  if (!temporary_.WriteToBuffer(reinterpret_cast<unsigned char*>(line.data()), line.size()))
    RecordFailure(temporaryName_, temporary_.GetLastWriteError());
}

void CAuxFileWriter::AppendTemporaryToTarget() {
  if (!temporary_.IsOpen()) return;
  // Closed before it is read back, so that buffered lines are in the file; if closing fails,
  // nothing is copied.
  if (!temporary_.Close()) {
    RecordFailure(temporaryName_, temporary_.GetLastWriteError());
    return;
  }
  std::ifstream in(temporaryName_, std::ios::binary);
  if (!in) {
    RecordFailure(temporaryName_, "cannot be read back");
    return;
  }
  std::string piece(kTargetPiece, '\0');
  while (in) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    // The last read is usually short and ends the loop's condition, yet its bytes still count:
    // 3000 bytes come as 2048 and 952.
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    if (!WriteTarget(piece.substr(0, static_cast<std::size_t>(got)))) return;
  }
  if (in.bad()) RecordFailure(temporaryName_, "cannot be read back");
}

bool CAuxFileWriter::Complete() {
  if (completed_) return writeError_.empty();
  // Set first, so a second call, such as the destructor's, only repeats the result.
  completed_ = true;
  if (IsInitialised()) {
    // The marker has to come first, because PutLocation does nothing until the marker flag is set.
    if (!markerWritten_) PutMarkerNumber(0);
    if (!locationWritten_) PutLocation(0, 0, 0);
    AppendTemporaryToTarget();
    if (Close() != kOk) RecordFailure(targetName_, GetLastWriteError());
  }
  // Needed when no target was open and the temporary file is therefore not closed yet; it must be
  // closed before it is deleted.
  temporary_.Close();
  if (!temporaryName_.empty()) platform::fs::removeFile(temporaryName_);
  return writeError_.empty();
}
