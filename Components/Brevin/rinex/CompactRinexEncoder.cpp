/*
 * Turns a RINEX 2 observation file into its compact form in a single pass. Run writes the header
 * behind two added lines, then takes one epoch line at a time into newLine_ and picks EventRecord
 * or WriteEpoch by its flag digit. WriteEpoch reads the clock, satellite list and data lines,
 * writes them as changes against the members kept from the previous epoch, and only then makes the
 * new state the old one. Text gathers in out_ and goes to the sink between records. Input that
 * breaks a rule leaves Run as an exception through Fatal.
 */
#include "Components/Brevin/rinex/CompactRinexEncoder.h"

#include "Components/Brevin/rinex/CompactRinexInput.h"

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace rinex {

namespace {

// Arc holds four entries per half, indexes 0 to 3, so this order is the highest that fits. The
// "3&" written at the start of an arc carries the same number.
constexpr int kArcOrder = 3;
constexpr std::int64_t kDataUnit = 100000;       // lower five digits of a value
constexpr std::int64_t kClockUnit = 100000000;  // lower eight digits of a clock offset

// Written once in the life of the process, as the method always did.
std::atomic<bool> shiftedClockWarned{false};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// atoi: leading blanks, a sign, digits; 0 when there are none.
long leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && isDigit(text[i]) && value < 100000; ++i) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// The size test comes first because substr throws when its start lies past the end of a short
// line.
bool hasLabel(std::string_view line, std::string_view label) {
  return line.size() >= 60 + label.size() && line.substr(60, label.size()) == label;
}

void warn(const char* text) {
  std::fputs(text, stderr);
  std::fputc('\n', stderr);
}

void appendNumber(std::string& out, std::int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// value with at least width digits, zero padded (%N.Nld of a non-negative value).
void appendPadded(std::string& out, std::int64_t value, int width) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const int length = static_cast<int>(result.ptr - digits);
  if (length < width) out.append(static_cast<std::size_t>(width - length), '0');
  out.append(digits, result.ptr);
}

// A difference split into upper digits and unit-sized lower digits, both of one sign.
void putSplit(std::string& out, std::int64_t upper, std::int64_t lower, std::int64_t unit, int width) {
  upper += lower / unit;
  lower %= unit;
  if (upper < 0 && lower > 0) {
    ++upper;
    lower -= unit;
  } else if (upper > 0 && lower < 0) {
    --upper;
    lower += unit;
  }
  if (upper == 0) {
    appendNumber(out, lower);
  } else {
    appendNumber(out, upper);
    appendPadded(out, lower < 0 ? -lower : lower, width);
  }
}

std::string padded(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

}  // namespace

std::string compactRinexDate(std::chrono::system_clock::time_point time) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  // A failed UTC conversion falls back to local time instead of leaving the fields zero.
  if (gmtime_r(&seconds, &utc) == nullptr) localtime_r(&seconds, &utc);
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%s-%02d %02d:%02d", utc.tm_mday, kMonths[utc.tm_mon % 12],
                utc.tm_year % 100, utc.tm_hour, utc.tm_min);
  return text;
}

CCompactRinexEncoder::CCompactRinexEncoder(CompactRinexInput& input, std::function<void(std::string_view)> sink,
                                           std::string sourceName)
    : input_(input), sink_(std::move(sink)), sourceName_(std::move(sourceName)) {
  // Twice the size at which Flush hands the text on, so an epoch that crosses that mark seldom
  // makes the buffer grow.
  out_.reserve(std::size_t{1} << 17);
}

void CCompactRinexEncoder::Fatal(const std::string& reason) const {
  throw CompactRinexError(sourceName_ + ", line " + std::to_string(input_.LineNumber()) + ": " + reason);
}

