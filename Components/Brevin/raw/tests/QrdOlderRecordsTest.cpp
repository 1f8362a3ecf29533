// Versions and record layouts of the older generation, on files built record by record.

#include "Components/Brevin/raw/QrdRead.h"
#include "Components/Brevin/raw/tests/RawTestFiles.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using rawtest::Bytes;

// Keeps copies of what the reader delivers, so tests can look at the records after the reader and
// its temporary file are gone. Each handler here returns 0.
class Capture : public IQrdReadSink {
 public:
  int OnReadHeaderRecord(const NavraC::_HEADER& h) override {
    header = h;
    return 0;
  }
  int OnReadSystemRecord(const NavraC::_ssSYSTEM& s) override {
    systems.push_back(s);
    return 0;
  }
  int OnReadDateTimeInitPosRecord(const NavraC::_DATE_TIME_INITPOS& r, CQrdTrack*) override {
    dateTimes.push_back(r);
    return 0;
  }
  int OnReadPointRecord(const NavraC::_POINT& p) override {
    points.push_back(p);
    return 0;
  }
  int OnReadObsFullRecord(const NavraC::_OBSERVATION_FULL& o) override {
    full.push_back(o);
    return 0;
  }
  int OnReadObsCompRecord(const NavraC::_OBSERVATION_COMP& o) override {
    compact.push_back(o);
    return 0;
  }
  int OnReadLoggingRate(const NavraC::_LOGGING_RATE& r) override {
    // Offset 5 is where loggingRate() puts the interval in milliseconds.
    rates.push_back(r.u32(5));
    return 0;
  }
  int OnReadDiagnosticRecord(const NavraC::_DIAGNOSTIC&) override {
    ++diagnostics;
    return 0;
  }
  // Stays empty when no header was delivered, which a default header could not show.
  std::optional<NavraC::_HEADER> header;
  std::vector<NavraC::_ssSYSTEM> systems;
  std::vector<QrdImage> dateTimes;
  std::vector<NavraC::_POINT> points;
  std::vector<NavraC::_OBSERVATION_FULL> full;
  std::vector<NavraC::_OBSERVATION_COMP> compact;
  std::vector<std::uint32_t> rates;
  int diagnostics = 0;
};

// Reads the records behind a header with the given entries and format.
int readOlder(Capture& sink, const std::vector<Bytes>& records, std::vector<std::uint16_t> entries = rawtest::olderEntries(),
              std::uint8_t format = 0x11, CQrdRead* readerOut = nullptr) {
  // Each file starts with a header and one intact date/time record, because a file without the
  // latter is refused. A test that counts date/time records must therefore allow for this first
  // one.
  testsupport::TempDir dir;
  std::vector<Bytes> all = {rawtest::olderHeader(entries, format), rawtest::olderDateTime(2138, 1000, 0.9, 0.1, 40.0)};
  all.insert(all.end(), records.begin(), records.end());
  const std::string path = rawtest::save(dir, "t.o21", rawtest::olderFile(all));
  // The 1 turns the record counters on.
  CQrdRead reader(&sink, 1);
  const int result = reader.Read(path.c_str());
  // The reader ends with this function; the copy lets a test ask for the counters afterwards.
  if (readerOut) *readerOut = reader;
  return result;
}

// The layout of main version 2: 84 bytes of head with the entry count in byte 83, then one entry
// of 34 bytes.
Bytes systemV2() {
  qrdgen::RawRecord r(4, 84 + 34);
  r.text(30, "AB12", 5).u32(35, 42).u8(39, 3).u8(83, 1);
  return r.sealed();
}

// The layout of main version 1: a head of only 41 bytes with the count in byte 40, then n entries
// of 34 bytes. Each entry starts with its own mark, 0xA0, 0xA1 and so on, so a test can tell which
// one it got.
Bytes systemV1(int n) {
  qrdgen::RawRecord r(4, static_cast<std::uint16_t>(41 + 34 * n));
  r.text(30, "AB12", 5).u8(40, static_cast<std::uint8_t>(n));
  for (int i = 0; i < n; ++i) r.u8(41 + 34 * i, static_cast<std::uint8_t>(0xA0 + i));
  return r.sealed();
}

