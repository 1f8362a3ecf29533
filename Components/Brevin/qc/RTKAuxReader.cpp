/*
 * Reads a colon-separated header and then tab-separated correction lines, moving forward through
 * the stream only. Open takes the header values and stops just behind the column titles, so the
 * next line read is the first correction line. Each correction line is parsed into the caller's
 * arrays and also kept in time_, corrections_ and integers_. That kept line answers a repeated
 * request, and a later request for an epoch that was read too early.
 */
#include "Components/Brevin/qc/RTKAuxReader.h"

#include "platform/text/Numbers.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::size_t kHeaderLineLength = 800;
constexpr std::size_t kCorrectionLineLength = 1024;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Token 0 is the time, tokens 1 to 32 are corrections, and the integers start at token 33.
constexpr std::size_t kFirstIntegerToken = 33;

// Bounds a caller's count to the member arrays: 40 becomes 32 and -1 becomes 0.
std::int32_t usable(std::int32_t count) { return std::clamp(count, 0, CAuxFileReader::kSatellites); }

}  // namespace

CAuxFileReader::CAuxFileReader() { std::fill(std::begin(corrections_), std::end(corrections_), kNaN); }

CAuxFileReader::CAuxFileReader(const CAuxFileReader& other) : IRTKAuxReader(other) { *this = other; }

CAuxFileReader& CAuxFileReader::operator=(const CAuxFileReader& other) {
  if (this == &other) return *this;
  // The target gives up its own stream as well, so after an assignment it must be opened before it
  // can deliver corrections.
  stream_.reset();
  path_ = other.path_;
  line_ = other.line_;
  time_ = other.time_;
  longitude_ = other.longitude_;
  latitude_ = other.latitude_;
  height_ = other.height_;
  marker_ = other.marker_;
  std::copy(std::begin(other.corrections_), std::end(other.corrections_), corrections_);
  std::copy(std::begin(other.integers_), std::end(other.integers_), integers_);
  return *this;
}

CAuxFileReader::~CAuxFileReader() { Close(); }

bool CAuxFileReader::Close() {
  stream_.reset();
  return true;
}

// Appends to tokens without clearing it. "a,,b" gives three tokens with keepEmpty and two without;
// an empty text with keepEmpty gives one empty token.
void CAuxFileReader::Split(const CString& text, const CString& separator, std::vector<CString>& tokens, bool keepEmpty) {
  // An empty separator would be found again at the same position forever, so a comma takes its
  // place.
  const CString sep = separator.empty() ? CString(",") : separator;
  std::size_t start = 0;
  for (std::size_t found = text.find(sep); found != CString::npos; found = text.find(sep, start)) {
    if (found > start || keepEmpty) tokens.push_back(text.substr(start, found - start));
    start = found + sep.size();
  }
  if (start < text.size() || keepEmpty) tokens.push_back(text.substr(start));
}

// Fills the whole count, even beyond 32, and skips an array passed as null.
void CAuxFileReader::GetDummyCorrections(double* corrections, std::int32_t* integers, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (corrections) corrections[i] = kNaN;
    if (integers) integers[i] = -1;
  }
}

bool CAuxFileReader::ReadHeaderValue(double& value) {
  CString line;
  if (!stream_->ReadLine(line, kHeaderLineLength) || line.empty()) return false;
  std::vector<CString> tokens;
  Split(line, ":", tokens, false);
  // A line without a colon fails here and leaves value untouched; text after a second colon is
  // ignored.
  if (tokens.size() < 2) return false;
  value = platform::text::crtAtof(tokens[1]);
  return true;
}

bool CAuxFileReader::Open(const CString& path) {
  if (path.empty()) return false;
  // Opened in a local first, so a path that cannot be opened leaves the earlier stream and values
  // in place.
  auto stream = std::make_unique<qc::CTextLineStream>();
  if (!stream->Open(path)) return false;
  stream_ = std::move(stream);
  path_ = path;
  CString line;
  // The first line is read and discarded; the second holds the marker number. Latitude, longitude
  // and height must follow in exactly this order.
  if (!stream_->ReadLine(line, kHeaderLineLength) || !stream_->ReadLine(line, kHeaderLineLength) || line.empty())
    return false;
  std::vector<CString> tokens;
  Split(line, ":", tokens, false);
  if (tokens.size() < 2) return false;
  marker_ = static_cast<std::int32_t>(platform::text::crtAtol(tokens[1]));
  if (!ReadHeaderValue(latitude_) || !ReadHeaderValue(longitude_) || !ReadHeaderValue(height_)) return false;
  for (;;) {
    if (!stream_->ReadLine(line, kHeaderLineLength) || line.empty()) return false;
    if (line.compare(0, 3, "GPS") == 0) return true;
  }
}