// Checks for nulls, length and a line end before any column is used. A last line without its line
// end is fatal, even if its text looks complete.
std::string_view CCompactRinexEncoder::Trimmed(const CompactInputLine& line, const char* what) {
  if (line.hasNull) Fatal("null character in the " + std::string(what));
  if (line.length > kMaxLineLength) {
    Fatal("the " + std::string(what) + " is longer than " + std::to_string(kMaxLineLength) + " characters");
  }
  if (!line.terminated) Fatal("the file ends in the middle of the " + std::string(what));
  std::string_view text = line.text;
  // As the method always did, a line of blanks keeps one blank.
  while (text.size() > 1 && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view CCompactRinexEncoder::RequireLine(const char* what) {
  CompactInputLine line;
  if (!input_.Next(line)) Fatal("the file ends where a " + std::string(what) + " is needed");
  return Trimmed(line, what);
}

// The working state starts from the member initialisers and is not reset here, so one object
// serves one file. When a fatal condition throws, text still in out_ does not reach the sink.
void CCompactRinexEncoder::Run(const std::string& programText, std::chrono::system_clock::time_point now) {
  Header(programText, now);
  while (NextEpochLine()) {
    // NextEpochLine has made sure that column 29 is a digit. Flags 0 and 1 go on to observations,
    // higher ones to an event record.
    const int flag = newLine_[28] - '0';
    if (flag > 1) {
      EventRecord();
    } else {
      WriteEpoch();
    }
    Flush(false);
  }
  Flush(true);
}

void CCompactRinexEncoder::Flush(bool always) {
  if (out_.empty() || (!always && out_.size() < (std::size_t{1} << 16))) return;
  sink_(out_);
  out_.clear();
}

void CCompactRinexEncoder::Header(const std::string& programText, std::chrono::system_clock::time_point now) {
  std::string_view first = RequireLine("header line");
  // The label test must stay first: it proves at least 80 characters, which makes reading column
  // 21 valid.
  if (!hasLabel(first, "RINEX VERSION / TYPE") || first.substr(0, 6) != "     2" || first[20] != 'O') {
    Fatal("not a RINEX 2 observation file");
  }
  out_ += padded("1.0", 20) + padded("COMPACT RINEX FORMAT", 40) + "CRINEX VERS   / TYPE\r\n";
  out_ += padded(programText, 40) + padded(compactRinexDate(now), 20) + "CRINEX PROG / DATE\r\n";
  out_.append(first);
  out_ += "\r\n";
  // Copies up to and including the end label. If the label never comes, RequireLine stops at the
  // end of the file.
  while (!hasLabel(CopyHeaderLine("header line"), "END OF HEADER")) {
  }
}

std::string_view CCompactRinexEncoder::CopyHeaderLine(const char* what) {
  const std::string_view line = RequireLine(what);
  out_.append(line);
  out_ += "\r\n";
  // A blank column 6 marks a line that only continues the list of types, so the count taken from
  // the earlier line stays.
  if (hasLabel(line, "# / TYPES OF OBSERV") && line.size() > 5 && line[5] != ' ') {
    types_ = static_cast<int>(leadingNumber(line));
    if (types_ > kMaxTypes || types_ < 0) Fatal("more than 9 observation types");
  }
  return line;
}

bool CCompactRinexEncoder::NextEpochLine() {
  CompactInputLine line;
  if (!input_.Next(line)) return false;
  // Octal 032 is Ctrl-Z, the old DOS end-of-file mark; whatever follows it is not read.
  if (line.length > 0 && line.text[0] == '\032') return false;
  // Has to come before Trimmed, which treats any null as fatal. Nulls with further data behind
  // them still end there.
  if (line.onlyNulls && input_.OnlyNullsRemain()) {
    warn(kNullTailWarning);
    return false;
  }
  std::string_view text = Trimmed(line, "epoch line");
  // The 29-character minimum lets Run and EventRecord index columns 27 and 29 without further
  // tests.
  if (text.size() < 29 || text[0] != ' ' || text[27] != ' ' || !isDigit(text[28]) ||
      (text.size() > 29 && text[29] != ' ')) {
    Fatal("not a valid epoch line");
  }
  // Kept as a copy because more input lines are read while this one is still in use.
  newLine_.assign(text);
  return true;
}

// Makes the next epoch stand alone. Against "&" the leading blank of its line comes out as '&' and
// the rest in full, its clock starts at order 0, and with no old satellites every arc starts
// again.
void CCompactRinexEncoder::ResetArcs() {
  oldLine_ = "&";
  clockOrder_ = -1;
  oldCount_ = 0;
}

void CCompactRinexEncoder::EventRecord() {
  if (newLine_[26] == '.') Fatal("an event line with a point in column 27");
  out_ += '&';
  // Appends from the second character on; the '&' written before it takes the place of the leading
  // blank.
  out_.append(newLine_, 1);
  out_ += "\r\n";
  const long lines = newLine_.size() > 29 ? leadingNumber(std::string_view(newLine_).substr(29)) : 0;
  // CopyHeaderLine may change types_ here. The old values were stored under the former count, so
  // ResetArcs must follow before the next epoch is compared. A count of 0 or less copies nothing.
  for (long i = 0; i < lines; ++i) CopyHeaderLine("line of an event record");
  ResetArcs();
}

void CCompactRinexEncoder::ReadClock(std::size_t at) {
  // F12.9 read as integers without its decimal point moved one place right, as the method
  // does: "-0.123456789" gives upper -1 and lower -23456789.
  const std::string_view field = std::string_view(newLine_).substr(at);
  std::string digits;
  digits += field[0];
  digits += field[1];
  // A field that stops at the point gets a blank here, which the digit checks below turn into a
  // fatal stop.
  digits += field.size() > 3 ? field[3] : ' ';
  std::size_t i = 0;
  while (i < digits.size() && digits[i] == ' ') ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
  std::int64_t upper = 0;
  std::size_t upperDigits = 0;
  for (; i < digits.size(); ++i, ++upperDigits) {
    if (!isDigit(digits[i])) Fatal("invalid format of the clock offset");
    upper = upper * 10 + (digits[i] - '0');
  }
  std::int64_t lower = 0;
  std::size_t lowerDigits = 0;
  for (std::size_t k = 4; k < field.size(); ++k, ++lowerDigits) {
    if (!isDigit(field[k]) || lowerDigits >= 12) Fatal("invalid format of the clock offset");
    lower = lower * 10 + (field[k] - '0');
  }
  if (upperDigits == 0 || lowerDigits == 0) Fatal("invalid format of the clock offset");
  if (negative) upper = -upper;
  // The minus may stand in either column before the point, as in "-0.1" or " -.1". It is read from
  // the text because an upper part of 0 cannot carry it.
  if (field[0] == '-' || field[1] == '-') lower = -lower;
  clock_.upper[0] = upper;
  clock_.lower[0] = lower;
  // Goes from -1 to 0 at the first clock value, then up by one per epoch to 3, so the old clock
  // has just the entries WriteClock subtracts.
  if (clockOrder_ < kArcOrder) ++clockOrder_;
  // Cuts the clock off, leaving the satellite list as the end of the line.
  newLine_.resize(at);
}

void CCompactRinexEncoder::ReadMoreSatellites() {
  // Each continuation line holds the next twelve satellites from its column 33 (from its
  // column 1 in files written before that layout was settled).
  std::size_t at = 32;
  for (int left = count_; left > 12; left -= 12) {
    std::string_view line = RequireLine("continuation line of the satellite list");
    at += 36;
    // Fills the line so far to a full twelve satellites (columns 33 to 68, then 104), so that
    // satellite i stays at offset 32 + 3 * i even after trailing blanks were trimmed.
    newLine_.resize(at, ' ');
    // A blank third column means the list starts at column 33; in the other layout the last digit
    // of the first satellite number stands there.
    if (line.size() > 2 && line[2] == ' ') {
      if (line.size() > 32) newLine_.append(line.substr(32));
    } else {
      newLine_.append(line);
    }
  }
}

// Splits the value, counted in thousandths, at its fifth digit: "  20123456.789" gives upper
// 201234 and lower 56789. Both halves take the sign, so they can be subtracted separately. The
// caller has already checked the point.
void CCompactRinexEncoder::ParseValue(const char* field, Arc& arc) {
  // F14.3: blanks, a sign, digits, the point in column 11, three decimals.
  int i = 0;
  while (i < 10 && field[i] == ' ') ++i;
  const bool negative = i < 10 && field[i] == '-';
  if (negative) ++i;
  std::int64_t whole = 0;
  for (; i < 10; ++i) {
    if (!isDigit(field[i])) Fatal("abnormal data field");
    whole = whole * 10 + (field[i] - '0');
  }
  if (!isDigit(field[11]) || !isDigit(field[12]) || !isDigit(field[13])) Fatal("abnormal data field");
  const std::int64_t decimals = (field[11] - '0') * 100 + (field[12] - '0') * 10 + (field[13] - '0');
  std::int64_t upper = whole / 100;
  std::int64_t lower = (whole % 100) * 1000 + decimals;
  arc.upper[0] = negative ? -upper : upper;
  arc.lower[0] = negative ? -lower : lower;
  // Only marks the field as filled; WriteData sets the real order.
  arc.order = 0;
}

void CCompactRinexEncoder::ReadSatellite(Satellite& satellite) {
  char fields[5 * 16];
  for (int type = 0; type < types_; type += 5) {
    const int inLine = types_ - type < 5 ? types_ - type : 5;
    const std::string_view line = RequireLine("data line");
    const std::size_t width = static_cast<std::size_t>(16 * inLine);
    // Also keeps the copy below inside the buffer, which holds five fields of 16 characters.
    if (line.size() > width) Fatal("the data line is longer than its " + std::to_string(inLine) + " fields");
    line.copy(fields, line.size());
    // Trailing blanks were trimmed, so missing fields at the end of the line are put back as
    // blanks.
    std::fill(fields + line.size(), fields + width, ' ');
    for (int k = 0; k < inLine; ++k) {
      const char* field = fields + 16 * k;
      Arc& arc = satellite.values[static_cast<std::size_t>(type + k)];
      satellite.flags[static_cast<std::size_t>(2 * (type + k))] = field[14];
      satellite.flags[static_cast<std::size_t>(2 * (type + k) + 1)] = field[15];
      if (field[10] == '.') {
        ParseValue(field, arc);
      } else if (std::string_view(field, 16) == std::string_view("                ", 16)) {
        arc.order = -1;
      } else if (std::string_view(field, 14) == std::string_view("              ", 14)) {
        Fatal("flags without a value");
      } else {
        Fatal("abnormal data field");
      }
    }
  }
}

// Finds each satellite's place in the previous epoch, or -1 for a new one. It relies on oldLine_
// and oldCount_ still describing that epoch. Since no satellite may appear twice, no two entries
// share an old one.
void CCompactRinexEncoder::MatchSatellites() {
  const std::string_view now = std::string_view(newLine_).substr(32);
  const std::string_view before = oldLine_.size() > 32 ? std::string_view(oldLine_).substr(32) : std::string_view();
  for (int i = 0; i < count_; ++i) {
    const std::string_view id = now.substr(static_cast<std::size_t>(3 * i), 3);
    previousIndex_[static_cast<std::size_t>(i)] = -1;
    for (int j = 0; j < oldCount_; ++j) {
      if (before.substr(static_cast<std::size_t>(3 * j), 3) == id) {
        previousIndex_[static_cast<std::size_t>(i)] = j;
        break;
      }
    }
    for (int j = i + 1; j < count_; ++j) {
      if (now.substr(static_cast<std::size_t>(3 * j), 3) == id) Fatal("satellite listed twice in one epoch");
    }
  }
}

void CCompactRinexEncoder::WriteEpoch() {
  const std::size_t lineLength = newLine_.size();
  if (lineLength > 68) {
    std::size_t at = 68;
    if (lineLength <= 70 || newLine_[70] != '.') {
      // One column to the left the clock would overlap the twelfth satellite, which ends at column
      // 68, so the correction is made only for up to 11 satellites.
      if (lineLength > 69 && newLine_[69] == '.' && leadingNumber(std::string_view(newLine_).substr(29, 3)) <= 11) {
        at = 67;
        if (!shiftedClockWarned.exchange(true)) warn(kShiftedClockWarning);
      } else {
        Fatal("invalid format of the clock offset");
      }
    }
    ReadClock(at);
  } else {
    clockOrder_ = -1;
  }
  const long count = leadingNumber(std::string_view(newLine_).substr(29));
  if (count > kMaxSatellites) Fatal("more than 33 satellites in one epoch");
  if (count < 0) Fatal("negative number of satellites");
  count_ = static_cast<int>(count);
  // Continuation lines stand before the data lines in the input, so they must be read first.
  if (count_ > 12) ReadMoreSatellites();
  for (int i = 0; i < count_; ++i) ReadSatellite(new_[static_cast<std::size_t>(i)]);
  const std::size_t listEnd = 32 + 3 * static_cast<std::size_t>(count_);
  if (newLine_.size() < listEnd) Fatal("the satellite list is shorter than its count");
  // Drops anything behind the last satellite; otherwise it would be written and compared as part
  // of the list.
  newLine_.resize(listEnd);
  MatchSatellites();

  PutChanges(oldLine_, newLine_);
  WriteClock();
  WriteData();

  // Must follow all writing, since the differences above still need the previous epoch. Entries of
  // old_ beyond count_ stay stale and are not reached, because MatchSatellites stops at oldCount_.
  oldCount_ = count_;
  oldLine_ = newLine_;
  oldClock_ = clock_;
  for (int i = 0; i < count_; ++i) old_[static_cast<std::size_t>(i)] = new_[static_cast<std::size_t>(i)];
}

void CCompactRinexEncoder::WriteClock() {
  if (clockOrder_ < 0) {
    out_ += "\r\n";
    return;
  }
  // Each level is the level below minus its value one epoch ago. Clocks of 100, 110, 125 and 150
  // are written as 3&100, 10, 5 and 5.
  for (int k = 0; k < clockOrder_; ++k) {
    clock_.upper[k + 1] = clock_.upper[k] - oldClock_.upper[k];
    clock_.lower[k + 1] = clock_.lower[k] - oldClock_.lower[k];
  }
  if (clockOrder_ == 0) out_ += "3&";
  putSplit(out_, clock_.upper[clockOrder_], clock_.lower[clockOrder_], kClockUnit, 8);
  out_ += "\r\n";
}

void CCompactRinexEncoder::PutDifference(std::int64_t upper, std::int64_t lower) {
  putSplit(out_, upper, lower, kDataUnit, 5);
}

void CCompactRinexEncoder::WriteData() {
  const std::size_t flagCount = static_cast<std::size_t>(2 * types_);
  for (int i = 0; i < count_; ++i) {
    Satellite& now = new_[static_cast<std::size_t>(i)];
    const int previous = previousIndex_[static_cast<std::size_t>(i)];
    Satellite* before = previous >= 0 ? &old_[static_cast<std::size_t>(previous)] : nullptr;
    for (int j = 0; j < types_; ++j) {
      Arc& arc = now.values[static_cast<std::size_t>(j)];
      if (arc.order >= 0) {
        const Arc* last = before ? &before->values[static_cast<std::size_t>(j)] : nullptr;
        // A satellite or value absent from the previous epoch has nothing to subtract from, so the
        // value is written whole.
        if (!last || last->order < 0) {
          arc.order = 0;
          out_ += "3&";
        } else {
          arc.order = last->order < kArcOrder ? last->order + 1 : kArcOrder;
          for (int k = 0; k < arc.order; ++k) {
            arc.upper[k + 1] = arc.upper[k] - last->upper[k];
            arc.lower[k + 1] = arc.lower[k] - last->lower[k];
          }
          // Upper counts in hundreds, so this is a difference of more than about 10000000. Just
          // the highest order reached is tested.
          if (std::llabs(arc.upper[arc.order]) > kDataUnit) {
            // A large jump (a cycle slip) starts the arc again.
            arc.order = 0;
            out_ += "3&";
          }
        }
        PutDifference(arc.upper[arc.order], arc.lower[arc.order]);
      } else if (before) {
        // The flags of an empty field are blank as well. Blanking the old ones makes them compare
        // as equal, so no '&' is written for them.
        before->flags[static_cast<std::size_t>(2 * j)] = ' ';
        before->flags[static_cast<std::size_t>(2 * j + 1)] = ' ';
      }
      // The separator is written for empty fields too, so a value's place still tells its type.
      if (j < types_ - 1) out_ += ' ';
    }
    out_ += ' ';
    const std::string_view flags(now.flags.data(), flagCount);
    PutChanges(before ? std::string_view(before->flags.data(), flagCount) : std::string_view(), flags);
  }
}

// Before "12 4" and now "1 34" give " &3": same, became blank, new character, same and trimmed.
// With an empty before, now is written as it is.
void CCompactRinexEncoder::PutChanges(std::string_view before, std::string_view now) {
  const std::size_t common = before.size() < now.size() ? before.size() : now.size();
  for (std::size_t i = 0; i < common; ++i) {
    const char c = now[i];
    out_ += c == before[i] ? ' ' : (c == ' ' ? '&' : c);
  }
  for (std::size_t i = common; i < before.size(); ++i) out_ += before[i] == ' ' ? ' ' : '&';
  out_.append(now.substr(common));
  while (!out_.empty() && out_.back() == ' ') out_.pop_back();
  out_ += "\r\n";
}

}  // namespace rinex