Bytes loggingRate(std::uint32_t ms) {
  qrdgen::RawRecord r(28, 17);
  r.u32(5, ms);
  return r.sealed();
}

// Type in the low byte, version in the high byte: entry(4, 0x11) gives 0x1104.
std::uint16_t entry(std::uint8_t type, std::uint8_t version) { return static_cast<std::uint16_t>(type | (version << 8)); }

TEST(QrdOlderVersions, HeaderFormatVersion) {
  struct Case {
    std::uint8_t format;
    // Serves both as the expected return value and as the number of system records that arrive.
    int accepted;
  } cases[] = {{0x11, 1}, {0x31, 1}, {0x12, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Capture sink;
    EXPECT_EQ(readOlder(sink, {systemV2()}, rawtest::olderEntries(), c.format), c.accepted);
    // A refused format must stop the pass before the sink sees anything, the header included.
    EXPECT_EQ(sink.header.has_value(), c.accepted == 1);
    if (sink.header) {
      EXPECT_EQ(sink.header->formatVersion(), 0x21);  // 0x31 is shown as 0x21
    }
    EXPECT_EQ(sink.systems.size(), static_cast<std::size_t>(c.accepted));
  }
}

TEST(QrdOlderVersions, LoggingRateIsDeclaredByTheReader) {
  Capture sink;
  std::vector<std::uint16_t> entries = rawtest::olderEntries();  // types 2 to 27: no 28
  ASSERT_EQ(readOlder(sink, {loggingRate(5000)}, entries), 1);
  ASSERT_TRUE(sink.header.has_value());
  // Type 28 is 0x1C, so the reader has added an entry for it with version 0x11.
  EXPECT_EQ(sink.header->entries.back(), 0x111C);
  EXPECT_EQ(sink.header->entries.size(), entries.size() + 1);
  // The count in byte 25 of the header has to grow with the list, or the two would contradict each
  // other.
  EXPECT_EQ(sink.header->head.u8(25), entries.size() + 1);
  EXPECT_EQ(sink.rates, std::vector<std::uint32_t>{5000});
}

TEST(QrdOlderVersions, SystemDeclaredWithVersionZero) {
  std::vector<std::uint16_t> entries = {entry(4, 0x00), entry(10, 0x11), entry(19, 0x00)};
  Capture sink;
  CQrdRead reader;
  // Both layouts are offered, so the refusal cannot come from the layout of one of them.
  ASSERT_EQ(readOlder(sink, {systemV2(), systemV1(1)}, entries, 0x11, &reader), 1);
  EXPECT_TRUE(sink.systems.empty());  // type 4 is refused on a version mismatch
  ASSERT_TRUE(sink.header.has_value());
  // The sink is shown version 0x12 for type 4 and 0x21 for type 19 in place of the declared 0, yet
  // the records of type 4 are still refused.
  EXPECT_EQ(sink.header->entries[0], 0x1204);  // the sink's copy of the list
  EXPECT_EQ(sink.header->entries[2], 0x2113);
  // Start values of 9 make the sum 18 if the call writes nothing, so the check for 0 proves that
  // it did.
  unsigned long good = 9, bad = 9;
  ASSERT_EQ(reader.GetRecordStatistic(4, good, bad), 1);
  EXPECT_EQ(good + bad, 0u);  // version refusals are not counted
}

TEST(QrdOlderVersions, UndeclaredTypeGetsVersionZero) {
  qrdgen::RawRecord diagnostic(5, 26);
  qrdgen::RawRecord timeZone(25, 9);
  qrdgen::RawRecord ephemeris(15, 133);
  struct Case {
    const char* name;
    Bytes record;
    bool arrives;
  } cases[] = {{"diagnostic: refused on a mismatch", diagnostic.sealed(), false},
               {"ephemeris: read in spite of it", ephemeris.sealed(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Adds a counter for ephemeris records, which Capture itself does not handle.
    class Counting : public Capture {
     public:
      int OnReadEphemerisRecord(const NavraC::_EPHEMERIS&) override { return ++ephemerides; }
      int ephemerides = 0;
    } sink;
    // Only type 10 is declared, so both records below are of a type the header does not list.
    ASSERT_EQ(readOlder(sink, {c.record}, {entry(10, 0x11)}), 1);
    // Each case sends a single record, so the sum of both counters tells whether it arrived.
    EXPECT_EQ(sink.diagnostics + sink.ephemerides, c.arrives ? 1 : 0);
  }
}

TEST(QrdOlderLayouts, SystemMainVersionOneIsNormalised) {
  Capture sink;
  std::vector<std::uint16_t> entries = rawtest::olderEntries();
  // The list starts with type 2, so the third entry is the one for type 4.
  entries[2] = entry(4, 0x11);
  ASSERT_EQ(readOlder(sink, {systemV1(2)}, entries), 1);
  ASSERT_EQ(sink.systems.size(), 1u);
  const NavraC::_ssSYSTEM& s = sink.systems[0];
  // The length is rewritten for the version 2 layout: 84 + 2 * 34 = 152.
  EXPECT_EQ(s.head.u16(2), 152);
  // The old count in byte 40 must be cleared too, since it now stands in byte 83.
  for (std::size_t at = 40; at <= 82; ++at) EXPECT_EQ(s.head.u8(at), 0) << at;
  EXPECT_EQ(s.head.u8(83), 2);
  ASSERT_EQ(s.entries.size(), 2u);
  // The mark of the second entry shows that the entries moved as a whole behind the longer head.
  EXPECT_EQ(s.entries[1].u8(0), 0xA1);
  EXPECT_EQ(s.head.text(30, 5), "AB12");
}

TEST(QrdOlderLayouts, PointWithIdAndCoordinates) {
  qrdgen::RawRecord r(13, 19 + 21 + 27);
  // The id takes bytes 19 to 39 and the coordinate block 40 to 66, its three doubles starting at
  // 43, 51 and 59.
  r.u16(15, 0x009).u16(17, 0x0001).text(19, "PT7", 21).f64(43, 0.5).f64(51, -0.25).f64(59, 123.5);
  const Bytes point = r.sealed();
  ASSERT_EQ(point.size(), 19u + 21 + 27 + 2);
  Capture sink;
  ASSERT_EQ(readOlder(sink, {point}), 1);
  ASSERT_EQ(sink.points.size(), 1u);
  const NavraC::_POINT& p = sink.points[0];
  EXPECT_EQ(p.text(19, 21), "PT7");
  // In the delivered image the coordinates stand 9 bytes further on than in the file, at 52, 60
  // and 68.
  EXPECT_EQ(p.f64(52), 0.5);
  EXPECT_EQ(p.f64(60), -0.25);
  EXPECT_EQ(p.f64(68), 123.5);
  EXPECT_EQ(p.kindFlags(), 0x0801);
  // The checksum follows the data at bytes 67 and 68 of the file but has a fixed place at 132 in
  // the image.
  EXPECT_EQ(p.u16(132), static_cast<std::uint16_t>(point[67] | (point[68] << 8)));
}

TEST(QrdOlderLayouts, FullObservationChannels) {
  // Flags 0x8C80: PRN 18, measurement on L1 C/A, no Doppler, tracked: 11 raw bytes.
  qrdgen::RawRecord r(20, 12 + 11 + 15);
  // The first channel fills bytes 12 to 22. The top five bits of its flags hold the PRN less one:
  // 0x8C80 >> 11 is 17, so PRN 18.
  r.u16(5, 2138).u32(7, 5000).u16(12, 0x8C80).u8(14, 0x48).u32(15, 123456).u16(19, 0x4000).i16(21, -77);
  // The second channel starts right behind at 23 and takes 15 bytes, as it also carries the four
  // bytes of Doppler.
  r.u16(23, 0x0CD0).u8(25, 0x50).u32(26, 99).u16(30, 1).i16(32, 5).i32(34, -4096);
  Capture sink;
  ASSERT_EQ(readOlder(sink, {r.sealed()}), 1);
  ASSERT_EQ(sink.full.size(), 1u);
  const NavraC::_OBSERVATION_FULL& o = sink.full[0];
  EXPECT_EQ(o.count(), 2);
  EXPECT_EQ(o.u8(13), 0x05);  // L1 C/A and L2
  EXPECT_EQ(o.u16(o.channel(0)), 0x8C80);
  EXPECT_EQ(o.u32(o.channel(0) + 3), 123456u);
  EXPECT_EQ(o.i16(o.channel(0) + 9), -77);
  // The file has no Doppler for this channel, so its place in the image must read 0 and not the
  // start of the next channel.
  EXPECT_EQ(o.i32(o.channel(0) + 11), 0);
  EXPECT_EQ(o.u16(o.channel(1)), 0x0CD0);
  EXPECT_EQ(o.i32(o.channel(1) + 11), -4096);
}

TEST(QrdOlderLayouts, CompactObservationChannels) {
  // 0x0011 carries both blocks (18 bytes), 0 only its flags (2 bytes).
  qrdgen::RawRecord r(19, 12 + 18 + 2 + 18);
  // The first channel runs from 12 to 29, the empty one takes 30 and 31, and the third starts at
  // 32.
  r.u16(5, 2138).u32(7, 5000).u16(12, 0x0011).u8(14, 0x30).u16(15, 7).u32(17, 4096).i16(21, 3);
  r.u8(23, 0x28).u32(24, 8192).i16(28, -3);
  r.u16(30, 0x0000);
  r.u16(32, 0x0811).u16(35, 9);
  Capture sink;
  ASSERT_EQ(readOlder(sink, {r.sealed()}), 1);
  ASSERT_EQ(sink.compact.size(), 1u);
  const NavraC::_OBSERVATION_COMP& o = sink.compact[0];
  EXPECT_EQ(o.count(), 3);
  EXPECT_EQ(o.u16(o.channel(0) + 3), 7);
  EXPECT_EQ(o.u32(o.channel(0) + 5), 4096u);
  EXPECT_EQ(o.u32(o.channel(0) + 12), 8192u);
  EXPECT_EQ(o.i16(o.channel(0) + 16), -3);
  EXPECT_EQ(o.u16(o.channel(1)), 0);
  // Comes out right only if the reader stepped over the empty channel by 2 bytes and not by 18.
  EXPECT_EQ(o.u16(o.channel(2)), 0x0811);
  EXPECT_EQ(o.u16(o.channel(2) + 3), 9);
}

TEST(QrdOlderLayouts, ObservationRefusals) {
  struct Case {
    const char* name;
    int channels;
    std::uint16_t cutBy;
  } cases[] = {{"24 channels", 24, 0}, {"25 channels", 25, 0}, {"channel cut by the record's end", 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each channel takes 11 bytes. Two channels need 12 + 22 = 34 bytes, and cutBy leaves 33, so
    // the second one lacks its last byte.
    qrdgen::RawRecord r(20, static_cast<std::uint16_t>(12 + 11 * c.channels - c.cutBy));
    r.u16(5, 2138).u32(7, 5000);
    // The channel number goes into the top five bits, so every channel has a PRN of its own.
    for (int i = 0; i < c.channels; ++i) r.u16(12 + 11 * i, static_cast<std::uint16_t>((i << 11) | 0x80));
    Capture sink;
    readOlder(sink, {r.sealed()});
    // 24 channels are the most a record may have; one more, or a channel cut short, refuses the
    // whole record and not just that channel.
    EXPECT_EQ(sink.full.size(), c.channels <= 24 && c.cutBy == 0 ? 1u : 0u);
  }
}

TEST(QrdOlderLayouts, DateTimePlausibilityFallback) {
  struct Case {
    const char* name;
    std::uint16_t week;
    bool intact;
    bool arrives;
  } cases[] = {{"intact", 2138, true, true},
               {"bad checksum, week 900", 900, false, true},
               {"bad checksum, week 800", 800, false, false},
               {"bad checksum, week 2000", 2000, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Capture sink;
    // With intact false the checksum is wrong, and then the week decides: 900 is still accepted,
    // 800 and 2000 are not.
    readOlder(sink, {rawtest::olderDateTime(c.week, 1000, 0.8, -1.5, 400.0, c.intact)});
    // The first date/time record is the one every test file starts with.
    ASSERT_GE(sink.dateTimes.size(), 1u);
    EXPECT_EQ(sink.dateTimes.size(), c.arrives ? 2u : 1u);
  }
}

TEST(QrdOlderLayouts, AntennaNamesOfTheTable) {
  CString name = "kept";
  // A type outside the table gives 0 and clears the name, so the caller's old text does not
  // survive.
  EXPECT_EQ(CQrdRead::GetAntennaByType(0, name), 0);
  EXPECT_EQ(name, "");
  name = "kept";
  EXPECT_EQ(CQrdRead::GetAntennaByType(18, name), 0);
  EXPECT_EQ(name, "");
  ASSERT_EQ(CQrdRead::GetAntennaByType(1, name), 1);
  // The name has a fixed width of 20 characters, with the last four, from position 16, holding
  // "NONE".
  EXPECT_EQ(name.size(), 20u);
  EXPECT_EQ(name.substr(16), "NONE");
  ASSERT_EQ(CQrdRead::GetAntennaByType(15, name), 1);  // a model of more than 13 characters
  EXPECT_EQ(name.find(' '), std::string::npos);
}

TEST(QrdOlderCounters, StoredForm) {
  // With the counters off only the two leading words are stored: the format, 1, and the number of
  // pairs, 0.
  CQrdRead off(nullptr, 0);
  EXPECT_EQ(off.GetSize(), 8u);
  unsigned char image[8] = {};
  ASSERT_EQ(off.Save(image), 1);
  EXPECT_EQ(image[0], 1);
  EXPECT_EQ(image[4], 0);

  CQrdRead on(nullptr, 1);
  // Two words, then a pair of 4-byte counts for each of the types 0 to 28, which makes 240 bytes.
  EXPECT_EQ(on.GetSize(), 8u + 8 * 29);
  std::vector<unsigned char> stored(on.GetSize());
  stored[0] = 1;
  stored[4] = 29;
  // The pair of type 20 starts at 8 + 8 * 20 = 168, the good count first and the bad count 4 bytes
  // later.
  stored[8 + 8 * 20] = 7;  // good of type 20
  stored[12 + 8 * 20] = 2;  // bad of type 20
  ASSERT_EQ(on.Load(stored.data(), stored.size()), 1);
  unsigned long good = 0, bad = 0;
  ASSERT_EQ(on.GetRecordStatistic(20, good, bad), 1);
  EXPECT_EQ(good, 7u);
  EXPECT_EQ(bad, 2u);
  // 29 is the first type without a pair.
  EXPECT_EQ(on.GetRecordStatistic(29, good, bad), 0);

  struct Case {
    const char* name;
    std::uint32_t format, n;
    std::size_t length;
  } refused[] = {{"format 2", 2, 1, 16}, {"30 pairs", 1, 30, 8 + 8 * 30}, {"pairs past the image", 1, 29, 8 + 8 * 28},
                 {"shorter than the words", 1, 0, 7}};
  // In the third case 29 pairs need 240 bytes but only 232 are given, so the number of pairs has
  // to be checked against the length.
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    // At least 8 bytes are set aside so that writing byte 4 stays in bounds, while Load is still
    // told the shorter length of 7.
    std::vector<unsigned char> image2(std::max<std::size_t>(c.length, 8), 0);
    image2[0] = static_cast<unsigned char>(c.format);
    image2[4] = static_cast<unsigned char>(c.n);
    EXPECT_EQ(on.Load(image2.data(), c.length), 0);
  }
  // A null image is refused whatever length comes with it.
  EXPECT_EQ(on.Load(nullptr, 100), 0);
  EXPECT_EQ(on.Save(nullptr), 0);
}

}  // namespace
