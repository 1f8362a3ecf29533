/*
 * Turns the text of a RINEX header into one record, chosen by the kind named in its version line.
 * ReadHeader finds that line, creates the matching record and hands it with the cursor to the
 * reader for that kind. Each reader looks up its lines by label, and an absent line leaves the
 * record's field as it was; flags tell which optional lines were there. HeaderReaderState carries
 * what later reading needs, such as the number of types and the wavelength factors per satellite.
 * Header lines met later, inside events, are applied one at a time to the same record and state.
 */
#include "Components/Brevin/rinex/RinexHeaderRead.h"

#include "Components/Basics/MjdTime.h"
#include "Components/Brevin/rinex/RinexLabelText.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace RinexRaw {
namespace {

constexpr std::string_view kVersionLabel = "RINEX VERSION / TYPE";
constexpr std::string_view kTypesLabel = "# / TYPES OF OBSERV";
constexpr std::string_view kPrnOfObsLabel = "PRN / # OF OBS";
constexpr std::string_view kSensorLabel = "SENSOR MOD/TYPE/ACC";
// Nine items are taken from a line at most, matching the nine that the header writer puts on one.
constexpr std::size_t kValuesPerLine = 9;

// Anything but 1 or 2 becomes 0, the value that also stands for "no factor known".
std::uint32_t waveLengthOf(long factor) { return (factor == 1 || factor == 2) ? static_cast<std::uint32_t>(factor) : 0; }

// 0 means the line names no known system; ReadObservationHeader then puts in a default.
std::uint32_t timeSystemOf(std::string_view word) {
  if (word == "GPS") return 1;
  if (word == "GLO") return 2;
  return 0;
}

void readVersion(LabelCursor& cursor, _RINEX_VERSION_TYPE& version, bool withSystem) {
  // The search starts over because ReadHeader has already used this cursor to find the same line.
  auto text = cursor.findFromStart(kVersionLabel);
  if (!text) return;
  LabelFields fields(*text);
  version.mainVersion = static_cast<std::int32_t>(fields.whole());
  version.kind = kindOfVersionText(*text);
  if (withSystem) {
    // A second pass by columns: the first 40 are skipped and the system is the first word of the
    // next 20. Those columns are held in a named string so that they outlive the fields that read
    // them.
    LabelFields columns(*text);
    columns.column(40);
    const std::string systemColumns = columns.column(20);
    LabelFields system(systemColumns);
    version.satelliteSystem = ReadSatelliteSystem(system.word());
  }
}

void readPgmRunByDate(LabelCursor& cursor, _PGM_RUNBY_DATE& pgm) {
  auto text = cursor.find("PGM / RUN BY / DATE");
  if (!text) return;
  LabelFields fields(*text);
  pgm.program = fields.column(20);
  pgm.runBy = fields.column(20);
  pgm.date = fields.column(20);
}

// The result tells whether the line exists, not whether it holds a number; callers set their flag
// from it.
bool readMarkerNumber(LabelCursor& cursor, std::string& number) {
  auto text = cursor.find("MARKER NUMBER");
  if (!text) return false;
  number = LabelFields(*text).column(20);
  return true;
}

void readMarkerName(LabelCursor& cursor, std::string& name) {
  auto text = cursor.find("MARKER NAME");
  if (!text) return;
  LabelFields fields(*text);
  std::string value = fields.column(60);
  if (value.empty()) value = trimmed(*text);  // a short line: the name is what there is
  // An empty name does not replace the one already held, which matters when an event line is
  // applied to a filled header.
  if (!value.empty()) name = value;
}

void readAntenna(LabelCursor& cursor, _OBSERVATION_HEADER& record) {
  if (auto text = cursor.find("ANT # / TYPE")) {
    LabelFields fields(*text);
    record.antennaNumber = fields.column(20);
    record.antennaType = fields.column(20);
  }
}

void readApproxPosition(LabelCursor& cursor, _OBSERVATION_HEADER& record) {
  if (auto text = cursor.find("APPROX POSITION XYZ")) {
    LabelFields fields(*text);
    record.approxX = fields.number();
    record.approxY = fields.number();
    record.approxZ = fields.number();
  }
}

void readAntennaDelta(LabelCursor& cursor, _OBSERVATION_HEADER& record) {
  if (auto text = cursor.find("ANTENNA: DELTA H/E/N")) {
    LabelFields fields(*text);
    // The line is ordered height, east, north.
    record.antennaHeight = fields.number();
    record.antennaEast = fields.number();
    record.antennaNorth = fields.number();
  }
}

// Words of a label that may go on over the lines that carry the same label.
template <typename OnWord>
void readContinuedWords(LabelCursor& cursor, LabelFields fields, std::string_view label, std::size_t count,
                        OnWord onWord) {
  // count is what the header declares, but the loop also ends when no further line carries the
  // label, so a count that is too large does no more than read what is there. Twelve words come as
  // nine from the first line and three from the next.
  std::size_t done = 0;
  while (done < count) {
    for (std::size_t onLine = 0; onLine < kValuesPerLine && done < count; ++onLine) {
      std::string_view w = fields.word();
      // A line with fewer than nine words is not the end; the reading goes on with the next line
      // of the label.
      if (w.empty()) break;
      onWord(w);
      ++done;
    }
    // Tested before the next line is asked for, so the cursor does not move past a line that is
    // not needed.
    if (done >= count) break;
    auto next = cursor.continuation(label);
    if (!next) break;
    fields = LabelFields(*next);
  }
}

}  // namespace

