/*
 * Builds raw receiver files in memory for the reader tests, either whole through the generator or
 * record by record with RawRecord, which is filled at fixed byte offsets and then sealed. The
 * record builders return plain byte vectors that concat joins in the order given, and save writes
 * the result into the temporary folder of the test. Nothing is kept between calls, so equal
 * arguments give equal records.
 */
#include "Components/Brevin/raw/tests/RawTestFiles.h"

#include <gtest/gtest.h>

namespace rawtest {

// With epochsPerTrack at 0 or below, the track list of the options stays as the generator sets it
// up; only a positive count replaces it with the default tracks, each cut to that many epochs.
qrdgen::Options options(qrdgen::Generation generation, int epochsPerTrack) {
  qrdgen::Options o;
  o.generation = generation;
  o.navigationFile = navigationFile();
  if (epochsPerTrack > 0) {
    o.tracks = qrdgen::defaultTracks();
    for (auto& t : o.tracks) t.epochs = epochsPerTrack;
  }
  return o;
}

qrdgen::Output generated(const qrdgen::Options& options) {
  qrdgen::Output out = qrdgen::generate(options);
  // The expectation records a failure but does not stop the test, so the caller still gets the
  // output.
  EXPECT_EQ(out.error, "");
  return out;
}

std::string save(const testsupport::TempDir& dir, const std::string& name, const Bytes& bytes) {
  return dir.write(name, std::string(bytes.begin(), bytes.end()));
}

Bytes concat(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes olderFile(const std::vector<Bytes>& records) {
  Bytes out{0};
  const Bytes body = concat(records);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes olderHeader(const std::vector<std::uint16_t>& entries, std::uint8_t format) {
  // Two bytes per entry follow the 26 fixed ones, so three entries make a length of 32. The count
  // is stored in one byte, which limits the list to 255 entries.
  qrdgen::RawRecord r(1, static_cast<std::uint16_t>(26 + 2 * entries.size()));
  r.u8(24, format).u8(25, static_cast<std::uint8_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) r.u16(26 + 2 * i, entries[i]);
  return r.sealed();
}

std::vector<std::uint16_t> olderEntries() {
  std::vector<std::uint16_t> entries;
  // The type sits in the low byte and its version in the high byte: type 2 becomes 0x1102, type 4
  // becomes 0x1204.
  for (std::uint16_t type = 2; type <= 27; ++type)
    entries.push_back(static_cast<std::uint16_t>(type | ((type == 4 ? 0x12 : 0x11) << 8)));
  return entries;
}

Bytes olderDateTime(std::uint16_t week, std::uint32_t ms, double lat, double lon, double height, bool intact) {
  qrdgen::RawRecord r(10, 36);
  r.u16(5, week).u32(7, ms).f64(11, lat).f64(19, lon).f64(27, height);
  Bytes bytes = r.sealed();
  // Flipped after sealing, so the record is damaged in a way its seal does not account for.
  if (!intact) bytes[36] ^= 0x01;
  return bytes;
}

Bytes newerPrelude(std::uint32_t firmware, std::uint8_t mainVersion) {
  std::vector<std::uint16_t> entries;
  for (std::uint8_t type : {102, 104, 105, 108, 109, 110, 113, 115, 120, 121, 122, 125, 128, 130, 131, 141})
    entries.push_back(static_cast<std::uint16_t>(type | (0x11 << 8)));
  // Sixteen entries give 14 + 32 + 5 = 51 bytes, with the text starting at offset 46.
  qrdgen::RawRecord header(101, static_cast<std::uint16_t>(14 + 2 * entries.size() + 5));
  header.u8(11, mainVersion).u8(13, static_cast<std::uint8_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) header.u16(14 + 2 * i, entries[i]);
  header.text(14 + 2 * entries.size(), "TEST", 5);
  qrdgen::RawRecord job(102, 340);
  qrdgen::RawRecord system(104, 119);
  system.u32(17, firmware).wide(29, "SITE", 29);
  return concat({header.sealed(), job.sealed(), system.sealed()});
}

Bytes newerObservation(std::uint16_t week, std::uint32_t ms, std::uint8_t sizeCode, int channels) {
  // Codes from 19 up give the block size as code - 19, but never less than the 14 bytes written
  // below: 33 gives 14, 40 gives 21. Testing the code first keeps the unsigned subtraction from
  // wrapping for smaller ones, which are still stored in the record as given.
  const std::size_t block = sizeCode >= 19 ? std::max<std::size_t>(14, sizeCode - 19u) : 14;
  qrdgen::RawRecord r(120, static_cast<std::uint16_t>(16 + channels * (5 + block)));
  r.u16(5, week).u32(7, ms).u8(11, 14).u8(12, sizeCode).u8(13, 1).u8(14, 0).u8(15, 0x82);
  for (int c = 0; c < channels; ++c) {
    const std::size_t at = 16 + static_cast<std::size_t>(c) * (5 + block);
    r.u32(at, 0x480).u8(at + 4, static_cast<std::uint8_t>(5 + c)).u8(at + 9, 160).u32(at + 11, 1000000u + c);
    r.u16(at + 15, 0x8000).i16(at + 17, -12);
    // Runs only for blocks longer than 14 bytes. Code 40 fills offsets 19 to 25 of each channel,
    // bytes that a reader has to step over to find the next channel.
    for (std::size_t extra = 19; extra < 5 + block; ++extra) r.u8(at + extra, 0xEE);
  }
  return r.sealed();
}

std::vector<std::string> comparable(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (!line.starts_with("#") && !line.starts_with("error ")) out.push_back(line);
  return out;
}

}  // namespace rawtest
