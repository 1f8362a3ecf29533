/*
 * Turns the lines of an SP3 file into calls on the registered listeners. Scan picks a handler by
 * the first characters of each line, gathers header values in one local header, sends that header
 * at the first epoch line and then passes on each position stamped with the latest epoch. Header
 * fields and flags are cut from fixed columns, while epochs and positions are read number by
 * number. ScanStartEndTime makes its own pass over the file and calls no listener.
 */
#include "Components/Brevin/qc/PEFileReader.h"

#include "Components/Brevin/qc/TextFields.h"
#include "Components/Brevin/qc/TextLineStream.h"
#include "platform/text/Numbers.h"

namespace {

constexpr int kLineBufferSize = 260;
// Columns here count from 0, so the first satellite field is columns 10 to 12 of the line, as in
// "G01".
constexpr std::size_t kSatelliteFieldsStart = 9;
constexpr std::size_t kSatelliteFieldWidth = 3;
constexpr std::size_t kClockEventColumn = 74;
constexpr std::size_t kManoeuvreColumn = 78;

// substr cuts the prefix length down to the line's size, so a line shorter than the prefix just
// compares unequal.
bool startsWith(std::string_view line, std::string_view prefix) { return line.substr(0, prefix.size()) == prefix; }

}  // namespace

// The pointer is stored without ownership, so the listener must outlive the scans. One registered
// twice is called twice.
bool CPEFileReader::RegisterNotificationListener(IPENotifications* listener) {
  if (!listener) return false;
  listeners_.push_back(listener);
  return true;
}

// The line must run past the part: 3 characters at position 9 need a line of at least 13. The
// check also keeps substr from throwing on a short line; on false, part is left as it was.
bool CPEFileReader::GetLinePart(std::string_view line, std::size_t position, std::size_t length, std::string_view& part) {
  if (line.size() <= position + length) return false;
  part = line.substr(position, length);
  return true;
}

// An unknown letter gives 0, which ReadPosition refuses; GetSats still lists such a satellite,
// with system 0.
CPrnID::PrnType CPEFileReader::GetSatSystemByChar(char letter) {
  switch (letter) {
    case 'G':
    case ' ':
      return CPrnID::eGPS;
    case 'R':
      return CPrnID::eGLONASS;
    case 'E':
      return CPrnID::eGalileo;
    default:
      return static_cast<CPrnID::PrnType>(0);
  }
}

// The line must not be empty, because its first character is dropped unchecked; both callers have
// already matched "* ". The epoch is assigned only once everything has been read and checked, so a
// failure leaves the caller's value alone.
bool CPEFileReader::ReadEpoch(std::string_view line, CTimeBase& epoch) {
  line.remove_prefix(1);
  long year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0;
  if (!qc::readLong(line, year) || !qc::readLong(line, month) || !qc::readLong(line, day) || !qc::readLong(line, hour) ||
      !qc::readLong(line, minute) || !qc::readDouble(line, seconds))
    return false;
  // Written as !(seconds >= 0) so that NaN is refused too; upper limits such as the days of a
  // month are left to IsValidDateTime.
  if (year < 1900 || year > 2100 || month < 1 || day < 1 || hour < 0 || minute < 0 || !(seconds >= 0) ||
      !mjd::time::IsValidDateTime(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                                  static_cast<int>(hour), static_cast<int>(minute), seconds))
    return false;
  epoch = CTimeBase(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                    static_cast<int>(minute), seconds);
  return true;
}

// The record is filled only after all five numbers are read and the satellite is accepted, so
// false leaves it untouched. For "PG01" the letter is G and the number 1.
bool CPEFileReader::ReadPosition(std::string_view line, const CTimeBase& epoch, ORBIT_PRECISEDATASET& record) {
  if (line.size() < 2) return false;
  const char letter = line[1];
  std::string_view rest = line.substr(2);
  long prn = 0;
  double x = 0, y = 0, z = 0, clock = 0;
  if (!qc::readLong(rest, prn) || !qc::readDouble(rest, x) || !qc::readDouble(rest, y) || !qc::readDouble(rest, z) ||
      !qc::readDouble(rest, clock))
    return false;
  const CPrnID::PrnType system = GetSatSystemByChar(letter);
  // The number is stored in an unsigned char, so anything above 255 would wrap to another
  // satellite.
  if (system == 0 || prn < 1 || prn > 255) return false;
  record.prn = CPrnID(static_cast<unsigned char>(prn), system);
  // SP3 gives kilometres and microseconds: 15000.5 becomes 15000500 m, and a clock of 250 becomes
  // 0.00025 s.
  record.x = x * 1000.0;
  record.y = y * 1000.0;
  record.z = z * 1000.0;
  record.clock = clock * 0.000001;
  record.flags = 0;
  // Lines may end before the flag columns; the size tests keep the index inside the line, and a
  // missing column leaves its flag clear.
  if (line.size() > kClockEventColumn && line[kClockEventColumn] == 'E') record.flags |= ORBIT_PRECISEDATASET::kClockEvent;
  if (line.size() > kManoeuvreColumn && line[kManoeuvreColumn] == 'M') record.flags |= ORBIT_PRECISEDATASET::kManoeuvre;
  record.time = epoch;
  return true;
}