bool CAuxFileReader::ReadCorrectionsFromString(double* corrections, std::int32_t* integers, std::int32_t count) {
  // Filling first means that empty or absent columns keep NaN and -1.
  GetDummyCorrections(corrections, integers, count);
  const std::int32_t n = usable(count);
  std::vector<CString> tokens;
  // Empty tokens must be kept, since a column's position decides its satellite: token 5 goes to
  // index 4, and token 34 to integer index 1.
  Split(line_, "\t", tokens, true);
  if (tokens.empty()) return false;
  time_ = platform::text::crtAtof(tokens[0]);
  for (std::size_t t = 1; t < tokens.size() && t < kFirstIntegerToken; ++t) {
    const auto index = static_cast<std::int32_t>(t - 1);
    if (!tokens[t].empty() && index < n && corrections) corrections[index] = platform::text::crtAtof(tokens[t]);
  }
  // The last token is left out; on a line that ends in a tab it is the empty text behind that tab.
  for (std::size_t t = kFirstIntegerToken; t + 1 < tokens.size(); ++t) {
    const auto index = static_cast<std::int32_t>(t - kFirstIntegerToken);
    if (!tokens[t].empty() && index < n && integers)
      integers[index] = static_cast<std::int32_t>(platform::text::crtAtol(tokens[t]));
  }
  for (std::int32_t i = 0; i < n; ++i) {
    corrections_[i] = corrections ? corrections[i] : kNaN;
    integers_[i] = integers ? integers[i] : -1;
  }
  return true;
}

bool CAuxFileReader::GetCorrectionForTime(const CGPSTime& time, double* corrections, std::int32_t* integers,
                                          std::int32_t count) {
  const double wanted = time.GetGPSSecond();
  if (!stream_ || time_ > wanted) {
    GetDummyCorrections(corrections, integers, count);
    return false;
  }
  // The wanted line was read by an earlier call and the stream is already past it, so the kept
  // values are handed out.
  if (time_ == wanted) {
    GetDummyCorrections(corrections, integers, count);
    for (std::int32_t i = 0; i < usable(count); ++i) {
      if (corrections) corrections[i] = corrections_[i];
      if (integers) integers[i] = integers_[i];
    }
    return true;
  }
  for (;;) {
    if (!stream_->ReadLine(line_, kCorrectionLineLength) || line_.empty()) {
      GetDummyCorrections(corrections, integers, count);
      return false;
    }
    ReadCorrectionsFromString(corrections, integers, count);
    if (time_ == wanted) return true;
    // The file has no line for this time. With lines at 10 and 12, a request for 11 reads 12 and
    // fails, but 12 stays in the members and the next request for 12 is answered from there.
    if (time_ > wanted) {
      GetDummyCorrections(corrections, integers, count);
      return false;
    }
  }
}

// Shares the stream position and the kept line with GetCorrectionForTime, so calls to one move the
// other on. Without a stream the outputs stay untouched; at the end of the data the arrays get NaN
// and -1 and time is left alone.
bool CAuxFileReader::GetNextCorrection(float& time, double* corrections, std::int32_t* integers, std::int32_t count) {
  if (!stream_) return false;
  if (!stream_->ReadLine(line_, kCorrectionLineLength) || line_.empty()) {
    GetDummyCorrections(corrections, integers, count);
    return false;
  }
  ReadCorrectionsFromString(corrections, integers, count);
  time = static_cast<float>(time_);
  return true;
}

bool CAuxFileReader::GetPosition(double& latitude, double& longitude, double& height) {
  latitude = latitude_;
  longitude = longitude_;
  height = height_;
  return true;
}

bool CAuxFileReader::GetMarkerName(std::int32_t& marker) {
  marker = marker_;
  return true;
}
