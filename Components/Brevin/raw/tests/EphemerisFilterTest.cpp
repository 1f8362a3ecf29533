/*
 * Checks the filter that lets each satellite ephemeris through once, and the navigation objects
 * that read ephemeris fields out of raw records. The filter is keyed by satellite, week and time
 * of ephemeris, and its tests cover lookup, removal and the stored bytes. The navigation tests
 * build one synthetic record, place the satellite number where each generation expects it, and run
 * the same field checks on both readers. Short records and accuracy indices beyond the table
 * complete the edge cases.
 */
#include "Components/Brevin/raw/EphemerisFilter.h"
#include "Components/Brevin/raw/QrdNavigation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Save gets no buffer length, so the size has to be taken from GetSize of the same, unchanged
// filter.
Bytes saved(const CEphemerisFilter& filter) {
  Bytes bytes(filter.GetSize());
  EXPECT_EQ(filter.Save(bytes.data()), 1);
  return bytes;
}

// Exists both asks and records: the first call for a key returns 0 and remembers it, the next
// returns 1. Calling it just to look therefore changes the filter.
TEST(EphemerisFilter, EachEphemerisPassesOnce) {
  CEphemerisFilter filter;
  EXPECT_EQ(filter.Exists(5, 2138, 7200), 0);
  EXPECT_EQ(filter.Exists(5, 2138, 7200), 1);
  EXPECT_EQ(filter.Exists(5, 2139, 7200), 0) << "same time of ephemeris, another week";
  EXPECT_EQ(filter.Exists(6, 2138, 7200), 0) << "another satellite";
  EXPECT_EQ(filter.Exists(32, 2138, 7200), 0);
  // Forgetting a key lets the same ephemeris through again.
  filter.Remove(5, 2138, 7200);
  EXPECT_EQ(filter.Exists(5, 2138, 7200), 0);
  filter.Clear();
  // An empty filter still stores a 4-byte count for each of the 32 satellites, which gives 128
  // bytes.
  EXPECT_EQ(filter.GetSize(), 128u);
  EXPECT_EQ(filter.Exists(32, 2138, 7200), 0);
}

// Numbers outside 1 to 32 are reported as already present from the first call on, so a caller
// skips them. Removing one has no effect, and the size stays at that of an empty filter.
TEST(EphemerisFilter, SatellitesOutsideGpsNeverPass) {
  CEphemerisFilter filter;
  for (std::uint8_t satellite : {0, 33, 255}) {
    SCOPED_TRACE(int(satellite));
    EXPECT_EQ(filter.Exists(satellite, 2138, 7200), 1);
    EXPECT_EQ(filter.Exists(satellite, 2138, 7200), 1);
    filter.Remove(satellite, 2138, 7200);
  }
  EXPECT_EQ(filter.GetSize(), 128u) << "nothing recorded";
}

// Satellites follow in order, each as a 4-byte count and then its 8-byte keys. Two keys for one
// satellite add 16 bytes to the 128 of the counts.
TEST(EphemerisFilter, StoredForm) {
  CEphemerisFilter empty;
  EXPECT_EQ(saved(empty), Bytes(128, 0));
  EXPECT_EQ(empty.Save(nullptr), 0);

  CEphemerisFilter filter;
  // The later week is recorded first; the stored keys must nevertheless be ascending.
  filter.Exists(2, 0x0102, 0x03040506);
  filter.Exists(2, 0x0101, 9);
  const Bytes bytes = saved(filter);
  ASSERT_EQ(bytes.size(), 128u + 16u);
  // Starts at byte 4, after the zero count of satellite 1. Each key has the time of ephemeris in
  // its low four bytes and the week in its high four, so week 0x0101 precedes 0x0102.
  const Bytes satelliteTwo{2, 0, 0, 0, 9, 0, 0, 0, 0x01, 0x01, 0, 0, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0, 0};
  EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 24), satelliteTwo);

  CEphemerisFilter loaded;
  std::size_t consumed = 0;
  ASSERT_EQ(loaded.Load(bytes.data(), bytes.size(), &consumed), 1);
  EXPECT_EQ(consumed, bytes.size());
  // Compared before the Exists call below, because that call would itself record a key that was
  // missing.
  EXPECT_EQ(saved(loaded), bytes);
  EXPECT_EQ(loaded.Exists(2, 0x0101, 9), 1) << "a stored ephemeris counts as written";
  EXPECT_EQ(loaded.Load(nullptr, 128), 0);
}