// 24 becomes 2024, 74 becomes 2074 and 75 becomes 1975. Four-digit and negative years pass
// unchanged.
int widenYear(int year) {
  if (year >= 0 && year < 100) return year < 75 ? 2000 + year : 1900 + year;
  return year;
}

// Reads six numbers and gives a modified Julian date, or 0.0 for a date that is not valid. fields
// is moved on for the caller, who can read what follows the seconds.
double GetDate(LabelFields& fields) {
  int year = static_cast<int>(fields.whole());
  int month = static_cast<int>(fields.whole());
  int day = static_cast<int>(fields.whole());
  int hour = static_cast<int>(fields.whole());
  int minute = static_cast<int>(fields.whole());
  double seconds = fields.number();
  // Years from 100 to 1899 are neither two-digit nor plausible. The test comes before the
  // widening, which leaves them as they are.
  if (year >= 100 && year < 1900) return 0.0;
  year = widenYear(year);
  if (!mjd::time::IsValidDateTime(year, month, day, hour, minute, seconds) || day < 1 || hour < 0 ||
      minute < 0 || seconds < 0.0) {
    return 0.0;
  }
  return mjd::time(year, month, day, hour, minute, seconds).GetAsMjd();
}

// A kind may be spelled out or given as one letter. The letters are padded to the length of the
// full word, so that a letter inside some other word does not match.
std::uint32_t kindOfVersionText(std::string_view textBeforeLabel) {
  static const std::array<std::pair<std::string_view, std::uint32_t>, 9> kWords{{
      {"OBSERVATION", kObservation},
      {"O          ", kObservation},
      {"NAVIGATION", kNavigation},
      {"N         ", kNavigation},
      {"N:", kNavigation},
      {"METEOROLOGICAL", kMeteorological},
      {"M             ", kMeteorological},
      {"GLONASS", kGlonass},
      {"G      ", kGlonass},
  }};
  std::string text = upper(textBeforeLabel);
  // The first entry found wins, so the order counts. In "OBSERVATION DATA    G" followed by
  // blanks, the system letter also matches the padded G, and only the earlier OBSERVATION entry
  // keeps the file from being taken for GLONASS.
  for (const auto& [word, kind] : kWords) {
    if (text.find(word) != std::string::npos) return kind;
  }
  return kNoKind;
}

