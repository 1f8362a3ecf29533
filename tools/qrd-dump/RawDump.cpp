/*
 * Turns a raw receiver file into lines of text, one per fact or record, for either of two file
 * generations. dumpRawFile picks the generation by probing the file, and dumpWith then passes over
 * it twice: a scan whose findings summary prints, and a read that calls a sink back for each
 * record. The sinks append a line per callback, naming tracks by their index in the scan's list.
 * The output order is summary, records, counters, result and then any error.
 */
#include "tools/qrd-dump/RawDump.h"

#include "Components/Brevin/raw/Qrd4Read.h"
#include "Components/Brevin/raw/QrdRead.h"
#include "platform/text/CrtFormat.h"


namespace qrddump {

namespace {

using platform::text::crtFormat;

// Finds the track by address, so the index printed here is the one in the "track" lines of
// summary. A null pointer gives "-", and one that is not in the scan's list gives "?".
std::string trackRef(CQrdScan& scan, const CQrdTrack* track) {
  if (!track) return "track -";
  const CQrdTracks& tracks = scan.GetQrdTracks();
  for (std::size_t i = 0; i < tracks.GetCount(); ++i)
    if (&tracks.GetAt(i) == track) return crtFormat("track %zu", i);
  return "track ?";
}

// Prints what the scan collected, in a fixed order, so it has to run after Scan. The getters fill
// their arguments by reference, hence the locals.
void summary(CQrdScan& scan, int generation, std::vector<std::string>& out) {
  out.push_back(crtFormat("generation %d", generation));
  CString text;
  scan.GetSiteCode(text);
  out.push_back("site " + text);
  unsigned long week = 0, ms = 0;
  scan.GetFirstObs(week, ms);
  out.push_back(crtFormat("first %lu %lu", week, ms));
  scan.GetLastObs(week, ms);
  out.push_back(crtFormat("last %lu %lu", week, ms));
  std::vector<long> types;
  scan.GetObsTypes(types);
  // All types go on one line: the values 1 and 4 give "obstypes 1 4", and an empty list leaves the
  // bare word.
  std::string line = "obstypes";
  for (long t : types) line += crtFormat(" %ld", t);
  out.push_back(line);
  unsigned long interval = 0;
  scan.GetInterval(interval);
  out.push_back(crtFormat("interval %lu", interval));
  scan.GetPointName(text);
  out.push_back("pointname " + text);
  out.push_back(crtFormat("expected %lu", scan.GetExpectedObsRecords()));
  const CQrdTracks& tracks = scan.GetQrdTracks();
  out.push_back(crtFormat("tracks %zu", tracks.GetCount()));
  for (std::size_t i = 0; i < tracks.GetCount(); ++i) {
    const CQrdTrack& t = tracks.GetAt(i);
    // Angles are printed with nine decimals and lengths with four; the strings around '|' may be
    // empty without shifting the other fields.
    out.push_back(crtFormat("track %zu key %u/%u start %u %u interval %d flags %u antenna %s|%s %.4f %.4f height %.4f kind %u "
                      "point %s %.9f %.9f %.4f",
                      i, t.recordKey.type, t.recordKey.ordinal, t.startWeek, t.startMilliseconds, t.interval,
                      t.changeFlags, t.antenna.typeName.c_str(), t.antenna.serialNumber.c_str(),
                      t.antenna.verticalOffset, t.antenna.horizontalOffset, t.antenna.heightReading,
                      t.antenna.heightKind, t.point.pointId.c_str(), t.point.latitude, t.point.longitude,
                      t.point.height));
  }
}

// A template, because the readers of both generations offer the same GetRecordStatistic. Types
// with neither good nor bad records are left out, so just those that occurred appear.
template <typename Reader>
void counts(Reader& reader, std::vector<std::string>& out) {
  for (unsigned long type = 0; type < 256; ++type) {
    unsigned long good = 0, bad = 0;
    if (reader.GetRecordStatistic(type, good, bad) && (good || bad)) out.push_back(crtFormat("count %lu %lu %lu", type, good, bad));
  }
}

// Receives the older generation's records and writes one "rec" line for each, led by the type
// number. Most fields are fetched by their byte position in the record, so the numbers in the
// calls are offsets that have to match the file layout. Every handler returns 0. Both members are
// references: the scan and the output vector must outlive the sink.
class OlderSink : public IQrdReadSink {
 public:
  OlderSink(CQrdScan& scan, std::vector<std::string>& out) : scan_(scan), out_(out) {}
  int OnReadHeaderRecord(const NavraC::_HEADER& h) override {
    out_.push_back(crtFormat("rec 1 format %u entries %zu", h.formatVersion(), h.entries.size()));
    return 0;
  }
  int OnReadProjectRecord(const NavraC::_PROJECT& r) override {
    // The three texts lie end to end: 11 + 31 = 42 and 42 + 61 = 103.
    out_.push_back("rec 2 " + r.text(11, 31) + "|" + r.text(42, 61) + "|" + r.text(103, 61));
    return 0;
  }
  int OnReadJobRecord(const NavraC::_JOB&) override {
    out_.push_back("rec 3");
    return 0;
  }
  int OnReadSystemRecord(const NavraC::_ssSYSTEM& s) override {
    out_.push_back(crtFormat("rec 4 site %s serial %u receiver %u entries %u length %u", s.head.text(30, 5).c_str(),
                       s.head.u32(35), s.head.u8(39), s.head.u8(83), s.head.u16(2)));
    return 0;
  }
  int OnReadDiagnosticRecord(const NavraC::_DIAGNOSTIC& r) override {
    // The temperature is one signed byte; without the cast 0xFB would print as 251 instead of -5.
    out_.push_back(crtFormat("rec 5 %u %u temp %d used %u free %u", r.u16(5), r.u32(7), static_cast<std::int8_t>(r.u8(17)),
                       r.u32(18), r.u32(22)));
    return 0;
  }
  int OnReadAntennaTypeRecord(const NavraC::_ANTENNA_TYPE& a) override {
    // The texts adjoin, 5 + 31 = 36 and 36 + 11 = 47, where the code byte follows.
    out_.push_back(crtFormat("rec 8 %s|%s code %u %.4f %.4f", a.head.text(5, 31).c_str(), a.head.text(36, 11).c_str(),
                       a.head.u8(47), a.head.f32(49), a.head.f32(53)));
    return 0;
  }
  int OnReadAntennaHeightRecord(const NavraC::_ANTENNA_HEIGHT& r) override {
    out_.push_back(crtFormat("rec 9 %.4f %u", r.f32(5), r.u8(9)));
    return 0;
  }
  int OnReadDateTimeInitPosRecord(const NavraC::_DATE_TIME_INITPOS& r, CQrdTrack* track) override {
    out_.push_back(crtFormat("rec 10 %u %u %.9f %.9f %.4f %s", r.u16(5), r.u32(7), r.f64(11), r.f64(19), r.f64(27),
                       trackRef(scan_, track).c_str()));
    return 0;
  }
  int OnReadPointRecord(const NavraC::_POINT& p) override {
    // The number is taken from byte 4 of the record instead of being fixed, so the line shows the
    // type that the record itself carries.
    out_.push_back(crtFormat("rec %u %s kind %X %.9f %.9f %.4f", p.u8(4), p.text(19, 21).c_str(), p.kindFlags(), p.f64(52),
                       p.f64(60), p.f64(68)));
    return 0;
  }
  int OnReadEphemerisRecord(const NavraC::_EPHEMERIS& r) override {
    // The mask keeps the low ten bits, the width of a GPS IODC: 0x1405 gives 5.
    out_.push_back(crtFormat("rec 15 prn %u week %u toe %u iodc %u", r.u8(5), r.u16(9), r.u32(113), r.u16(23) & 0x3FF));
    return 0;
  }
  int OnReadAlmanacRecord(const NavraC::_ALMANAC& r) override {
    out_.push_back(crtFormat("rec 21 prn %u week %u", r.u8(11), r.u16(5)));
    return 0;
  }
  int OnReadIonoUTCRecord(const NavraC::_IONO_UTC& r) override {
    // Signed as well, since a leap second count is stored as a signed byte.
    out_.push_back(crtFormat("rec 22 leap %d", static_cast<std::int8_t>(r.u8(32))));
    return 0;
  }
  int OnReadLoggingRate(const NavraC::_LOGGING_RATE& r) override {
    out_.push_back(crtFormat("rec 28 %u", r.u32(5)));
    return 0;
  }
  int OnReadObsFullRecord(const NavraC::_OBSERVATION_FULL& o) override {
    std::string line = crtFormat("rec 20 %u %u %u %u", o.u16(5), o.u32(7), o.u8(11), o.count());
    // One group per channel, with its fields read relative to the channel's start c. They run up
    // to the four bytes at c + 11. A record without channels gives the four leading numbers alone.
    for (std::size_t i = 0; i < o.count(); ++i) {
      const std::size_t c = o.channel(i);
      line += crtFormat(" %X:%u:%u:%u:%d:%d", o.u16(c), o.u8(c + 2), o.u32(c + 3), o.u16(c + 7), o.i16(c + 9), o.i32(c + 11));
    }
    out_.push_back(line);
    return 0;
  }
  int OnReadObsCompRecord(const NavraC::_OBSERVATION_COMP& o) override {
    std::string line = crtFormat("rec 19 %u %u %u %u", o.u16(5), o.u32(7), o.u8(11), o.count());
    for (std::size_t i = 0; i < o.count(); ++i) {
      const std::size_t c = o.channel(i);
      // The compact form differs from record 20 after c + 2: a 16-bit field stands where the full
      // form has 32 bits, so the later offsets and the column meanings don't carry over from
      // there.
      line += crtFormat(" %X:%u:%u:%u:%d:%u:%u:%d", o.u16(c), o.u8(c + 2), o.u16(c + 3), o.u32(c + 5), o.i16(c + 9),
                  o.u8(c + 11), o.u32(c + 12), o.i16(c + 16));
    }
    out_.push_back(line);
    return 0;
  }
  int OnReadEnd() override {
    out_.push_back("end");
    return 0;
  }