TEST(EphemerisFilter, StoredFormsThatDoNotFitLeaveTheFilterUnchanged) {
  CEphemerisFilter filter;
  filter.Exists(2, 10, 1);
  filter.Exists(2, 10, 2);
  const Bytes good = saved(filter);
  Bytes unordered = good;
  // Satellite 2 has its count at bytes 4 to 7 and its keys at 8 and 16. Swapping the low bytes
  // turns the times 1, 2 into 2, 1 and breaks the ascending order.
  std::swap(unordered[8], unordered[16]);
  Bytes hugeCount = good;
  // High byte of satellite 2's count, which becomes 0x40000002 with two keys present.
  hugeCount[7] = 0x40;
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"cut in the counts", Bytes(good.begin(), good.begin() + 100)},
      {"cut in a key", Bytes(good.begin(), good.end() - 1)},
      {"keys out of order", unordered},
      {"count beyond the bytes", hugeCount},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CEphemerisFilter target;
    target.Exists(1, 1, 1);
    EXPECT_EQ(target.Load(c.bytes.data(), c.bytes.size()), 0);
    // 128 bytes of counts plus the one 8-byte key recorded before Load, so nothing was added or
    // lost.
    EXPECT_EQ(target.GetSize(), 136u);
  }
}

// The bytes are copied because a float cannot portably be viewed as an integer through a pointer
// cast.
void putF32(QrdImage& image, std::size_t at, float value) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &value, 4);  // the record is little-endian, as is every supported host
  image.put(at, bytes, 4);
}

// An ephemeris record with a distinct value in every field.
QrdImage ephemerisRecord(std::size_t prnAt) {
  // The last field is a 4-byte float at offset 129, so the record ends at 133.
  QrdImage record(133);
  // The position of the satellite number is the one difference between the generations here; the
  // fields from offset 7 on are shared.
  record.putU8(prnAt, 17);
  record.putU16(7, 0);
  record.putU16(9, 2138);
  record.putU16(11, 20);
  record.putU16(19, 1);
  record.putU16(21, 1);
  // Bits above the ten of the IODC are set on purpose: 0x0523 must read as IODC 0x123 after
  // masking, and its low byte 0x23 as the IODE.
  record.putU16(23, 0x0523);
  putF32(record, 25, -1.0e-8f);
  record.putF64(29, 1.25);
  putF32(record, 37, 4.5e-9f);
  record.putF64(41, 0.0125);
  record.putF64(49, 5153.5);
  record.putF64(57, -2.5);
  record.putF64(65, 0.96);
  record.putF64(73, 0.75);
  putF32(record, 81, -8.0e-9f);
  putF32(record, 85, 2.0e-10f);
  putF32(record, 89, 1.5e-6f);
  putF32(record, 93, 2.5e-6f);
  putF32(record, 97, 250.0f);
  putF32(record, 101, -30.0f);
  putF32(record, 105, 3.0e-8f);
  putF32(record, 109, -4.0e-8f);
  record.putU32(113, 417600);
  record.putU32(117, 410000);
  putF32(record, 121, 1.0e-4f);
  putF32(record, 125, 2.0e-12f);
  putF32(record, 129, 0.5f);
  return record;
}

