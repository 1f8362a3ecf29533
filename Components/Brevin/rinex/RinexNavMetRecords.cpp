/*
 * Turns the data lines of navigation and meteorological files into records. For navigation, the
 * first line of a record gives number, date and three values, the following lines add four values
 * each to one shared array, and the record is built from that array when its last line has come. A
 * meteorological record is a single line. Both parsers keep an ended state after which further
 * lines are ignored, but only the navigation parser reports damaged data through a status.
 */
#include "Components/Brevin/rinex/RinexNavMetRecords.h"

#include "Components/Basics/MjdTime.h"
#include "Components/Brevin/rinex/LibraryMessages.h"
#include "Components/Brevin/rinex/RinexHeaderRead.h"
#include "Components/Brevin/rinex/RinexLabelText.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"

#include <algorithm>

namespace RinexRaw {
namespace {

constexpr unsigned kInvalidDate = 1021;
constexpr std::size_t kFortranWidth = 19;

// The Fortran number of the field starting at `column` (0-based), 0 when blank or absent.
double fortranField(std::string_view line, std::size_t column) {
  // A line may stop before its later fields, and substr would throw for a column past the end.
  if (column >= line.size()) return 0.0;
  return fortranAtof(line.substr(column, kFortranWidth));
}

struct DateLine {
  long first = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0.0;
  int read = 0;
};

// "%d %d %d %d %d %d %lf" (with a leading number) or "%d %d %d %d %d %lf".
DateLine scanDate(std::string_view line, bool leadingNumber) {
  // Reading stops at the first number that does not convert, and `read` tells how far it came: a
  // full line gives 7 with the leading number and 6 without it.
  DateLine d;
  std::string_view rest = line;
  auto whole = [&](long& out) {
    std::size_t used = 0;
    long v = platform::text::crtStrtol(rest, &used);
    if (used == 0) return false;
    out = v;
    rest.remove_prefix(used);
    ++d.read;
    return true;
  };
  if (leadingNumber && !whole(d.first)) return d;
  if (!(whole(d.year) && whole(d.month) && whole(d.day) && whole(d.hour) && whole(d.minute))) return d;
  std::size_t used = 0;
  double seconds = platform::text::crtStrtod(rest, &used);
  if (used > 0) {
    d.seconds = seconds;
    ++d.read;
  }
  return d;
}

bool validDate(const DateLine& d) {
  return mjd::time::IsValidDateTime(static_cast<int>(d.year), static_cast<int>(d.month), static_cast<int>(d.day),
                                    static_cast<int>(d.hour), static_cast<int>(d.minute), d.seconds) &&
         d.day >= 1 && d.hour >= 0 && d.minute >= 0 && d.seconds >= 0.0;
}

double mjdOf(const DateLine& d) {
  return mjd::time(static_cast<int>(d.year), static_cast<int>(d.month), static_cast<int>(d.day),
                   static_cast<int>(d.hour), static_cast<int>(d.minute), d.seconds)
      .GetAsMjd();
}

bool isEmptyLine(std::string_view line) {
  // Only the first character is looked at, so a line of blanks does not count as empty.
  return line.empty() || line.front() == '\r' || line.front() == '\n';
}

}  // namespace

std::size_t NavigationRecordParser::linesPerRecord() const {
  if (kind_ == kGlonass) return 4;
  return mainVersion_ == 1 ? 7 : 8;
}

bool NavigationRecordParser::readFirstLine(std::string_view line) {
  DateLine d = scanDate(line, true);
  // lineIndex_ stays 0, so the next line is again tried as the first line of a record.
  if (d.read < 7) return true;  // not a record line: passed over
  // A year from 100 to 1899 ends the data: quietly for GLONASS, with status 20 and a false result
  // for GPS.
  if (d.year >= 100 && d.year < 1900) {
    ended_ = true;
    if (kind_ != kGlonass) status_ = 20;
    return kind_ == kGlonass;
  }
  d.year = widenYear(static_cast<int>(d.year));
  if (!validDate(d)) {
    if (errorText_.empty()) {
      errorCode_ = kind_ == kGlonass ? 3 : 2;
      errorText_ = rinex::libraryMessage(
          kInvalidDate, platform::text::crtFormat("%5.4ld%3.2ld%3.2ld%3.2ld%3.2ld%11.7f", d.year, d.month, d.day,
                                                  d.hour, d.minute, d.seconds));
    }
    status_ = 3;
    return false;
  }
  // A negative number becomes 0 before the unsigned conversion, which would otherwise make it
  // huge.
  number_ = static_cast<std::uint32_t>(std::max(0L, d.first));
  time_ = mjdOf(d);
  std::fill(std::begin(numbers_), std::end(numbers_), 0.0);
  // The three fields are 19 columns apart, continuing the grid that starts at column 3 on the
  // following lines.
  numbers_[0] = fortranField(line, 22);
  numbers_[1] = fortranField(line, 41);
  numbers_[2] = fortranField(line, 60);
  lineIndex_ = 1;
  return true;
}

bool NavigationRecordParser::feedLine(std::string_view line) {
  if (status_ != 0) return false;
  if (ended_) return true;
  if (lineIndex_ == 0) {
    if (isEmptyLine(line)) {
      ended_ = true;
      return true;
    }
    return readFirstLine(line);
  }
  std::size_t base = 3 + (lineIndex_ - 1) * 4;
  for (std::size_t k = 0; k < 4; ++k) numbers_[base + k] = fortranField(line, 3 + k * kFortranWidth);
  if (++lineIndex_ < linesPerRecord()) return true;
  lineIndex_ = 0;
  if (kind_ == kGlonass) {
    _GLONASS_RECORD r;
    r.slot = number_;
    r.timeOfClock = time_;
    r.clockBias = numbers_[0];
    r.frequencyBias = numbers_[1];
    r.messageFrameTime = numbers_[2];
    // The targets are listed in file order, four to a line: each line holds one axis and, in its
    // last field, an unrelated quantity.
    double* fields[12] = {&r.x, &r.vx, &r.ax, &r.health, &r.y, &r.vy, &r.ay, &r.frequencyNumber,
                          &r.z, &r.vz, &r.az, &r.age};
    for (std::size_t k = 0; k < 12; ++k) *fields[k] = numbers_[3 + k];
    glonass.push_back(r);
  } else {
    _NAVIGATION_RECORD r;
    r.satellite = number_;
    r.timeOfClock = time_;
    r.clockBias = numbers_[0];
    r.clockDrift = numbers_[1];
    r.clockDriftRate = numbers_[2];
    std::copy(numbers_ + 3, numbers_ + 27, r.orbit);
    r.transmissionTime = mainVersion_ == 1 ? 0.0 : numbers_[27];
    gps.push_back(r);
  }
  return true;
}

void MeteorologicalRecordParser::feedLine(std::string_view line) {
  if (ended_) return;
  if (isEmptyLine(line)) {
    ended_ = true;
    return;
  }
  DateLine d = scanDate(line, false);
  if (d.read < 6) return;
  if (d.year >= 100 && d.year < 1900) {
    ended_ = true;
    return;
  }
  d.year = widenYear(static_cast<int>(d.year));
  if (!validDate(d)) return;
  _METEOROLOCICAL_RECORD r;
  r.time = mjdOf(d);
  for (std::size_t k = 0; k < types_.size(); ++k) {
    // Values are 7 columns wide from column 18, so the third one (k = 2) starts at column 32.
    std::size_t column = 18 + 7 * k;
    std::string value = column < line.size() ? trimmed(line.substr(column, 7)) : std::string{};
    auto number = platform::text::parseDouble(value);
    // A blank or unreadable field is stored as 0.0 too, which keeps `values` in step with the type
    // list. Only `present` tells it from a real zero.
    r.values.push_back(number ? *number : 0.0);
    if (!number) continue;
    switch (types_[k]) {
      case kPR: r.pr = *number; break;
      case kTD: r.td = *number; break;
      case kHR: r.hr = *number; break;
      case kZW: r.zw = *number; break;
      // This continues the loop over the types, so a type without a member of its own sets no bit
      // in `present`.
      default: continue;
    }
    r.present |= types_[k];
  }
  records.push_back(std::move(r));
}

}  // namespace RinexRaw