 private:
  CQrdScan& scan_;
  std::vector<std::string>& out_;
};

// The counterpart for the newer generation, with type numbers from 101 up. Several callbacks here
// bring the track along, and its index closes the line. Many texts are read with wideText, where
// the older records use text.
class NewerSink : public IQrd4ReadSink {
 public:
  NewerSink(CQrdScan& scan, std::vector<std::string>& out) : scan_(scan), out_(out) {}
  int OnReadHeaderRecord(const NavraG::_HEADER& h) override {
    out_.push_back(crtFormat("rec 101 main %u entries %zu text %s", h.mainVersion(), h.entries.size(), h.text.c_str()));
    return 0;
  }
  int OnReadJobRecord(const NavraG::_JOB& r) override {
    // The two fields adjoin: 208 + 66 = 274.
    out_.push_back("rec 102 " + r.wideText(208, 66) + "|" + r.wideText(274, 66));
    return 0;
  }
  int OnReadSystemRecord(const NavraG::_ssSYSTEM& r) override {
    out_.push_back(crtFormat("rec 104 site %s serial %u receiver %u firmware %u", r.wideText(29, 29).c_str(), r.u32(58),
                       r.u8(62), r.u32(17)));
    return 0;
  }
  int OnReadDiagnosticRecord(const NavraG::_DIAGNOSTIC& r) override {
    out_.push_back(crtFormat("rec 105 %u %u temp %d used %u free %u", r.u16(5), r.u32(7), r.i16(17), r.u32(19), r.u32(23)));
    return 0;
  }
  int OnReadAntennaTypeRecord(const NavraG::_ANTENNA_TYPE& a, CQrdTrack* track) override {
    // Two neighbouring names with different encodings: the wide one fills 6 to 67, the narrow one
    // 68 to 99, and the code byte follows at 100.
    out_.push_back(crtFormat("rec 108 %s|%s code %u %.4f %.4f %s", a.head.wideText(6, 62).c_str(), a.head.text(68, 32).c_str(),
                       a.head.u8(100), a.head.f32(135), a.head.f32(139), trackRef(scan_, track).c_str()));
    return 0;
  }
  int OnReadAntennaHeightRecord(const NavraG::_ANTENNA_HEIGHT& r, CQrdTrack* track) override {
    out_.push_back(crtFormat("rec 109 %.4f %u %s", r.f32(6), r.u8(10), trackRef(scan_, track).c_str()));
    return 0;
  }
  int OnReadDateTimeInitPosRecord(const NavraG::_DATE_TIME_INITPOS& r, CQrdTrack* track) override {
    out_.push_back(crtFormat("rec 110 %u %u %.9f %.9f %.4f %s", r.u16(5), r.u32(7), r.f64(12), r.f64(20), r.f64(28),
                       trackRef(scan_, track).c_str()));
    return 0;
  }
  int OnReadPointRecord(const NavraG::_POINT& p, CQrdTrack* track) override {
    out_.push_back(crtFormat("rec 113 %s kind %X %.9f %.9f %.4f %s", p.wideText(29, 38).c_str(), p.kindFlags(), p.f64(92),
                       p.f64(100), p.f64(108), trackRef(scan_, track).c_str()));
    return 0;
  }
  int OnReadEphemerisRecord(const NavraG::_EPHEMERIS& r) override {
    // The prn sits at byte 6 here and at 5 in the older record; the other three offsets are the
    // same, and so is the ten-bit mask.
    out_.push_back(crtFormat("rec 115 prn %u week %u toe %u iodc %u", r.u8(6), r.u16(9), r.u32(113), r.u16(23) & 0x3FF));
    return 0;
  }
  int OnReadAlmanacRecord(const NavraG::_ALMANAC& r) override {
    out_.push_back(crtFormat("rec 121 prn %u week %u", r.u8(12), r.u16(5)));
    return 0;
  }
  int OnReadIonoUTCRecord(const NavraG::_IONO_UTC&) override {
    out_.push_back("rec 122");
    return 0;
  }
  int OnReadSurveyRecord(const NavraG::_SURVEY&) override {
    out_.push_back("rec 130");
    return 0;
  }
  int OnReadLoggingRate(const NavraG::_LOGGING_RATE& r, CQrdTrack* track) override {
    out_.push_back(crtFormat("rec 128 %u %s", r.u32(6), trackRef(scan_, track).c_str()));
    return 0;
  }
  int OnReadObservationRecord(const NavraG::_OBSERVATION& o) override {
    std::string line = crtFormat("rec 120 %u %u %u %u %u %u", o.u16(5), o.u32(7), o.u8(13), o.u8(14), o.count(),
                           o.frequencyMask());
    for (std::size_t i = 0; i < o.count(); ++i) {
      const std::size_t c = o.channel(i);
      // The first channel field is 32 bits wide here, so the following offsets differ from both
      // older observation forms. Not every byte is printed: the ones from c + 5 to c + 8 and at c
      // + 10 are passed over.
      line += crtFormat(" %X:%u:%u:%u:%u:%d:%d", o.u32(c), o.u8(c + 4), o.u8(c + 9), o.u32(c + 11), o.u16(c + 15),
                  o.i16(c + 17), o.i32(c + 19));
    }
    out_.push_back(line);
    return 0;
  }
  int OnReadEnd() override {
    out_.push_back("end");
    return 0;
  }