// Only the first character counts. A blank or unknown system is taken as GPS.
std::uint32_t ReadSatelliteSystem(std::string_view word) {
  if (word.empty()) return kSystemGps;
  switch (word.front()) {
    case 'R': return kSystemGlonass;
    case 'T':
    case 'N': return kSystemTransit;
    case 'M': return kSystemMixed;
    default: return kSystemGps;
  }
}

// Accepts a satellite with or without a system letter: "G07" and " 7" are both GPS 7, and "12" is
// GPS 12.
_PRN PrnOfObserv(std::string_view threeColumns) {
  _PRN prn;
  std::string_view digits = threeColumns.substr(0, 3);
  char letter = digits.empty() ? ' ' : digits.front();
  if (letter >= '0' && letter <= '9') {
    prn.system = kSystemGps;
  } else {
    if (!digits.empty()) digits.remove_prefix(1);
    switch (letter) {
      case ' ':
      case 'G': prn.system = kSystemGps; break;
      case 'R': prn.system = kSystemGlonass; break;
      case 'T': prn.system = kSystemTransit; break;
      case 'S': prn.system = kSystemGps; break;
      // An unknown letter keeps a system value of its own, so equal numbers of two such systems
      // stay different satellites.
      default: prn.system = kSystemOtherBase + static_cast<unsigned char>(letter); break;
    }
  }
  long number = platform::text::crtAtol(digits.substr(0, 2));
  // A negative number becomes 0 before the conversion to unsigned, which would otherwise make it
  // huge.
  prn.number = static_cast<std::uint32_t>(number < 0 ? 0 : number);
  // S satellites are filed under GPS with numbers raised by 100, so "S20" is GPS 120 and does not
  // meet GPS 20.
  if (letter == 'S') prn.number += 100;
  return prn;
}

// The name may stand anywhere inside the word, unlike the exact match for the meteorological
// types. An unknown type gives 0.
std::uint16_t TypesOfObserv(std::string_view word) {
  static const std::array<std::pair<std::string_view, std::uint16_t>, 11> kTypes{{
      {"L1", kL1}, {"L2", kL2}, {"C1", kC1}, {"P1", kP1}, {"P2", kP2}, {"D1", kD1},
      {"D2", kD2}, {"T1", kT1}, {"T2", kT2}, {"S1", kS1}, {"S2", kS2},
  }};
  for (const auto& [name, code] : kTypes) {
    if (word.find(name) != std::string_view::npos) return code;
  }
  return 0;
}

std::uint32_t TypesOfObservMeteo(std::string_view word) {
  if (word == "PR") return kPR;
  if (word == "TD") return kTD;
  if (word == "HR") return kHR;
  if (word == "ZW") return kZW;
  return 0;
}

// 0 means the satellite has no entry of its own; the header's general factor is not consulted
// here.
std::uint32_t HeaderReaderState::waveLengthFact1(const _PRN& prn) const {
  for (const auto& entry : waveLengths) {
    if (entry.prn == prn) return entry.l1;
  }
  return 0;
}

std::uint32_t HeaderReaderState::waveLengthFact2(const _PRN& prn) const {
  for (const auto& entry : waveLengths) {
    if (entry.prn == prn) return entry.l2;
  }
  return 0;
}

