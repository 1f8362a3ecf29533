/*
 * Stores a track as a packed little-endian image and reads it back, and supplies the tests for set
 * and nearly equal values used when tracks are compared. The image holds five 32-bit words, two
 * antenna texts, the antenna numbers, the point's source and coordinates, and the point id. Save
 * and Load must walk these fields in the same order, as the image has no tags or version. The
 * change flags and the record key are not stored.
 */
#include "Components/Brevin/raw/QrdTrack.h"

#include "Components/Basics/LittleEndian.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

// One known value is enough; source does not count, so a ranked but empty antenna is still unset.
bool CQrdTrack::AntennaData::IsSet() const {
  return !typeName.empty() || !serialNumber.empty() || !std::isnan(verticalOffset) ||
         !std::isnan(horizontalOffset) || !std::isnan(heightReading) || heightKind < kNoHeightKind;
}

bool CQrdTrack::PointData::IsSet() const {
  return !pointId.empty() || !std::isnan(latitude) || !std::isnan(longitude) || !std::isnan(height);
}

// The added epsilon lets two zeros pass the strict comparison. Near 1.0, values one step (2^-52)
// apart are equal and two steps apart are not. NaN equals nothing, not even NaN.
bool CQrdTrack::AlmostEqual(double a, double b) {
  const double larger = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < (DBL_EPSILON + larger) * DBL_EPSILON;
}

namespace {

// The text must not contain a zero byte, since reading stops at the first one.
std::size_t putText(unsigned char* at, const CString& text) {
  std::memcpy(at, text.data(), text.size());
  at[text.size()] = 0;
  return text.size() + 1;
}

// Reads the texts and fields of a stored track in order, refusing to pass the image's end.
class ImageReader {
 public:
  ImageReader(const unsigned char* buffer, std::size_t length) : buffer_(buffer), length_(length) {}
  bool u32(std::uint32_t& v) {
    if (!need(4)) return false;
    v = basics::le::getU32(buffer_ + at_);
    at_ += 4;
    return true;
  }
  bool f64(double& v) {
    if (!need(8)) return false;
    v = basics::le::getDouble(buffer_ + at_);
    at_ += 8;
    return true;
  }
  bool u8(std::uint8_t& v) {
    if (!need(1)) return false;
    v = buffer_[at_++];
    return true;
  }
  // The search for the terminator is confined to the remaining bytes, so an unterminated text
  // fails and does not run past the image.
  bool text(CString& v) {
    const void* end = at_ < length_ ? std::memchr(buffer_ + at_, 0, length_ - at_) : nullptr;
    if (!end) return false;
    const std::size_t n = static_cast<const unsigned char*>(end) - (buffer_ + at_);
    v.assign(reinterpret_cast<const char*>(buffer_ + at_), n);
    at_ += n + 1;
    return true;
  }
  // A failed read does not advance, so after a failure this is the start of the field that did not
  // fit.
  std::size_t offset() const { return at_; }

 private:
  // The first test keeps the unsigned subtraction from wrapping.
  bool need(std::size_t n) const { return at_ <= length_ && length_ - at_ >= n; }
  const unsigned char* buffer_;
  std::size_t length_;
  std::size_t at_ = 0;
};

}  // namespace

// Takes no length: the caller must provide at least GetSize() bytes. The texts vary in length, so
// later offsets count from the end of the serial number.
int CQrdTrack::Save(unsigned char* buffer) const {
  if (!buffer) return 0;
  std::size_t at = 0;
  basics::le::putI32(buffer + at, interval);
  basics::le::putU32(buffer + at + 4, startWeek);
  basics::le::putU32(buffer + at + 8, startMilliseconds);
  basics::le::putI32(buffer + at + 12, hasObservations);
  basics::le::putI32(buffer + at + 16, antenna.source);
  at += 20;
  at += putText(buffer + at, antenna.typeName);
  at += putText(buffer + at, antenna.serialNumber);
  basics::le::putDouble(buffer + at, antenna.verticalOffset);
  basics::le::putDouble(buffer + at + 8, antenna.horizontalOffset);
  basics::le::putDouble(buffer + at + 16, antenna.heightReading);
  buffer[at + 24] = antenna.heightKind;
  basics::le::putI32(buffer + at + 25, point.source);
  basics::le::putDouble(buffer + at + 29, point.latitude);
  basics::le::putDouble(buffer + at + 37, point.longitude);
  basics::le::putDouble(buffer + at + 45, point.height);
  putText(buffer + at + 53, point.pointId);
  return 1;
}

// Reads into a local track and copies only after the last field succeeded, so a failed load leaves
// this object unchanged. Bytes beyond the last field are ignored.
int CQrdTrack::Load(const unsigned char* buffer, std::size_t length, std::string* error) {
  if (!buffer) return 0;
  CQrdTrack loaded;
  ImageReader in(buffer, length);
  std::uint32_t words[5] = {};
  bool ok = true;
  // Once ok is false no further field is read, which keeps the reported offset at the first
  // failure.
  for (auto& word : words) ok = ok && in.u32(word);
  ok = ok && in.text(loaded.antenna.typeName) && in.text(loaded.antenna.serialNumber) &&
       in.f64(loaded.antenna.verticalOffset) && in.f64(loaded.antenna.horizontalOffset) &&
       in.f64(loaded.antenna.heightReading) && in.u8(loaded.antenna.heightKind);
  std::uint32_t pointSource = 0;
  ok = ok && in.u32(pointSource) && in.f64(loaded.point.latitude) && in.f64(loaded.point.longitude) &&
       in.f64(loaded.point.height) && in.text(loaded.point.pointId);
  if (!ok) {
    if (error) *error = "stored track ends at offset " + std::to_string(in.offset()) + " of " + std::to_string(length);
    return 0;
  }
  interval = static_cast<std::int32_t>(words[0]);
  startWeek = words[1];
  startMilliseconds = words[2];
  hasObservations = static_cast<std::int32_t>(words[3]);
  antenna = loaded.antenna;
  antenna.source = static_cast<RecordSource>(words[4]);
  point = loaded.point;
  point.source = static_cast<RecordSource>(pointSource);
  changeFlags = 0;
  return 1;
}

// The fixed 76 bytes are 20 for the words, 25 for the antenna numbers, 28 for the point's source
// and coordinates, and 3 text terminators. Texts of 3, 4 and 2 characters give 85.
unsigned long CQrdTrack::GetSize() const {
  return static_cast<unsigned long>(antenna.typeName.size() + antenna.serialNumber.size() + point.pointId.size() +
                                    kMinimumImageSize);
}