// Runs the getters through tables of member pointers, so value, return code and the refusal of a
// null pointer are checked alike for each field. The tables and ephemerisRecord must change
// together.
void expectFields(INavigation& nav) {
  std::int32_t i = -1;
  std::uint32_t u = 0;
  double d = 0;
  const struct {
    HRESULT (INavigation::*get)(std::int32_t*);
    std::int32_t value;
  } words[] = {{&INavigation::get_Prn, 17},       {&INavigation::get_SvHealth, 0},  {&INavigation::get_GpsWeek, 2138},
               {&INavigation::get_CodesOnL2, 1},  {&INavigation::get_L2PDataFlag, 1},
               {&INavigation::get_Iodc, 0x123},   {&INavigation::get_Iode, 0x23}};
  for (const auto& w : words) {
    EXPECT_EQ((nav.*w.get)(&i), S_OK);
    EXPECT_EQ(i, w.value);
    EXPECT_EQ((nav.*w.get)(nullptr), E_POINTER);
  }
  // Fields stored as 32-bit floats are expected as the widened float, since -1.0e-8f and the
  // double -1.0e-8 differ. Values such as 250.0, -30.0 and 0.5 are exact in both and need no cast.
  // The accuracy comes from index 20, beyond the table, hence 32767.
  const struct {
    HRESULT (INavigation::*get)(double*);
    double value;
  } values[] = {
      {&INavigation::get_SvAccuracy, 32767.0},       {&INavigation::get_Tgd, double(-1.0e-8f)},
      {&INavigation::get_M0, 1.25},                  {&INavigation::get_DeltaN, double(4.5e-9f)},
      {&INavigation::get_Eccentricity, 0.0125},      {&INavigation::get_SqrtA, 5153.5},
      {&INavigation::get_Omega0, -2.5},              {&INavigation::get_I0, 0.96},
      {&INavigation::get_Omega, 0.75},               {&INavigation::get_OmegaDot, double(-8.0e-9f)},
      {&INavigation::get_Idot, double(2.0e-10f)},    {&INavigation::get_Cuc, double(1.5e-6f)},
      {&INavigation::get_Cus, double(2.5e-6f)},      {&INavigation::get_Crc, 250.0},
      {&INavigation::get_Crs, -30.0},                {&INavigation::get_Cic, double(3.0e-8f)},
      {&INavigation::get_Cis, double(-4.0e-8f)},     {&INavigation::get_ClockBias, double(1.0e-4f)},
      {&INavigation::get_ClockDrift, double(2.0e-12f)}, {&INavigation::get_ClockDriftRate, 0.5},
  };
  for (std::size_t k = 0; k < std::size(values); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ((nav.*values[k].get)(&d), S_OK);
    EXPECT_EQ(d, values[k].value);
    EXPECT_EQ((nav.*values[k].get)(nullptr), E_POINTER);
  }
  EXPECT_EQ(nav.get_Toe(&u), S_OK);
  EXPECT_EQ(u, 417600u);
  EXPECT_EQ(nav.get_SecondTime(&u), S_OK);
  EXPECT_EQ(u, 410000u);
  EXPECT_EQ(nav.get_Toe(nullptr), E_POINTER);
  EXPECT_EQ(nav.get_SecondTime(nullptr), E_POINTER);
}

TEST(QrdNavigation, BothGenerationsReadTheirRecord) {
  const QrdImage older = ephemerisRecord(5);
  CQrdNavigation olderNav(older);
  expectFields(olderNav);
  EXPECT_EQ(olderNav.Satellite(), 17);
  EXPECT_EQ(olderNav.Week(), 2138);
  EXPECT_EQ(olderNav.Toe(), 417600u);

  const QrdImage newer = ephemerisRecord(6);
  CQrd4Navigation newerNav(newer);
  expectFields(newerNav);
  // The older reader takes the satellite number from byte 5, but this record has it at byte 6. The
  // result 0 shows that the two classes are not interchangeable.
  CQrdNavigation wrongGeneration(newer);
  std::int32_t prn = -1;
  wrongGeneration.get_Prn(&prn);
  EXPECT_EQ(prn, 0);
}

// Index 7 gives 2^5 = 32 metres and 14 gives 2^12 = 4096, while low odd indices use rounded values
// such as 2.8. From 15 up to the largest 16-bit index the result stays at 32767, so an odd index
// cannot read past the table.
TEST(QrdNavigation, UraTable) {
  const std::pair<std::uint16_t, double> cases[] = {{0, 2.0},     {1, 2.8},      {3, 5.7},       {5, 11.3},
                                                    {7, 32.0},    {14, 4096.0},  {15, 32767.0},  {20, 32767.0},
                                                    {0xFFFF, 32767.0}};
  for (const auto& [index, metres] : cases) EXPECT_EQ(UraIndexToMetres(index), metres) << index;
}

// With 20 bytes, the fields at offsets 113 and 129 lie outside the record. The getters still
// succeed and must write zero, which is why both variables start at 1.
TEST(QrdNavigation, AShortRecordReadsZeros) {
  const QrdImage cut(20);
  CQrd4Navigation nav(cut);
  double d = 1;
  std::uint32_t toe = 1;
  EXPECT_EQ(nav.get_ClockDriftRate(&d), S_OK);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(nav.get_Toe(&toe), S_OK);
  EXPECT_EQ(toe, 0u);
}

}  // namespace