namespace {

// Handles a line that gives factors for named satellites. With a count of 0 it changes nothing.
void applyWaveLengthLine(std::string_view text, HeaderReaderState& state) {
  LabelFields fields(text);
  std::uint32_t l1 = waveLengthOf(fields.whole());
  std::uint32_t l2 = waveLengthOf(fields.whole());
  long count = fields.whole();
  // After the three numbers (columns 1-18) the satellites stand in fields of 6 columns.
  std::string_view satellites = text.size() > 18 ? text.substr(18) : std::string_view{};
  // Seven fields of 6 after the first 18 columns reach column 60, the end of the content. A field
  // cut short by the line's end is not read.
  for (long i = 0; i < count && i < 7 && satellites.size() >= 6; ++i, satellites.remove_prefix(6)) {
    _PRN prn = PrnOfObserv(satellites.substr(3, 3));
    bool updated = false;
    // An existing entry is changed in place, because the lookups return the first match and would
    // never see a second one added behind it.
    for (auto& entry : state.waveLengths) {
      if (entry.prn == prn) {
        entry.l1 = l1;
        entry.l2 = l2;
        updated = true;
      }
    }
    if (!updated) state.waveLengths.push_back({prn, l1, l2});
  }
}

void readObservationTypes(LabelCursor& cursor, _OBSERVATION_HEADER& record, HeaderReaderState& state) {
  auto text = cursor.findFromStart(kTypesLabel);
  if (!text) return;
  LabelFields fields(*text);
  long declared = fields.whole();
  std::size_t count = declared > 0 ? static_cast<std::size_t>(declared) : 0;
  record.observationTypes = 0;
  record.observationTypeList.clear();
  // An unknown type adds a 0 to the list, not nothing, so each later column still matches its
  // place in the list.
  readContinuedWords(cursor, fields, kTypesLabel, count, [&](std::string_view w) {
    std::uint16_t code = TypesOfObserv(w);
    record.observationTypes |= code;
    record.observationTypeList.push_back(code);
  });
  // Counts the words actually read, which can be fewer than declared. readPrnOfObs uses this
  // number as its limit.
  state.numberOfTypes = record.observationTypeList.size();
}

// Every line of the label: a satellite in columns 4-6 starts an entry, a line with blank
// columns 4-6 carries further counts of the entry before it.
void readPrnOfObs(LabelCursor& cursor, _OBSERVATION_HEADER& record, const HeaderReaderState& state) {
  for (auto text = cursor.find(kPrnOfObsLabel); text; text = cursor.findAfter(kPrnOfObsLabel)) {
    std::string_view prnColumns = text->size() >= 6 ? text->substr(3, 3) : std::string_view{};
    LabelFields fields(text->size() > 6 ? text->substr(6) : std::string_view{});
    if (!trimmed(prnColumns).empty()) {
      record.prnOfObs.push_back({PrnOfObserv(prnColumns), {}});
    } else if (record.prnOfObs.empty()) {
      // Counts that come before any satellite have no entry to join.
      continue;
    }
    auto& counts = record.prnOfObs.back().counts;
    // The limit holds over all lines of the entry: with twelve types the first line gives nine
    // counts and the blank-led one the other three.
    for (std::size_t onLine = 0; onLine < kValuesPerLine && counts.size() < state.numberOfTypes; ++onLine) {
      counts.push_back(static_cast<std::int32_t>(fields.whole()));
    }
  }
}

void readTimeOfObs(std::string_view text, _TIME_OF_OBS& obs) {
  LabelFields fields(text);
  obs.time = GetDate(fields);
  obs.timeSystem = timeSystemOf(fields.word());
}

// The types must be read before the counts per satellite, and the version before the default time
// system; the rest of the order follows the usual order of the lines.
void ReadObservationHeader(LabelCursor& cursor, _OBSERVATION_HEADER& record, HeaderReaderState& state) {
  readVersion(cursor, record.versionType, true);
  readPgmRunByDate(cursor, record.pgmRunByDate);
  readMarkerName(cursor, record.markerName);
  if (readMarkerNumber(cursor, record.markerNumber)) record.flags |= _OBSERVATION_HEADER::kMarkerNumber;
  if (auto text = cursor.find("OBSERVER / AGENCY")) {
    LabelFields fields(*text);
    record.observer = fields.column(20);
    record.agency = fields.column(40);
  }
  if (auto text = cursor.find("REC # / TYPE / VERS")) {
    LabelFields fields(*text);
    record.receiverNumber = fields.column(20);
    record.receiverType = fields.column(20);
    record.receiverVersion = fields.column(20);
  }
  readAntenna(cursor, record);
  readApproxPosition(cursor, record);
  readAntennaDelta(cursor, record);
  if (auto text = cursor.find("WAVELENGTH FACT L1/2")) {
    LabelFields fields(*text);
    // The first line holds the general factors and goes into the record. Every further line is for
    // single satellites and goes into the state.
    record.waveLengthL1 = waveLengthOf(fields.whole());
    record.waveLengthL2 = waveLengthOf(fields.whole());
    while (auto further = cursor.findAfter("WAVELENGTH FACT L1/2")) applyWaveLengthLine(*further, state);
  }
  readObservationTypes(cursor, record, state);
  if (auto text = cursor.find("INTERVAL")) {
    record.interval = LabelFields(*text).number();
    record.flags |= _OBSERVATION_HEADER::kInterval;
    // Only an interval from one millisecond to one day, 86400000 ms, reaches the state; 30.000
    // gives 30000. The record keeps the number as read, even when it is outside that range.
    double ms = std::trunc(record.interval * 1000.0);
    if (ms >= 1.0 && ms <= 86400000.0) state.shortestIntervalMs = ms;
  }
  if (auto text = cursor.find("TIME OF FIRST OBS")) readTimeOfObs(*text, record.firstObs);
  if (auto text = cursor.find("TIME OF LAST OBS")) {
    readTimeOfObs(*text, record.lastObs);
    record.flags |= _OBSERVATION_HEADER::kLastObs;
  }
  if (auto text = cursor.find("LEAP SECONDS")) {
    record.leapSeconds = static_cast<std::int32_t>(LabelFields(*text).whole());
    record.flags |= _OBSERVATION_HEADER::kLeapSeconds;
  }
  if (auto text = cursor.find("# OF SATELLITES")) {
    long count = LabelFields(*text).whole();
    record.numberOfSatellites = static_cast<std::uint32_t>(count < 0 ? 0 : count);
    record.flags |= _OBSERVATION_HEADER::kSatellites;
  }
  readPrnOfObs(cursor, record, state);
  // 2 for a pure GLONASS file and 1 for everything else, mixed files included, in the numbering of
  // timeSystemOf.
  std::uint32_t defaultSystem = record.versionType.satelliteSystem == kSystemGlonass ? 2u : 1u;
  // The first time gets its system even when its line is absent, the last one only when its line
  // was read.
  if (record.firstObs.timeSystem == 0) record.firstObs.timeSystem = defaultSystem;
  if ((record.flags & _OBSERVATION_HEADER::kLastObs) && record.lastObs.timeSystem == 0) {
    record.lastObs.timeSystem = defaultSystem;
  }
  record.flags |= _OBSERVATION_HEADER::kHeaderRead;
}

// bit is set once the label is found, whatever the numbers were, so it tells of the line and not
// of its values.
void readFourNumbers(LabelCursor& cursor, std::string_view label, double (&values)[4], std::uint32_t& flags,
                     std::uint32_t bit) {
  auto text = cursor.find(label);
  if (!text) return;
  LabelFields fields(*text);
  for (double& value : values) value = fields.number();
  flags |= bit;
}

void ReadNavigationHeader(LabelCursor& cursor, _NAVIGATION_HEADER& record) {
  readVersion(cursor, record.versionType, false);
  readPgmRunByDate(cursor, record.pgmRunByDate);
  readFourNumbers(cursor, "ION ALPHA", record.ionAlpha, record.flags, _NAVIGATION_HEADER::kIonAlpha);
  readFourNumbers(cursor, "ION BETA", record.ionBeta, record.flags, _NAVIGATION_HEADER::kIonBeta);
  if (auto text = cursor.find("DELTA-UTC: A0,A1,T,W")) {
    LabelFields fields(*text);
    // The first 3 columns are blank filler. The two numbers are cut by width because a negative
    // second one can follow the first without a blank between them.
    fields.column(3);
    record.a0 = fortranAtof(fields.column(19));
    record.a1 = fortranAtof(fields.column(19));
    // 3 + 19 + 19 = 41 columns are behind; a shorter line leaves nothing to read for the time and
    // week.
    LabelFields rest(text->size() > 41 ? text->substr(41) : std::string_view{});
    record.referenceTime = static_cast<std::int32_t>(rest.whole());
    record.referenceWeek = static_cast<std::int32_t>(rest.whole());
    record.flags |= _NAVIGATION_HEADER::kDeltaUtc;
  }
  if (auto text = cursor.find("LEAP SECONDS")) {
    record.leapSeconds = static_cast<std::int32_t>(LabelFields(*text).whole());
    record.flags |= _NAVIGATION_HEADER::kLeapSeconds;
  }
}

void ReadMeteorolocicalHeader(LabelCursor& cursor, _METEOROLOCICAL_HEADER& record, HeaderReaderState& state) {
  readVersion(cursor, record.versionType, false);
  readPgmRunByDate(cursor, record.pgmRunByDate);
  readMarkerName(cursor, record.markerName);
  if (readMarkerNumber(cursor, record.markerNumber)) record.flags |= _METEOROLOCICAL_HEADER::kMarkerNumber;
  if (auto text = cursor.findFromStart(kTypesLabel)) {
    LabelFields fields(*text);
    long declared = fields.whole();
    readContinuedWords(cursor, fields, kTypesLabel, declared > 0 ? static_cast<std::size_t>(declared) : 0,
                       [&](std::string_view w) {
                         std::uint32_t code = TypesOfObservMeteo(w);
                         record.meteoTypes |= code;
                         record.meteoTypeList.push_back(code);
                       });
    state.numberOfMeteoTypes = record.meteoTypeList.size();
  }
  auto sensor = cursor.find(kSensorLabel);
  // At most one sensor line is read per observation type, so the types have to be read first. The
  // loop ends earlier when the lines with this label end.
  for (std::size_t i = 0; sensor && i < state.numberOfMeteoTypes; ++i) {
    LabelFields fields(*sensor);
    _MET_SENSOR_MOD_TYPE entry;
    entry.model = fields.column(20);
    entry.type = fields.column(20);
    entry.accuracy = fields.number();
    // The type is the word after the accuracy, so a blank accuracy column shifts what the two
    // reads see.
    entry.observationType = TypesOfObservMeteo(fields.word());
    record.sensors.push_back(std::move(entry));
    sensor = cursor.continuation(kSensorLabel);
  }
  if (auto text = cursor.find("SENSOR POS XYZ/H")) {
    LabelFields fields(*text);
    record.sensorX = fields.number();
    record.sensorY = fields.number();
    record.sensorZ = fields.number();
    record.sensorHeight = fields.number();
    record.sensorPosType = TypesOfObservMeteo(fields.word());
  }
}

void ReadGlonassHeader(LabelCursor& cursor, _GLONASS_HEADER& record) {
  readVersion(cursor, record.versionType, false);
  readPgmRunByDate(cursor, record.pgmRunByDate);
  if (auto text = cursor.find("CORR TO SYSTEM TIME")) {
    LabelFields fields(*text);
    // The date has its own 19 columns, so a missing part of it cannot take digits from the
    // correction behind it.
    const std::string dateColumns = fields.column(19);
    LabelFields date(dateColumns);
    int year = widenYear(static_cast<int>(date.whole()));
    int month = static_cast<int>(date.whole());
    int day = static_cast<int>(date.whole());
    // A date that is not valid leaves correctionTime alone, but the correction and its flag are
    // still stored.
    if (year >= 1900 && mjd::time::IsValidDateTime(year, month, day, 0, 0, 0.0) && day >= 1) {
      record.correctionTime = mjd::time(year, month, day, 0, 0, 0.0).GetAsMjd();
    }
    record.correction = fields.number();
    record.flags |= _GLONASS_HEADER::kCorrToSystemTime;
  }
  if (auto text = cursor.find("LEAP SECONDS")) {
    record.leapSeconds = static_cast<std::int32_t>(LabelFields(*text).whole());
    record.flags |= _GLONASS_HEADER::kLeapSeconds;
  }
}

}  // namespace

