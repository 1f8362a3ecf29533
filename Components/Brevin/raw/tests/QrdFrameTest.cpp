#include "Components/Brevin/raw/QrdFrame.h"
#include "tools/qrdgen/RawRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ChecksumCase {
  const char* name;
  std::uint16_t length;
  std::uint8_t type;
  std::size_t payload;
  std::uint8_t fill;
  std::uint16_t checksum;
};

std::vector<std::uint8_t> recordOf(const ChecksumCase& c) {
  std::vector<std::uint8_t> r(c.length + 2u, c.fill);
  r[0] = 0x9C;
  r[1] = 0xAE;
  r[2] = static_cast<std::uint8_t>(c.length);
  r[3] = static_cast<std::uint8_t>(c.length >> 8);
  r[4] = c.type;
  r[c.length] = static_cast<std::uint8_t>(c.checksum);
  r[c.length + 1u] = static_cast<std::uint8_t>(c.checksum >> 8);
  return r;
}

TEST(QrdChecksum, TableOfRecords) {
  const ChecksumCase cases[] = {
      // No payload: the checksum is the two's complement of the length plus the type.
      {"length 5", 5, 7, 0, 0, static_cast<std::uint16_t>(0x10000 - (5 + 7))},
      // The sum wraps at 65536 and takes the two length bytes separately:
      // (49 + 1 + 20 + 300 * 255) mod 65536 = 11034.
      {"length 305, type 20, 300 x 0xFF", 305, 20, 300, 0xFF, 54502},
  };
  for (const ChecksumCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> r = recordOf(c);
    EXPECT_EQ(RecordChecksum(r.data() + 2, c.length, c.checksum), 1);
    EXPECT_EQ(QrdChecksumOf(r.data(), c.length), c.checksum);
    EXPECT_EQ(qrdgen::checksumOf(r, c.length), c.checksum);
    EXPECT_EQ(QrdRecordIntact(r.data(), r.size()), 1);
    EXPECT_EQ(RecordChecksum(r.data() + 2, c.length, static_cast<std::uint16_t>(c.checksum + 1)), 0);
    // The sync word is not summed, but a record without it is not intact.
    r[0] = 0x9D;
    EXPECT_EQ(RecordChecksum(r.data() + 2, c.length, c.checksum), 1);
    EXPECT_EQ(QrdRecordIntact(r.data(), r.size()), 0);
  }
}

TEST(QrdChecksum, RecordMustLieWithinTheBytesGiven) {
  const std::vector<std::uint8_t> r = qrdgen::RawRecord(9, 10).sealed();
  EXPECT_EQ(QrdRecordIntact(r.data(), r.size()), 1);
  EXPECT_EQ(QrdRecordIntact(r.data(), r.size() - 1), 0);
  EXPECT_EQ(QrdRecordIntact(nullptr, 0), 0);
}

}  // namespace