// Two letters decide the frame, so "IGS05" gives kFrameIGS and "ITR97" gives kFrameITRF. Other
// text, or a line too short, keeps the value already in the header.
void CPEFileReader::GetCoordinateSystem(std::string_view line, CPreciseEphemerisHeader& header) {
  std::string_view frame;
  if (!GetLinePart(line, 46, 5, frame)) return;
  if (startsWith(frame, "IG")) header.coordinateSystem = CPreciseEphemerisHeader::kFrameIGS;
  if (startsWith(frame, "IT")) header.coordinateSystem = CPreciseEphemerisHeader::kFrameITRF;
}

// Each "+" line appends to the same list. "G01" gives GPS 1, and so does "  1" of the older
// layout, since the blank letter stands for GPS.
void CPEFileReader::GetSats(std::string_view line, CPreciseEphemerisHeader& header) {
  std::vector<CPreciseEphemerisSatellite>& list = header.satellites.entries;
  std::string_view part;
  for (std::size_t at = kSatelliteFieldsStart; GetLinePart(line, at, kSatelliteFieldWidth, part); at += kSatelliteFieldWidth) {
    const long prn = platform::text::crtAtol(part.substr(1));
    // Unused slots are filled with 0 and skipped here. The list stops growing at kMaxSatellites,
    // the largest count that LoadData accepts back.
    if (prn <= 0 || prn > 255 || list.size() >= CPreciseEphemerisSatellites::kMaxSatellites) continue;
    CPreciseEphemerisSatellite entry;
    entry.prn = CPrnID(static_cast<unsigned char>(prn), GetSatSystemByChar(part[0]));
    list.push_back(entry);
  }
}

// accuracyIndex is the next list entry to fill. Scan keeps it between calls, so a second "++" line
// goes on where the first stopped. The "+" lines must come first: with an empty list the loop ends
// at once.
void CPEFileReader::GetSatsAccuracy(std::string_view line, CPreciseEphemerisHeader& header, std::size_t& accuracyIndex) {
  std::vector<CPreciseEphemerisSatellite>& list = header.satellites.entries;
  std::string_view part;
  for (std::size_t at = kSatelliteFieldsStart;
       accuracyIndex < list.size() && GetLinePart(line, at, kSatelliteFieldWidth, part); at += kSatelliteFieldWidth) {
    const auto accuracy = static_cast<std::uint16_t>(platform::text::crtAtol(part));
    if (accuracy == 0) continue;
    list[accuracyIndex++].accuracy = accuracy;
  }
}

// Names other than GPS and UTC leave the header's value, which starts as kTimeGPS.
void CPEFileReader::GetTimeSystem(std::string_view line, CPreciseEphemerisHeader& header) {
  std::string_view system;
  if (!GetLinePart(line, 9, 3, system)) return;
  if (system == "GPS") header.timeSystem = CPreciseEphemerisHeader::kTimeGPS;
  if (system == "UTC") header.timeSystem = CPreciseEphemerisHeader::kTimeUTC;
}

double CPEFileReader::GetEpochInterval(std::string_view line) {
  std::string_view part;
  if (!GetLinePart(line, 24, 14, part)) return kDefaultInterval;
  const double interval = platform::text::crtAtof(part);
  // The comparison of interval with itself is false only for NaN, which then gives the default
  // just as 0 does.
  return interval != 0.0 && interval == interval ? interval : kDefaultInterval;
}

