/*
 * Scans a bias file held in a buffer and passes one filled container to the listeners. Scan needs
 * a successful Open and at least one registration; it takes system and date from fixed columns of
 * the first line, looks for the line that starts with '*', and reads satellite lines from there to
 * the end. A fault in the first line or a missing table ends the scan before any listener is
 * called, whereas unreadable lines inside the table are passed over.
 */
#include "Components/Brevin/qc/DCBRead.h"

#include "Components/Brevin/qc/AsciiFileHelper.h"
#include "Components/Brevin/qc/TextFields.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::uint32_t kSystemWordOffset = 14;
constexpr std::uint32_t kDateOffset = 65;
constexpr std::size_t kSystemWordLength = 4;
const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// The rest of the first line from offset on; empty when the line ends before it.
std::string_view firstLineFrom(std::string_view text, std::size_t offset) {
  // Without a line end the search gives npos, and substr then takes the whole text.
  const std::size_t end = text.find_first_of("\r\n");
  const std::string_view line = text.substr(0, end);
  return offset < line.size() ? line.substr(offset) : std::string_view();
}

// "GPS" gives 1, "GNSS" 2, anything else 0.
std::int32_t systemTypeOf(std::string_view text) {
  qc::skipBlanks(text);
  // At most four characters are compared: "GNSSX" still counts as GNSS, while "GPSX" is unknown.
  std::size_t length = 0;
  while (length < text.size() && length < kSystemWordLength && !isSpace(text[length])) ++length;
  const std::string_view word = text.substr(0, length);
  if (word == "GPS") return CDcbDataContainer::kSystemGPS;
  if (word == "GNSS") return CDcbDataContainer::kSystemGNSS;
  return CDcbDataContainer::kSystemUnknown;
}

// day-MON-yy with the year taken as years after 2000.
bool readDate(std::string_view text, int& year, int& month, int& day) {
  long dayValue = 0;
  long yearValue = 0;
  qc::skipBlanks(text);
  // For "12-FEB-15" the day is 12 and the text left is "-FEB-15"; the month is then cut off, and
  // 15 becomes 2015.
  if (!qc::readLong(text, dayValue) || text.empty() || text.front() != '-') return false;
  text.remove_prefix(1);
  std::size_t length = 0;
  while (length < text.size() && length < 3 && text[length] != '-' && !isSpace(text[length])) ++length;
  const std::string_view monthName = text.substr(0, length);
  text.remove_prefix(length);
  // A longer name such as "JANUARY" fails here, since "JAN" is not followed by '-'. The names
  // match in capitals only.
  if (monthName.empty() || text.empty() || text.front() != '-') return false;
  text.remove_prefix(1);
  if (!qc::readLong(text, yearValue)) return false;
  month = 0;
  for (int i = 0; i < 12; ++i) {
    if (monthName == kMonths[i]) month = i + 1;
  }
  if (month == 0) return false;
  // Years after 2000: checked before adding, so no digits can overflow the sum.
  if (yearValue < -20 || yearValue > 100 || dayValue < 1 || dayValue > 31) return false;
  year = static_cast<int>(yearValue + 2000);
  day = static_cast<int>(dayValue);
  return true;
}

// "G", PRN, value and RMS separated by white space within the line.
bool readSatelliteLine(std::string_view line, long& prn, double& value, double& rms) {
  // "G12  -1.234  0.056" gives PRN 12, bias -1.234 and RMS 0.056; a 'G' with no number after it is
  // refused.
  if (line.empty() || line.front() != 'G') return false;
  line.remove_prefix(1);
  qc::skipBlanks(line);
  if (!qc::readLong(line, prn)) return false;
  qc::skipBlanks(line);
  if (!qc::readDouble(line, value)) return false;
  qc::skipBlanks(line);
  return qc::readDouble(line, rms);
}

}  // namespace

CDCBRead::CDCBRead(const CDCBRead& other) : listeners_(other.listeners_), fileSize_(other.fileSize_) {}

CDCBRead& CDCBRead::operator=(const CDCBRead& other) {
  if (this != &other) {
    file_.Close();
    listeners_ = other.listeners_;
    fileSize_ = other.fileSize_;
  }
  return *this;
}

CDCBRead::~CDCBRead() { Close(); }

bool CDCBRead::Open(const char* path) {
  if (!path || !file_.Open(path, 0)) return false;
  // Checked before the size is narrowed to 32 bits, so the cast below keeps its value.
  if (file_.GetSize() > kMaxFileSize) {
    file_.Close();
    return false;
  }
  fileSize_ = static_cast<std::uint32_t>(file_.GetSize());
  return fileSize_ != 0;
}

bool CDCBRead::Close() {
  file_.Close();
  return true;
}

bool CDCBRead::RegisterNotificationListener(IDCBNotifications* listener, enumDCBType type) {
  // The pointer is kept but not owned: it must stay valid for every Scan, and a listener
  // registered twice is called twice.
  listeners_.emplace_back(listener, type);
  return true;
}

bool CDCBRead::Scan() {
  if (listeners_.empty() || fileSize_ == 0) return false;
  unsigned char* bytes = nullptr;
  if (!file_.GetBuffer(0, fileSize_, bytes)) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes), fileSize_);
  // A new container for each scan, so no value of an earlier file can remain for a satellite this
  // one leaves out.
  CDcbDataContainer data;

  const std::int32_t systemType = systemTypeOf(firstLineFrom(text, kSystemWordOffset));
  if (systemType == CDcbDataContainer::kSystemUnknown) return false;
  data.SetSystemType(systemType);

  int year = 0;
  int month = 0;
  int day = 0;
  if (!readDate(firstLineFrom(text, kDateOffset), year, month, day)) return false;
  const CGPSTime start(year, month, day, 0, 0, 0.0);
  // The window covers four whole days: a start of 12 February 00:00:00 ends on 15 February at
  // 23:59:59.
  CGPSTime end = start;
  end.AddDays(3);
  end.AddSeconds(23 * 3600 + 59 * 60 + 59);
  data.SetValidity(start, end);

  std::uint32_t offset = 0;
  const unsigned char* line = bytes;
  while (line && *line != '*') line = CAsciiFileHelper::GoToNextLine(fileSize_, offset, line);
  if (!line) return false;
  // Steps over the '*' line itself; a file that ends with it has no table and fails.
  line = CAsciiFileHelper::GoToNextLine(fileSize_, offset, line);
  if (!line) return false;
  for (; line; line = CAsciiFileHelper::GoToNextLine(fileSize_, offset, line)) {
    const std::int32_t length = CAsciiFileHelper::GetRestSizeOfThisLine(fileSize_, offset, line, false);
    if (length <= 0) continue;
    long prn = 0;
    double value = 0;
    double rms = 0;
    if (!readSatelliteLine(std::string_view(reinterpret_cast<const char*>(line), static_cast<std::size_t>(length)), prn,
                           value, rms))
      continue;
    // The range is tested before the PRN is narrowed. For a repeated PRN the last line wins, and a
    // table without a usable line still succeeds, with all values NaN.
    if (prn >= 1 && prn <= 32) data.SetValue(static_cast<std::int32_t>(prn), static_cast<float>(value), static_cast<float>(rms));
  }
  NotifyListeners(data);
  return true;
}

void CDCBRead::NotifyListeners(CDcbDataContainer& data) {
  // All listeners get the same object in the order of registration, and their results are ignored.
  // It lives only until Scan returns, so array pointers taken from it must not be kept.
  for (auto& registration : listeners_) registration.first->OnDcbData(data);
}