// Applies one header line found among the observations. Flags 2, 3 and 7 may change the marker,
// antenna and position, flag 4 the wavelength factors and types, and all four the antenna offsets.
// Other flags change nothing.
void applyEventHeaderLine(std::string_view line, std::int32_t flag, _OBSERVATION_HEADER& header,
                          HeaderReaderState& state) {
  LabelCursor cursor(line);
  const bool newSite = flag == 2 || flag == 3 || flag == 7;
  if (newSite) {
    if (line.find("MARKER NAME") != std::string_view::npos) readMarkerName(cursor, header.markerName);
    if (line.find("MARKER NUMBER") != std::string_view::npos && readMarkerNumber(cursor, header.markerNumber)) {
      header.flags |= _OBSERVATION_HEADER::kMarkerNumber;
    }
    readAntenna(cursor, header);
    readApproxPosition(cursor, header);
  }
  if (newSite || flag == 4) readAntennaDelta(cursor, header);
  if (flag != 4) return;
  if (auto text = cursor.find("WAVELENGTH FACT L1/2")) applyWaveLengthLine(*text, state);
  if (auto text = cursor.find(kTypesLabel)) {
    // Each call sees just one line, so a continuation is known by its blank count columns. It adds
    // to the list left by the call before, while a line with a count starts the list anew.
    const bool continues = trimmed(text->substr(0, std::min<std::size_t>(6, text->size()))).empty();
    LabelFields fields(*text);
    if (!continues) {
      fields.whole();
      header.observationTypes = 0;
      header.observationTypeList.clear();
    }
    // The declared count is skipped, and the words are taken up to the end of the line.
    for (std::string_view w = fields.word(); !w.empty(); w = fields.word()) {
      std::uint16_t code = TypesOfObserv(w);
      header.observationTypes |= code;
      header.observationTypeList.push_back(code);
    }
    // Kept in step after every line, so the state already fits when no continuation follows.
    state.numberOfTypes = header.observationTypeList.size();
  }
}

