/*
 * Answers which GPS - UTC offset holds on a day and takes in newly announced leap seconds. All
 * operations share one map, filled on first use from the built-in steps and then from the stored
 * entry. A lookup takes the last row at or before the date. An announcement given as GPS week
 * fields is turned into a day and passed to the day form, which checks it, adds a row and saves
 * the whole table.
 */
#include "Nvx/Dll/NvxLeapSecondTable.h"

#include "Components/Basics/GPSLeapSeconds.h"
#include "Nvx/Dll/NvxBase64.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/NvxTimeHelper.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr double kGpsOriginDay = 44239.0;  // 1980-01-01
constexpr size_t kRowBytes = 16;
// Exclusive bound: 50 is the largest offset AddLeapSeconds accepts.
constexpr unsigned char kMaxLeapSeconds = 51;

CNvxLeapSecondTable::Rows& table() {
  static CNvxLeapSecondTable::Rows rows;
  return rows;
}

void putDouble(std::vector<unsigned char>& bytes, double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  // Shifting puts the lowest byte first whatever the machine's byte order, and getDouble reverses
  // exactly this.
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

double getDouble(const unsigned char* bytes) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= uint64_t{bytes[i]} << (8 * i);
  return std::bit_cast<double>(bits);
}

void insertBuiltIn(CNvxLeapSecondTable::Rows& rows) {
  rows.emplace(kGpsOriginDay, 0.0 / 86400.0);
  for (const GpsUtcLeapSecondStep& step : GpsUtcLeapSecondSteps()) {
    // Offsets are stored in days, so 18 s becomes 18 / 86400, about 0.000208.
    rows.emplace(static_cast<double>(step.firstMjd), static_cast<double>(step.gpsMinusUtc) / 86400.0);
  }
}

}  // namespace

CNvxLeapSecondTable::Rows& CNvxLeapSecondTable::Loaded() {
  Rows& rows = table();
  // Being empty is the only mark of not being loaded. The origin row makes the table non-empty
  // after the first load, even if nothing is stored.
  if (!rows.empty()) return rows;
  insertBuiltIn(rows);
  const std::string stored = CNvxProfileEntries::ReadNvxProfileString(
      CNvxProfileEntries::LeapSecondsSection(), CNvxProfileEntries::LeapSecondsEntry(), "");
  // emplace leaves an existing key alone, so the built-in rows must already be in the table for
  // them to win over stored ones.
  for (const auto& [key, value] : Decode(stored)) rows.emplace(key, value);
  return rows;
}

long CNvxLeapSecondTable::LastBuiltInSeconds() {
  const auto steps = GpsUtcLeapSecondSteps();
  return steps.empty() ? 0 : steps.back().gpsMinusUtc;
}

BOOL CNvxLeapSecondTable::Save() {
  const Rows& rows = table();
  // A table not loaded, or emptied by Unload, is not written, which keeps the stored entry from
  // being replaced by an empty text.
  if (rows.empty()) return FALSE;
  return CNvxProfileEntries::WriteNvxProfileString(CNvxProfileEntries::LeapSecondsSection(),
                                                   CNvxProfileEntries::LeapSecondsEntry(), Encode(rows));
}

void CNvxLeapSecondTable::Unload() { table().clear(); }

CString CNvxLeapSecondTable::Encode(const Rows& rows) {
  std::vector<unsigned char> bytes;
  for (const auto& [key, value] : rows) {
    putDouble(bytes, key);
    putDouble(bytes, value);
  }
  if (bytes.empty()) return CString();
  return NvxEncodeBase64(bytes.data(), static_cast<unsigned long>(bytes.size()), 0);
}

CNvxLeapSecondTable::Rows CNvxLeapSecondTable::Decode(const CString& text) {
  std::vector<unsigned char> buffer(text.begin(), text.end());
  // The decoder gets no length, so the text is closed with a zero. It writes its bytes over the
  // text and returns their count.
  buffer.push_back(0);
  const unsigned long count = NvxDecodeBase64(buffer.data());
  Rows rows;
  // Only whole rows are read: 40 decoded bytes give two rows, and the last 8 bytes are ignored.
  for (size_t at = 0; at + kRowBytes <= count; at += kRowBytes) {
    const double key = getDouble(buffer.data() + at);
    const double value = getDouble(buffer.data() + at + 8);
    // Only a finite whole day may become a key: a NaN would break the map's order.
    if (std::isfinite(key) && std::isfinite(value) && key == std::floor(key)) rows.emplace(key, value);
  }
  return rows;
}

double CNvxTimeHelper::GetLeapSeconds(const double& mjd) {
  const CNvxLeapSecondTable::Rows& rows = CNvxLeapSecondTable::Loaded();
  // upper_bound finds the first row after the date, so the row before it applies, and a new offset
  // holds from 0 h of its own day. Dates before the first row get 0.
  auto after = rows.upper_bound(mjd);
  if (after == rows.begin()) return 0.0;
  return std::prev(after)->second;
}

int CNvxTimeHelper::AddLeapSeconds(const double& mjd, unsigned char leapSeconds) {
  // An offset not above the built-in ones is already known, which counts as success without adding
  // a row.
  if (leapSeconds <= CNvxLeapSecondTable::LastBuiltInSeconds()) return TRUE;
  if (leapSeconds >= kMaxLeapSeconds) return FALSE;
  const double day = std::floor(mjd);
  double minMjd = 0.0, maxMjd = 0.0;
  GetPhysicalRange(eCTime, minMjd, maxMjd);
  // Written as a negated range test so that a NaN day is refused as well.
  if (!(day >= minMjd && day <= maxMjd)) return FALSE;
  long year = 0, month = 0, dayOfMonth = 0, hour = 0, minute = 0, second = 0;
  double fraction = 0.0;
  Mjd2Ymd(day, year, month, dayOfMonth, hour, minute, second, fraction);
  // Only 1 January and 1 July are accepted, the days that follow the usual leap second dates at
  // the end of December and June.
  if (dayOfMonth != 1 || (month != 1 && month != 7)) return FALSE;
  CNvxLeapSecondTable::Rows& rows = CNvxLeapSecondTable::Loaded();
  // A row already present for the day stays as it is and nothing is written. The answer is TRUE in
  // either case and does not depend on the write.
  if (rows.emplace(day, leapSeconds / 86400.0).second) CNvxLeapSecondTable::Save();
  return TRUE;
}

int CNvxTimeHelper::AddLeapSeconds(unsigned short gpsWeek, unsigned char weekLsf, unsigned char dayNumber,
                                   unsigned char deltaTlsf) {
  if (deltaTlsf <= CNvxLeapSecondTable::LastBuiltInSeconds()) return TRUE;
  // Only the low 8 bits of the leap second week are given, so the high byte comes from the current
  // week and the result is moved to the nearest match. Week 2047 with low byte 1 gives 1793, which
  // is 254 weeks back, so 256 is added: 2049.
  uint16_t week = static_cast<uint16_t>((gpsWeek & 0xFF00u) | weekLsf);
  const int16_t difference = static_cast<int16_t>(static_cast<uint16_t>(week - gpsWeek));
  if (difference >= 128) week = static_cast<uint16_t>(week - 256);
  if (difference <= -128) week = static_cast<uint16_t>(week + 256);
  // Day numbers count from 1 and name the day that ends with the leap second, so adding the number
  // to the week's start gives the following midnight. Week 1929, day 7 leads to 2017-01-01.
  return AddLeapSeconds(CNvxTime::GpsTime(week, 0.0) + dayNumber, deltaTlsf);
}
