/*
 * Reads an observation file in blocks, cuts them into lines and hands these to a Check, which
 * stops the reading at the first line that breaks a criterion. Header lines can reject a file
 * early by its position or its stated first and last times; after the header, the epochs
 * themselves set the start and end. Both phases share start_ and end_, so the header's times have
 * to be cleared or overwritten before the epochs count. The end, duration and position rules are
 * settled in result() once the last line has been seen.
 */
#include "Components/Brevin/rinex/RinexReferenceCheck.h"

#include "Components/Basics/MjdTime.h"
#include "Components/Brevin/rinex/RinexHeaderRead.h"
#include "Components/Brevin/rinex/RinexLabelText.h"
#include "platform/fs/RegularFile.h"
#include "platform/text/Numbers.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace RinexRaw {
namespace {

using Criteria = _REFERENCE_DATA_FILTER_CRITERIA;
constexpr std::size_t kLongestLine = 1 << 16;

// Numbers of a line as scanf reads "%d %d %d %d %d %lf %d %d".
struct EpochNumbers {
  // Index 5 stays 0, because the sixth number goes to seconds; the epoch flag is at 6 and the
  // satellite count at 7.
  long whole[8] = {};
  double seconds = 0.0;
  int count = 0;
};

// Stops at the first place without a number, so count tells how many leading values are valid. In
// "05 3 24 13 10 36.0 0 4G12" the last number read is 4, which ends at the G, and count is 8.
EpochNumbers scanEpoch(std::string_view line) {
  EpochNumbers n;
  std::string_view rest = line;
  for (int i = 0; i < 8; ++i) {
    std::size_t used = 0;
    if (i == 5) {
      double v = platform::text::crtStrtod(rest, &used);
      if (used == 0) break;
      n.seconds = v;
    } else {
      long v = platform::text::crtStrtol(rest, &used);
      if (used == 0) break;
      n.whole[i] = v;
    }
    rest.remove_prefix(used);
    ++n.count;
  }
  return n;
}

class Check {
 public:
  explicit Check(const Criteria& c) : c_(c) {}

  bool has(std::uint32_t bit) const { return (c_.flags & bit) != 0; }

  // False: rejected.
  bool startRules() const {
    if (has(Criteria::kCovering)) return !(has(Criteria::kWindowStart) && start_ > c_.windowStart);
    if (has(Criteria::kInside)) {
      return !((has(Criteria::kWindowStart) && start_ < c_.windowStart) ||
               (has(Criteria::kWindowEnd) && start_ > c_.windowEnd));
    }
    if (has(Criteria::kOverlapping)) return !(has(Criteria::kWindowEnd) && start_ > c_.windowEnd);
    return false;
  }

  // Both callers make sure that end_ lies after start_ before they ask.
  bool endRules() const {
    if (has(Criteria::kCovering)) {
      if (has(Criteria::kWindowEnd) && end_ < c_.windowEnd) return false;
    } else if (has(Criteria::kInside)) {
      if (has(Criteria::kWindowEnd) && end_ > c_.windowEnd) return false;
    } else if (has(Criteria::kOverlapping)) {
      if (!has(Criteria::kWindowStart) || !has(Criteria::kWindowEnd)) return false;
      auto inside = [&](double t) { return t >= c_.windowStart && t <= c_.windowEnd; };
      // A file from day 5 to day 25 has neither end inside a window from 10 to 20 but still
      // overlaps it.
      bool covers = start_ <= c_.windowStart && end_ >= c_.windowEnd;
      if (!inside(start_) && !inside(end_) && !covers) return false;
    } else {
      return false;
    }
    return !(has(Criteria::kCheckDuration) && end_ - start_ < c_.shortestDuration);
  }

  // Expects the line in capitals, as line() passes it, because the labels are compared in
  // capitals.
  bool headerLine(const std::string& upperLine) {
    if (upperLine.find("END OF HEADER") != std::string::npos) {
      inHeader_ = false;
      return true;
    }
    if (has(Criteria::kCheckPosition) && upperLine.find("APPROX POSITION XYZ") != std::string::npos) {
      LabelFields f(upperLine);
      bool a = false, b = false, d = false;
      double x = f.number(&a), y = f.number(&b), z = f.number(&d);
      // A position line without three readable numbers rejects the file, as the distance cannot be
      // checked.
      if (!(a && b && d)) return false;
      hasPosition_ = true;
      double distance = std::sqrt((x - c_.x) * (x - c_.x) + (y - c_.y) * (y - c_.y) + (z - c_.z) * (z - c_.z));
      return distance <= c_.largestDistance;
    }
    if (!(c_.flags & (Criteria::kCheckDuration | Criteria::kWindowStart | Criteria::kWindowEnd))) return true;
    bool first = upperLine.find("TIME OF FIRST OBS") != std::string::npos;
    bool last = upperLine.find("TIME OF LAST OBS") != std::string::npos;
    if (!first && !last) return true;
    EpochNumbers n = scanEpoch(upperLine);
    long year = n.whole[0];
    // Years from 101 to 1900 are neither two-digit nor plausible; such a line is passed over, not
    // rejected.
    if (n.count < 3 || !(year > 1900 || year <= 100)) return true;
    double t = mjd::time(widenYear(static_cast<int>(year)), static_cast<int>(n.whole[1]),
                         static_cast<int>(n.whole[2]), static_cast<int>(n.whole[3]), static_cast<int>(n.whole[4]),
                         n.seconds)
                   .GetAsMjd();
    if (first) {
      start_ = t;
      return startRules();
    }
    end_ = t;
    // Header times that are out of order decide nothing here. Both are cleared afterwards, so that
    // the epochs set them anew.
    bool ok = !(end_ > start_) || endRules();
    start_ = end_ = 0.0;
    return ok;
  }