 private:
  CQrdScan& scan_;
  std::vector<std::string>& out_;
};

// Serves both generations, as the two readers share the calls used here. Sink has to be the one
// whose callbacks fit Reader.
template <typename Reader, typename Sink>
std::vector<std::string> dumpWith(const std::string& path, int generation) {
  std::vector<std::string> out;
  // Kept apart from out, and appended once the summary is in place.
  std::vector<std::string> records;
  // Reader and sink need each other: the sink refers to the reader for trackRef, and the reader
  // takes the sink's address. So the reader is first built without a sink, and a second one that
  // has it is then assigned over the same object, which keeps the sink's reference valid.
  Reader reader(nullptr, 1);
  Sink sink(reader, records);
  reader = Reader(&sink, 1);
  // Has to follow the assignment above, which replaces the reader's state, and come before Scan,
  // which it configures.
  reader.SetScanInfo(kScanAll);
  const int scanned = reader.Scan(path.c_str());
  // Taken straight after Scan, before CloseScan and the second pass over the file.
  summary(reader, generation, out);
  reader.CloseScan();
  // Comes between the two passes, while counts is called after Read, so its figures are taken
  // after this reset and the second pass.
  reader.ClearCounter();
  const int read = reader.Read(path.c_str());
  out.insert(out.end(), records.begin(), records.end());
  counts(reader, out);
  // Any non-zero return is printed as 1: "result 1 0" means that the scan worked and the read did
  // not. The dump continues after a failure, so the lines gathered until then are still returned.
  out.push_back(crtFormat("result %d %d", scanned ? 1 : 0, read ? 1 : 0));
  CString error;
  reader.GetError(error);
  if (!error.empty()) out.push_back("error " + error);
  return out;
}

}  // namespace

// The older format is tried first and the newer one when that check refuses. The probing readers
// are temporaries, and dumpWith builds its own. A file that neither accepts gives an empty vector,
// which can't be mistaken for a dump, as that has at least its "generation" line.
std::vector<std::string> dumpRawFile(const std::string& path) {
  if (CQrdRead().ChkQrd(path.c_str())) return dumpWith<CQrdRead, OlderSink>(path, 1);
  if (CQrd4Read().ChkQrd(path.c_str())) return dumpWith<CQrd4Read, NewerSink>(path, 2);
  return {};
}

}  // namespace qrddump