// Listeners hear file begin, header, positions and file finished, in that order, and nothing at
// all when the file cannot be opened. A file without an epoch line brings no header call.
bool CPEFileReader::Scan(const char* path) {
  if (listeners_.empty() || !path) return false;
  qc::CTextLineStream file;
  if (!file.Open(path)) return false;
  NotifyListenersOnFileBegin();
  CPreciseEphemerisHeader header;
  CTimeBase epoch;
  bool epochValid = true;
  bool headerSent = false;
  bool timeSystemSeen = false;
  std::size_t accuracyIndex = 0;
  char buffer[kLineBufferSize];
  while (file.ReadLine(buffer, kLineBufferSize)) {
    const std::string_view line(buffer);
    if (startsWith(line, "* ")) {
      // The first epoch line ends the header: values from header lines after it still change the
      // local object but are not sent again.
      if (!headerSent) {
        NotifyListenersOnHeader(header);
        headerSent = true;
      }
      // After an unreadable epoch the positions below it are dropped until the next good one;
      // otherwise they would go out with an earlier time.
      epochValid = ReadEpoch(line, epoch);
    } else if (startsWith(line, "P")) {
      ORBIT_PRECISEDATASET record;
      if (epochValid && ReadPosition(line, epoch, record)) NotifyListenersOnEpoche(record);
    } else if (startsWith(line, "#")) {
      // "##" also begins with "#", so it is sorted out here; its interval matters only to
      // ScanStartEndTime.
      if (!startsWith(line, "##")) GetCoordinateSystem(line, header);
    } else if (startsWith(line, "+ ")) {
      GetSats(line, header);
    } else if (startsWith(line, "++")) {
      GetSatsAccuracy(line, header, accuracyIndex);
    } else if (startsWith(line, "%c")) {
      // The first "%c" line is the one that names the file's time system.
      if (!timeSystemSeen) GetTimeSystem(line, header);
      timeSystemSeen = true;
    }
  }
  // The finish call goes out even after a read error, so only the return value tells the caller
  // that the file was cut short.
  const bool readWhole = !file.HadReadError();
  file.Close();
  NotifyListenersOnFileFinished();
  return readWhole;
}

bool CPEFileReader::IsValidFile(const char* path) {
  if (!path) return false;
  qc::CTextLineStream file;
  if (!file.Open(path)) return false;
  char buffer[kLineBufferSize];
  if (!file.ReadLine(buffer, kLineBufferSize)) return false;
  const std::string_view line(buffer);
  return startsWith(line, "#") && !startsWith(line, "##");
}

// Epochs are taken in file order, not sorted. With epochs from 00:00 to 23:45 and an interval of
// 900 s, last becomes 00:00 of the next day. A file with no readable epoch still returns true,
// with both times unset.
bool CPEFileReader::ScanStartEndTime(const char* path, CGPSTime& first, CGPSTime& last) {
  first.Clear();
  last.Clear();
  if (!IsValidFile(path)) return false;
  qc::CTextLineStream file;
  if (!file.Open(path)) return false;
  // Without a "##" line this stays 0 and last remains the last epoch; kDefaultInterval applies
  // only when the line is there but gives no usable value.
  double interval = 0.0;
  char buffer[kLineBufferSize];
  while (file.ReadLine(buffer, kLineBufferSize)) {
    const std::string_view line(buffer);
    if (startsWith(line, "* ")) {
      CTimeBase epoch;
      if (!ReadEpoch(line, epoch)) continue;
      // Only an unset first is assigned, so it keeps the earliest line's epoch, while last is
      // overwritten each time. The casts assign just the mjd::time part of the CGPSTime.
      if (!first.IsSet()) static_cast<mjd::time&>(first) = epoch;
      static_cast<mjd::time&>(last) = epoch;
    } else if (startsWith(line, "##")) {
      interval = GetEpochInterval(line);
    }
  }
  if (file.HadReadError()) return false;
  file.Close();
  if (last.IsSet()) last.AddSeconds(interval);
  return true;
}

// Every listener gets the same object by reference, in order of registration, so a change made by
// one is seen by the next.
void CPEFileReader::NotifyListenersOnHeader(CPreciseEphemerisHeader& header) {
  for (IPENotifications* listener : listeners_) listener->OnHeader(header);
}

void CPEFileReader::NotifyListenersOnEpoche(ORBIT_PRECISEDATASET& record) {
  for (IPENotifications* listener : listeners_) listener->OnEpoche(record);
}

void CPEFileReader::NotifyListenersOnFileBegin() {
  for (IPENotifications* listener : listeners_) listener->OnFileBegin();
}

void CPEFileReader::NotifyListenersOnFileFinished() {
  for (IPENotifications* listener : listeners_) listener->OnFileFinished();
}
