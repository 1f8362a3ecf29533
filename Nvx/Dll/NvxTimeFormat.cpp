// The library time format: the 32 formats, the current one (INI "CNvxTime", "Time Format
// (###)"), date order and separator, the date and time parts, the picker formats.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/NvxTimeHelper.h"

namespace {

// The position of an entry is the number kept in the INI, so entries must not be reordered. For 0
// to 23, bit 0 puts the day first, bit 1 takes the 12-hour clock, bit 2 the two-digit year, and
// index / 8 picks the separator: 13 = 8 + 4 + 1 is "%d-%m-%y %H:%M:%S". From 24 on the month is a
// name and bit 0 takes dashes instead of a dot and blanks.
const char* const kTimeFormats[CNvxTime::eTimeFormatCount] = {
    "%m/%d/%Y %H:%M:%S",      "%d/%m/%Y %H:%M:%S",      "%m/%d/%Y %#I:%M:%S %p",  "%d/%m/%Y %#I:%M:%S %p",
    "%m/%d/%y %H:%M:%S",      "%d/%m/%y %H:%M:%S",      "%m/%d/%y %#I:%M:%S %p",  "%d/%m/%y %#I:%M:%S %p",
    "%m-%d-%Y %H:%M:%S",      "%d-%m-%Y %H:%M:%S",      "%m-%d-%Y %#I:%M:%S %p",  "%d-%m-%Y %#I:%M:%S %p",
    "%m-%d-%y %H:%M:%S",      "%d-%m-%y %H:%M:%S",      "%m-%d-%y %#I:%M:%S %p",  "%d-%m-%y %#I:%M:%S %p",
    "%m.%d.%Y %H:%M:%S",      "%d.%m.%Y %H:%M:%S",      "%m.%d.%Y %#I:%M:%S %p",  "%d.%m.%Y %#I:%M:%S %p",
    "%m.%d.%y %H:%M:%S",      "%d.%m.%y %H:%M:%S",      "%m.%d.%y %#I:%M:%S %p",  "%d.%m.%y %#I:%M:%S %p",
    "%#d. %b %Y %H:%M:%S",    "%#d-%b-%Y %H:%M:%S",     "%#d. %b %Y %#I:%M:%S %p", "%#d-%b-%Y %#I:%M:%S %p",
    "%#d. %b %y %H:%M:%S",    "%#d-%b-%y %H:%M:%S",     "%#d. %b %y %#I:%M:%S %p", "%#d-%b-%y %#I:%M:%S %p",
};

constexpr unsigned int kNotLoaded = ~0u;

// Being unsigned, the compare also rejects the -1 that the INI reads are given as default, since
// it arrives here as the largest unsigned value.
bool validIndex(unsigned int index) { return index < CNvxTime::eTimeFormatCount; }

// Blanks at both ends removed.
CString trimmed(const CString& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == CString::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Where the time part of a format starts: the blank of the first " %H", else of " %#I".
size_t timePartStart(const CString& format) {
  // The blank is part of the search, so a format that begins with its hour code has no time part
  // by this test.
  const size_t hours = format.find(" %H");
  return hours != CString::npos ? hours : format.find(" %#I");
}

}  // namespace

CString CNvxTime::TimeFormatText(unsigned int index) { return validIndex(index) ? kTimeFormats[index] : ""; }

unsigned int& CNvxTime::StaticCurrentTimeFormat() {
  static unsigned int index = kNotLoaded;
  return index;
}

CString& CNvxTime::StaticCurrentTimeFormatString() {
  // An empty text, not the index, marks the format as not yet loaded, so the index and the text
  // must be set together.
  static CString text;
  return text;
}

void CNvxTime::LoadCurrentTimeFormat() {
  unsigned int index = CNvxProfileEntries::ReadNvxProfileInt(CNvxProfileEntries::TimeSection(),
                                                             CNvxProfileEntries::TimeEntryFormatNumber(), -1);
  if (!validIndex(index)) index = 0;
  StaticCurrentTimeFormat() = index;
  StaticCurrentTimeFormatString() = kTimeFormats[index];
}

CString CNvxTime::CurrentTimeFormat() {
  if (StaticCurrentTimeFormatString().empty()) LoadCurrentTimeFormat();
  return StaticCurrentTimeFormatString();
}

unsigned int CNvxTime::CurrentTimeFormatIndex() {
  if (StaticCurrentTimeFormatString().empty()) LoadCurrentTimeFormat();
  return StaticCurrentTimeFormat();
}

void CNvxTime::DefaultSettings(eTimeFormat format) {
  const unsigned int wanted = static_cast<unsigned int>(format);
  if (!validIndex(wanted)) return;
  const unsigned int stored = CNvxProfileEntries::ReadNvxProfileInt(CNvxProfileEntries::TimeSection(),
                                                                    CNvxProfileEntries::TimeEntryFormatNumber(), -1);
  if (validIndex(stored)) {
    LoadCurrentTimeFormat();
    return;
  }
  SaveTimeFormat(wanted);
}

unsigned int CNvxTime::SaveTimeFormat(unsigned int index) {
  // This must come before the writes: with nothing loaded yet it reads the INI, and after them it
  // would answer the new index, so SaveCurrentSelection would see no change and send no message.
  const unsigned int old = CurrentTimeFormatIndex();
  const unsigned int chosen = validIndex(index) ? index : 0;
  CNvxProfileEntries::WriteNvxProfileInt(CNvxProfileEntries::TimeSection(), CNvxProfileEntries::TimeEntryFormatNumber(),
                                         static_cast<int>(chosen));
  CNvxProfileEntries::WriteNvxProfileString(CNvxProfileEntries::TimeSection(),
                                            CNvxProfileEntries::TimeEntryFormatString(), kTimeFormats[chosen]);
  StaticCurrentTimeFormat() = chosen;
  StaticCurrentTimeFormatString() = kTimeFormats[chosen];
  return old;
}

int CNvxTime::DateOrder() const {
  const CString format = CurrentTimeFormat();
  // Only the plain code is looked for; the "%#d" of formats 24 to 31 does not match it and gives
  // 1.
  const size_t day = format.find("%d");
  if (day == CString::npos) return 1;
  const size_t month = format.find("%m");
  if (month == CString::npos) return 0;
  return month < day ? 1 : 0;
}

char CNvxTime::DateSeparator() {
  const CString format = CurrentTimeFormat();
  size_t year = format.find("%Y");
  if (year == CString::npos) year = format.find("%y");
  if (year == CString::npos) return ' ';
  if (year == 0) return format.size() > 2 ? format[2] : ' ';
  // In "%m/%d/%Y" the year code is at 6, so this is the '/' at 5; "%#d. %b %Y" gives a blank.
  return format[year - 1];
}

CString CNvxTimeHelper::DatePartOf(const CString& format) {
  const size_t start = timePartStart(format);
  // A format without a time part comes back whole, here and in TimePartOf alike. "%#d. %b %Y
  // %H:%M:%S" splits into "%#d. %b %Y" and "%H:%M:%S".
  if (start == CString::npos) return format;
  CString date = format.substr(0, start);
  while (!date.empty() && date.back() == ' ') date.pop_back();
  return date;
}

CString CNvxTimeHelper::TimePartOf(const CString& format) {
  const size_t start = timePartStart(format);
  if (start == CString::npos) return format;
  const size_t first = format.find_first_not_of(' ', start + 1);
  return first == CString::npos ? CString() : format.substr(first);
}

void CNvxTimeHelper::CutString(const CString& token, CString& text) {
  // An empty token must not reach the search, where it would match at once. The trimming below
  // happens even when nothing was cut.
  const size_t at = token.empty() ? CString::npos : text.find(token);
  if (at != CString::npos) text.erase(at, token.size());
  text = trimmed(text);
}

void CNvxTimeHelper::ConvertNvxTimeFormatToDateTimeCtrl(CString& format) {
  // "%p" is dropped because the 12-hour codes below bring their own "tt" in front of the hour:
  // "%#I:%M:%S %p" becomes "tt hh:mm:ss" and a trailing blank, which GetNvxTimeFormat trims.
  static const char* const kRemoved[] = {"%a", "%#a", "%A", "%#A", "%j", "%#j", "%U", "%#U", "%w",
                                         "%#w", "%W", "%#W", "%z", "%#z", "%Z", "%#Z", "%%", "%p"};
  static const std::pair<const char*, const char*> kReplaced[] = {
      {"%d", "dd"},    {"%#d", "dd"},   {"%m", "MM"},    {"%#m", "MM"},  {"%b", "MMM"},   {"%#b", "MMM"},
      {"%B", "MMMM"},  {"%#B", "MMMM"}, {"%y", "yyyy"},  {"%#y", "yyyy"}, {"%Y", "yyyy"}, {"%#Y", "yyyy"},
      {"%I", "tt hh"}, {"%#I", "tt hh"}, {"%H", "HH"},   {"%#H", "HH"},  {"%M", "mm"},    {"%#M", "mm"},
      {"%S", "ss"},    {"%#S", "ss"}};
  auto replaceAll = [&format](const CString& from, const CString& to) {
    // The search goes on behind the inserted text. No replacement contains a percent sign, so "MM"
    // made from "%m" is not taken for "%M" later.
    for (size_t at = format.find(from); at != CString::npos; at = format.find(from, at + to.size()))
      format.replace(at, from.size(), to);
  };
  for (const char* token : kRemoved) replaceAll(token, "");
  for (const auto& [from, to] : kReplaced) replaceAll(from, to);
}

CString CNvxTimeHelper::GetNvxTimeFormat(eType type) {
  const CString format = CNvxTime::CurrentTimeFormat();
  size_t year = format.find("%y");
  const size_t fourDigits = format.find("%Y");
  // The year code that comes first counts, whether it has two or four digits.
  if (year == CString::npos || (fourDigits != CString::npos && fourDigits < year)) year = fourDigits;
  if (format.empty() || year == CString::npos) return {};
  CString picker;
  // The split relies on the year ending the date, as it does throughout the table. In "%d.%m.%y
  // %H:%M:%S" the year is at 6: the date is the first 8 characters and becomes "dd.MM.yyyy", the
  // time starts at 9, past the blank, and becomes "HH:mm:ss".
  if (type == eDateTime) picker = format;
  else if (type == eDate) picker = format.substr(0, year + 2);
  else picker = year + 3 < format.size() ? format.substr(year + 3) : CString();
  ConvertNvxTimeFormatToDateTimeCtrl(picker);
  return trimmed(picker);
}