// status may be null and is written only on failure: 3 without a version line, 6 for an unknown
// kind. state is not reset here, so the caller provides it in its starting condition.
bool ReadHeader(std::string_view text, _FILEHEADER& header, HeaderReaderState& state, int* status) {
  LabelCursor cursor(text);
  auto version = cursor.findFromStart(kVersionLabel);
  if (!version) {
    if (status) *status = 3;
    return false;
  }
  std::uint32_t kind = kindOfVersionText(*version);
  // An earlier header is dropped only now, so text without a version line leaves it untouched.
  // With an unknown kind it is already cleared.
  header = {};
  header.kind = kind;
  switch (kind) {
    // The record is created inside header and filled in place; what was not found keeps its
    // default.
    case kObservation: ReadObservationHeader(cursor, header.record.emplace<_OBSERVATION_HEADER>(), state); break;
    case kNavigation: ReadNavigationHeader(cursor, header.record.emplace<_NAVIGATION_HEADER>()); break;
    case kMeteorological:
      ReadMeteorolocicalHeader(cursor, header.record.emplace<_METEOROLOCICAL_HEADER>(), state);
      break;
    case kGlonass: ReadGlonassHeader(cursor, header.record.emplace<_GLONASS_HEADER>()); break;
    default:
      if (status) *status = 6;
      return false;
  }
  return true;
}

}  // namespace RinexRaw