  bool dataLine(std::string_view line) {
    std::size_t usedWhole = 0, usedReal = 0;
    long whole = platform::text::crtStrtol(line, &usedWhole);
    double real = platform::text::crtStrtod(line, &usedReal);
    // An epoch line begins with a whole number. An observation such as 23629347.915 differs from
    // its integer part and is skipped as a data line.
    if (usedWhole == 0 || std::fabs(real - static_cast<double>(whole)) > std::numeric_limits<double>::epsilon()) {
      return true;
    }
    EpochNumbers n = scanEpoch(line);
    long flag = 0;
    // Eight numbers mean a line with a time, its flag in seventh place. An event line without a
    // time begins with the flag: "4 2" gives 4.
    if (n.count == 8) {
      flag = n.whole[6];
    } else if (n.count >= 1 && n.count <= 6) {
      flag = n.whole[0];
    } else {
      return true;
    }
    // Flag 1 counts as an ordinary epoch, 2 and 7 reject the file, and 3 is accepted only before
    // the first counted epoch.
    if (flag == 1) flag = 0;
    if (flag == 2 || flag == 7) return false;
    if (flag == 3) return epochs_ == 0;
    if (n.count != 8 || flag != 0) return true;
    int year = widenYear(static_cast<int>(n.whole[0]));
    long month = n.whole[1], day = n.whole[2], hour = n.whole[3], minute = n.whole[4];
    if (year < 1900 || year > 2075 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 24 ||
        minute < 0 || minute > 60 || n.seconds < 0.0 || n.seconds > 60.0) {
      return true;
    }
    double t = mjd::time(year, static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                         static_cast<int>(minute), n.seconds)
                   .GetAsMjd();
    ++epochs_;
    // The start rules run once, on the first counted epoch; later epochs only move end_ forward in
    // the file.
    if (epochs_ == 1) {
      start_ = t;
      return startRules();
    }
    end_ = t;
    return true;
  }

  bool line(std::string_view text) {
    if (inHeader_) return headerLine(upper(text));
    return dataLine(text);
  }

  int result() const {
    if (epochs_ > 1 && end_ > start_ && !endRules()) return 0;
    if (has(Criteria::kCheckPosition) && !hasPosition_) return 0;
    return (epochs_ >= 2 && end_ > start_) ? 1 : 0;
  }

 private:
  // Held by reference, so the criteria must outlive the Check.
  const Criteria& c_;
  bool inHeader_ = true;
  bool hasPosition_ = false;
  double start_ = 0.0, end_ = 0.0;
  long epochs_ = 0;
};

}  // namespace

int ChkForReferenceData(const std::string& path, const _REFERENCE_DATA_FILTER_CRITERIA& criteria) {
  int fd = -1;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(path, fd, size)) return 0;
  Check check(criteria);
  std::vector<char> buffer(1 << 16);
  std::string pending;
  bool rejected = false;
  for (;;) {
    ssize_t got = read(fd, buffer.data(), buffer.size());
    // An interrupted read has delivered nothing and is repeated; other failures reject the file.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) rejected = true;
    if (got <= 0) break;
    pending.append(buffer.data(), static_cast<std::size_t>(got));
    std::size_t start = 0;
    for (std::size_t end; (end = pending.find_first_of("\r\n", start)) != std::string::npos; start = end + 1) {
      std::string_view text(pending.data() + start, end - start);
      if (text.empty()) continue;  // the LF of a CR LF pair, or an empty line
      if (!check.line(text)) {
        rejected = true;
        break;
      }
    }
    if (rejected) break;
    // Keeps the unfinished last line for the next block. The views handed to line() point into
    // pending, so it must not change before the loop is done.
    pending.erase(0, start);
    if (pending.size() > kLongestLine) {
      rejected = true;  // no RINEX line is this long: not a RINEX file
      break;
    }
  }
  // The last line may lack a line end and would otherwise go unchecked.
  if (!rejected && !pending.empty()) rejected = !check.line(pending);
  close(fd);
  return rejected ? 0 : check.result();
}

}  // namespace RinexRaw
